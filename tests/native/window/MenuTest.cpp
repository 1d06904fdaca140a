#include "native/window/Menu.h"

#include <gtest/gtest.h>

namespace {

using native::Menu;

constexpr const char* kResource = R"MENU(# a menu with two languages
LANGUAGE en
POPUP "&File"
    ITEM "&New\tCtrl+N" 40032
    SEPARATOR
    ITEM "E&xit" 40036
END
POPUP "&Edit"
    ITEM "Say \"hi\"" 7
END
LANGUAGE ja
POPUP "ファイル(&F)"
    ITEM "新規作成(&N)\tCtrl+N" 40032
END
)MENU";

TEST(MenuResource, ReadsTheLanguageAskedForAndFallsBackToTheFirst)
{
    std::string error;
    auto english = Menu::Parse(kResource, "en", &error);
    ASSERT_NE(english, nullptr) << error;
    ASSERT_EQ(english->Count(), 2u);
    const native::MenuItem* file = english->ItemAt(0);
    EXPECT_EQ(file->text, "&File");
    ASSERT_NE(file->submenu, nullptr);
    ASSERT_EQ(file->submenu->Count(), 3u);
    EXPECT_EQ(file->submenu->ItemAt(0)->text, "&New\tCtrl+N");
    EXPECT_EQ(file->submenu->ItemAt(0)->command, 40032u);
    EXPECT_TRUE(file->submenu->ItemAt(1)->separator);
    EXPECT_EQ(english->FindCommand(7)->text, "Say \"hi\"");

    auto japanese = Menu::Parse(kResource, "ja", nullptr);
    ASSERT_NE(japanese, nullptr);
    ASSERT_EQ(japanese->Count(), 1u);
    EXPECT_EQ(japanese->FindCommand(40032)->text, "新規作成(&N)\tCtrl+N");
    EXPECT_EQ(japanese->FindCommand(40036), nullptr);

    auto other = Menu::Parse(kResource, "fr", nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->Count(), 2u);
}

TEST(MenuResource, MalformedTextIsRefusedWithAReason)
{
    const char* bad[] = {
        "",
        "POPUP \"x\"\nEND\n",                            // no language
        "LANGUAGE en\nPOPUP \"x\"\nITEM \"a\" 1\n",      // no END
        "LANGUAGE en\nEND\n",                            // END without POPUP
        "LANGUAGE en\nITEM \"a\"\n",                     // no command
        "LANGUAGE en\nITEM \"a\" 0\n",                   // command 0
        "LANGUAGE en\nITEM \"a\" 70000\n",               // command too large
        "LANGUAGE en\nITEM a 5\n",                       // unquoted
        "LANGUAGE en\nITEM \"a\" 5x\n",                  // trailing text
        "LANGUAGE en\nBUTTON \"a\" 5\n",                 // unknown line
        "LANGUAGE en\nPOPUP \"x\"\nLANGUAGE ja\nEND\n",  // section inside a popup
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_EQ(Menu::Parse(text, "en", &error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(MenuModel, InsertsByPositionAndCountsChangesAlsoInSubmenus)
{
    Menu menu;
    menu.Insert(5, {false, "b", 2});  // past the end appends
    menu.Insert(0, {false, "a", 1});
    EXPECT_EQ(menu.ItemAt(0)->text, "a");
    EXPECT_EQ(menu.ItemAt(1)->text, "b");
    Menu* sub = menu.Adopt(std::make_unique<Menu>());
    menu.ItemAt(1)->submenu = sub;
    const uint64_t before = menu.Revision();
    sub->Insert(0, {false, "c", 3});
    EXPECT_NE(menu.Revision(), before);
    EXPECT_EQ(menu.FindCommand(3)->text, "c");
    EXPECT_EQ(menu.FindCommand(2), nullptr);  // an item with a submenu gives no command
    EXPECT_TRUE(menu.Remove(0));
    EXPECT_FALSE(menu.Remove(4));
    EXPECT_EQ(menu.ItemAt(3), nullptr);
}

TEST(MenuLabels, MnemonicsAndShortcutsAreSplitOff)
{
    std::string shortcut;
    EXPECT_EQ(native::MenuLabelWithoutMarks("Save &As...\tCtrl+Shift+S", &shortcut), "Save As...");
    EXPECT_EQ(shortcut, "Ctrl+Shift+S");
    EXPECT_EQ(native::MenuLabelWithoutMarks("R&&B"), "R&B");
    EXPECT_EQ(native::MenuLabelWithMnemonic("E&xit"), "E_xit");
    EXPECT_EQ(native::MenuLabelWithMnemonic("snake_case && more\tX"), "snake__case & more");
}

}  // namespace
