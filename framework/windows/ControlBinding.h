#pragma once

#include <cstdint>

// What one control stands for in its page's data. A control without a record of its own carries
// the default: no name, group, item, value and kind -1, bound.
struct ControlBinding {
    static constexpr int kNameCapacity = 16;  // at most 15 characters and the terminator
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kSelectedController = -2;  // group: the controller chosen on the Ext Ctrl page

    char name[kNameCapacity] = {};  // the control's name, by which its layer finds it
    int32_t group = kNone;          // parameter group or table row of the data
    int32_t item = kNone;           // parameter within the group
    int32_t value = kNone;          // a constant the control stands for (a tab's page number)
    int32_t kind = kNone;           // the page's own dispatch code
    bool bound = true;              // the page refreshes the control and writes its edits back
};

// A binding record with the given fields; the name is cut to 15 characters.
ControlBinding MakeControlBinding(const char* name, int32_t group, int32_t item, int32_t value, int32_t kind,
                                  bool bound = true);

static_assert(sizeof(ControlBinding) == 36, "the binding record is 36 bytes");
