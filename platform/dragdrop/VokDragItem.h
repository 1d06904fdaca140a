#pragma once

#include "native/dragdrop/DragService.h"

#include <cstdint>

// One dragged or dropped item: a file (format 15, its path, no data) or the bytes of one
// format. The bytes belong to whoever filled the list: the page's buffer while dragging out,
// the drag's copies while a drop is reported.
struct CVokDragItem {
    uint16_t format = 0;
    const uint8_t* data = nullptr;
    int32_t size = 0;
    // A file's position in the dropped list; for data, the index given when it was added.
    int32_t index = 0;
    // Zero-terminated; only file items have one.
    char path[native::kDragPathCapacity] = {};
};
