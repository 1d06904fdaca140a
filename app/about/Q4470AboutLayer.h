#pragma once

#include "controls/factory/YmControlLayer.h"

// The About window's one layer: the picture "BG_About" (300 by 300) with the version and the
// notice.
class CQ4470AboutLayer : public CYmControlLayer {
public:
    static constexpr int kSize = 300;
    static constexpr const char* kVersion = "1.0.0";
    static constexpr const char* kNotice = "(C) 2026 Tolv. All rights reserved.";

    CQ4470AboutLayer();
    ~CQ4470AboutLayer() override;

    // The layer over the whole window, marked for redraw.
    bool Create(CYmWindowBase* window);
    bool OnCreate() override;
};
