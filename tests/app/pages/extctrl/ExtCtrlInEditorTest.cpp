/*
 * Runs the host's edit commands against a main window opened on the Global page and checks that
 * they act on the controller selected in the Ext Ctrl list. SetUp opens the window and then
 * chooses page and sub-page, which makes Container() reachable for the tests. Results are read
 * from the clipboard bytes, the document's parameters and the menu bar's enabled flags.
 */
#include "app/host/Q4470Host.h"
#include "app/mainwindow/Q4470MainContainer.h"
#include "app/pages/extctrl/ExtCtrlData.h"
#include "app/pages/extctrl/Q4470ExtCtrlContainer.h"
#include "app/pages/extctrl/Q4470GlobalExtCtrlLayer.h"
#include "app/pages/global/Q4470GlobalContainer.h"
#include "app/support/HostFixture.h"
#include "device/data/Q4470GlobalData.h"
#include "framework/managers/YmClipboardTypeManager.h"
#include "framework/menus/YmMenuBar.h"
#include "platform/VokClipboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The sub-page where the editor puts it: the Global page's Ext Ctrl tab, reached through the
// menu commands of the host.
class ExtCtrlInEditor : public hosttest::HostFixture {
public:
    void SetUp() override
    {
        HostFixture::SetUp();
        // A fatal failure ends only the base SetUp, so it has to be checked here before the host
        // is used.
        if (HasFatalFailure()) return;
        OpenMainWindow();
        host->SetPage(CQ4470Host::kGlobalPage);
        host->SetGlobalSubPage(1);
        for (int i = 0; i < 5; ++i) Pump();
    }
    CQ4470ExtCtrlContainer* Container() const
    {
        auto* global = dynamic_cast<CQ4470GlobalContainer*>(window->GetMainContainer()->GetPage(2));
        return global != nullptr ? global->GetExtCtrlPage() : nullptr;
    }
    std::vector<uint8_t> Clipboard()
    {
        const auto format = static_cast<uint32_t>(GetYmClipboardType("ExtCtrlData"));
        CVokClipboard board;
        EXPECT_TRUE(board.Open());
        // The size is asked first so that the buffer fits. A size of 0 skips the read and gives an
        // empty vector.
        std::vector<uint8_t> bytes(board.GetDataSize(format));
        if (!bytes.empty()) {
            EXPECT_TRUE(board.GetData(format, bytes.data(), static_cast<uint32_t>(bytes.size())));
        }
        board.Close();
        return bytes;
    }
};

TEST_F(ExtCtrlInEditor, TheMenuCommandsReachTheSelectedControllerThroughTheGlobalPage)
{
    ASSERT_NE(Container(), nullptr);
    ASSERT_NE(Container()->GetList(), nullptr);
    CQ4470GlobalData& global = *Document().GetGlobalData();
    // Nothing selects a controller before the copy, so the test relies on 4 being selected when
    // the page opens.
    global.SetParameter(MakeParameterAddress(extctrl::GroupOfController(4), 1), 77);
    ExtCtrlEntry entry;
    ASSERT_TRUE(global.GetExtCtrlEntry(&entry, 4));
    host->ExecuteCommand(CQ4470Host::kCmdCopy);
    std::vector<uint8_t> expected(ExtCtrlEntry::kRecordSize);
    entry.ToRecord(expected.data());
    EXPECT_EQ(Clipboard(), expected);

    Container()->GetList()->SelectController(7);
    // Cleared after the selection, so that the flag checked below can only come from the paste.
    host->SetModified(false);
    host->ExecuteCommand(CQ4470Host::kCmdPaste);
    EXPECT_EQ(global.GetParameter(MakeParameterAddress(extctrl::GroupOfController(7), 1)), 77);
    EXPECT_TRUE(host->IsModified());
}

TEST_F(ExtCtrlInEditor, TheEditMenuFollowsTheParameterPageShown)
{
    ASSERT_NE(Container(), nullptr);
    // With an entry on the clipboard, a greyed Paste at controller 16 comes from the selection,
    // not from an empty clipboard.
    host->ExecuteCommand(CQ4470Host::kCmdCopy);
    struct Case {
        int32_t controller;
        bool editable;
    };
    for (const Case& c : {Case{4, true}, Case{15, true}, Case{16, false}}) {
        SCOPED_TRACE(c.controller);
        Container()->GetList()->SelectController(c.controller);
        host->UpdateEditMenu();
        EXPECT_EQ(host->GetMenuBar()->IsItemEnabled(CQ4470Host::kCmdCut), c.editable);
        EXPECT_EQ(host->GetMenuBar()->IsItemEnabled(CQ4470Host::kCmdCopy), c.editable);
        EXPECT_EQ(host->GetMenuBar()->IsItemEnabled(CQ4470Host::kCmdClear), c.editable);
        EXPECT_EQ(host->GetMenuBar()->IsItemEnabled(CQ4470Host::kCmdPaste), c.editable);
    }
}

}  // namespace
