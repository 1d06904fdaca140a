#pragma once

#include <cstdint>

class CVokControl;

// Drags one item of that format out of a page's control (a bank, memory or controller button):
// the drag image is the control's size filled opaque white, hung with (-imageX, -imageY) at the
// pointer, as CVokDragData::DoDragDrop takes it. The bytes stay the caller's. Returns once the
// drag has ended; false when it could not begin.
bool DragItemOutOfControl(const CVokControl& control, uint32_t format, const void* bytes, int32_t size, int imageX,
                          int imageY);
