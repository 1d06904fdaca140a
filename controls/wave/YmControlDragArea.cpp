/*
 * Implements a control that paints nothing in its own Draw and passes mouse and drag events to its
 * listener. Create copies the descriptor, looks up the bitmap if only its name is given, and sets
 * the value range to 0 .. 1. An enter or leave that the listener declines becomes a value request
 * through OnValueChange; the handlers do not store the value themselves, which is the work of
 * SetValue.
 */
#include "controls/wave/YmControlDragArea.h"

#include "framework/managers/YmResourceManager.h"
#include "platform/graphics/VokDrawContext.h"

#include <algorithm>
#include <cstring>

CYmControlDragArea::~CYmControlDragArea()
{
    if (IsCreated()) Destroy();
}

bool CYmControlDragArea::Create(const DragAreaDescriptor* layout, int32_t id, int32_t userValue,
                                const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    if (m_layout.bitmap == nullptr && m_layout.bitmapName[0] != '\0') {
        // The extra byte keeps the name terminated even when it fills all 32 characters of the
        // field.
        char name[DragAreaDescriptor::kNameCapacity + 1] = {};
        std::memcpy(name, m_layout.bitmapName, DragAreaDescriptor::kNameCapacity);
        m_layout.bitmap = GetYmBitmap(name);
    }
    m_min = 0;
    m_max = 1;
    m_value = 0;
    CVokControl::Create(CVokRect{m_layout.x, m_layout.y, m_layout.x + m_layout.width, m_layout.y + m_layout.height},
                        id, userValue);
    SetDirty(true);
    return true;
}

void CYmControlDragArea::Destroy()
{
    ResetBinding();
    CVokControl::Destroy();
}

void CYmControlDragArea::SetValue(int value, bool redraw)
{
    // The limits are fixed here, so changing them through SetMin or SetMax does not widen the
    // accepted values.
    const int clamped = std::clamp(value, 0, 1);
    if (clamped == m_value) return;
    m_value = clamped;
    if (redraw) SetDirty(true);
}

void CYmControlDragArea::DrawBackground(CVokDrawContext* context)
{
    if (context == nullptr || m_layout.background == nullptr) return;
    // The source position is the control's own, so the background bitmap is expected to share its
    // coordinates.
    context->DrawBitmap(m_rect, m_layout.background, m_rect.left, m_rect.top);
}

bool CYmControlDragArea::OnLButtonDown(CVokMouse*, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers);
}

// The listener is asked even when the control is disabled; only the value request depends on the
// enabled state. The result stays false after that request, because the drag itself was not
// accepted.
bool CYmControlDragArea::OnDragEnter(CVokDragSource*, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    CVokControlListener* listener = GetListener();
    if (listener == nullptr) return false;
    if (listener->OnDragEnter(this, data, x, y, modifiers, effect)) return true;
    if (IsEnabled()) listener->OnValueChange(this, 1);
    return false;
}

// Unlike enter and leave, this and OnDrop only return the listener's answer and request no value.
bool CYmControlDragArea::OnDragOver(CVokDragSource*, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnDragOver(this, data, x, y, modifiers, effect);
}

bool CYmControlDragArea::OnDragLeave(CVokDragSource*)
{
    CVokControlListener* listener = GetListener();
    if (listener == nullptr) return false;
    if (listener->OnDragLeave(this)) return true;
    if (IsEnabled()) listener->OnValueChange(this, 0);
    return false;
}

bool CYmControlDragArea::OnDrop(CVokDragSource*, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnDrop(this, data, x, y, modifiers, effect);
}
