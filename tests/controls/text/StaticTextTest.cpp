/*
 * Checks text controls that only display, by drawing them on a layer and reading the pixels back.
 * Two ways of drawing are covered: fixed cells from a glyph strip, where a pixel's colour gives
 * away the character code, and a proportional font, where the tests look for the first ink. Each
 * test fills in a layout, creates the control from it, changes its text or state and compares the
 * picture. Presses and wheel turns are passed on to the owner.
 */
#include "controls/text/VokCtrlCharStaticText.h"
#include "controls/text/YmControlStaticText.h"

#include "support/GlyphStrips.h"
#include "support/WidgetTesting.h"

#include <cstdio>
#include <string>

namespace {

using native::MouseButton;
using widgets::Reports;

constexpr int kGlyphWidth = 8;
constexpr int kGlyphHeight = 10;
constexpr int kLeft = 20;
constexpr int kTop = 30;

class StaticTexts : public widgets::WidgetFixture {
protected:
    VokCharStaticTextParameters Parameters(int columns, int lines = 1) const
    {
        VokCharStaticTextParameters p;
        p.x = kLeft;
        p.y = kTop;
        p.glyphs = glyphs.get();
        // Zero leaves the cell size to the strip, so 5 columns by 2 lines come out as 40 by 20
        // pixels.
        p.glyphWidth = 0;
        p.glyphHeight = 0;
        p.columns = columns;
        p.lines = lines;
        return p;
    }
    StaticTextDescriptor Layout(int maximumLength) const
    {
        StaticTextDescriptor d;
        d.x = kLeft;
        d.y = kTop;
        d.glyphs = glyphs.get();
        d.maximumLength = maximumLength;
        return d;
    }
    void Create(CYmControlStaticText& text, const StaticTextDescriptor& d)
    {
        ASSERT_TRUE(text.Create(&d, 8, 0, nullptr));
        ASSERT_TRUE(layer.AddControl(&text, false));
        text.SetListener(&reports);
        text.Show(true);
    }
    // The character codes the cells of the first line show, read back from the layer.
    std::string Cells(CVokControl& control, int count)
    {
        Draw(control);
        std::string codes;
        for (int i = 0; i < count; ++i) {
            // Samples one pixel, 2 in from the cell's corner, which is enough because the strip's
            // colours carry the code.
            const int code = support::CodeOfColour(Pixel(kLeft + i * kGlyphWidth + 2, kTop + 2));
            // An empty cell gives no positive code and becomes a dot, which keeps the string at
            // one character per cell.
            codes += code > 0 ? static_cast<char>(code) : '.';
        }
        return codes;
    }

    std::unique_ptr<CVokBmp> glyphs = support::MakeGlyphStrip(kGlyphWidth, kGlyphHeight);
};

TEST_F(StaticTexts, CreateRefusesAndSizesFromTheCells)
{
    CVokCtrlCharStaticText text;
    VokCharStaticTextParameters p = Parameters(0);
    EXPECT_FALSE(text.Create(nullptr, 1, 0));
    EXPECT_FALSE(text.Create(&p, 1, 0));
    p = Parameters(4, 0);
    EXPECT_FALSE(text.Create(&p, 1, 0));
    p = Parameters(4);
    CVokBmp empty;
    // A strip without an image cannot give a cell size, so it is refused like zero columns or zero
    // lines. The same object can still be created afterwards.
    p.glyphs = &empty;
    EXPECT_FALSE(text.Create(&p, 1, 0));
    p = Parameters(5, 2);
    ASSERT_TRUE(text.Create(&p, 1, 0));
    EXPECT_EQ(text.GetRect(), (CVokRect{kLeft, kTop, kLeft + 40, kTop + 20}));
    EXPECT_STREQ(text.GetText(), "");
}

TEST_F(StaticTexts, SetTextKeepsTheMaximumAndClearsTheRestOfTheLine)
{
    CYmControlStaticText text;
    Create(text, Layout(8));
    struct Case {
        const char* text;
        const char* shown;  // '.' an empty cell (cell 0)
        const char* kept;
    };
    // The cases share one control, so "xy" after eight letters shows that the old ones are
    // cleared. A byte without a glyph leaves its cell empty but stays in the text. Its literal is
    // split because b would otherwise count as another hex digit.
    for (const Case& c : {Case{"abcde", "abcde....", "abcde"}, Case{"abcdefghijk", "abcdefgh.", "abcdefgh"},
                          Case{"xy", "xy.......", "xy"}, Case{"", ".........", ""}, Case{"a\xC8" "b", "a.b......", "a\xC8" "b"}}) {
        text.SetText(c.text, true);
        EXPECT_EQ(Cells(text, 9), c.shown) << c.text;
        char buffer[32];
        text.GetText(buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.kept);
    }
    // Null is ignored and the last text stays; an empty string is what clears it.
    text.SetText(nullptr, true);
    EXPECT_STREQ(text.GetText(), "a\xC8" "b");
    char one[1] = {'x'};
    // The size counts the terminator: one byte takes only that, and three bytes take "ab" of
    // "abcdef".
    text.GetText(one, 1);
    EXPECT_EQ(one[0], '\0');
    char three[3];
    text.SetText("abcdef", false);
    text.GetText(three, 3);
    EXPECT_STREQ(three, "ab");
}

TEST_F(StaticTexts, MaximumLengthZeroHoldsNothing)
{
    CYmControlStaticText text;
    StaticTextDescriptor d = Layout(0);
    d.initialText = "abc";
    Create(text, d);
    // A maximum of 0 still leaves a control one cell wide, and that cell stays empty.
    EXPECT_EQ(text.GetRect().Width(), kGlyphWidth);
    EXPECT_STREQ(text.GetText(), "");
    text.SetText("xyz", true);
    EXPECT_EQ(Cells(text, 2), "..");
}

TEST_F(StaticTexts, TheInitialTextIsCopiedAndTheKindIsFive)
{
    CYmControlStaticText text;
    StaticTextDescriptor d = Layout(4);
    std::string initial = "Level";
    d.initialText = initial.c_str();
    Create(text, d);
    // Overwrites the caller's buffer after Create; the control must still show its own copy, cut
    // to four characters.
    initial = "XXXXX";
    EXPECT_STREQ(text.GetText(), "Leve");
    EXPECT_EQ(text.GetControlType(), 5);
    // The stored layout drops the pointer, as the caller's string may be gone by the time someone
    // reads it.
    EXPECT_EQ(text.GetLayout().initialText, nullptr);
}

TEST_F(StaticTexts, AFontNameThatFindsNothingFailsInBothModes)
{
    for (bool proportional : {false, true}) {
        CYmControlStaticText text;
        StaticTextDescriptor d = Layout(4);
        // Without a strip the control depends on the font name alone, so a failed lookup has to
        // fail Create.
        d.glyphs = nullptr;
        d.proportional = proportional;
        std::snprintf(d.fontName, sizeof d.fontName, "NoSuchFont");
        EXPECT_FALSE(text.Create(&d, 1, 0, nullptr)) << proportional;
        EXPECT_FALSE(text.IsCreated());
    }
}

TEST_F(StaticTexts, ADisabledFixedCellTextIsDrawnUnchanged)
{
    CYmControlStaticText text;
    StaticTextDescriptor d = Layout(4);
    d.initialText = "ab";
    Create(text, d);
    Draw(text);
    const uint32_t enabled = Pixel(kLeft + 2, kTop + 2);
    // Disabling changes nothing here, unlike a proportional text, which loses half its alpha.
    text.Disable(true);
    Draw(text);
    EXPECT_EQ(Pixel(kLeft + 2, kTop + 2), enabled);
}

TEST_F(StaticTexts, PressesAndTheWheelAreTheOwnersOnly)
{
    CYmControlStaticText text;
    StaticTextDescriptor d = Layout(4);
    Create(text, d);
    Input().MouseDown(MouseButton::kLeft, kLeft + 3, kTop + 4);
    Input().WheelNotches(1, kLeft + 3, kTop + 4);
    // The press is reported relative to the control, and one notch counts as 120.
    EXPECT_EQ(reports.lines, (Reports{"8 ldown 3,4", "8 wheel 120"}));
    // A press must not capture the mouse, or later input would keep going to a control that does
    // nothing with it.
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr);
}

class ProportionalTexts : public StaticTexts {
protected:
    static constexpr int kBoxWidth = 60;
    static constexpr int kBoxHeight = 20;

    void SetUp() override
    {
        StaticTexts::SetUp();
        // With these advances "ab" is 5 + 7 = 12 pixels wide, which the alignment cases build on.
        font.SetAdvance('a', 5);
        font.SetAdvance('b', 7);
    }
    void CreateProportional(CYmControlStaticText& text, const char* initial)
    {
        StaticTextDescriptor d = Layout(16);
        d.glyphs = nullptr;
        d.width = kBoxWidth;
        d.height = kBoxHeight;
        d.proportional = true;
        d.font = &font.info;
        d.textColour = 0xFF204060;
        d.initialText = initial;
        Create(text, d);
    }
    bool Ink(int x, int y) const { return !support::IsBlank(Pixel(x, y)); }
    // The first column and row of the box that have ink.
    CVokPoint FirstInk(CVokControl& control)
    {
        Draw(control);
        // Column and row come from separate scans and need not belong to the same pixel; -1 means
        // no ink was found. The break leaves only the inner loop, and the outer one stops because
        // the result is no longer negative.
        CVokPoint first{-1, -1};
        for (int x = 0; x < kBoxWidth && first.x < 0; ++x) {
            for (int y = 0; y < kBoxHeight; ++y) {
                if (Ink(kLeft + x, kTop + y)) {
                    first.x = x;
                    break;
                }
            }
        }
        for (int y = 0; y < kBoxHeight && first.y < 0; ++y) {
            for (int x = 0; x < kBoxWidth; ++x) {
                if (Ink(kLeft + x, kTop + y)) {
                    first.y = y;
                    break;
                }
            }
        }
        return first;
    }

    // Layouts hold a pointer into this font, so it lives in the fixture and outlasts the controls
    // local to a test.
    support::TestFont font{10, 10, 6};
};

TEST_F(ProportionalTexts, AlignmentAndMargins)
{
    struct Case {
        int horizontal, horizontalMargin, vertical, verticalMargin;
        int x, y;
    };
    // "ab" is 12 wide and 10 high in a 60 by 20 box.
    const Case cases[] = {
        {0, 4, 0, 0, 4, 0},   {1, 0, 0, 2, 24, 2}, {1, 3, 1, 0, 27, 5}, {2, 3, 2, 1, 45, 9},
        {7, 9, 7, 9, 0, 0},   {2, 0, 1, 1, 48, 6}, {0, 0, 2, 0, 0, 10},
    };
    CYmControlStaticText text;
    CreateProportional(text, "ab");
    // Centred text starts at (60 - 12) / 2 = 24 plus the margin, so a margin of 3 gives 27.
    // Right-aligned text subtracts it: 60 - 12 - 3 = 45. Vertically the same rules give 5 for the
    // centre and 20 - 10 - 1 = 9 for the bottom. An alignment of 7 is unknown and falls back to 0,
    // with its margin ignored.
    for (const Case& c : cases) {
        text.SetHorizontalAlignment(c.horizontal, c.horizontalMargin);
        text.SetVerticalAlignment(c.vertical, c.verticalMargin);
        text.SetDirty(true);
        const CVokPoint first = FirstInk(text);
        EXPECT_EQ(first.x, c.x) << c.horizontal << "/" << c.horizontalMargin;
        EXPECT_EQ(first.y, c.y) << c.vertical << "/" << c.verticalMargin;
    }
}

TEST_F(ProportionalTexts, CentredTextWiderThanTheBoxStartsAtTheLeftAndIsCut)
{
    CYmControlStaticText text;
    CreateProportional(text, "mmmmmmmmmmmm");  // 72 pixels
    text.SetHorizontalAlignment(1, 0);
    text.SetDirty(true);
    // Plain centring would start at (60 - 72) / 2 = -6; the start is held at 0, so the beginning
    // stays readable and only the end is cut.
    EXPECT_EQ(FirstInk(text).x, 0);
    EXPECT_TRUE(Ink(kLeft + kBoxWidth - 1, kTop + 2));
    EXPECT_FALSE(Ink(kLeft + kBoxWidth, kTop + 2));
}

TEST_F(ProportionalTexts, ADisabledTextHasHalfItsAlpha)
{
    CYmControlStaticText text;
    CreateProportional(text, "ab");
    Draw(text);
    const uint32_t enabled = Pixel(kLeft + 1, kTop + 1) >> 24;
    text.Disable(true);
    Draw(text);
    const uint32_t disabled = Pixel(kLeft + 1, kTop + 1) >> 24;
    EXPECT_EQ(enabled, 255u);
    // Half of 255 is no whole number, hence the tolerance of one.
    EXPECT_NEAR(static_cast<double>(disabled), 127.0, 1.0);
}

}  // namespace
