/*
 * Follows a failure code from the exception that carries it to the text the user sees. File and
 * MIDI exceptions map the same code to different message indices, and `ShowAlert` shows the text
 * for that index in a message box. A scripted box stands in for the real one, so the tests can
 * read caption, text, buttons and icon without a user.
 */
#include "device/exceptions/Q4470FileException.h"
#include "device/exceptions/Q4470MidiException.h"

#include <gtest/gtest.h>

namespace {

TEST(Q4470Exception, CodesMapToMessageIndices)
{
    // File codes 0 to 14 map to code + 1 and MIDI codes 0 to 12 to code + 16. Anything else gives
    // 0, so 13 is valid for a file (14) but not for MIDI.
    const struct { int32_t code; uint32_t fileIndex; uint32_t midiIndex; } cases[] = {
        {0, 1, 16}, {1, 2, 17}, {6, 7, 22}, {12, 13, 28}, {13, 14, 0}, {14, 15, 0}, {15, 0, 0}, {-1, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CQ4470FileException(c.code).GetMessageIndex(c.code), c.fileIndex) << c.code;
        EXPECT_EQ(CQ4470MidiException(c.code).GetMessageIndex(c.code), c.midiIndex) << c.code;
        EXPECT_EQ(CQ4470Exception(c.code).GetMessageIndex(c.code), 0u);
    }
}

TEST(Q4470Exception, CaughtThroughTheBaseKeepsItsKind)
{
    try {
        throw CQ4470MidiException(CQ4470MidiException::kRecording);
    } catch (const CYmException& failure) {
        EXPECT_EQ(failure.GetCode(), 12);
        EXPECT_EQ(failure.GetText(), nullptr);
        const auto* application = dynamic_cast<const CQ4470Exception*>(&failure);
        ASSERT_NE(application, nullptr);
        // Code 12 gives 28 only through the MIDI mapping; the file mapping would give 13.
        EXPECT_EQ(application->GetMessageIndex(failure.GetCode()), 28u);
    }
}

TEST(YmException, BaseShowsNothing)
{
    CYmException failure(3);
    EXPECT_EQ(failure.ShowAlert(), -1);
}

}  // namespace

#include "device/messagebox/Q4470MessageBox.h"
#include "native/core/UiLanguage.h"
#include "native/ui/ScriptedMessageBox.h"

namespace {

TEST(Q4470Exception, ShowAlertShowsTheCodesMessageAsAnError)
{
    native::ScriptedMessageBox box(native::MessageAnswer::kOk);
    // Installed for this scope only, and declared after the box so that it is removed before the
    // box is destroyed.
    native::ScopedMessageBoxBackend installed(box);
    // The literal text compared below exists in this form only in English, so the language is
    // fixed for the test.
    native::ScopedUiLanguage english(native::UiLanguage::kEnglish);
    const struct { int32_t code; bool midi; uint32_t index; } cases[] = {
        {CQ4470FileException::kChecksumMismatch, false, 7},
        {CQ4470MidiException::kTimeout, true, 20},
        {99, false, 0},
    };
    for (const auto& c : cases) {
        // Clears the record of the previous case, so that exactly one box can be expected for
        // each.
        box.Forget();
        const int result = c.midi ? CQ4470MidiException(c.code).ShowAlert() : CQ4470FileException(c.code).ShowAlert();
        EXPECT_EQ(result, 1);
        ASSERT_EQ(box.Shown().size(), 1u);
        EXPECT_EQ(box.Last().caption, "ZT5+ Editor");
        EXPECT_EQ(box.Last().text, CQ4470MessageBox::TextOf(c.index));
        EXPECT_FALSE(box.Last().text.empty());
        if (c.index == 7) {
            EXPECT_EQ(box.Last().text, "Checksum error.");
        }
        EXPECT_EQ(box.Last().buttons, native::MessageButtons::kOk);
        EXPECT_EQ(box.Last().icon, native::MessageIcon::kError);
    }
}

}  // namespace
