/*
 * Builds the Ext Ctrl sub-page for a test and gives the tests their means of driving and reading
 * it. Mouse, wheel and key input finds a control by name, turns its rectangle into client
 * coordinates, feeds the headless window and then pumps messages until the effect has arrived.
 * Get, Put and SetEntry go straight to the document's global data, past the controls, so a test
 * that needs the page to show such a write follows it with Broadcast. Drag and clipboard helpers
 * exchange setups as the same fixed-size record. SetUp leaves controller 4 selected and the
 * modified flag clear.
 */
#pragma once

// The Ext Ctrl sub-page as the editor shows it: the host over the headless backends, the main
// window, and the Ext Ctrl container where the Global page puts it (below the tool bar and the
// Global header), in front of whatever the main container shows. Input goes in at the
// controls' centres in client coordinates.

#include "app/mainwindow/Q4470MainContainer.h"
#include "app/pages/extctrl/ExtCtrlData.h"
#include "app/pages/extctrl/Q4470ExtCtrlContainer.h"
#include "app/pages/extctrl/Q4470ExtCtrlParamLayerBase.h"
#include "app/pages/extctrl/Q4470GlobalExtCtrlLayer.h"
#include "app/support/HostFixture.h"
#include "controls/composite/YmCompositeControl.h"
#include "device/data/Q4470GlobalData.h"
#include "framework/application/YmAccessors.h"
#include "framework/application/YmMessageManager.h"
#include "framework/managers/YmClipboardTypeManager.h"
#include "framework/windows/YmControl.h"
#include "native/dragdrop/HeadlessDragService.h"
#include "platform/VokClipboard.h"
#include "platform/dragdrop/VokDragSource.h"
#include "platform/window/VokControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace extctrltest {

inline constexpr uint32_t kCtrl = 2;
inline constexpr uint32_t kReturn = 0xff0d;
// The header's 81 is added to the top and taken from the height, so the bottom edge stays at 87 +
// 439 = 526.
inline constexpr int kTop = 87 + 81;
inline constexpr int kHeight = 439 - 81;
// The type name under which drags offer a record. The clipboard uses another name, see Format.
inline constexpr const char* kExtCtrlTarget = "ZT5-ExtCtrlData";

class ExtCtrlFixture : public hosttest::HostFixture {
public:
    void SetUp() override
    {
        HostFixture::SetUp();
        // An assertion that fails in the base returns only from the base, so the failure has to be
        // asked for before its host is used.
        if (HasFatalFailure()) return;
        VokOleInit();
        OpenMainWindow();
        Pump();
        // The page in front goes; the sub-page takes its place.
        window->GetMainContainer()->HidePage(host->GetPage());
        container = new CQ4470ExtCtrlContainer();
        ASSERT_TRUE(container->Create(0, kTop, 700, kHeight, window, host->GetDataSetId()));
        // The container has to be created before it joins the window, and is pumped once shown so
        // that its list and first page are in place.
        window->AddLayer(container, false);
        container->Show(false);
        Deliver();
        // Building the page must not count as an edit in the tests that follow.
        host->SetModified(false);
    }
    void TearDown() override
    {
        // Also runs when SetUp stopped early, in which case there is no container to take down.
        // Otherwise it leaves the window before it is destroyed, and the reference is released
        // last.
        if (container != nullptr) {
            window->RemoveLayer(container, false);
            container->Destroy();
            container->ReleaseRef();
            container = nullptr;
        }
        HostFixture::TearDown();
        VokOleExit();
    }

    CQ4470GlobalExtCtrlLayer* List() const { return container->GetList(); }
    CYmWindowLayer* ParamPage() const { return container->GetParamPage(container->GetCurrentParamPage()); }
    // A control of the list, else of the parameter page in front.
    CYmControl* Control(const char* name) const
    {
        // The list is searched first, so a name found in both resolves to the list. LayerOf keeps
        // the same order, or a control's rectangle would be shifted by the wrong layer's origin.
        if (CYmControl* control = List()->GetControlByName(name)) return control;
        CYmWindowLayer* page = ParamPage();
        return page != nullptr ? page->GetControlByName(name) : nullptr;
    }
    CYmWindowLayer* LayerOf(const char* name) const
    {
        if (List()->GetControlByName(name) != nullptr) return List();
        return ParamPage();
    }
    // The client rectangle of a control, or of child n of a composite (-1: the control).
    CVokRect ClientRect(const char* name, int child = -1) const
    {
        CYmControl* control = Control(name);
        EXPECT_NE(control, nullptr) << name;
        if (control == nullptr) return {};
        CVokRect rect = control->GetWidget()->GetRect();
        if (child >= 0) {
            auto* composite = dynamic_cast<CYmCompositeControl*>(control);
            EXPECT_NE(composite, nullptr) << name;
            if (composite != nullptr) rect = composite->GetChildWidget(child)->GetRect();
        }
        // Widget rectangles are relative to their layer. A control at x = 10 on the parameter
        // page, whose left edge is 360, lies at x = 370 in the client area.
        const CVokRect& layer = LayerOf(name)->GetRect();
        return {rect.left + layer.left, rect.top + layer.top, rect.right + layer.left, rect.bottom + layer.top};
    }
    native::HeadlessDragService::Point PointOf(const char* name, int child = -1) const
    {
        const CVokRect rect = ClientRect(name, child);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    void ClickAt(native::HeadlessDragService::Point point, uint32_t modifiers = 0)
    {
        // The pointer is moved there first, as a real mouse would be, before the button goes down.
        MainNative().MouseMove(point.x, point.y, modifiers);
        MainNative().Click(native::MouseButton::kLeft, point.x, point.y, modifiers);
        Deliver();
        clock.Advance(1000);
    }
    void Click(const char* name, uint32_t modifiers = 0) { ClickAt(PointOf(name), modifiers); }
    // The rightmost child of a value parameter is its increment button, the one before it the
    // decrement.
    int StepButton(const char* name, bool up) const
    {
        auto* composite = dynamic_cast<CYmCompositeControl*>(Control(name));
        // Sorted by left edge because child order need not be screen order. Children 0, 1 and 2 at
        // x = 40, 10 and 60 sort to 1, 0, 2, so up gives child 2 and down gives child 0. The name
        // must be that of a composite with at least two children.
        std::vector<std::pair<int, int>> byX;
        for (int i = 0; i < composite->GetChildCount(); ++i) byX.push_back({composite->GetChildWidget(i)->GetRect().left, i});
        std::sort(byX.begin(), byX.end());
        return byX[byX.size() - (up ? 1 : 2)].second;
    }
    void Step(const char* name, bool up) { ClickAt(PointOf(name, StepButton(name, up))); }
    void Wheel(const char* name, int notches)
    {
        const auto point = PointOf(name);
        MainNative().MouseMove(point.x, point.y);
        MainNative().WheelNotches(notches, point.x, point.y);
        Deliver();
    }
    void TypeInto(const char* name, const std::string& text)
    {
        // The click opens the field for typing. The text is pumped in before Return is sent, so
        // that it is there when the entry ends.
        Click(name);
        MainNative().CommitText(text);
        Pump();
        MainNative().TypeKey(kReturn);
        Deliver();
    }
    // Entry `index` of the popup's list (commands are entries + 1).
    void Choose(const char* name, int index)
    {
        // The answer is set before the click because the popup asks for it while the click is
        // handled. Entry 60 is command 61.
        backend.ChoosePopupCommand(static_cast<uint32_t>(index + 1));
        Click(name);
    }
    void Deliver()
    {
        // Several rounds, so that messages posted while handling others are handled as well.
        for (int i = 0; i < 5; ++i) Pump();
    }
    void Select(int32_t controller)
    {
        // Calls the list directly, without mouse input, so it works whatever the pointer did
        // before.
        List()->SelectController(controller);
        Deliver();
    }
    void Broadcast(int32_t type)
    {
        HostMessage message;
        message.type = type;
        GetYmMessageManager()->SendMessageToAll(message, nullptr);
        Deliver();
    }

    CQ4470GlobalData& Global() { return *Document().GetGlobalData(); }
    // Item -1 addresses a row with one value, such as the pad pattern in row 21.
    int32_t Get(int32_t group, int32_t item) { return Global().GetParameter(MakeParameterAddress(group, item)); }
    void Put(int32_t group, int32_t item, int32_t value)
    {
        Global().SetParameter(MakeParameterAddress(group, item), value);
    }
    // A controller's whole entry as one comparable value.
    uint32_t EntryOf(int32_t controller)
    {
        ExtCtrlEntry entry;
        // All ones stands for an entry that could not be read, as it would be for a controller
        // without one.
        return Global().GetExtCtrlEntry(&entry, controller) ? entry.value : 0xFFFFFFFFu;
    }
    // Sets a switch or slider controller from its items.
    void SetEntry(int32_t controller, int32_t enable, int32_t number, int32_t channel, int32_t assign = 0,
                  int32_t realTime = 0, int32_t minimum = 0, int32_t maximum = 127, int32_t switchType = 0)
    {
        // The arguments are ordered for short calls and not by item: the switch type comes last
        // but is item 2, and the real-time message comes before the limits but is item 7. For
        // controller 6 the row is 28.
        const int32_t group = extctrl::GroupOfController(controller);
        Put(group, 0, enable);
        Put(group, 1, number);
        Put(group, 2, switchType);
        Put(group, 3, channel);
        Put(group, 4, assign);
        Put(group, 5, minimum);
        Put(group, 6, maximum);
        Put(group, 7, realTime);
    }

    // This and the readers below expect the control to exist on the list or the page in front, so
    // the right controller must be selected first.
    int Value(const char* name) const { return Control(name)->GetValue(); }
    bool Enabled(const char* name) const { return Control(name)->GetWidget()->IsEnabled(); }
    bool Visible(const char* name) const { return Control(name)->GetWidget()->IsVisible(); }
    std::string Text(const char* name) const
    {
        const char* text = Control(name)->GetWidget()->GetText();
        // A widget without text reads as an empty string, since building a string from null is not
        // allowed.
        return text != nullptr ? text : "";
    }

    uint32_t Format() const { return static_cast<uint32_t>(GetYmClipboardType("ExtCtrlData")); }
    void PutOnClipboard(const std::vector<uint8_t>& bytes)
    {
        CVokClipboard board;
        // These assertions return from the helper only; the test that called it carries on.
        ASSERT_TRUE(board.Open());
        ASSERT_TRUE(board.SetData(Format(), bytes.data(), static_cast<uint32_t>(bytes.size())));
        board.Close();
    }
    std::vector<uint8_t> FromClipboard()
    {
        CVokClipboard board;
        // The function returns a value, so the non-fatal checks are used: the fatal ones work only
        // in functions returning void.
        EXPECT_TRUE(board.Open());
        // With nothing of this format the size is 0, and an empty vector is returned without
        // reading.
        std::vector<uint8_t> bytes(board.GetDataSize(Format()));
        if (!bytes.empty()) {
            EXPECT_TRUE(board.GetData(Format(), bytes.data(), static_cast<uint32_t>(bytes.size())));
        }
        board.Close();
        return bytes;
    }
    static std::vector<uint8_t> Record(int32_t index, int32_t kind, uint32_t value)
    {
        ExtCtrlEntry entry;
        entry.index = index;
        entry.kind = kind;
        entry.value = value;
        // ToRecord fills the buffer, so it must have its full size beforehand. The index comes
        // first: controller 4 begins with the bytes 4, 0, 0, 0.
        std::vector<uint8_t> bytes(ExtCtrlEntry::kRecordSize);
        entry.ToRecord(bytes.data());
        return bytes;
    }

    native::HeadlessDragService drags;
    // Declared after drags because members are destroyed in reverse order, so the service is
    // uninstalled before it goes away.
    native::ScopedDragService installDrags{drags};
    // Stays null until SetUp has made the container, which is how TearDown knows whether there is
    // one.
    CQ4470ExtCtrlContainer* container = nullptr;
};

}  // namespace extctrltest
