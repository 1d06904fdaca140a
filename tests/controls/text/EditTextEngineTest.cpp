/*
 * Exercises the text editing engine without a window: keys, typed characters, pasting, selection,
 * buffer growth, caret blinking, drawing and mouse hits. Most editing tests write their input as a
 * short script, which is turned into key and character calls, and then compare text, caret and
 * selection. A recording listener keeps the engine's reports in order, so tests can check their
 * sequence as well as their number. Drawing tests render into an offscreen image and read the
 * character or colour back from single pixels. Without a selection, start and end both equal the
 * caret in the script cases.
 */
#include "controls/text/VokEditTextEngine.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "support/GlyphStrips.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using Engine = CVokEditTextEngine;

// Logs each report as one line of text in the order of arrival. Tests clear the log after their
// setup, so that it holds just the reports of the step under test.
class Reports : public CVokEditTextEngineListener {
public:
    void OnTextChanged(CVokEditTextEngine*) override { log.push_back("Text"); }
    void OnCaretMoved(CVokEditTextEngine*, int position) override { log.push_back("Caret " + std::to_string(position)); }
    void OnSelectionChanged(CVokEditTextEngine*, int start, int end) override
    {
        log.push_back("Sel " + std::to_string(start) + "," + std::to_string(end));
    }
    void OnUpdate(CVokEditTextEngine*) override { log.push_back("Update"); }
    void OnEnter(CVokEditTextEngine*) override { log.push_back("Enter"); }
    void OnEscape(CVokEditTextEngine*) override { log.push_back("Escape"); }
    int Count(const std::string& what) const
    {
        int n = 0;
        for (const std::string& line : log) n += line == what ? 1 : 0;
        return n;
    }
    std::vector<std::string> log;
};

// Runs a script of space-separated steps: L R U D (arrows), SL SR SU SD (with Shift), BS, DEL,
// ENTER, ESC, SPACE, #n (the character with code n) and anything else typed character by
// character.
void Script(Engine& engine, const std::string& script)
{
    // Steps are split at white space, which is why a typed blank needs the word SPACE. Words that
    // name a key cannot be typed as text: L is the left arrow, while l is a letter.
    std::istringstream in(script);
    std::string step;
    while (in >> step) {
        // Only a two-letter step made of S and one of L, R, U or D counts as shifted, so BS is not
        // mistaken for one.
        const bool shift = step.size() == 2 && step[0] == 'S' && std::string("LRUD").find(step[1]) != std::string::npos;
        const std::string key = shift ? step.substr(1) : step;
        const uint32_t flags = shift ? Engine::kShift : 0;
        if (key == "L") engine.OnKey(Engine::kKeyLeft, flags);
        else if (key == "R") engine.OnKey(Engine::kKeyRight, flags);
        else if (key == "U") engine.OnKey(Engine::kKeyUp, flags);
        else if (key == "D") engine.OnKey(Engine::kKeyDown, flags);
        else if (key == "BS") engine.OnKey(Engine::kKeyBackspace, 0);
        else if (key == "DEL") engine.OnKey(Engine::kKeyDelete, 0);
        else if (key == "ENTER") engine.OnKey(Engine::kKeyEnter, 0);
        else if (key == "ESC") engine.OnKey(Engine::kKeyEscape, 0);
        else if (key == "SPACE") engine.OnChar(' ');
        else if (key[0] == '#') engine.OnChar(static_cast<uint32_t>(std::stoi(key.substr(1))));
        else for (char c : key) engine.OnChar(static_cast<unsigned char>(c));
    }
}

TEST(EditTextEngine, KeysAndCharactersGiveTextCaretAndSelection)
{
    struct Case {
        const char* script;
        const char* text;
        int caret, start, end;
    };
    // Shifted moves change the end of the selection where the caret stands and hold the other end.
    // For abc SL SL SU the caret goes 3, 2, 1, 0 while the end stays at 3. A plain L or R with a
    // selection only drops it and puts the caret at its start or end: abc SL L gives 2, not 1. BS
    // and DEL remove just the selection when there is one.
    const Case cases[] = {
        {"abc", "abc", 3, 3, 3},
        {"abc SL SL", "abc", 1, 1, 3},
        {"abc SL SL SU", "abc", 0, 0, 3},  // the selection end stays
        {"abc SL SL SU x", "x", 1, 1, 1},
        {"abc SL L", "abc", 2, 2, 2},
        {"abc SL R", "abc", 3, 3, 3},
        {"abc U SR SR", "abc", 2, 0, 2},
        {"abc U SR SR SL", "abc", 1, 0, 1},  // shrinks from the caret's end
        {"abc SL SL SR", "abc", 2, 2, 3},   // caret at the start, end at the length: start moves
        {"abc SL SR", "abc", 3, 3, 3},      // shrunk to nothing: no selection, caret there
        {"abc U SD", "abc", 3, 0, 3},
        {"abc L SU", "abc", 0, 0, 2},
        {"abc L SD", "abc", 3, 2, 3},
        {"abc U D", "abc", 3, 3, 3},
        {"abc U L", "abc", 0, 0, 0},
        {"abc R", "abc", 3, 3, 3},
        {"abc L L BS", "bc", 0, 0, 0},
        {"abc L DEL", "ab", 2, 2, 2},
        {"abc DEL", "abc", 3, 3, 3},
        {"abc U BS", "abc", 0, 0, 0},
        {"abc U DEL", "bc", 0, 0, 0},
        {"abc SL SL BS", "a", 1, 1, 1},
        {"abc SL SL DEL", "a", 1, 1, 1},
        {"abc L L q", "aqbc", 2, 2, 2},
        {"a SPACE b", "a b", 3, 3, 3},
        {"a #1 #31 #127 #200 #233 b", "ab", 2, 2, 2},  // only 32 to 126 are typed
        {"ab ENTER ESC", "ab", 2, 2, 2},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps text and selection from leaking into the next. It works
        // without a listener and with a requested capacity of 0.
        Engine engine(nullptr, 0);
        Script(engine, c.script);
        EXPECT_STREQ(engine.GetText(), c.text) << c.script;
        EXPECT_EQ(engine.GetCaretPosition(), c.caret) << c.script;
        EXPECT_EQ(engine.GetSelectionStart(), c.start) << c.script;
        EXPECT_EQ(engine.GetSelectionEnd(), c.end) << c.script;
    }
}

TEST(EditTextEngine, ReportsOfTheEditingKeys)
{
    struct Case {
        const char* setup;
        const char* script;
        std::vector<std::string> expected;
    };
    // The expected lists are exact, repeated updates included, so dropping or merging a report
    // breaks a case. Moving the caret with R gives an update but no caret report.
    const Case cases[] = {
        {"abc U", "BS", {"Update", "Update"}},                 // nothing to delete
        {"abc", "DEL", {"Text", "Update", "Update"}},          // at the end: reported anyway
        {"abc", "ENTER", {"Enter"}},
        {"abc", "ESC", {"Escape"}},
        {"abc U", "R", {"Update"}},                            // the caret is drawn anew
        {"abc", "SL", {"Sel 2,3", "Update", "Update"}},
        {"abc", "x", {"Text", "Update"}},
        {"abc", "#7", {}},
    };
    for (const Case& c : cases) {
        Reports reports;
        Engine engine(&reports, 0);
        Script(engine, c.setup);
        // Typing the setup text has reported too; those lines must go before the script runs.
        reports.log.clear();
        Script(engine, c.script);
        EXPECT_EQ(reports.log, c.expected) << c.setup << " / " << c.script;
    }
}

TEST(EditTextEngine, PastedTextKeepsWhatTheFontsShowWithinTheLength)
{
    struct Case {
        const char* setup;
        const char* pasted;
        int maxLength;
        const char* text;
        int caret;
        const char* selected;  // afterwards
        bool reported;
    };
    // Room is the maximum length less what remains once the selection is taken out. For 12 with
    // the caret at 1, room is 5 - 2 = 3, so abc goes in and the caret ends at 1 + 3 = 4. For 120.0
    // with its last two characters selected, 3 remain and 98 fits. One literal is split after a
    // hex escape because the 8 that follows would otherwise be read as part of it.
    const Case cases[] = {
        {"120.0 SU", "98.5", 5, "98.5", 4, "", true},        // replaces the selection
        {"120.0 SU", "\t98\r\n", 5, "98", 2, "", true},       // control characters are left out
        {"120.0 SU", "9\xC3\xA9""8\xE2\x82\xAC", 5, "98", 2, "", true},  // and what has no glyph
        {"120.0 SU", "1234567", 5, "12345", 5, "", true},    // as much as the length leaves room for
        {"12 L", "abcd", 5, "1abc2", 4, "", true},           // at the caret
        {"120.0 SL SL", "987", 5, "12098", 5, "", true},     // the selection makes room
        {"12345", "6", 5, "12345", 5, "", false},            // full: nothing goes in
        {"120.0 SU", "\xC3\xA9", 5, "120.0", 0, "120.0", false},  // nothing to insert: the selection stays
        {"120.0 SU", "", 5, "120.0", 0, "120.0", false},
    };
    for (const Case& c : cases) {
        Reports reports;
        Engine engine(&reports, 0);
        Script(engine, c.setup);
        reports.log.clear();
        engine.InsertText(c.pasted, c.maxLength);
        const std::string trace = std::string(c.setup) + " / " + c.pasted;
        EXPECT_STREQ(engine.GetText(), c.text) << trace;
        EXPECT_EQ(engine.GetCaretPosition(), c.caret) << trace;
        EXPECT_EQ(engine.GetSelectedText(), c.selected) << trace;
        // A paste that inserts something ends with a text report and an update; what comes before
        // them is left open. The size check protects the index size() - 2, which would wrap around
        // on a shorter log.
        if (c.reported) {
            ASSERT_GE(reports.log.size(), 2u) << trace;
            EXPECT_EQ(reports.log[reports.log.size() - 2], "Text") << trace;
            EXPECT_EQ(reports.log.back(), "Update") << trace;
        } else {
            EXPECT_TRUE(reports.log.empty()) << trace;
        }
    }
}

TEST(EditTextEngine, TheSelectedTextIsWhatASelectionCovers)
{
    Engine engine(nullptr, 0);
    Script(engine, "120.5");
    EXPECT_EQ(engine.GetSelectedText(), "");
    // The script goes on with the same engine: the caret is at 5, moves to 3, and SU then
    // stretches the selection to the start while its end stays at 5.
    Script(engine, "SL SL");
    EXPECT_EQ(engine.GetSelectedText(), ".5");
    Script(engine, "SU");
    EXPECT_EQ(engine.GetSelectedText(), "120.5");
}

TEST(EditTextEngine, SetTextCaretAndSelectionBounds)
{
    Reports reports;
    Engine engine(&reports, 16);
    // A requested capacity of 16 is below the minimum and is raised to it.
    EXPECT_EQ(engine.GetCapacity(), Engine::kMinimumCapacity);
    engine.SetText("hello");
    EXPECT_EQ(engine.GetCaretPosition(), 5);
    EXPECT_EQ(reports.log, (std::vector<std::string>{"Text", "Update"}));
    engine.SetSelection(1, 3);
    EXPECT_EQ(engine.GetSelectionStart(), 1);
    EXPECT_EQ(engine.GetSelectionEnd(), 3);
    EXPECT_EQ(engine.GetCaretPosition(), 5);  // the caret stays
    // With five characters, these are a negative start, an end past the text (twice), an empty
    // range and a reversed one. They are ignored rather than cut to fit, so the earlier selection
    // from 1 to 3 must survive each of them.
    const struct {
        int start, end;
    } refused[] = {{-1, 2}, {5, 6}, {3, 3}, {3, 2}, {0, 6}};
    for (const auto& r : refused) {
        engine.SetSelection(r.start, r.end);
        EXPECT_EQ(engine.GetSelectionStart(), 1) << r.start << "," << r.end;
        EXPECT_EQ(engine.GetSelectionEnd(), 3) << r.start << "," << r.end;
    }
    // Positions outside the text are ignored too; the caret is not moved to the nearest valid
    // place.
    engine.SetCaretPosition(9);
    engine.SetCaretPosition(-1);
    EXPECT_EQ(engine.GetCaretPosition(), 5);
    reports.log.clear();
    engine.SetText("hi");  // a selection existed: it is reported gone
    // The selection report comes after the text report and names the new caret, 2, as both start
    // and end. Without a selection, as for hello above, the last two lines are missing.
    EXPECT_EQ(reports.log, (std::vector<std::string>{"Text", "Update", "Sel 2,2", "Update"}));
    engine.SelectAll();
    EXPECT_EQ(engine.GetSelectionEnd(), 2);
    engine.SetText(nullptr);
    EXPECT_STREQ(engine.GetText(), "hi");
}

TEST(EditTextEngine, TheBufferGrowsPast1024AndKeepsEveryCharacter)
{
    Engine engine(nullptr, 1024);
    std::string typed;
    // The cycling alphabet makes a lost or shifted character show up in the comparison. 1023
    // characters and the closing zero fill the 1024 bytes exactly.
    for (int i = 0; i < 1023; ++i) {
        const char c = static_cast<char>('a' + i % 26);
        engine.OnChar(static_cast<uint32_t>(c));
        typed += c;
    }
    EXPECT_EQ(engine.GetCapacity(), 1024u);
    // This character needs byte 1025, so the capacity doubles.
    engine.OnChar('Z');
    typed += 'Z';
    EXPECT_EQ(engine.GetCapacity(), 2048u);
    EXPECT_EQ(engine.GetText(), typed);
    const std::string longText(5000, 'q');
    engine.SetText(longText.c_str());
    // 5000 characters and the closing zero need 5001 bytes; doubling goes from 2048 over 4096 to
    // 8192.
    EXPECT_EQ(engine.GetCapacity(), 8192u);
    EXPECT_EQ(engine.GetText(), longText);
    EXPECT_EQ(engine.GetLength(), 5000);
}

TEST(EditTextEngine, BlinkShowsAfterOneTickAndHidesAfterThirteen)
{
    Reports reports;
    Engine engine(&reports, 0);
    EXPECT_FALSE(engine.IsCaretShown());
    std::vector<bool> shown;
    // The caret is shown by ticks 1 to 12, hidden by 13 to 25 and shown again by 26. That makes
    // three changes, at ticks 1, 13 and 26, and so three updates. The indexes below are one less
    // than the tick numbers.
    for (int i = 0; i < 26; ++i) {
        engine.Blink();
        shown.push_back(engine.IsCaretShown());
    }
    EXPECT_TRUE(shown[0]);
    EXPECT_TRUE(shown[11]);
    EXPECT_FALSE(shown[12]);
    EXPECT_FALSE(shown[24]);
    EXPECT_TRUE(shown[25]);  // a full cycle is 25 ticks
    EXPECT_EQ(reports.Count("Update"), 3);  // one per change of visibility
    const int phase = engine.GetBlinkPhase();
    engine.OnChar('a');
    EXPECT_EQ(engine.GetBlinkPhase(), phase);  // typing does not restart the blink
}

// Draws fixed cells of 8 x 10 pixels. The strip is declared before the engine, which holds a plain
// pointer to it, and so is destroyed after it.
class EngineDrawing : public ::testing::Test {
protected:
    static constexpr int kGlyphWidth = 8;
    static constexpr int kGlyphHeight = 10;
    static constexpr uint32_t kSelection = 0xFF3F3F7F;
    static constexpr uint32_t kCaret = 0xFFFFFFFF;

    void SetUp() override
    {
        strip = support::MakeGlyphStrip(kGlyphWidth, kGlyphHeight);
        // A glyph width and height of 0 tell the engine to take the sizes from the strip; the last
        // number is the count of cells.
        engine.SetAppearance(strip.get(), kSelection, kCaret, 0, 0, 5);
    }
    // Row 2 lies inside the glyphs, so it serves as the default row for reading a character.
    uint32_t At(int x, int y = 2) const { return image.GetBitmap()->GetPixel(x, y); }
    int CodeAt(int x) const { return support::CodeOfColour(At(x)); }

    std::unique_ptr<CVokBmp> strip;
    Engine engine{nullptr, 0};
    CVokOffscreenContext image{80, 20};
};

TEST_F(EngineDrawing, GlyphSizesComeFromTheStrip)
{
    EXPECT_EQ(engine.GetGlyphWidth(), kGlyphWidth);
    EXPECT_EQ(engine.GetGlyphHeight(), kGlyphHeight);
}

TEST_F(EngineDrawing, FixedCellsAreCutToTheAvailableWidth)
{
    engine.SetText("abcd");
    // Cell c begins at 16 and the width ends at 20, so its pixels 16 to 19 are drawn. Pixel 24,
    // where d would start, stays empty.
    engine.Draw(&image, 0, 0, 20);  // two whole glyphs and half of the third
    EXPECT_EQ(CodeAt(0), 'a');
    EXPECT_EQ(CodeAt(15), 'b');
    EXPECT_EQ(CodeAt(16), 'c');
    EXPECT_EQ(CodeAt(19), 'c');
    EXPECT_EQ(CodeAt(20), 0);
    EXPECT_EQ(CodeAt(24), 0);
}

TEST_F(EngineDrawing, BytesWithoutAGlyphLeaveAnEmptyCell)
{
    // The literal is split because b is a hex digit and would be taken into the escape. The
    // unknown byte keeps its cell, so b stays at 2 * 8 = 16.
    engine.SetText("a\xC8" "b");
    engine.Draw(&image, 0, 0, 60);
    EXPECT_EQ(CodeAt(0), 'a');
    EXPECT_EQ(At(8), 0u);
    EXPECT_EQ(CodeAt(16), 'b');
}

TEST_F(EngineDrawing, SelectionAndCaret)
{
    engine.SetText("a b");
    engine.SetSelection(1, 2);
    // Drawing starts at x = 4, so the cells begin at 4, 12 and 20. The selection from 1 to 2
    // covers the middle one, pixels 12 to 19.
    engine.Draw(&image, 4, 0, 60);
    EXPECT_EQ(At(4 + 8), kSelection);  // under the transparent space
    EXPECT_EQ(At(4 + 15), kSelection);
    EXPECT_EQ(CodeAt(4 + 16), 'b');
    // A second image is needed because the first still shows the highlight.
    CVokOffscreenContext second(80, 20);
    engine.SetCaretPosition(1);
    engine.OnKey(Engine::kKeyRight, 0);  // drops the selection: caret at 2
    // The caret starts hidden, and one tick makes it visible for the drawing below.
    engine.Blink();
    engine.Draw(&second, 4, 0, 60);
    // The caret before index 2 is drawn in the last column of the cell to its left, 4 + 2 * 8 - 1
    // = 19, over the full glyph height of 10 rows.
    EXPECT_EQ(second.GetBitmap()->GetPixel(4 + 15, 0), kCaret);
    EXPECT_EQ(second.GetBitmap()->GetPixel(4 + 15, kGlyphHeight - 1), kCaret);
    EXPECT_EQ(second.GetBitmap()->GetPixel(4 + 15, kGlyphHeight), 0u);
    EXPECT_TRUE(support::IsBlank(second.GetBitmap()->GetPixel(4 + 8, 2)));  // no selection any more
}

TEST_F(EngineDrawing, MouseSelectionInFixedCells)
{
    engine.SetText("abcd");
    // Half a cell is added before dividing, so a click goes to the nearest gap between characters,
    // not to the cell it hits.
    EXPECT_TRUE(engine.OnMouseDown(9));  // (9 + 4) / 8 = 1
    EXPECT_EQ(engine.GetCaretPosition(), 1);
    engine.OnMouseMove(18);  // index 2
    EXPECT_EQ(engine.GetSelectionStart(), 1);
    EXPECT_EQ(engine.GetSelectionEnd(), 2);
    engine.OnMouseMove(9);  // back onto the start: the last selection stands
    EXPECT_EQ(engine.GetCaretPosition(), 1);
    EXPECT_EQ(engine.GetSelectionStart(), 1);
    EXPECT_EQ(engine.GetSelectionEnd(), 2);
    engine.OnMouseMove(100);  // past the end: the length
    EXPECT_EQ(engine.GetSelectionEnd(), 4);
    // The pressed index 1 remains the fixed end: dragging to the left of it turns the selection
    // from 1 to 4 into 0 to 1.
    engine.OnMouseMove(-30);
    EXPECT_EQ(engine.GetSelectionStart(), 0);
    EXPECT_EQ(engine.GetSelectionEnd(), 1);
    // (30 + 4) / 8 = 4, the end of the text.
    engine.OnMouseDown(30);  // a new press drops the selection
    EXPECT_FALSE(engine.HasSelection());
    EXPECT_EQ(engine.GetCaretPosition(), 4);
}

TEST(EditTextEngineProportional, HitTestFollowsTheDrawnText)
{
    support::TestFont font(10, 12, 6);
    font.SetAdvance('a', 5);
    font.SetAdvance('b', 7);
    Engine engine(nullptr, 0);
    engine.SetAppearance(font.strip.get(), 0xFF000000, 0xFFFFFFFF, 9, 12, 4);  // cells: 36 pixels
    engine.SetProportional(true);
    engine.SetFont(&font.info);
    engine.SetText("ab");
    struct Case {
        int alignment;
        int x;
        int index;
    };
    // Before drawing, alignment works within the cells (36 pixels); the text is 12 wide.
    for (const Case& c : {Case{0, 4, 0}, Case{0, 5, 1}, Case{0, 11, 1}, Case{0, 12, 1}, Case{0, 13, 2},
                          Case{0, -3, 0}, Case{1, 12, 0}, Case{1, 17, 1}, Case{2, 24, 0}, Case{2, 23, 0},
                          Case{2, 30, 1}, Case{2, 37, 2}}) {
        engine.SetAlignment(c.alignment);
        EXPECT_EQ(engine.HitTest(c.x), c.index) << "alignment " << c.alignment << " x " << c.x;
    }
    // After drawing into 60 pixels, centred text starts at 24.
    CVokOffscreenContext image(80, 20);
    engine.SetAlignment(1);
    // Drawing makes the engine use the drawn width for later hits: (60 - 12) / 2 = 24, where the
    // cells alone gave 12. Hits and pixels must agree on that start.
    engine.Draw(&image, 0, 0, 60);
    EXPECT_EQ(engine.HitTest(24), 0);
    EXPECT_EQ(engine.HitTest(29), 1);
    EXPECT_EQ(image.GetBitmap()->GetPixel(23, 2) >> 24, 0u);
    EXPECT_NE(image.GetBitmap()->GetPixel(24, 2) >> 24, 0u);
}

TEST(EditTextEngineProportional, BytesWithoutAGlyphTakeNoRoom)
{
    support::TestFont font(10, 12, 6);
    Engine engine(nullptr, 0);
    engine.SetAppearance(font.strip.get(), 0xFF000000, 0xFFFFFFFF, 9, 12, 4);
    engine.SetProportional(true);
    engine.SetFont(&font.info);
    // Both letters are 6 pixels wide, and the unknown byte between them takes none, unlike in
    // fixed cells. It still counts as an index, so b at x = 6 is index 2 and the end of the text
    // is 3.
    engine.SetText("a\xE9" "b");
    EXPECT_EQ(engine.HitTest(5), 0);
    EXPECT_EQ(engine.HitTest(6), 2);  // the second glyph drawn is 'b', at 6
    EXPECT_EQ(engine.HitTest(13), 3);
}

}  // namespace
