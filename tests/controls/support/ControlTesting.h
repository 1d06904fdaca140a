#pragma once

// Helpers of the control library's tests: filling a record's fixed-size name field, and a value
// parameter whose buttons count the ticks they get.

#include "controls/button/YmControlButton.h"
#include "controls/composite/YmControlValueParameter.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace controltest {

// The text in a record's name field, cut to the field's size.
template <size_t N>
void Name(char (&field)[N], const char* text)
{
    std::snprintf(field, N, "%s", text);
}

// A button that counts its ticks, put in by the composite's child factory.
class CountingButton : public CYmControlButton {
public:
    void OnTick(uint32_t elapsedMs) override
    {
        ++ticks;
        CYmControlButton::OnTick(elapsedMs);
    }
    int ticks = 0;
};

// A value parameter whose increment and decrement buttons are counting buttons.
class CountingValueParameter : public CYmControlValueParameter {
public:
    int ChildTicks(int index) const { return static_cast<CountingButton*>(GetChildWidget(index))->ticks; }

protected:
    CYmControlButton* MakeButton(const ButtonDescriptor& layout, int32_t id) override
    {
        auto* button = new CountingButton();
        button->SetFocusFrame(false);
        return CreateChild(button, layout, id, 1, nullptr);
    }
};

}  // namespace controltest
