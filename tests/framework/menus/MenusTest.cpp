#include "framework/menus/YmMenuBar.h"
#include "framework/menus/YmPopupMenu.h"
#include "native/window/Menu.h"
#include "platform/menu/VokMenuBar.h"
#include "platform/window/Probes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class FrameworkMenus : public probes::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ASSERT_TRUE(window.Create("Owner", 40, 30, 300, 200, CVokWindow::kStyleCaption, nullptr, nullptr));
    }
    void TearDown() override
    {
        window.Destroy();
        HeadlessFixture::TearDown();
    }

    void AppendNumbered(CYmPopupMenu& popup, int count, int grayedPosition = -1)
    {
        ASSERT_TRUE(popup.Create());
        for (int i = 0; i < count; ++i) {
            const std::string text = "Item " + std::to_string(i);
            ASSERT_TRUE(popup.AppendItem(i, text.c_str(), i == grayedPosition ? CYmPopupMenu::kGrayed : 0));
        }
    }

    CVokWindow window;
};

TEST_F(FrameworkMenus, EveryThirtySecondItemStartsAColumn)
{
    CYmPopupMenu popup;
    AppendNumbered(popup, 70);
    struct Case {
        int position;
        bool breaks;
    };
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{31, false}, Case{32, true}, Case{33, false},
                          Case{63, false}, Case{64, true}}) {
        const native::MenuItem* item = popup.GetMenu()->ItemAt(static_cast<size_t>(c.position));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->columnBreak, c.breaks) << "position " << c.position;
        EXPECT_EQ(item->command, static_cast<uint32_t>(c.position) + 1);
    }
}

TEST_F(FrameworkMenus, FlagsMakeSeparatorsAndGrayedItems)
{
    CYmPopupMenu popup;
    ASSERT_TRUE(popup.Create());
    ASSERT_TRUE(popup.AppendItem(0, "Plain", 0));
    ASSERT_TRUE(popup.AppendItem(1, nullptr, CYmPopupMenu::kSeparator));
    ASSERT_TRUE(popup.AppendItem(2, "Gray", CYmPopupMenu::kGrayed));
    const auto& items = popup.GetMenu()->Items();
    EXPECT_FALSE(items[0].separator || items[0].disabled || items[0].grayed);
    EXPECT_TRUE(items[1].separator);
    EXPECT_TRUE(items[2].disabled && items[2].grayed);
    EXPECT_EQ(items[2].text, "Gray");
}

TEST_F(FrameworkMenus, InsertingNeedsAMenuAndAPosition)
{
    CYmPopupMenu popup;
    EXPECT_FALSE(popup.AppendItem(0, "No menu", 0));
    ASSERT_TRUE(popup.Create());
    EXPECT_FALSE(popup.AppendItem(-1, "Negative", 0));
    EXPECT_EQ(popup.GetMenu()->Count(), 0u);
}

TEST_F(FrameworkMenus, InsertItemAtNumbersByIndex)
{
    CYmPopupMenu popup;
    ASSERT_TRUE(popup.Create());
    ASSERT_TRUE(popup.InsertItemAt(0, 40, "Forty", 0));
    EXPECT_EQ(popup.GetMenu()->ItemAt(0)->command, 41u);
    backend.ChoosePopupCommand(41);
    EXPECT_EQ(popup.Track(5, 5, &window), 40);
}

TEST_F(FrameworkMenus, TrackingAnswersThePositionOrMinusOne)
{
    struct Case {
        const char* what;
        int chooseCommand;  // 0: dismissed
        int expected;
    };
    for (const Case& c : {Case{"item 7", 8, 7}, Case{"item 0", 1, 0}, Case{"grayed item 5", 6, -1},
                          Case{"dismissed", 0, -1}, Case{"unknown command", 99, -1}}) {
        CYmPopupMenu popup;
        AppendNumbered(popup, 10, 5);
        if (c.chooseCommand != 0) backend.ChoosePopupCommand(static_cast<uint32_t>(c.chooseCommand));
        else backend.DismissPopup();
        EXPECT_EQ(popup.Track(10, 20, &window), c.expected) << c.what;
    }
}

TEST_F(FrameworkMenus, TrackingShowsAtTheScreenPointAndEndsACapture)
{
    CYmPopupMenu popup;
    AppendNumbered(popup, 3);
    probes::ProbeLayer holder("holder", log);
    VokGetMouse()->SetCapture(&holder, &window);
    popup.Track(10, 20, &window);
    ASSERT_EQ(backend.ShownPopups().size(), 1u);
    CVokPoint origin{0, 0};
    window.ClientToScreen(origin);
    EXPECT_EQ(backend.ShownPopups()[0].x, origin.x + 10);
    EXPECT_EQ(backend.ShownPopups()[0].y, origin.y + 20);
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr);
    EXPECT_EQ(log, (probes::Log{"holder CaptureLost"}));
}

TEST_F(FrameworkMenus, ACancelledMenuAnswersMinusOneAndAMissingMenuToo)
{
    CYmPopupMenu popup;
    AppendNumbered(popup, 3);
    backend.AnswerPopupWith([&popup](const native::Menu&) {
        popup.SetCancelled(true);
        return 2u;
    });
    EXPECT_EQ(popup.Track(0, 0, &window), -1);
    CYmPopupMenu empty;
    // No menu: nothing was chosen, which must not read as the first item.
    EXPECT_EQ(empty.Track(0, 0, &window), -1);
    EXPECT_TRUE(backend.ShownPopups().size() == 1u);
}

constexpr const char* kBar = R"MENU(LANGUAGE en
POPUP "&Edit"
    ITEM "Cu&t" 100
    ITEM "&Copy" 101
END
POPUP "&Help"
    ITEM "&About..." 200
END
)MENU";

class FrameworkMenuBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bar.LoadFromText(kBar));
        ASSERT_TRUE(menuBar.Attach(bar.GetMenu()));
    }
    CVokMenuBar bar;
    CYmMenuBar menuBar;
};

TEST_F(FrameworkMenuBar, AttachingTwiceKeepsTheFirstMenu)
{
    native::Menu other;
    EXPECT_FALSE(menuBar.Attach(&other));
    EXPECT_EQ(menuBar.GetMenu(), bar.GetMenu());
    EXPECT_EQ(menuBar.GetItemCount(), 2);
}

TEST_F(FrameworkMenuBar, EnablingByCommandSetsAndClearsBothMarks)
{
    const uint64_t before = bar.GetMenu()->Revision();
    ASSERT_TRUE(menuBar.EnableItem(101, false));
    const native::MenuItem* copy = bar.GetMenu()->FindCommand(101);
    EXPECT_TRUE(copy->disabled && copy->grayed);
    EXPECT_FALSE(menuBar.IsItemEnabled(101));
    EXPECT_TRUE(menuBar.IsItemEnabled(100));
    EXPECT_NE(bar.GetMenu()->Revision(), before);  // the window shows the change
    ASSERT_TRUE(menuBar.EnableItem(101, true));
    EXPECT_FALSE(copy->disabled || copy->grayed);
}

TEST_F(FrameworkMenuBar, AnUnknownCommandChangesNothing)
{
    const uint64_t before = bar.GetMenu()->Revision();
    EXPECT_FALSE(menuBar.EnableItem(999, false));
    EXPECT_FALSE(menuBar.CheckItem(999, true));
    EXPECT_FALSE(menuBar.SetItemText(999, "x"));
    EXPECT_FALSE(menuBar.IsItemEnabled(999));
    EXPECT_EQ(bar.GetMenu()->Revision(), before);
    CYmMenuBar detached;
    EXPECT_FALSE(detached.EnableItem(100, false));
    EXPECT_EQ(detached.GetItemCount(), 0);
}

TEST_F(FrameworkMenuBar, PositionsCheckingAndTexts)
{
    ASSERT_TRUE(menuBar.EnableItemByPosition(1, false));
    EXPECT_FALSE(menuBar.IsItemEnabledByPosition(1));
    EXPECT_TRUE(menuBar.IsItemEnabledByPosition(0));
    EXPECT_FALSE(menuBar.IsItemEnabledByPosition(2));
    ASSERT_TRUE(menuBar.CheckItem(100, true));
    EXPECT_TRUE(bar.GetMenu()->FindCommand(100)->checked);
    ASSERT_TRUE(menuBar.SetItemText(200, "&About the editor..."));
    EXPECT_EQ(bar.GetMenu()->FindCommand(200)->text, "&About the editor...");
    ASSERT_TRUE(menuBar.InsertItem(1, 300, "&View"));
    EXPECT_EQ(menuBar.GetItemCount(), 3);
    ASSERT_TRUE(menuBar.SetItemTextByPosition(1, "&Show"));
    EXPECT_EQ(bar.GetMenu()->ItemAt(1)->text, "&Show");
    ASSERT_TRUE(menuBar.DeleteItem(1));
    EXPECT_FALSE(menuBar.DeleteItem(5));
    EXPECT_EQ(menuBar.GetItemCount(), 2);
}

}  // namespace
