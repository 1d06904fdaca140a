#include "controls/fader/YmControlFader.h"

// The editor faders are one template over the axis; these are its two forms.
template class CYmControlFaderOf<CVokCtrlVerticalFader, 7>;
template class CYmControlFaderOf<CVokCtrlHorizontalFader, 8>;
