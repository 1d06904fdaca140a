/*
 * Creates the level meter from a skin layout record and fades it when disabled. Create fills the
 * base parameters and lets the base class do the rest, including level, decay and peak. Draw
 * replaces only the choice of opacity and shares DrawMeter with the base class.
 */
#include "controls/meter/YmControlHorizontalVuMeter.h"

CYmControlHorizontalVuMeter::~CYmControlHorizontalVuMeter()
{
    if (IsCreated()) Destroy();
}

bool CYmControlHorizontalVuMeter::Create(const VuMeterDescriptor* layout, int32_t id, int32_t userValue,
                                         const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    BeginCreate(this, binding);
    VokVuMeterParameters p;
    p.x = layout->x;
    p.y = layout->y;
    // Width and height stay 0 in the parameters, so the base class takes the size of this bitmap.
    p.bar = ResolveSkinBitmap(*layout);
    if (p.bar == nullptr) return false;
    p.background = layout->background;
    p.backgroundX = layout->backgroundX;
    p.backgroundY = layout->backgroundY;
    p.minimum = layout->minimum;
    p.maximum = layout->maximum;
    p.direct = static_cast<float>(layout->direct);
    p.decay = layout->decay;
    p.peakHold = layout->peakHold;
    return CVokCtrlHorizontalVuMeter::Create(&p, id, userValue);
}

void CYmControlHorizontalVuMeter::Destroy()
{
    ResetBinding();
    CVokCtrlHorizontalVuMeter::Destroy();
}

void CYmControlHorizontalVuMeter::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible()) return;
    DrawMeter(context, IsEnabled() ? 1.0f : GetDisabledOpacity());
}
