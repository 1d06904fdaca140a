#pragma once

#include <cstdint>

class CVokBmp;

// The head that the layout records of buttons, on/off buttons, bitmap lists, knobs, faders,
// scroll bars, text switches and horizontal meters share; each kind's record derives from it and
// adds its own fields. Pages fill these records and hand them to a layer's factory.
struct ControlDescriptor {
    static constexpr int kBitmapNameCapacity = 32;  // at most 31 characters and the terminator

    int32_t x = 0;  // the control's position in layer coordinates
    int32_t y = 0;
    int32_t backgroundX = 0;  // the point of the layer's background behind the control
    int32_t backgroundY = 0;
    char bitmapName[kBitmapNameCapacity] = {};  // looked up by name when bitmap is null
    CVokBmp* bitmap = nullptr;
    CVokBmp* background = nullptr;  // written by the factory before the control sees the record
};
