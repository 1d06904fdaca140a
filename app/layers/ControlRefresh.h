#pragma once

#include <cstdint>
#include <string>

class CYmControl;

// What a page's refresh changes on one of its controls, each only where it differs from what the
// control shows: every change marks the control for a redraw, so a refresh after one edit redraws
// only the controls that edit touched. A null control is left alone.
void ShowValue(CYmControl* control, int32_t value, bool redraw = true);
void ShowText(CYmControl* control, const std::string& text);
void ShowEnabled(CYmControl* control, bool enabled);
void ShowVisible(CYmControl* control, bool visible);
