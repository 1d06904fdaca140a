#pragma once

#include "native/dragdrop/DragService.h"

namespace native {

// Drags over GTK 3: drop sites on the windows' drawing areas, drags out with
// gtk_drag_begin_with_coordinates in a nested loop. Without a display it makes no drop sites
// and every drag out answers 0.
DragService& GetGtkDragService();

}  // namespace native
