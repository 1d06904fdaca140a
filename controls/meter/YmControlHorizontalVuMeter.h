#pragma once

#include "controls/meter/VokCtrlHorizontalVuMeter.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/ControlDescriptor.h"
#include "framework/windows/YmControl.h"

#include <cstdint>

struct VuMeterDescriptor : ControlDescriptor {
    float minimum = 0.0f;  // dB
    float maximum = 0.0f;
    int32_t direct = 0;    // passed on as a float
    float decay = 0.0f;    // dB per second
    int32_t peakHold = 0;  // ms
};

// The editor level meter: no input of its own; bar and peak drawn at the disabled opacity when
// disabled.
class CYmControlHorizontalVuMeter : public CVokCtrlHorizontalVuMeter, public CYmControl {
public:
    static constexpr int kKind = 14;

    ~CYmControlHorizontalVuMeter() override;

    bool Create(const VuMeterDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Destroy() override;
    int GetControlType() const override { return kKind; }
    void Draw(CVokDrawContext* context) override;

    using CYmControl::GetMax;
    using CYmControl::GetMin;
    using CYmControl::GetValue;
    using CYmControl::SetListener;
    using CYmControl::SetMax;
    using CYmControl::SetMin;
    using CYmControl::SetValue;
};
