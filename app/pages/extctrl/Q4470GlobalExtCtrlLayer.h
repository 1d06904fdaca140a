#pragma once

#include "app/host/Q4470HostListener.h"
#include "app/layers/Q4470LayerBase.h"

#include <bitset>
#include <cstdint>

class CQ4470GlobalData;
class CVokDragData;
struct ExtCtrlEntry;

// The controller list of the Ext Ctrl sub-page: the unit's front panel with one captioned
// button on each of the 17 assignable controls (its caption read from the controller's setup),
// the pad-pattern popup and picture. A click selects a controller through the host; the list
// also copies, cuts, pastes and clears one controller's setup through the clipboard
// ("ExtCtrlData", 12 bytes) and drags a setup onto another controller of the same kind: within
// the list the two swap, from elsewhere or with Ctrl held it is copied.
class CQ4470GlobalExtCtrlLayer : public CQ4470LayerBase, public CQ4470HostListener {
public:
    static constexpr const char* kBackground = "BG_ExtCtrlEdit";
    static constexpr int32_t kButtonCount = 17;
    static constexpr int32_t kPadPatternPopupId = 17;
    static constexpr int32_t kPadPatternPictureId = 18;
    // Binding kinds of the list's controls.
    static constexpr int32_t kBindController = 0;
    static constexpr int32_t kBindPadPattern = 2;

    CQ4470GlobalExtCtrlLayer();
    ~CQ4470GlobalExtCtrlLayer() override;

    bool Create(int x, int y, int width, int height, CYmWindowBase* window, int32_t dataSetId);
    using CQ4470LayerBase::Create;
    bool OnCreate() override;
    // Shown, and after message 0: the buttons and the pad pattern.
    void RefreshPage(RefreshCause cause) override;
    void OnButtonClicked(CYmControl* control) override;
    bool OnControlDragStart(CYmControl* control, int x, int y) override;

    // Control-listener face.
    void OnValueChange(CVokControl* widget, int value) override;
    // A press on a controller button clears its dragging mark first.
    bool OnMouseLDown(CVokControl* widget, int x, int y, uint32_t modifiers) override;
    bool OnDragEnter(CVokControl* widget, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDragOver(CVokControl* widget, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;
    bool OnDrop(CVokControl* widget, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect) override;

    // Messages 0, 3 and 5 refresh the buttons and the pad pattern.
    bool OnYmMessage(CYmMessageManager* manager, HostMessage message, CYmMessageManagerListener* sender) override;

    // Host-listener face: the Edit menu on the selected controller.
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;

    void SelectController(int32_t index);
    void SetPadPattern(int32_t pattern);
    void RefreshControllerButtons();
    void RefreshPadPattern();
    // Puts the controller's record on the clipboard; false (nothing put) for the pad, an index
    // outside 0..15 or a clipboard that refuses.
    bool CopyController(int32_t index);
    bool IsDragging(int32_t controlId) const;

    // The first readable "ExtCtrlData" record of a drag, or false. Records from outside pass
    // the record check: 12 bytes and a controller index of 0..16.
    static bool DraggedRecord(const CVokDragData* data, ExtCtrlEntry& entry);
    // The kind in the first readable record, -1 when there is none.
    static int32_t DraggedType(const CVokDragData* data);

private:
    CQ4470GlobalData* GlobalData() const;
    // The controller button under a drag, or null.
    CYmControl* ControllerButtonOf(CVokControl* widget) const;
    bool AcceptsDrop(CVokControl* widget, const CVokDragData* data) const;
    // The effect the drag gets over that button (1 move, 2 copy), or 0 when it is refused.
    int DropEffect(CVokControl* widget, const CVokDragData* data, uint32_t modifiers) const;
    bool CopyDroppedController(int32_t target, const CVokDragData* data);
    bool SwapDroppedController(int32_t target, const CVokDragData* data);
    void BeginControllerDrag(CYmControl* control, int32_t index, int x, int y);
    // The refreshes, message 5 and the modified mark after a setup changed.
    void AfterEntryChanged();

    std::bitset<kButtonCount> m_dragging;
};
