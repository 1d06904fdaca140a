/*
 * Checks the path from template text to dialog geometry: parsing records, looking up templates
 * built into the program by name, and converting dialog units to pixels. Parsing is tested on a
 * good text covering both languages and on a list of bad ones, each of which must give an error
 * message as well as no result. The embedded templates are compared with fixed ids, kinds, texts
 * and positions, so a change to them has to be matched here.
 */
#include "native/dialogs/DialogTemplate.h"
#include "native/dialogs/DialogUnits.h"

#include <gtest/gtest.h>

#include <string>

using native::DialogItemKind;
using native::UiLanguage;

namespace {

TEST(DialogTemplateTest, ParsesRecordsWithBothLanguages)
{
    // Comment and blank lines are skipped, and the last record ends in CR LF to show that both
    // line endings are accepted.
    const auto parsed = native::ParseDialogTemplate(
        "; comment\n"
        "\n"
        "dialog name=Test w=100 h=50 caption=\"Title\" caption.ja=\"題\" position=screen\n"
        "item id=5 kind=check x=1 y=2 w=30 h=10 w.ja=20 text=\"A \\\"b\\\" c\" text.ja=\"チェック\" flags=hidden,tabstop\n"
        "item kind=static x=3 y=4 text=\"Only English\"\r\n");
    // Stops the test on failure, since everything below dereferences the result.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, "Test");
    EXPECT_EQ(parsed->width, 100);
    EXPECT_TRUE(parsed->centreOnScreen);
    EXPECT_EQ(parsed->Caption(UiLanguage::kJapanese), "題");
    ASSERT_EQ(parsed->items.size(), 2u);

    const native::DialogItemTemplate* check = parsed->FindItem(5);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->kind, DialogItemKind::kCheckBox);
    EXPECT_EQ(check->Text(UiLanguage::kEnglish), "A \"b\" c");
    // The texts are UTF-8 and must pass through the parser byte for byte.
    EXPECT_EQ(check->Text(UiLanguage::kJapanese), "チェック");
    EXPECT_EQ(check->Rect(UiLanguage::kEnglish).width, 30);
    EXPECT_EQ(check->Rect(UiLanguage::kJapanese).width, 20);
    EXPECT_EQ(check->Rect(UiLanguage::kJapanese).x, 1);  // unset Japanese fields follow English
    EXPECT_FALSE(check->visible);
    EXPECT_TRUE(check->tabStop);

    // Text falls back to English in the same way as the rectangle fields.
    EXPECT_EQ(parsed->items[1].Text(UiLanguage::kJapanese), "Only English");
    // The static item gave no id, and a search for -1 must not turn it up.
    EXPECT_EQ(parsed->FindItem(-1), nullptr);
}

TEST(DialogTemplateTest, RefusesMalformedTexts)
{
    const std::string dialog = "dialog name=D w=10 h=10\n";
    // Each text breaks one rule. In order: no dialog record, an item before it, a zero or missing
    // size, a second dialog, an unknown key, an unknown position, an item without a kind, an
    // unknown kind or flag, an id that is not a number, a negative width, an unclosed quote, an
    // unknown escape, a repeated id, an unknown record, and a key without a value.
    const char* const bad[] = {
        "",
        "item kind=static\n",
        "dialog name=D w=0 h=10\n",
        "dialog name=D w=10\n",
        "dialog name=D w=10 h=10\ndialog name=E w=1 h=1\n",
        "dialog name=D w=10 h=10 colour=red\n",
        "dialog name=D w=10 h=10 position=left\n",
        "dialog name=D w=10 h=10\nitem id=1 x=1\n",
        "dialog name=D w=10 h=10\nitem id=1 kind=slider\n",
        "dialog name=D w=10 h=10\nitem id=1 kind=static flags=bold\n",
        "dialog name=D w=10 h=10\nitem id=x kind=static\n",
        "dialog name=D w=10 h=10\nitem id=1 kind=static w=-4\n",
        "dialog name=D w=10 h=10\nitem id=1 kind=static text=\"open\n",
        "dialog name=D w=10 h=10\nitem id=1 kind=static text=\"\\q\"\n",
        "dialog name=D w=10 h=10\nitem id=1 kind=static\nitem id=1 kind=check\n",
        "dialog name=D w=10 h=10\nwidget id=1\n",
        "dialog name=D w=10 h=10\nitem id=1 kind=static x\n",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(native::ParseDialogTemplate(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    // Items without an id may repeat; just the ids that are given must be unique.
    EXPECT_TRUE(native::ParseDialogTemplate(dialog + "item id=1 kind=static\nitem kind=static\nitem kind=static\n"));
}

TEST(DialogTemplateTest, EmbeddedPreferencesTemplate)
{
    const auto dialog = native::LoadDialogTemplate("Preferences");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->width, 232);
    EXPECT_EQ(dialog->height, 142);
    EXPECT_EQ(dialog->Caption(UiLanguage::kEnglish), "Preferences");
    EXPECT_EQ(dialog->Caption(UiLanguage::kJapanese), "環境設定");

    struct Expected {
        int id;
        DialogItemKind kind;
        const char* english;
        const char* japanese;
        int x, y;
    };
    // Positions are the English ones, in dialog units rather than pixels. The two combo lists
    // carry no text, and an equal pair of texts means the item reads the same in both languages.
    const Expected expected[] = {
        {8000, DialogItemKind::kComboList, "", "", 18, 30},
        {8001, DialogItemKind::kComboList, "", "", 18, 60},
        {8006, DialogItemKind::kCheckBox, "Find device automatically", "ポートを自動検出", 18, 78},
        {8002, DialogItemKind::kCheckBox, "Displays an alarm prior to data transmission", "データ送信時に警告", 18, 102},
        {8003, DialogItemKind::kCheckBox, "Use Direct Access Mode", "Use Direct Access Mode", 102, 0},
        {8004, DialogItemKind::kPushButton, "OK", "OK", 120, 120},
        {8005, DialogItemKind::kPushButton, "Cancel", "キャンセル", 174, 120},
    };
    for (const Expected& e : expected) {
        const native::DialogItemTemplate* item = dialog->FindItem(e.id);
        // Ends the test at a missing item, naming its id, before the pointer is used.
        ASSERT_NE(item, nullptr) << e.id;
        EXPECT_EQ(item->kind, e.kind) << e.id;
        EXPECT_EQ(item->Text(UiLanguage::kEnglish), e.english) << e.id;
        EXPECT_EQ(item->Text(UiLanguage::kJapanese), e.japanese) << e.id;
        EXPECT_EQ(item->Rect(UiLanguage::kEnglish).x, e.x) << e.id;
        EXPECT_EQ(item->Rect(UiLanguage::kEnglish).y, e.y) << e.id;
    }
    EXPECT_FALSE(dialog->FindItem(8003)->visible);
    EXPECT_TRUE(dialog->FindItem(8004)->isDefault);
    // These two check boxes have their own Japanese widths, fitted separately from the English
    // ones.
    EXPECT_EQ(dialog->FindItem(8006)->Rect(UiLanguage::kJapanese).width, 81);
    EXPECT_EQ(dialog->FindItem(8002)->Rect(UiLanguage::kJapanese).width, 73);
    EXPECT_EQ(dialog->FindItem(8000)->Rect(UiLanguage::kEnglish).width, 192);
}

TEST(DialogTemplateTest, EmbeddedProgressTemplate)
{
    const auto dialog = native::LoadDialogTemplate("DialogProgress");
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->width, 263);
    EXPECT_EQ(dialog->height, 38);
    EXPECT_TRUE(dialog->centreOnScreen);
    EXPECT_EQ(dialog->Caption(UiLanguage::kEnglish), "");
    ASSERT_NE(dialog->FindItem(9002), nullptr);
    // The progress text stays English when Japanese is asked for.
    EXPECT_EQ(dialog->FindItem(9002)->Text(UiLanguage::kJapanese), "Processing...");
    EXPECT_EQ(dialog->FindItem(9001)->kind, DialogItemKind::kProgressBar);
    const native::DialogRect& cancel = dialog->FindItem(9000)->Rect(UiLanguage::kEnglish);
    EXPECT_EQ(cancel.x, 202);
    EXPECT_EQ(cancel.y, 12);
    EXPECT_EQ(cancel.width, 50);
    EXPECT_EQ(cancel.height, 14);
    // An unknown or empty name gives an empty result instead of a default template.
    EXPECT_FALSE(native::LoadDialogTemplate("NoSuchDialog"));
    EXPECT_FALSE(native::LoadDialogTemplate(""));
}

TEST(DialogUnitsTest, ConvertsWithRounding)
{
    const native::DialogBaseUnits base{6, 13};
    struct Case {
        int units, x, y;
    };
    // Pixels are units * 6 / 4 across and units * 13 / 8 down, rounded to the nearest with halves
    // away from zero: 3 across is 4.5 and gives 5, and -4 down is -6.5 and gives -7. The pair 232
    // and 142 is the size of the preferences dialog.
    const Case cases[] = {{0, 0, 0}, {1, 2, 2}, {4, 6, 7}, {232, 348, 377}, {142, 213, 231}, {-4, -6, -7}, {3, 5, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(native::DialogUnitsToPixelsX(c.units, base), c.x) << c.units;
        EXPECT_EQ(native::DialogUnitsToPixelsY(c.units, base), c.y) << c.units;
    }
    EXPECT_EQ(native::BaseUnitsFromFont(312, 15).x, 6);  // (312 / 26 + 1) / 2
    // The font height is used as it is.
    EXPECT_EQ(native::BaseUnitsFromFont(312, 15).y, 15);
    // The formula gives (0 + 1) / 2 = 0 here, so a minimum of 1 applies; a base of 0 would
    // collapse every width.
    EXPECT_EQ(native::BaseUnitsFromFont(0, 0).x, 1);
}

}  // namespace
