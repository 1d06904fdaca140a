#pragma once

#include "platform/VokRect.h"
#include "platform/window/VokListeners.h"

#include <cstdint>

class CVokWindowLayer;

// What a window layer needs of the controls it lists: their place, state and input faces. The
// control base of the control library derives from it.
class CVokLayerControl : public CVokMouseListener,
                         public CVokKeyListener,
                         public CVokKeyFocusListener,
                         public CVokDragListener {
public:
    ~CVokLayerControl() override = default;

    // Position and size on the owner layer (right and bottom exclusive).
    virtual const CVokRect& GetRect() const = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetOwnerLayer(CVokWindowLayer* layer) = 0;
    virtual void SetDirty(bool dirty) = 0;
    virtual void Redraw(bool force, bool compose) = 0;
    virtual void ReleaseKeyFocus() = 0;
    virtual void OnRemovedFromLayer(CVokWindowLayer* layer) = 0;
    // One frame tick of the owner layer with the elapsed milliseconds; nothing in the base.
    virtual void Tick(uint32_t /*elapsedMs*/) {}

    // Kept by the layer's drag routing: whether the drag is over this control now.
    bool IsDragInside() const { return m_dragInside; }
    void SetDragInside(bool inside) { m_dragInside = inside; }

private:
    bool m_dragInside = false;
};
