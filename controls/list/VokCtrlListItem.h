#pragma once

#include <cstdint>
#include <string>

class CVokBmp;

// One entry of a list control, owned by the list. The list only reads the flags; the owner
// sets them in answer to the list's notifications and marks the item dirty.
struct CVokCtrlListItem {
    static constexpr size_t kMaximumText = 256;  // characters drawn at most

    bool enabled = true;   // false: cannot be selected or activated; drawn with the disabled font
    bool visible = true;   // false: the cell is not drawn
    std::string text;
    bool selected = false;
    CVokBmp* icon = nullptr;  // optional, drawn before the text; not owned
    bool dirty = true;        // the cell must be drawn again
    int32_t index = 0;        // position in the list
    bool marked = false;      // drawn with the marked fill
    bool framed = false;      // drawn with a frame
};
