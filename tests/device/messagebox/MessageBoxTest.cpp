/*
 * Pins down how a message index becomes a box on screen: string id, text in English and Japanese,
 * caption, buttons, icon, owner window and returned number. Show ends in a scripted backend that
 * the fixture installs, so a test queues answers first and afterwards reads from the backend's
 * record what was shown. Language, backend and owner resolver are set outside the CQ4470MessageBox
 * object, so each has to be in place before the Show call that depends on it.
 */
#include "device/messagebox/Q4470MessageBox.h"

#include "native/core/UiLanguage.h"
#include "native/ui/ScriptedMessageBox.h"

#include <gtest/gtest.h>

namespace {

using native::MessageAnswer;

// index is what callers pass to Show; id is what StringIdOf must give back for it.
struct Message {
    uint32_t index;
    int32_t id;
    const char* english;
    const char* japanese;
};

// String ids do not follow the index order: index 1 has id 30, index 3 has id 1. Indexes 6 and 23
// share both texts and differ only in id (4 and 20), so the id check alone tells them apart. Row
// 34 keeps its %s because Show is given no value for it and the text must come out unformatted.
const Message kMessages[] = {
    {0, 0, "ZT5+ Editor internal error...", "ZT5+ Editor 内部エラー"},
    {1, 30, "Failed to open the file.", "ファイルを開けませんでした"},
    {2, 27, "Unsupported file.", "サポートしていないファイルです"},
    {3, 1, "Failed to read data from the file.", "データの読み込みに失敗しました"},
    {4, 2, "Failed to write data to the file.", "データの書き込みに失敗しました"},
    {5, 3, "Unsupported file format.", "サポートしていないファイルです"},
    {6, 4, "Failed to allocate memory.", "メモリの確保に失敗しました"},
    {7, 5, "Checksum error.", "チェックサム・エラー"},
    {8, 6, "Sampling rate must be 48KHz or 44.1KHz.", "サンプル周波数が 48KHz か 44.1KHz 以外のファイルは読み込めません"},
    {9, 7, "Bits/Sample must be 8 bit or 16 bit or 24 bit.", "ビット数が 8/16/24 bit 以外のファイルは読み込めません"},
    {10, 8, "Channels must be 1(mono) or 2(stereo).", "チャンネル数が 2 より多いファイルは読み込めません"},
    {11, 9, "Unsupported wave format.", "サポートしていない Wave ファイルです"},
    {12, 10, "Compressed AIFF file is not supported.", "圧縮された AIFF ファイルは読み込めません"},
    {13, 11, "Failed to set sample data.", "サンプル・データの読み込みに失敗しました"},
    {14, 12, "The file does not have enough data.", "いくつかのデータが読み込めませんでした"},
    {15, 32, "Failed to read the audio data file.", "オーディオ・ファイルの読み込みに失敗しました。"},
    {16, 13, "MIDI port is not specified.", "MIDI ポートが指定されていません"},
    {17, 14, "ZT5+ is not found.", "ZT5+ が見つかりませんでした"},
    {18, 15, "Failed to open MIDI port.", "MIDI ポートを開けません"},
    {19, 16, "ZT5+ returned an error message.", "処理に失敗しました"},
    {20, 17, "Timeout.", "タイムアウトしました"},
    {21, 18, "Connected device is not ZT5+.", "接続されているデバイスは ZT5+ ではありません"},
    {22, 19, "Device inquiry error.", "Device inquiry error."},
    {23, 20, "Failed to allocate memory.", "メモリの確保に失敗しました"},
    {24, 28, "Failed to send MIDI message.", "MIDI メッセージの送信に失敗しました"},
    {25, 29, "The received MIDI message is broken.", "受信した MIDI メッセージが破損しています"},
    {26, 31,
     "The Tolv USB-MIDI Driver is not installed,\nso certain functions may not work correctly.\n"
     "We recommend that you install the Tolv USB-MIDI Driver.",
     "Tolv USB-MIDI Driver がインストールされていないため、\n送受信に失敗する可能性があります。\n"
     "Tolv USB-MIDI Driver をインストールすることをお勧めします。"},
    {27, 33, "Cannot communicate while the ZT5+ is in the USB mode or while accessing the SD Card.",
     "ZT5+ が USB モードのとき \nまたは SD カードへアクセス中 は通信できません。"},
    {28, 34, "Can not communicate while the ZT5+ is recording.", "ZT5+ がサンプリング中は通信できません。"},
    {29, 21, "This operation will overwrite the Sample Data on ZT5+.\nContinue?",
     "この操作で ZT5+ 内のサンプル・データが書き換えられます。\n続けますか？"},
    {30, 22, "This operation will overwrite the Program Memory Data on ZT5+.\nContinue?",
     "この操作で ZT5+ 内のプログラム・メモリー・データが書き換えられます。\n続けますか？"},
    {31, 23, "This operation will overwrite the Global Data on ZT5+.\nContinue?",
     "この操作で ZT5+ 内のグローバル・データが書き換えられます。\n続けますか？"},
    {32, 24, "This operation will overwrite all data on ZT5+.\nContinue?",
     "この操作で ZT5+ 内のすべてのデータが書き換えられます。\n続けますか？"},
    {33, 25,
     "Editor won't be able to communicate with the ZT5+ after this operation, because the System Ex MIDI "
     "filter setting is  set to disable. Continue?\n\n*Editor can communicate with the ZT5+ if the System Ex "
     "setting is set to enable",
     "MIDI Filter の System Ex が Disable に設定されているため\nこれ以降 ZT5+ との通信ができなくなります。\n"
     "続けますか？\n\n※ZT5+ の MIDI Filter - System Ex を\nEnable にすると 再度通信できます。"},
    {34, 26, "Save changes to %s ?", "%s への変更を保存しますか？"},
};

class MessageBoxTest : public ::testing::Test {
protected:
    // The resolver is set through a static call and would outlive the fixture, supplying owners to
    // later tests.
    void TearDown() override { CQ4470MessageBox::SetOwnerWindowResolver(nullptr); }

    // kOk is the answer once no queued one is left, so tests that queue nothing see Show return 1.
    // Keep this member above m_installed, which takes a reference to it: members are built in this
    // order and destroyed in reverse.
    native::ScriptedMessageBox m_box{MessageAnswer::kOk};
    native::ScopedMessageBoxBackend m_installed{m_box};
};

TEST_F(MessageBoxTest, EveryIndexShowsItsTextInBothLanguagesUnderTheCaption)
{
    // Adding a message to the class without a row here, or the reverse, stops the build.
    static_assert(std::size(kMessages) == CQ4470MessageBox::kMessageCount);
    for (const auto language : {native::UiLanguage::kEnglish, native::UiLanguage::kJapanese}) {
        // Lives for one pass of the outer loop, so all 35 rows are shown under the same language.
        native::ScopedUiLanguage chosen(language);
        for (const Message& message : kMessages) {
            SCOPED_TRACE(message.index);
            EXPECT_EQ(CQ4470MessageBox::StringIdOf(message.index), message.id);
            CQ4470MessageBox box;
            EXPECT_EQ(box.Show(message.index, CQ4470MessageBox::kStyleError, nullptr), 1);
            EXPECT_EQ(m_box.Last().caption, "ZT5+ Editor");
            EXPECT_EQ(m_box.Last().text,
                      language == native::UiLanguage::kEnglish ? message.english : message.japanese);
        }
    }
    // 35 messages in 2 languages: each Show call opened exactly one box.
    EXPECT_EQ(m_box.Shown().size(), 70u);
}

TEST_F(MessageBoxTest, AnIndexBeyondTheTableShowsNothing)
{
    CQ4470MessageBox box;
    // 35 is the first index past the last row, 34. The largest uint32_t would turn into -1 in a
    // signed comparison and slip under an upper bound check.
    for (uint32_t index : {35u, 36u, 0xFFFFFFFFu}) {
        EXPECT_EQ(box.Show(index, CQ4470MessageBox::kStyleError, nullptr), -1);
        EXPECT_EQ(CQ4470MessageBox::StringIdOf(index), -1);
    }
    EXPECT_TRUE(m_box.Shown().empty());
}

TEST_F(MessageBoxTest, ThePromptStyleAsksYesOrNoWithAWarning)
{
    // Answers are used up in the order queued. The three calls below turn them into 3 for No, 2
    // for Yes and 0 for a closed box.
    m_box.Answer(MessageAnswer::kNo);
    m_box.Answer(MessageAnswer::kYes);
    m_box.Answer(MessageAnswer::kClosed);
    CQ4470MessageBox box;
    EXPECT_EQ(box.Show(29, CQ4470MessageBox::kStylePrompt, nullptr), 3);
    EXPECT_EQ(m_box.Last().buttons, native::MessageButtons::kYesNo);
    EXPECT_EQ(m_box.Last().icon, native::MessageIcon::kWarning);
    EXPECT_EQ(box.Show(29, CQ4470MessageBox::kStylePrompt, nullptr), 2);
    EXPECT_EQ(box.Show(29, CQ4470MessageBox::kStylePrompt, nullptr), 0);

    // The queue is empty by now, so the default kOk answers and gives 1. Style 0x12 must lead to a
    // lone OK button without an icon.
    EXPECT_EQ(box.Show(26, 0x12, nullptr), 1);
    EXPECT_EQ(m_box.Last().buttons, native::MessageButtons::kOk);
    EXPECT_EQ(m_box.Last().icon, native::MessageIcon::kNone);
    EXPECT_EQ(box.Show(0, CQ4470MessageBox::kStyleError, nullptr), 1);
    EXPECT_EQ(m_box.Last().icon, native::MessageIcon::kError);
}

TEST_F(MessageBoxTest, ABoxThatCannotOpenCountsAsNothingShown)
{
    m_box.Answer(MessageAnswer::kNotShown);
    CQ4470MessageBox box;
    // Same result as for an index beyond the table, so a caller cannot tell the two cases apart by
    // the number.
    EXPECT_EQ(box.Show(1, CQ4470MessageBox::kStyleError, nullptr), -1);
}

TEST_F(MessageBoxTest, TheOwnerIsFoundThroughTheInstalledResolver)
{
    auto* framework = reinterpret_cast<CYmWindow*>(0x10);
    // Static storage lets the lambda below use this without a capture. Both handles are made-up
    // values that this test only compares and never dereferences.
    static native::NativeWindow resolved = reinterpret_cast<native::NativeWindow>(0x20);
    CQ4470MessageBox box;
    box.Show(1, CQ4470MessageBox::kStyleError, framework);
    EXPECT_EQ(m_box.Last().owner, nullptr);  // no resolver yet: owner-less

    CQ4470MessageBox::SetOwnerWindowResolver([](CYmWindow* window) {
        return window == reinterpret_cast<CYmWindow*>(0x10) ? resolved : nullptr;
    });
    box.Show(1, CQ4470MessageBox::kStyleError, framework);
    EXPECT_EQ(m_box.Last().owner, resolved);
    // The resolver stays installed here, yet a null window must still give a box without an owner.
    box.Show(1, CQ4470MessageBox::kStyleError, nullptr);
    EXPECT_EQ(m_box.Last().owner, nullptr);
}

}  // namespace
