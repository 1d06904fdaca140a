#pragma once

#include "tools/skingen/Canvas.h"

namespace skingen {

class FontFaces;

// The program's emblem at one square size: a charcoal tile with a rounded border, a warm
// waveform across it and a pad of four keys below.
Canvas DrawIcon(int size);

}  // namespace skingen
