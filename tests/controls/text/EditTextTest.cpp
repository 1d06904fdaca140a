/*
 * Drives an editable number field with simulated mouse, wheel, key and clipboard input, then
 * checks what its owner is told, what its text engine holds and which pixels it paints. The field
 * has two modes. In value mode, drags, arrows and the wheel send value requests; a double click
 * opens an edit on the shown text, which is then committed as a text report or thrown away. The
 * fixture places the field on a layer with a report log as its owner, and the tests compare that
 * log with the requests they expect. The field's value and its shown text are set separately.
 */
#include "controls/text/VokCtrlCharEditText.h"
#include "controls/text/YmControlEditText.h"

#include "native/ui/MemoryClipboard.h"
#include "platform/window/VokKeyFocus.h"
#include "support/GlyphStrips.h"
#include "support/WidgetTesting.h"

#include <gdk/gdkkeysyms.h>

#include <optional>
#include <string>

namespace {

using native::MouseButton;
using widgets::Reports;

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 10;
constexpr int kLeft = 40;
// The longest drag ends 25 pixels above the field, so a top of 30 keeps the pointer at positive
// coordinates.
constexpr int kTop = 30;
constexpr uint32_t kFocusColour = 0xFFBDFF00;

// The committed texts among the reports.
Reports Texts(const widgets::ReportLog& log)
{
    Reports texts;
    for (const std::string& line : log.lines) {
        // A line reads as control id, kind and content, as in "9 text 12"; the spaces on both
        // sides keep the match to the kind word.
        if (line.find(" text ") != std::string::npos) texts.push_back(line);
    }
    return texts;
}

// A report log that also writes down the key-focus reports.
class FocusLog : public widgets::ReportLog {
public:
    // Focus changes go into the same list as the other reports, so one check for an empty list
    // covers them too.
    void OnKeyFocusGained(CVokControl*) override { lines.push_back("focus gained"); }
    void OnKeyFocusLost(CVokControl*) override { lines.push_back("focus lost"); }
};

// A report log whose owner answers a committed text by setting a long text of its own.
class ReplacingOwner : public widgets::ReportLog {
public:
    void OnTextEnter(CVokControl* control, const char* text) override
    {
        // Logged first, so the report holds the committed text before SetText gives the control
        // another one.
        widgets::ReportLog::OnTextEnter(control, text);
        control->SetText(replacement.c_str(), true);
    }
    std::string replacement;
};

class EditTexts : public widgets::WidgetFixture {
protected:
    EditTextDescriptor Layout(int characters = 5, int minimum = 0, int maximum = 127) const
    {
        EditTextDescriptor d;
        d.x = kLeft;
        d.y = kTop;
        d.glyphs = glyphs.get();
        d.characters = characters;
        d.minimum = minimum;
        d.maximum = maximum;
        return d;
    }
    // An ASSERT that fails in here leaves only this helper; the calling test still runs on.
    void Create(const EditTextDescriptor& d, int value, CVokControlListener* listener = nullptr)
    {
        ASSERT_TRUE(edit.Create(&d, 9, 0, nullptr));
        ASSERT_TRUE(layer.AddControl(&edit, false));
        edit.SetListener(listener != nullptr ? listener : &reports);
        edit.Show(true);
        // Neither call may leave a value report, because the drag tests count the reports without
        // clearing the log first.
        edit.SetValue(value, false);
        edit.SetText(std::to_string(value).c_str(), false);
    }
    void Create(int value = 64, int minimum = 0, int maximum = 127) { Create(Layout(5, minimum, maximum), value); }
    // A press on the text, then moves 10 ms apart (quick moves: no slowing down).
    void PressAt(int y, uint32_t modifiers = 0)
    {
        // The second that passes here keeps the press from pairing with an earlier click as a
        // double click.
        clock.Advance(1000);
        Input().MouseDown(MouseButton::kLeft, kLeft + 10, kTop + y, modifiers);
    }
    // The height is relative to the top of the field and goes negative above it; upward moves
    // raise the value.
    void MoveTo(int y, uint32_t modifiers = 0, uint32_t milliseconds = 10)
    {
        clock.Advance(milliseconds);
        Input().MouseMove(kLeft + 10, kTop + y, modifiers);
    }
    void Release(int y) { Input().MouseUp(MouseButton::kLeft, kLeft + 10, kTop + y); }
    void DoubleClick()
    {
        // Time passes before the pair but not between its two clicks, so only these two join up.
        clock.Advance(1000);
        Input().Click(MouseButton::kLeft, kLeft + 3, kTop + 3);
        Input().Click(MouseButton::kLeft, kLeft + 3, kTop + 3);
    }

    std::unique_ptr<CVokBmp> glyphs = support::MakeGlyphStrip(kGlyphWidth, kGlyphHeight);
    // Declared after the strip its layout points to, so it is destroyed before the strip.
    CYmControlEditText edit;
};

TEST_F(EditTexts, WidthsFromTheCellsOrTheWidestGlyph)
{
    Create();
    EXPECT_EQ(edit.GetRect().Width(), 41);  // 5 x 8 + 1
    EXPECT_EQ(edit.GetRect().Height(), kGlyphHeight);
    // Three pixels of frame area on each side: the right edge is 40 + 41 + 3 = 84 and the bottom
    // 30 + 10 + 3 = 43.
    EXPECT_EQ(edit.GetOuterRect(), (CVokRect{kLeft - 3, kTop - 3, kLeft + 44, kTop + kGlyphHeight + 3}));
    EXPECT_EQ(edit.GetControlType(), 6);
    support::TestFont font(12, 10, 6);
    // One glyph wider than the font's others, so five columns measure 45 - 1 only if the widest
    // advance is used.
    font.SetAdvance('W', 9);
    CYmControlEditText proportional;
    EditTextDescriptor d = Layout();
    d.glyphs = nullptr;
    d.proportional = true;
    d.font = &font.info;
    ASSERT_TRUE(proportional.Create(&d, 1, 0, nullptr));
    EXPECT_EQ(proportional.GetRect().Width(), 44);  // 5 x 9 - 1
    CYmControlEditText missing;
    d.font = nullptr;
    EXPECT_FALSE(missing.Create(&d, 1, 0, nullptr));
}

// Each move is one pixel up in 10 ms and asks for one more, so 30 moves run from 51 to 80 without
// a gap or a repeat.
TEST_F(EditTexts, QuickDragsRequestOneUnitPerPixel)
{
    Create(50);
    PressAt(5);
    for (int i = 1; i <= 30; ++i) MoveTo(5 - i);
    Release(-25);
    const std::vector<int> values = reports.Values();
    ASSERT_EQ(values.size(), 30u);
    EXPECT_EQ(values.front(), 51);
    EXPECT_EQ(values.back(), 80);
}

TEST_F(EditTexts, BeyondTheMaximumTheAccumulatorMustComeBackFirst)
{
    Create(60, 0, 70);
    PressAt(5);
    // The accumulator itself is not held at 70, only the request is. Were it held, the next move,
    // 3 pixels back, would already ask for 67.
    MoveTo(-10);  // 75: asks for 70
    MoveTo(-7);   // 72: still above, nothing
    MoveTo(-4);   // 69
    Release(-4);
    EXPECT_EQ(reports.Values(), (std::vector<int>{70, 69}));
}

TEST_F(EditTexts, SlowDragsAreSlowedByTheClock)
{
    Create(50);
    PressAt(5);
    MoveTo(-3, 0, 400);  // 8 pixels at 50 / 400: one unit
    // The 5000 ms count as 1600, so the move adds 8 x 50 / 1600 = 0.25. That makes 51.25, still 51
    // as a whole number, and no second request follows.
    MoveTo(-11, 0, 5000);  // 8 pixels at 50 / 1600
    Release(-11);
    EXPECT_EQ(reports.Values(), (std::vector<int>{51}));
    EXPECT_FLOAT_EQ(edit.GetDragAccumulator(), 50.0f + 1.0f + 0.25f);
}

// Between 64 and 128 a float moves in steps of 1/131072, so adding 0.1 adds 13107 steps instead of
// 13107.2. Ten pixels give 131070 steps, just short of the 131072 that make 65, so the request
// comes at pixel 11. Twenty pixels fall 4 steps short of 66 in the same way, which leaves it to
// pixel 21.
TEST_F(EditTexts, ShiftStepsATenthRoundedInFloat)
{
    Create(64);
    PressAt(5);
    int pixel = 0;
    std::vector<int> at;
    for (pixel = 1; pixel <= 21; ++pixel) {
        // Comparing the count around each move tells which pixel caused a request.
        const size_t before = reports.Values().size();
        MoveTo(5 - pixel, native::kModShift);
        if (reports.Values().size() != before) at.push_back(pixel);
    }
    Release(5 - 21);
    EXPECT_EQ(reports.Values(), (std::vector<int>{65, 66}));
    EXPECT_EQ(at, (std::vector<int>{11, 21}));
}

TEST_F(EditTexts, ArrowsAndTheWheelInValueMode)
{
    struct Case {
        int minimum, maximum, value;
        int notches;
        uint32_t modifiers;
        int expected;
    };
    // A notch is worth 10 over 0 to 127, but 1 with Shift and 1 over the short range 0 to 5. The
    // last case would reach 135 and is held at 127.
    for (const Case& c : {Case{0, 127, 64, 1, 0, 74}, Case{0, 127, 64, -1, native::kModShift, 63}, Case{0, 5, 2, 1, 0, 3},
                          Case{0, 127, 125, 1, 0, 127}}) {
        CYmControlEditText wheel;
        EditTextDescriptor d = Layout(5, c.minimum, c.maximum);
        ASSERT_TRUE(wheel.Create(&d, 3, 0, nullptr));
        ASSERT_TRUE(layer.AddControl(&wheel, false));
        wheel.SetListener(&reports);
        wheel.Show(true);
        wheel.SetValue(c.value, false);
        reports.Clear();
        Input().WheelNotches(c.notches, kLeft + 2, kTop + 2, c.modifiers);
        EXPECT_EQ(reports.Values(), (std::vector<int>{c.expected})) << c.minimum << ".." << c.maximum;
    }
    Create(0);
    // The click gives the field the key focus, without which the arrow keys would not reach it.
    Input().Click(MouseButton::kLeft, kLeft + 2, kTop + 2);
    ASSERT_TRUE(edit.HasKeyFocus());
    reports.Clear();
    Input().TypeKey(GDK_KEY_Down);  // at the minimum: nothing to ask
    Input().TypeKey(GDK_KEY_Right);
    EXPECT_EQ(reports.Values(), (std::vector<int>{1}));
}

TEST_F(EditTexts, KeysAndTheWheelDoNothingWhileTheButtonIsHeld)
{
    Create(64);
    // Focus is taken first and 64 lies well inside the range, so neither a missing focus nor a
    // limit can explain the silence.
    Input().Click(MouseButton::kLeft, kLeft + 2, kTop + 2);
    PressAt(5);
    reports.Clear();
    Input().TypeKey(GDK_KEY_Up);
    Input().WheelNotches(1, kLeft + 10, kTop + 5);
    EXPECT_TRUE(reports.Values().empty());
    Release(5);
}

TEST_F(EditTexts, DoubleClickSelectsAllTypingReplacesAndEnterCommits)
{
    Create(64);
    DoubleClick();
    ASSERT_TRUE(edit.IsEditing());
    EXPECT_EQ(edit.GetEngine().GetSelectionStart(), 0);
    EXPECT_EQ(edit.GetEngine().GetSelectionEnd(), 2);
    // The first digit replaces the selected "64", the next two append to "127", and Backspace
    // leaves "12".
    Input().TypeKey(GDK_KEY_1);
    Input().TypeKey(GDK_KEY_2);
    Input().TypeKey(GDK_KEY_7);
    Input().TypeKey(GDK_KEY_BackSpace);
    EXPECT_STREQ(edit.GetEngine().GetText(), "12");
    Input().TypeKey(GDK_KEY_Return);
    EXPECT_EQ(Texts(reports), (Reports{"9 text 12"}));
    EXPECT_FALSE(edit.IsEditing());
    EXPECT_STREQ(edit.GetText(), "64");  // the owner decides what is shown
    EXPECT_FALSE(edit.HasKeyFocus());
}

TEST_F(EditTexts, EscapeAndFocusLossDiscardByDefault)
{
    Create(64);
    DoubleClick();
    Input().TypeKey(GDK_KEY_9);
    Input().TypeKey(GDK_KEY_Escape);
    EXPECT_FALSE(edit.IsEditing());
    DoubleClick();
    Input().TypeKey(GDK_KEY_9);
    edit.ReleaseKeyFocus();
    EXPECT_FALSE(edit.IsEditing());
    // Covers both edits above: the one ended by Escape and the one ended by losing the focus.
    EXPECT_TRUE(Texts(reports).empty());
    edit.SetDiscardOnFocusLoss(false);
    DoubleClick();
    Input().TypeKey(GDK_KEY_8);
    edit.ReleaseKeyFocus();
    EXPECT_EQ(Texts(reports), (Reports{"9 text 8"}));
}

TEST_F(EditTexts, CommittedTextTypesOnlyWhatTheFontsShow)
{
    Create(64);
    DoubleClick();
    // The two characters the font shows replace the selection; the other two are dropped whole,
    // with none of their UTF-8 bytes left behind.
    Input().CommitText("a~\xC3\xA9\xE2\x82\xAC");  // "a~é€"
    EXPECT_STREQ(edit.GetEngine().GetText(), "a~");
    Input().CommitText("\xE3\x81\x8B");  // a kana: nothing, and the caret stays
    EXPECT_EQ(edit.GetEngine().GetCaretPosition(), 2);
    EXPECT_FALSE(edit.GetEngine().HasSelection());
}

TEST_F(EditTexts, AnOwnerThatSetsATextWhileCommittingReadsTheCommittedOne)
{
    ReplacingOwner owner;
    // Longer than the 2000 columns, so the text set from inside the commit is also cut to the
    // field's maximum.
    owner.replacement = std::string(3000, 'z');
    Create(Layout(2000), 5, &owner);
    DoubleClick();
    Input().TypeKey(GDK_KEY_4);
    Input().TypeKey(GDK_KEY_Return);
    EXPECT_EQ(Texts(owner), (Reports{"9 text 4"}));
    // The owner's text must survive the rest of the commit: nothing may write the old or the typed
    // text over it afterwards.
    EXPECT_EQ(std::string(edit.GetText()), std::string(2000, 'z'));
}

TEST_F(EditTexts, SettingTheValueEndsAnEditWithoutReporting)
{
    Create(64);
    DoubleClick();
    // A value from the owner wins over an edit under way, and the unfinished text is not sent.
    edit.SetValue(3, true);
    EXPECT_FALSE(edit.IsEditing());
    EXPECT_TRUE(Texts(reports).empty());
    DoubleClick();
    edit.EndEditing();
    EXPECT_FALSE(edit.IsEditing());
}

TEST_F(EditTexts, DestroyWhileEditingLeavesNoFocusHolderAndReportsNothing)
{
    FocusLog owner;
    Create(Layout(), 64, &owner);
    // With discarding off, losing the focus would normally commit the text, so a silent Destroy is
    // a real test here.
    edit.SetDiscardOnFocusLoss(false);
    DoubleClick();
    PressAt(5);  // holds the capture too
    ASSERT_TRUE(edit.HasKeyFocus());
    // Drops the focus report from the double click; whatever appears after this comes from
    // Destroy.
    owner.lines.clear();
    edit.Destroy();
    EXPECT_TRUE(owner.lines.empty());
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr);
    EXPECT_EQ(window.GetKeyFocus()->GetListener(), nullptr);
    EXPECT_FALSE(edit.IsEditing());
}

TEST_F(EditTexts, DrawsTheValueTheFrameAreaAndCornerMarks)
{
    EditTextDescriptor d = Layout();
    d.backgroundColour = 0xFF102030;
    Create(d, 64);
    Draw(edit);
    EXPECT_EQ(support::CodeOfColour(Pixel(kLeft + 2, kTop + 2)), '6');
    EXPECT_EQ(support::CodeOfColour(Pixel(kLeft + 10, kTop + 2)), '4');
    EXPECT_EQ(Pixel(kLeft - 3, kTop - 3), 0xFF102030u);  // the frame area
    Input().Click(MouseButton::kLeft, kLeft + 2, kTop + 2);
    Draw(edit);
    const int l = kLeft - 3;
    const int t = kTop - 3;
    // The last column inside the outer rectangle, 40 + 41 + 2 = 83, since its right edge of 84 is
    // exclusive.
    const int r = kLeft + 41 + 2;
    const int b = kTop + kGlyphHeight + 2;
    for (const CVokPoint p : {CVokPoint{l, t}, CVokPoint{l + 2, t}, CVokPoint{l, t + 2}, CVokPoint{r, b}, CVokPoint{r - 2, b},
                              CVokPoint{r, b - 2}, CVokPoint{r, t}, CVokPoint{l, b}}) {
        EXPECT_EQ(Pixel(p.x, p.y), kFocusColour) << p.x << "," << p.y;
    }
    // Each mark is 3 pixels long, so the fourth pixel along either edge is background again.
    EXPECT_EQ(Pixel(l + 3, t), 0xFF102030u);
    EXPECT_EQ(Pixel(l, t + 3), 0xFF102030u);
}

TEST_F(EditTexts, TicksBlinkTheCaretWhileEditing)
{
    Create(64);
    DoubleClick();
    Input().TypeKey(GDK_KEY_Right);  // the selection goes: the caret stands after "64"
    // The caret covers the last column of the second cell, 40 + 16 - 1 = 55, so that pixel is
    // white while it shows and has the colour of '4' while it does not.
    const int caretX = kLeft + 2 * kGlyphWidth - 1;
    // There is no Draw call here: the tick itself has to paint the field and clear its dirty
    // state.
    edit.Tick(30);
    EXPECT_FALSE(edit.IsDirty());
    EXPECT_EQ(Pixel(caretX, kTop + 2), 0xFFFFFFFFu);
    // Another 360 ms, which brings the caret into its hidden phase.
    for (int i = 0; i < 12; ++i) edit.Tick(30);
    EXPECT_EQ(support::CodeOfColour(Pixel(caretX, kTop + 2)), '4');
    edit.EndEdit();
    edit.Tick(30);
    EXPECT_EQ(edit.GetEngine().GetBlinkPhase(), 240);  // value mode does not blink
}

// Ctrl+X, Ctrl+C and Ctrl+V while editing, with the system clipboard in memory.
class EditTextClipboard : public EditTexts {
protected:
    void Ctrl(uint32_t keyval) { Input().TypeKey(keyval, native::kModCtrl); }
    bool Claims(uint32_t key, uint32_t modifiers) { return edit.ClaimsKey(window.GetKeyFocus(), key, modifiers); }

    native::MemoryClipboard clipboard;
    // Declared after the clipboard it installs, so it goes first and the backend is never a
    // destroyed object.
    native::ScopedClipboardBackend installClipboard{clipboard};
};

TEST_F(EditTextClipboard, OnlyAnEditInProgressClaimsItsThreeKeys)
{
    Create(64);
    EXPECT_FALSE(Claims('X', native::kModCtrl));  // value mode: the window's commands
    DoubleClick();
    ASSERT_TRUE(edit.IsEditing());
    for (const uint32_t key : {'X', 'C', 'V'}) EXPECT_TRUE(Claims(key, native::kModCtrl)) << key;
    EXPECT_FALSE(Claims('S', native::kModCtrl));
    // The modifiers must be Ctrl alone; with Shift or Alt added the key is left to the window.
    EXPECT_FALSE(Claims('V', native::kModCtrl | native::kModShift));
    EXPECT_FALSE(Claims('V', native::kModCtrl | native::kModAlt));
    EXPECT_FALSE(Claims('V', 0));
}

TEST_F(EditTextClipboard, CutCopyAndPasteTheTextAsPlainText)
{
    Create(Layout(5), 120);
    // Five characters fill the five columns exactly, so a second paste has no room for even one
    // more.
    edit.SetText("120.5", false);
    DoubleClick();
    reports.Clear();
    Ctrl(GDK_KEY_c);
    EXPECT_EQ(clipboard.GetText(), "120.5");
    EXPECT_STREQ(edit.GetEngine().GetText(), "120.5");
    Ctrl(GDK_KEY_x);
    EXPECT_EQ(clipboard.GetText(), "120.5");
    EXPECT_STREQ(edit.GetEngine().GetText(), "");
    Ctrl(GDK_KEY_v);
    Ctrl(GDK_KEY_v);  // no room for a second one
    EXPECT_STREQ(edit.GetEngine().GetText(), "120.5");
    EXPECT_TRUE(edit.IsEditing());
    EXPECT_TRUE(edit.HasKeyFocus());
    Ctrl(GDK_KEY_c);  // nothing selected: the clipboard keeps its text
    EXPECT_EQ(clipboard.GetText(), "120.5");
    // Clipboard work sends nothing to the owner; only a commit would.
    EXPECT_TRUE(reports.Values().empty());
    EXPECT_TRUE(Texts(reports).empty());
    EXPECT_STREQ(edit.GetText(), "120.5");  // the shown text is the owner's
}

TEST_F(EditTextClipboard, APasteKeepsWhatTheFontShowsWithinTheColumns)
{
    Create(Layout(5), 64);
    DoubleClick();
    // The literal is split because a hex escape takes in every hex digit after it, here the 8 and
    // the 2. Unshown characters are dropped before the columns are counted: "98.25" fills all five
    // and " bpm" is cut.
    clipboard.TextTakenByOtherProgram("\t9\xC3\xA9""8.\xE2\x82\xAC""25 bpm\n");  // "\t9é8.€25 bpm\n"
    Ctrl(GDK_KEY_v);
    EXPECT_STREQ(edit.GetEngine().GetText(), "98.25");
    // Ends the edit without changing the shown text, so the next double click starts from "64"
    // again.
    edit.EndEdit();
    DoubleClick();
    clipboard.Clear();
    Ctrl(GDK_KEY_v);  // no text on the clipboard: the selection stays
    EXPECT_STREQ(edit.GetEngine().GetText(), "64");
    EXPECT_EQ(edit.GetEngine().GetSelectedText(), "64");
}

TEST_F(EditTextClipboard, ACutTheClipboardRefusesLosesNothing)
{
    Create(64);
    DoubleClick();
    // The cut may delete the selection only after the clipboard has accepted the text.
    clipboard.FailNextSet();
    Ctrl(GDK_KEY_x);
    EXPECT_STREQ(edit.GetEngine().GetText(), "64");
    EXPECT_EQ(clipboard.GetText(), std::nullopt);
}

TEST_F(EditTextClipboard, ACommandKeyEndsTheEditAsTheFocusLossDoes)
{
    Create(64);
    edit.OnCommandKey(window.GetKeyFocus());  // value mode: nothing under way
    DoubleClick();
    Input().TypeKey(GDK_KEY_9);
    // Follows the same discard setting as a focus loss: "9" is dropped here, while "8" is reported
    // further down once discarding is off.
    edit.OnCommandKey(window.GetKeyFocus());
    EXPECT_FALSE(edit.IsEditing());
    EXPECT_FALSE(edit.HasKeyFocus());
    EXPECT_TRUE(Texts(reports).empty());  // thrown away by default
    edit.SetDiscardOnFocusLoss(false);
    DoubleClick();
    Input().TypeKey(GDK_KEY_8);
    edit.OnCommandKey(window.GetKeyFocus());
    EXPECT_FALSE(edit.IsEditing());
    EXPECT_EQ(Texts(reports), (Reports{"9 text 8"}));
}

}  // namespace
