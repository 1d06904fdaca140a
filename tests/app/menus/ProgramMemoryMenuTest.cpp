#include "app/Q4470StringTable.h"
#include "app/menus/Q4470ProgramMemoryMenu.h"
#include "device/data/Q4470ProgramCategories.h"
#include "framework/managers/YmStringTable.h"
#include "framework/managers/YmStringTableSingleton.h"
#include "native/window/Menu.h"
#include "platform/window/Probes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// What the popup showed while it was open: checked positions and labels of both levels.
struct Seen {
    int checkedCategories = 0;
    int checkedCategory = -1;
    int checkedPrograms = 0;
    int checkedProgram = -1;  // as a program number, from the item's command
    std::string categoryLabel0;
    std::string programLabel(int program) const { return labels.at(static_cast<size_t>(program)); }
    std::vector<std::string> labels;
    size_t categories = 0;
};

Seen Inspect(const native::Menu& menu)
{
    Seen seen;
    seen.categories = menu.Count();
    seen.categoryLabel0 = menu.Count() > 0 ? menu.ItemAt(0)->text : "";
    for (size_t c = 0; c < menu.Count(); ++c) {
        const native::MenuItem* category = menu.ItemAt(c);
        if (category->checked) {
            ++seen.checkedCategories;
            seen.checkedCategory = static_cast<int>(c);
        }
        if (category->submenu == nullptr) continue;
        for (const native::MenuItem& program : category->submenu->Items()) {
            seen.labels.push_back(program.text);
            if (program.checked) {
                ++seen.checkedPrograms;
                seen.checkedProgram = static_cast<int>(program.command) - 1;
            }
        }
    }
    return seen;
}

class ProgramMenu : public probes::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ASSERT_TRUE(window.Create("Owner", 40, 30, 300, 200, CVokWindow::kStyleCaption, nullptr, nullptr));
        for (int c = 0; c < kQ4470CategoryCount; ++c) {
            strings.AddString("ProgramCategory", ("Category " + std::to_string(c)).c_str());
        }
        // Names for the first programs only: the rest are missing from the list.
        strings.AddString("ProgramName", "Morphing Filter");
        strings.AddString("ProgramName", "Rock & Roll");
        for (int p = 2; p < 30; ++p) strings.AddString("ProgramName", ("Program " + std::to_string(p)).c_str());
    }
    void TearDown() override
    {
        window.Destroy();
        HeadlessFixture::TearDown();
    }

    Seen ShowAndInspect(CQ4470ProgramMemoryMenu& menu, int* result = nullptr)
    {
        Seen seen;
        backend.AnswerPopupWith([&seen](const native::Menu& shown) {
            seen = Inspect(shown);
            return 0u;
        });
        const int chosen = menu.Show(10, 10, &window);
        if (result != nullptr) *result = chosen;
        return seen;
    }

    CVokWindow window;
    CYmStringTable strings;
};

TEST_F(ProgramMenu, TheCurrentProgramAndItsCategoryAreChecked)
{
    struct Case {
        int32_t current;
        int category;  // -1: nothing checked
    };
    for (const Case& c : {Case{22, 2}, Case{0, 0}, Case{149, 12}, Case{150, -1}, Case{1000, -1}, Case{-1, -1},
                          Case{-150, -1}}) {
        CQ4470ProgramMemoryMenu menu(&strings);
        menu.SetCurrentProgram(c.current);
        const Seen seen = ShowAndInspect(menu);
        ASSERT_EQ(seen.categories, 13u);
        ASSERT_EQ(seen.labels.size(), 150u);
        EXPECT_EQ(seen.checkedCategory, c.category) << "program " << c.current;
        EXPECT_EQ(seen.checkedCategories, c.category < 0 ? 0 : 1) << "program " << c.current;
        EXPECT_EQ(seen.checkedPrograms, c.category < 0 ? 0 : 1) << "program " << c.current;
        if (c.category >= 0) {
            EXPECT_EQ(seen.checkedProgram, c.current);
        }
    }
}

TEST_F(ProgramMenu, Program22IsTheFirstItemOfTheThirdCategory)
{
    CQ4470ProgramMemoryMenu menu(&strings);
    menu.SetCurrentProgram(22);
    backend.AnswerPopupWith([](const native::Menu& shown) {
        const native::MenuItem* category = shown.ItemAt(2);
        EXPECT_TRUE(category->checked);
        EXPECT_TRUE(category->submenu->ItemAt(0)->checked);
        EXPECT_EQ(category->submenu->ItemAt(0)->command, 23u);
        return 0u;
    });
    menu.Show(0, 0, &window);
}

TEST_F(ProgramMenu, NamesAreKeptWholeWithAmpersandsDoubledAndMissingOnesEmpty)
{
    CQ4470ProgramMemoryMenu menu(&strings);
    const Seen seen = ShowAndInspect(menu);
    EXPECT_EQ(seen.categoryLabel0, "Category 0");
    EXPECT_EQ(seen.programLabel(0), "Morphing Filter");
    EXPECT_EQ(seen.programLabel(1), "Rock && Roll");
    EXPECT_EQ(native::MenuLabelWithoutMarks(seen.programLabel(1)), "Rock & Roll");
    EXPECT_EQ(seen.programLabel(29), "Program 29");
    EXPECT_EQ(seen.programLabel(30), "");
    EXPECT_EQ(seen.programLabel(149), "");
    EXPECT_EQ(CQ4470ProgramMemoryMenu::LiteralLabel(std::string(300, '&').c_str()).size(), 600u);
    EXPECT_EQ(CQ4470ProgramMemoryMenu::LiteralLabel(nullptr), "");
}

TEST_F(ProgramMenu, WithoutAStringTableEveryLabelIsEmpty)
{
    CQ4470ProgramMemoryMenu menu(nullptr);
    const Seen seen = ShowAndInspect(menu);
    ASSERT_EQ(seen.labels.size(), 150u);
    EXPECT_EQ(seen.categoryLabel0, "");
    EXPECT_EQ(seen.programLabel(0), "");
}

TEST_F(ProgramMenu, ShowAnswersTheChosenProgramOrMinusOne)
{
    struct Case {
        uint32_t command;  // 0: dismissed
        int expected;
    };
    for (const Case& c : {Case{25, 24}, Case{1, 0}, Case{150, 149}, Case{0, -1}}) {
        CQ4470ProgramMemoryMenu menu(&strings);
        if (c.command != 0) backend.ChoosePopupCommand(c.command);
        else backend.DismissPopup();
        EXPECT_EQ(menu.Show(5, 5, &window), c.expected) << "command " << c.command;
    }
}

TEST_F(ProgramMenu, TheMenusLiveOnlyWhileShown)
{
    CQ4470ProgramMemoryMenu menu(&strings);
    backend.DismissPopup();
    EXPECT_EQ(menu.Show(5, 5, &window), -1);
    // A second show builds afresh: still 13 categories, not 26.
    const Seen seen = ShowAndInspect(menu);
    EXPECT_EQ(seen.categories, 13u);
}

TEST_F(ProgramMenu, WithoutATableOfItsOwnTheSharedOneNamesThePrograms)
{
    ASSERT_TRUE(CYmStringTableSingleton<CQ4470StringTable>::Acquire());
    CQ4470ProgramMemoryMenu menu;
    const Seen seen = ShowAndInspect(menu);
    CYmStringTableSingleton<CQ4470StringTable>::Release();
    ASSERT_EQ(seen.labels.size(), 150u);
    EXPECT_EQ(seen.programLabel(24), "Jet + ");
}

TEST_F(ProgramMenu, TheEditorsTextsNameEveryProgram)
{
    CQ4470StringTable table;
    ASSERT_TRUE(table.Create());
    CQ4470ProgramMemoryMenu menu(&table);
    const Seen seen = ShowAndInspect(menu);
    ASSERT_EQ(seen.labels.size(), 150u);
    EXPECT_EQ(seen.categoryLabel0, "Filter");
    EXPECT_EQ(seen.programLabel(24), "Jet + ");
    EXPECT_EQ(seen.programLabel(2), "Filter 3");
    for (int p = 0; p < 150; ++p) EXPECT_FALSE(seen.programLabel(p).empty()) << p;
}

}  // namespace
