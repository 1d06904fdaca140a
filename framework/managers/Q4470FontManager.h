#pragma once

#include "framework/managers/YmFontManager.h"

// The editor's three bitmap fonts. Their glyph strips come from the resource manager, which must
// be acquired first.
class CQ4470FontManager : public CYmFontManagerSingleton<CQ4470FontManager> {
public:
    bool Initialize() override;
};
