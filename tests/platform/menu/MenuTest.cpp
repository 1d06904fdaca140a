/*
 * Exercises popup menus and the menu bar against a headless window backend, which is scripted in
 * advance with the command to choose or the dismissal to simulate. A track call on the popup
 * passes through that backend, which records what was shown, and comes back as an item index or
 * -1. The fixture holds one owner window and a popup of four items shared by the popup tests. The
 * later tests load menu bars and accelerators from text or from named resources, and so need no
 * window.
 */
#include "native/core/UiLanguage.h"
#include "native/window/HeadlessBackend.h"
#include "native/window/InputTranslator.h"
#include "platform/app/VokAcceleratorTable.h"
#include "platform/menu/VokMenuBar.h"
#include "platform/menu/VokPopupMenu.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindow.h"

#include <gtest/gtest.h>

namespace {

// The popup's items carry commands 1 to 4 at positions 0 to 3, so a scripted command is one more
// than the index a track call returns.
class Menus : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The mouse object must exist before the window and before the capture test asks for it
        // through VokGetMouse.
        VokMouseInit();
        ASSERT_TRUE(window.Create("Owner", 40, 30, 300, 200, CVokWindow::kStyleCaption, nullptr, nullptr));
        ASSERT_TRUE(popup.Create());
        for (uint32_t i = 0; i < 4; ++i) {
            native::MenuItem item;
            item.text = "Item " + std::to_string(i);
            item.command = i + 1;
            popup.GetMenu()->Insert(i, item);
        }
    }
    void TearDown() override
    {
        // The window goes while the mouse object still exists, the reverse of the order in SetUp.
        window.Destroy();
        VokMouseExit();
    }

    // The order of these members matters: the backend is built before the object that installs it,
    // and the window and popup are destroyed before the backend is uninstalled.
    native::HeadlessBackend backend;
    native::ScopedWindowBackend install{backend};
    CVokWindow window;
    CVokPopupMenu popup;
};

TEST_F(Menus, TrackingReturnsTheChosenItemsIndexOrMinusOne)
{
    // Command 3 belongs to the item at position 2, so the result 2 shows that the index is
    // returned and not the command.
    backend.ChoosePopupCommand(3);
    EXPECT_EQ(popup.TrackAtScreenPoint(5, 6, &window), 2);
    backend.DismissPopup();
    EXPECT_EQ(popup.TrackAtScreenPoint(5, 6, &window), -1);
    EXPECT_EQ(popup.TrackAtScreenPoint(5, 6, nullptr), -1);  // no script: dismissed
    // This stops the test before indexing if a popup was not recorded. Dismissed popups count too,
    // as does the one without an owner, which makes three.
    ASSERT_EQ(backend.ShownPopups().size(), 3u);
    EXPECT_EQ(backend.ShownPopups()[0].owner, window.GetNativeWindow());
    EXPECT_EQ(backend.ShownPopups()[0].items.size(), 4u);
}

TEST_F(Menus, WindowPointsAreTurnedIntoScreenPoints)
{
    backend.DismissPopup();
    popup.TrackAtWindowPoint(10, 20, &window);
    // Client origin: (40, 30) plus the headless frame (1, 24).
    EXPECT_EQ(backend.ShownPopups().back().x, 51);
    EXPECT_EQ(backend.ShownPopups().back().y, 74);
}

TEST_F(Menus, TheOwnersCancelWinsOverTheChoice)
{
    // The handler runs while the popup is being tracked. It sets the cancel flag and still answers
    // command 2, which would otherwise give index 1.
    backend.AnswerPopupWith([this](const native::Menu&) {
        popup.SetCancelled(true);
        return 2u;
    });
    EXPECT_EQ(popup.TrackAtScreenPoint(0, 0, &window), -1);
    // Each track starts uncancelled.
    backend.ChoosePopupCommand(1);
    // Command 1 sits at index 0. A cancel flag left over from the previous track would turn this
    // into -1.
    EXPECT_EQ(popup.TrackAtScreenPoint(0, 0, &window), 0);
}

TEST_F(Menus, ADisabledItemCannotBeChosen)
{
    popup.GetMenu()->ItemAt(1)->disabled = true;
    popup.GetMenu()->ItemAt(1)->grayed = true;
    // Checking an item must touch only its check mark, so the disabled state set above has to
    // survive the call.
    EXPECT_TRUE(popup.SetItemChecked(1, true));
    EXPECT_TRUE(popup.GetMenu()->ItemAt(1)->checked);
    EXPECT_TRUE(popup.GetMenu()->ItemAt(1)->disabled);
    // Command 2 is the item at index 1 that was just disabled, so choosing it gives the same -1 as
    // a dismissal.
    backend.ChoosePopupCommand(2);
    EXPECT_EQ(popup.TrackAtScreenPoint(0, 0, &window), -1);
    // Index 9 lies beyond the four items, and the call reports that by returning false.
    EXPECT_FALSE(popup.SetItemChecked(9, true));
}

TEST_F(Menus, TrackingEndsAMouseCapture)
{
    struct Holder : CVokMouseListener {
        int lost = 0;
        bool OnMouseCaptureLost(CVokMouse*) override
        {
            ++lost;
            return true;
        }
    } holder;
    // The listener takes the capture first, so that showing the popup has something to end. It
    // must be told exactly once, and no holder may remain afterwards.
    VokGetMouse()->SetCapture(&holder, &window);
    backend.DismissPopup();
    popup.TrackAtWindowPoint(1, 1, &window);
    EXPECT_EQ(holder.lost, 1);
    EXPECT_EQ(VokGetMouse()->GetCaptureHolder(), nullptr);
}

TEST_F(Menus, CreatingTwiceKeepsTheFirstMenuAndAnEmptyPopupTracksNothing)
{
    native::Menu* first = popup.GetMenu();
    // A second Create is refused and leaves the menu in place, so pointers obtained from GetMenu
    // earlier stay valid.
    EXPECT_FALSE(popup.Create());
    EXPECT_EQ(popup.GetMenu(), first);
    // Create is not called on this popup, so it has no menu. Tracking then gives -1 and checking
    // an item gives false.
    CVokPopupMenu empty;
    EXPECT_EQ(empty.TrackAtScreenPoint(0, 0, &window), -1);
    EXPECT_EQ(empty.TrackAtWindowPoint(0, 0, &window), -1);
    EXPECT_FALSE(empty.SetItemChecked(0, true));
}

TEST_F(Menus, SubmenusAttachByPosition)
{
    // This popup is local and dies before the fixture's popup. The item refers to the very menu
    // owned here, so it is detached again further down.
    CVokPopupMenu sub;
    ASSERT_TRUE(sub.Create());
    sub.GetMenu()->Insert(0, {false, "Deep", 9});
    EXPECT_TRUE(popup.SetSubMenu(0, &sub));
    EXPECT_EQ(popup.GetMenu()->ItemAt(0)->submenu, sub.GetMenu());
    // The search descends into submenus: command 9 is not among the popup's own items and is
    // reached through item 0.
    EXPECT_EQ(popup.GetMenu()->FindCommand(9)->text, "Deep");
    EXPECT_TRUE(popup.SetSubMenu(0, nullptr));
    EXPECT_EQ(popup.GetMenu()->FindCommand(9), nullptr);
    // Position 7 does not exist among the items 0 to 3, so nothing is attached.
    EXPECT_FALSE(popup.SetSubMenu(7, &sub));
}

TEST(MenuBar, LoadsOnceFromTextAndFailsForMissingResources)
{
    CVokMenuBar bar;
    // A failed load must leave the bar usable, because the next line loads into the same object.
    EXPECT_FALSE(bar.LoadByName("main", "NoSuchMenu"));
    ASSERT_TRUE(bar.LoadFromText("LANGUAGE en\nPOPUP \"&File\"\nITEM \"E&xit\" 40036\nEND\n"));
    EXPECT_NE(bar.GetMenu()->FindCommand(40036), nullptr);
    // The bar still holds the first menu here, so another load is refused until Unload.
    EXPECT_FALSE(bar.LoadFromText("LANGUAGE en\nITEM \"x\" 1\n"));
    bar.Unload();
    EXPECT_EQ(bar.GetMenu(), nullptr);
    // The bar was emptied just before, so this refusal comes from the text and not from a menu
    // already held.
    EXPECT_FALSE(bar.LoadFromText("garbage"));
}

}  // namespace

namespace {

TEST(ProgramResources, TheMenuBarAndItsAcceleratorsLoadInBothLanguages)
{
    for (const native::UiLanguage language : {native::UiLanguage::kEnglish, native::UiLanguage::kJapanese}) {
        // The language has to be set before the bar loads, since the loaded item texts depend on
        // it. The scope ends with each pass of the loop.
        native::ScopedUiLanguage scoped(language);
        CVokMenuBar bar;
        ASSERT_TRUE(bar.LoadByName("main", "MenuBar"));
        native::Menu* menu = bar.GetMenu();
        ASSERT_EQ(menu->Count(), 4u);
        for (uint32_t command : {40032u, 40033u, 40034u, 40035u, 40036u, 40030u, 40031u, 40021u, 40022u, 40028u,
                                 40027u, 40026u, 40029u}) {
            EXPECT_NE(menu->FindCommand(command), nullptr) << command;
        }
        // The label differs by language, but the key text after the tab is the same in both.
        const std::string save = menu->FindCommand(40035)->text;
        EXPECT_EQ(save, language == native::UiLanguage::kEnglish ? "Save &As...\tCtrl+Shift+S"
                                                                 : "名前を付けて保存(&A)...\tCtrl+Shift+S");
    }
    auto keys = CVokAcceleratorTable::Load("Accelerators");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->Entries().size(), 9u);
    // These commands are also among the menu commands checked above, so a key and its menu item
    // lead to the same action.
    EXPECT_EQ(keys->Find('S', native::kModCtrl | native::kModShift)->command, 40035u);
    EXPECT_EQ(keys->Find('R', native::kModCtrl)->command, 40028u);
}

}  // namespace
