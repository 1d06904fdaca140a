/*
 * Builds a bitmap indicator from a layout record and routes its mouse and drag events to the
 * listener. Create resolves the skin bitmap and leaves sizing and range to CVokCtrlBitmapList. The
 * event handlers keep no state and take no capture: each returns the listener's answer, or false
 * when there is no listener.
 */
#include "controls/switch/YmControlBitmapList.h"

CYmControlBitmapList::~CYmControlBitmapList()
{
    if (IsCreated()) Destroy();
}

bool CYmControlBitmapList::Create(const BitmapListDescriptor* layout, int32_t id, int32_t userValue,
                                  const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    // Width and height stay 0, so the base takes them from the bitmap and the frame count; it also
    // rejects a frame count below 1.
    VokBitmapListParameters p;
    p.x = layout->x;
    p.y = layout->y;
    p.bitmap = ResolveSkinBitmap(*layout);
    if (p.bitmap == nullptr) return false;
    p.background = layout->background;
    p.backgroundX = layout->backgroundX;
    p.backgroundY = layout->backgroundY;
    p.frames = layout->frames;
    return CVokCtrlBitmapList::Create(&p, id, userValue);
}

void CYmControlBitmapList::Destroy()
{
    // The binding is reset before the base clears its parameters and tears the control down.
    ResetBinding();
    CVokCtrlBitmapList::Destroy();
}

void CYmControlBitmapList::SetListener(CVokControlListener* listener)
{
    // This call comes before the listener is passed on to CYmControl.
    SetWidgetForListener(this);
    CYmControl::SetListener(listener);
}

void CYmControlBitmapList::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible()) return;
    // The opacity affects just the frame; a background is still drawn in full. The base Draw would
    // always use 1.0.
    DrawFrame(context, IsEnabled() ? 1.0f : GetDisabledOpacity());
    if (GetFocusFrame() && HasKeyFocus()) DrawFocusFrame(context);
}

bool CYmControlBitmapList::OnLButtonDown(CVokMouse*, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers);
}

bool CYmControlBitmapList::OnLButtonUp(CVokMouse*, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnMouseLUp(this, x, y, modifiers);
}

bool CYmControlBitmapList::OnDragEnter(CVokDragSource*, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    // The drag source is not passed on. The listener gets the effect pointer itself, so whatever
    // it writes there reaches the caller directly.
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnDragEnter(this, data, x, y, modifiers, effect);
}

bool CYmControlBitmapList::OnDragOver(CVokDragSource*, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnDragOver(this, data, x, y, modifiers, effect);
}

bool CYmControlBitmapList::OnDragLeave(CVokDragSource*)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnDragLeave(this);
}

bool CYmControlBitmapList::OnDrop(CVokDragSource*, CVokDragData* data, int x, int y, uint32_t modifiers, int* effect)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnDrop(this, data, x, y, modifiers, effect);
}
