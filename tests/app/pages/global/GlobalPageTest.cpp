/*
 * Tests how the Global page's container, its header and its two sub-pages follow the host. A click
 * on a header tab asks the host for the sub-page, listeners may refuse, and the container then
 * shows the matching layer and lights its tab. Sub-page 0 is the settings and 1 is Ext Ctrl, the
 * one shown at first. A layer is made when first needed and kept while hidden, so the tests
 * compare pointers to see that nothing is built twice and use HoldsLayer to see what is on
 * display.
 */
#include "app/pages/extctrl/Q4470ExtCtrlContainer.h"
#include "app/pages/global/GlobalSettingsControls.h"
#include "app/pages/global/Q4470GlobalContainer.h"
#include "app/pages/global/Q4470GlobalGlobalLayer.h"
#include "app/pages/global/Q4470GlobalLayer.h"
#include "app/pages/support/PageFixture.h"
#include "controls/composite/YmCompositeControl.h"
#include "controls/text/YmControlEditText.h"
#include "controls/text/YmControlStaticText.h"
#include "framework/managers/YmStringTableSingleton.h"
#include "tools/skingen/SkinGeometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pagetest {
namespace {

using namespace globalsettings;

// Sub-pages start this far below the top of the page, directly under the header.
constexpr int kHeaderHeight = CQ4470GlobalLayer::kHeight;

// Listens to the host and may veto global sub-page changes.
class SubPageVeto : public CQ4470HostListener {
public:
    bool MayChangeGlobalSubPage(int32_t) override { return allow; }
    bool allow = true;
};

class GlobalPage : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        container = ShowPage<CQ4470GlobalContainer>(CQ4470Host::kGlobalPage);
        ASSERT_NE(container, nullptr);
        Messages();
    }
    CQ4470GlobalLayer& Header() { return *container->GetHeader(); }
    // A tab's value is 1 while it is lit and 0 otherwise.
    int TabValue(const char* name) { return Header().GetControlByName(name)->GetValue(); }
    // Clicks a header control by name.
    void PressHeader(const char* name)
    {
        const CVokRect& rect = Header().GetControlByName(name)->GetWidget()->GetRect();
        Click(rect.left + 5, rect.top + 5);
    }
    // A null layer counts as not shown, which covers a sub-page that has not been made yet.
    bool Shows(CYmWindowLayer* layer) { return layer != nullptr && static_cast<CYmWindowBase*>(window)->HoldsLayer(layer); }

    CQ4470GlobalContainer* container = nullptr;
};

TEST_F(GlobalPage, TheHeaderAndTheHostsSubPageShowTheExtCtrlSubPageFirst)
{
    EXPECT_EQ(container->GetPageId(), 2);
    ASSERT_NE(container->GetHeader(), nullptr);
    EXPECT_TRUE(Shows(container->GetHeader()));
    EXPECT_EQ(container->GetCurrentSubPage(), 1);
    EXPECT_TRUE(Shows(container->GetExtCtrlPage()));
    EXPECT_EQ(container->GetSettingsPage(), nullptr);  // made on first use
    EXPECT_EQ(TabValue("PageGlblExtCtrl"), 1);
    EXPECT_EQ(TabValue("PageGlblGlobal"), 0);
    EXPECT_EQ(Header().GetRect().Height(), kHeaderHeight);
    EXPECT_EQ(container->GetExtCtrlPage()->GetRect().top, kPageTop + kHeaderHeight);
}

TEST_F(GlobalPage, HeaderControlsSitOnTheirSkinPlacements)
{
    std::vector<skin::Placement> placements;
    for (const skin::Placement& placement : skin::kPlacements) {
        // The header's placements are collected in table order and matched to the controls by
        // index, so the table, the names below and the order of the header's controls must agree.
        if (std::string(placement.layer) == "GlobalHeader") placements.push_back(placement);
    }
    // Both counts are fatal checks, because the loop indexes the controls and the placements up to
    // 5.
    ASSERT_EQ(Header().GetControlCount(), 6);
    ASSERT_EQ(placements.size(), 6u);
    const char* names[] = {"BtnLoad", "BtnSave", "BtnReceive", "BtnTransmit", "PageGlblGlobal", "PageGlblExtCtrl"};
    for (int i = 0; i < 6; ++i) {
        CYmControl* control = Header().GetControl(i);
        EXPECT_STREQ(control->GetName(), names[i]);
        const CVokRect& rect = control->GetWidget()->GetRect();
        const skin::ImageGeometry* image = skin::FindImage(placements[static_cast<size_t>(i)].image);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(rect.left, placements[static_cast<size_t>(i)].x) << names[i];
        EXPECT_EQ(rect.top, placements[static_cast<size_t>(i)].y) << names[i];
        EXPECT_EQ(rect.Width(), image->width) << names[i];
        // The control is as high as one frame of its image, hence frameHeight.
        EXPECT_EQ(rect.Height(), image->frameHeight) << names[i];
    }
}

TEST_F(GlobalPage, TabsChooseTheSubPageThroughTheHost)
{
    PressHeader("PageGlblGlobal");
    EXPECT_EQ(host->GetGlobalSubPage(), 0);
    EXPECT_EQ(container->GetCurrentSubPage(), 0);
    ASSERT_NE(container->GetSettingsPage(), nullptr);
    EXPECT_TRUE(Shows(container->GetSettingsPage()));
    // The Ext Ctrl layer is only taken off the window; its pointer stays valid and is compared
    // again below.
    EXPECT_FALSE(Shows(container->GetExtCtrlPage()));
    EXPECT_EQ(TabValue("PageGlblGlobal"), 1);
    EXPECT_EQ(TabValue("PageGlblExtCtrl"), 0);
    EXPECT_EQ(container->GetSettingsPage()->GetRect().top, kPageTop + kHeaderHeight);
    EXPECT_EQ(container->GetSettingsPage()->GetRect().Height(), 358);

    // The tab already lit changes nothing.
    CQ4470GlobalGlobalLayer* settings = container->GetSettingsPage();
    // The pointer taken before this click shows that the settings layer is not rebuilt.
    PressHeader("PageGlblGlobal");
    EXPECT_EQ(container->GetSettingsPage(), settings);
    EXPECT_EQ(TabValue("PageGlblGlobal"), 1);

    CQ4470ExtCtrlContainer* extCtrl = container->GetExtCtrlPage();
    PressHeader("PageGlblExtCtrl");
    EXPECT_EQ(container->GetCurrentSubPage(), 1);
    EXPECT_EQ(container->GetExtCtrlPage(), extCtrl);  // kept, not made again
    EXPECT_TRUE(Shows(extCtrl));
    EXPECT_FALSE(Shows(settings));
}

TEST_F(GlobalPage, AVetoedChangeKeepsTheSubPageAndItsTab)
{
    SubPageVeto veto;
    veto.allow = false;
    host->AddListener(&veto);
    PressHeader("PageGlblGlobal");
    // The listener lives on this test's stack, so it has to leave the host before the test ends.
    host->RemoveListener(&veto);
    EXPECT_EQ(host->GetGlobalSubPage(), 1);
    EXPECT_EQ(container->GetCurrentSubPage(), 1);
    EXPECT_EQ(TabValue("PageGlblExtCtrl"), 1);
    // The click landed on this tab, so it must not stay lit after the refusal.
    EXPECT_EQ(TabValue("PageGlblGlobal"), 0);
    // The veto comes before the container acts, so the settings layer must not even have been
    // made.
    EXPECT_EQ(container->GetSettingsPage(), nullptr);
}

TEST_F(GlobalPage, ReturningToThePageShowsTheHostsSubPageMadeOnlyOnce)
{
    CQ4470GlobalLayer* header = container->GetHeader();
    host->SetPage(CQ4470Host::kProgramMemoryPage);
    Pump();
    EXPECT_FALSE(Shows(header));
    EXPECT_FALSE(Shows(container->GetExtCtrlPage()));
    // The host stores the choice although the page is not on display, and the container has to
    // pick it up when it is shown again.
    host->SetGlobalSubPage(0);  // while the page is away
    host->SetPage(CQ4470Host::kGlobalPage);
    Pump();
    // The same pointer as before leaving shows that the header was kept.
    EXPECT_EQ(container->GetHeader(), header);
    EXPECT_TRUE(Shows(header));
    EXPECT_TRUE(Shows(container->GetSettingsPage()));
    EXPECT_FALSE(Shows(container->GetExtCtrlPage()));
    EXPECT_EQ(TabValue("PageGlblGlobal"), 1);
}

TEST_F(GlobalPage, EditCommandsDoNothingOnTheSettingsAndReachTheExtCtrlSubPage)
{
    host->SetGlobalSubPage(0);
    Pump();
    const CQ4470GlobalData::Block before = Document().GetGlobalData()->GetBlock();
    for (uint32_t command : {CQ4470Host::kCmdCopy, CQ4470Host::kCmdCut, CQ4470Host::kCmdPaste, CQ4470Host::kCmdClear}) {
        host->ExecuteCommand(command);
    }
    // Copy and Cut must leave the clipboard empty here, while the block comparison below covers
    // Cut, Paste and Clear.
    EXPECT_TRUE(ClipboardData("ZT5-ExtCtrlData").empty());
    EXPECT_EQ(Document().GetGlobalData()->GetBlock(), before);
    EXPECT_FALSE(host->IsModified());

    host->SetGlobalSubPage(1);
    Pump();
    // The same command now yields data, so the empty clipboard above was due to the sub-page and
    // not to a copy that never works.
    host->ExecuteCommand(CQ4470Host::kCmdCopy);
    EXPECT_FALSE(ClipboardData("ZT5-ExtCtrlData").empty());
}

TEST_F(GlobalPage, ClosingTheWindowTakesEveryLayerOfThePageOffTheHost)
{
    // Ext Ctrl was made with the page and the settings are made now, so both sub-pages exist when
    // the window closes.
    host->SetGlobalSubPage(0);
    Pump();
    EXPECT_GE(host->GetListenerCount(), 5u);
    CloseMainWindow();
    // This includes the hidden Ext Ctrl layers. One still registered would be called by the next
    // host change after its window is gone.
    EXPECT_EQ(host->GetListenerCount(), 0u);
    host->SetGlobalSubPage(1);  // reaches nobody
}

}  // namespace
}  // namespace pagetest
