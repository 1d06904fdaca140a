#pragma once

#include "controls/button/YmControlButton.h"

#include <cstdint>

class CVokBmp;

struct Q4470OnOffButtonDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    char bitmapName[kNameCapacity] = {};  // a strip of off, off pressed, on, on pressed
    CVokBmp* background = nullptr;
};

// The application's on/off button: a two-state push button whose every completed click asks
// for the other state.
class CQ4470OnOffButton : public CYmControlButton {
public:
    CQ4470OnOffButton() = default;
    ~CQ4470OnOffButton() override = default;

    bool Create(const Q4470OnOffButtonDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    // The click's report of the current state becomes a request for the other one.
    void OnValueChange(CVokControl* control, int value) override;
};
