/*
 * Brings controls up to date by comparing first and writing only on a difference. Values are
 * compared on the control, while text, enabled and visible states are read from its widget, so
 * without a widget those three do nothing.
 */
#include "app/layers/ControlRefresh.h"

#include "framework/windows/YmControl.h"
#include "platform/window/VokControl.h"

void ShowValue(CYmControl* control, int32_t value, bool redraw)
{
    if (control != nullptr && control->GetValue() != value) control->SetValue(value, redraw);
}

void ShowText(CYmControl* control, const std::string& text)
{
    CVokControl* widget = control != nullptr ? control->GetWidget() : nullptr;
    if (widget == nullptr) return;
    const char* shown = widget->GetText();
    // A widget reporting no text counts as different, so even an empty string is written.
    if (shown == nullptr || text != shown) widget->SetText(text.c_str(), true);
}

void ShowEnabled(CYmControl* control, bool enabled)
{
    CVokControl* widget = control != nullptr ? control->GetWidget() : nullptr;
    if (widget != nullptr && widget->IsEnabled() != enabled) control->SetEnabled(enabled);
}

void ShowVisible(CYmControl* control, bool visible)
{
    CVokControl* widget = control != nullptr ? control->GetWidget() : nullptr;
    if (widget == nullptr || widget->IsVisible() == visible) return;
    if (visible) {
        widget->Show(true);
    } else {
        widget->Hide(true);
    }
}
