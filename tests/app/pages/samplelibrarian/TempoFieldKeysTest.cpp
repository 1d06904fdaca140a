// The command keys while the tempo is typed, with the application's message loop filters in
// place: Ctrl+X, Ctrl+C and Ctrl+V belong to the field, any other command key ends the edit
// first, as a press on another control does, and the Edit menu still acts on the bank.
#include "ApplicationLoop.h"
#include "PageFixture.h"

#include "framework/managers/YmClipboardTypeManager.h"
#include "platform/VokFile.h"
#include "platform/window/VokMessages.h"

#include <gdk/gdkkeysyms.h>

#include <optional>
#include <string>

namespace pagetest {
namespace {

using namespace samplelibrarian;

class TempoFieldKeys : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        if (HasFatalFailure()) return;
        Fill(0, 1000);
        Fill(1, 2000);
        Bank(0).SetTempo(120.0);
        host->SetSampleBank(0);
        host->PostHostMessage(CQ4470Host::kDocumentReplaced);
        Deliver();
        host->SetModified(false);
        m_loop.emplace(application, window);
        ASSERT_TRUE(m_loop->HasAccelerators());
    }
    void TearDown() override
    {
        m_loop.reset();
        PageFixture::TearDown();
    }
    void Ctrl(uint32_t keyval)
    {
        MainNative().TypeKey(keyval, native::kModCtrl);
        Deliver();
    }
    // The press on the field starts editing with its text selected.
    void StartEditing()
    {
        Click(kTempoField);
        ASSERT_TRUE(Control(kTempoField)->IsEditing());
    }
    std::string Typed() const
    {
        auto* field = dynamic_cast<CVokCtrlCharEditText*>(Control(kTempoField)->GetWidget());
        return field != nullptr ? field->GetEngine().GetText() : "<no field>";
    }
    bool SampleBlockOnClipboard()
    {
        return clipboard.IsFormatAvailable(static_cast<uint32_t>(GetYmClipboardType("SampleData")));
    }
    void ExpectBankAUntouched()
    {
        EXPECT_EQ(Mark(0), 1000);
        EXPECT_EQ(Bank(0).GetSampleFrames(), 48000);
        EXPECT_DOUBLE_EQ(Bank(0).GetTempo(), 120.0);
        EXPECT_EQ(Bank(0).GetBeats(), 16);
        EXPECT_FALSE(SampleBlockOnClipboard());
    }

    std::optional<ScopedApplicationLoop> m_loop;
};

TEST_F(TempoFieldKeys, CutCopyAndPasteWhileTypingActOnTheTextAndNeverOnTheBank)
{
    StartEditing();
    Ctrl(GDK_KEY_x);
    EXPECT_EQ(Typed(), "");
    EXPECT_EQ(clipboard.GetText(), "120.0");
    EXPECT_TRUE(Control(kTempoField)->IsEditing());
    EXPECT_TRUE(Control(kTempoField)->GetWidget()->HasKeyFocus());
    ExpectBankAUntouched();
    EXPECT_FALSE(host->IsModified());

    Type("98");  // the typing goes on where it was
    EXPECT_EQ(Typed(), "98");
    MainNative().TypeKey(GDK_KEY_Up, native::kModShift);  // selects what was typed
    Ctrl(GDK_KEY_c);
    EXPECT_EQ(clipboard.GetText(), "98");
    Ctrl(GDK_KEY_v);
    Ctrl(GDK_KEY_v);
    EXPECT_EQ(Typed(), "9898");
    ExpectBankAUntouched();
    EXPECT_EQ(Mark(1), 2000);
    EXPECT_EQ(host->GetSampleBank(), 0);
    Key(kReturn);
    EXPECT_DOUBLE_EQ(Bank(0).GetTempo(), 300.0);  // 9898, limited
    EXPECT_EQ(Text(kTempoField), "300.0");
}

TEST_F(TempoFieldKeys, APasteKeepsTheCharactersTheFontShowsWithinFiveCharacters)
{
    clipboard.TextTakenByOtherProgram(" 96.5\xC2\xA0" "BPM\r\n");  // a no-break space and a line end
    StartEditing();
    Ctrl(GDK_KEY_v);
    EXPECT_EQ(Typed(), " 96.5");
    ExpectBankAUntouched();
    Key(kReturn);
    EXPECT_DOUBLE_EQ(Bank(0).GetTempo(), 96.5);
    EXPECT_EQ(Text(kTempoField), "96.5");
    EXPECT_EQ(Mark(0), 1000);
}

TEST_F(TempoFieldKeys, AnotherCommandKeyEndsTheEditFirst)
{
    const std::string path = dir.File("typed.t5a");
    backend.ChooseFile(path);
    StartEditing();
    Type("98");
    Ctrl(GDK_KEY_s);  // the typed tempo is committed, then saved
    EXPECT_FALSE(Control(kTempoField)->IsEditing());
    EXPECT_DOUBLE_EQ(Bank(0).GetTempo(), 98.0);
    EXPECT_EQ(Text(kTempoField), "98.0");
    CQ4470AllData saved;
    CVokFile file;
    ASSERT_TRUE(file.Open(path.c_str(), CVokFile::kRead | CVokFile::kBinary));
    ASSERT_TRUE(saved.LoadFile(&file));
    file.Close();
    EXPECT_DOUBLE_EQ(saved.GetSampleData(0)->GetTempo(), 98.0);
    EXPECT_EQ(saved.GetSampleData(0)->GetSample(0, 0), 1000);
}

TEST_F(TempoFieldKeys, APressOnAnotherBankCommitsTheTypedTempoToTheBankItWasTypedFor)
{
    Bank(1).SetTempo(100.0);
    StartEditing();
    Type("98");
    Click(kBankButtons[1]);
    EXPECT_FALSE(Control(kTempoField)->IsEditing());
    EXPECT_EQ(host->GetSampleBank(), 1);
    EXPECT_DOUBLE_EQ(Bank(0).GetTempo(), 98.0);
    EXPECT_DOUBLE_EQ(Bank(1).GetTempo(), 100.0);
    EXPECT_EQ(Text(kTempoField), "100.0");  // bank B's tempo, not the text typed for A
    Key(kReturn);
    EXPECT_DOUBLE_EQ(Bank(1).GetTempo(), 100.0);
}

TEST_F(TempoFieldKeys, TheEditMenuAndTheKeysOutsideAnEditStillActOnTheBank)
{
    StartEditing();
    // Chosen with the mouse, the menu posts its command to the window.
    native::EventLoop::Instance().Post(window->GetWindowId(), vokmsg::kCommand, CQ4470Host::kCmdCopy, 0);
    Deliver();
    EXPECT_TRUE(SampleBlockOnClipboard());
    EXPECT_EQ(clipboard.GetText(), std::nullopt);

    Key(kReturn);
    ASSERT_FALSE(Control(kTempoField)->IsEditing());
    Click(kBankButtons[1]);
    Ctrl(GDK_KEY_v);  // bank A's block pasted into bank B
    EXPECT_EQ(Mark(1), 1000);
    EXPECT_TRUE(host->IsModified());
    Ctrl(GDK_KEY_x);
    EXPECT_EQ(Bank(1).GetSampleFrames(), 0);
}

}  // namespace
}  // namespace pagetest
