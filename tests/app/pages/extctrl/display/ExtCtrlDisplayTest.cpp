// The Ext Ctrl sub-page of the editor's main window on a real X server (Xvfb in the test runs)
// and headless: with a switch, the slider and the XY pad selected, the window's client area
// equals a reference image in both, and a controller dragged with the real mouse (xdotool)
// onto another of its kind swaps their setups while FX Depth refuses a switch's.
//
// The references in reference/ are the client area composed headless; they are written again
// only with ZT5_UPDATE_REFERENCE=1 (the headless test writes them and skips): look at them before
// committing. With ZT5_SCREENSHOTS set to a folder (docs/pages), the X server's pictures are
// written there.

#include "app/pages/extctrl/ExtCtrlData.h"
#include "app/pages/extctrl/Q4470ExtCtrlContainer.h"
#include "app/pages/extctrl/Q4470GlobalExtCtrlLayer.h"
#include "app/pages/global/Q4470GlobalContainer.h"
#include "app/pages/support/DisplayPageFixture.h"
#include "device/data/Q4470GlobalData.h"
#include "framework/windows/YmControl.h"
#include "platform/window/VokControl.h"

#include <gtest/gtest.h>

namespace pagetest {
namespace {

constexpr const char* kFolder = "tests/app/pages/extctrl/display";

struct Shot {
    const char* name;
    int32_t controller;
};
// A switch (Program Memory 3), the slider and the XY pad.
constexpr Shot kShots[] = {{"ExtCtrlSwitch", 6}, {"ExtCtrlSlider", 15}, {"ExtCtrlXyPad", 16}};

// The editor's window on the Global page's Ext Ctrl tab with a document of the test's own.
class ExtCtrlDisplay : public DisplayPageFixture {
public:
    void Open(int x = 50, int y = 50)
    {
        DisplayPageFixture::Open(x, y);
        MakeDocument();
        host->SetPage(CQ4470Host::kGlobalPage);
        host->SetGlobalSubPage(1);
        Settle();
    }
    void SetEntry(int32_t controller, int32_t enable, int32_t number, int32_t channel, int32_t assign,
                  int32_t realTime)
    {
        CQ4470GlobalData& global = *Document().GetGlobalData();
        const int32_t group = extctrl::GroupOfController(controller);
        const int32_t items[] = {enable, number, 0, channel, assign, 10, 120, realTime};
        for (int32_t item = 0; item < 8; ++item) global.SetParameter(MakeParameterAddress(group, item), items[item]);
    }
    void MakeDocument()
    {
        for (int32_t c = 0; c < 16; ++c) SetEntry(c, c % 5 != 3, 36 + 5 * c, c % 16, c % 2, c == 9 ? 1 : 0);
        SetEntry(6, 1, 64, 2, 0, 0);  // the switch shown: a note
        CQ4470GlobalData& global = *Document().GetGlobalData();
        global.SetParameter(MakeParameterAddress(21, -1), 5);
        for (int32_t pad = 0; pad < 8; ++pad) {
            global.SetParameter(MakeParameterAddress(38 + pad, 0), pad != 4);
            global.SetParameter(MakeParameterAddress(38 + pad, 1), 16 + pad);
            global.SetParameter(MakeParameterAddress(38 + pad, 3), pad);
        }
        host->PostHostMessage(CQ4470Host::kDocumentReplaced);
    }
    CQ4470ExtCtrlContainer* Container() const
    {
        auto* global = dynamic_cast<CQ4470GlobalContainer*>(window->GetMainContainer()->GetPage(2));
        return global != nullptr ? global->GetExtCtrlPage() : nullptr;
    }
    CQ4470GlobalExtCtrlLayer* List() const { return Container() != nullptr ? Container()->GetList() : nullptr; }
    void Select(int32_t controller)
    {
        List()->SelectController(controller);
        Settle();
    }
    uint32_t EntryOf(int32_t controller)
    {
        ExtCtrlEntry entry;
        return Document().GetGlobalData()->GetExtCtrlEntry(&entry, controller) ? entry.value : 0xFFFFFFFFu;
    }
    // Client point of a list control's centre.
    CVokPoint ClientCentre(const char* name) const
    {
        CYmControl* control = List()->GetControlByName(name);
        const CVokRect& rect = control->GetWidget()->GetRect();
        const CVokRect& layer = List()->GetRect();
        return {layer.left + (rect.left + rect.right) / 2, layer.top + (rect.top + rect.bottom) / 2};
    }
};

TEST_F(ExtCtrlDisplay, ComposedHeadlessEqualsTheReferences)
{
    Open();
    ASSERT_NE(List(), nullptr);
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        Select(shot.controller);
        ExpectComposedEquals(kFolder, shot.name);
    }
    if (screencapture::UpdatingReference()) GTEST_SKIP() << "references written: look at them before committing";
}

TEST_F(ExtCtrlDisplay, TheXServerShowsTheReferences)
{
    if (!HaveTrueColourScreen()) GTEST_SKIP() << "no true-colour X display (run under xvfb-run)";
    if (screencapture::UpdatingReference()) GTEST_SKIP() << "the references are being written";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    // The pointer off the window, so no control is highlighted.
    if (xdisplay::HaveXdotool()) screencapture::RunCommand({"xdotool", "mousemove", "0", "0"});
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        // Each picture in a window of its own, opened with the controller already selected.
        host->SelectExtCtrl(shot.controller);
        Open(300, 300);
        ASSERT_NE(List(), nullptr);
        ExpectShownEquals(kFolder, shot.name);
        CloseMainWindow();
    }
}

TEST_F(ExtCtrlDisplay, ARealDragOfBankAOntoBankBSwapsThemAndFxDepthRefusesIt)
{
    if (!HaveTrueColourScreen()) GTEST_SKIP() << "no true-colour X display (run under xvfb-run)";
    if (!xdisplay::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    Open(200, 200);
    ASSERT_NE(List(), nullptr);
    window->Show();
    Settle();
    xdisplay::PumpUntil([] { return false; }, 300);
    auto drag = [&](const char* from, const char* onto) { RealDrag(ClientCentre(from), ClientCentre(onto)); };
    const uint32_t bankA = EntryOf(0);
    const uint32_t bankB = EntryOf(1);
    const uint32_t fxDepth = EntryOf(14);
    ASSERT_NE(bankA, bankB);
    drag("A.BankA", "A.BankB");
    EXPECT_EQ(EntryOf(0), bankB);
    EXPECT_EQ(EntryOf(1), bankA);
    EXPECT_EQ(host->GetExtCtrl(), 1);
    host->SetModified(false);
    drag("A.BankA", "A.FxDepth");
    EXPECT_EQ(EntryOf(0), bankB);
    EXPECT_EQ(EntryOf(14), fxDepth);
    EXPECT_FALSE(host->IsModified());
}

}  // namespace
}  // namespace pagetest
