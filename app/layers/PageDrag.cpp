#include "app/layers/PageDrag.h"

#include "platform/dragdrop/VokDragData.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/window/VokControl.h"

bool DragItemOutOfControl(const CVokControl& control, uint32_t format, const void* bytes, int32_t size, int imageX,
                          int imageY)
{
    const CVokRect& rect = control.GetRect();
    CVokDragData drag;
    if (!drag.Begin(rect.Width(), rect.Height())) return false;
    if (CVokOffscreenContext* image = drag.GetDragImage()) {
        image->SetFillColor(0xFFFFFFFF);
        image->FillRect(0, 0, rect.Width(), rect.Height());
    }
    drag.AddItem(format, bytes, size, -1);
    drag.DoDragDrop(imageX, imageY);
    drag.End();
    return true;
}
