#pragma once

#include "native/dragdrop/DragService.h"
#include "platform/window/VokWindow.h"

#include <memory>

// A window's drop target: what the drag service reports about a drag over the window goes to
// the window's drag face as a received CVokDragData, with the service's token. The list reads
// the drag's own bytes in place; it lives for one call.
class CVokWindowDropTarget final : public CVokDropTarget, private native::DropHandler {
public:
    CVokWindowDropTarget(CVokWindow* window, CVokDragListener* listener);
    ~CVokWindowDropTarget() override;

    // False when the window cannot take drops (no native window, or the service refused it).
    bool IsRegistered() const { return m_site != nullptr; }

private:
    using DragOperation = bool (CVokDragListener::*)(CVokDragSource*, CVokDragData*, int, int, uint32_t, int*);
    int Report(DragOperation operation, const native::DropOffer& offer, int x, int y, uint32_t modifiers);

    int DragEnter(const native::DropOffer& offer, int x, int y, uint32_t modifiers) override;
    int DragOver(const native::DropOffer& offer, int x, int y, uint32_t modifiers) override;
    void DragLeave() override;
    int Drop(const native::DropOffer& offer, int x, int y, uint32_t modifiers) override;

    CVokDragListener* m_listener;
    std::unique_ptr<native::DropSite> m_site;
};
