#pragma once

#include "controls/text/YmControlStaticText.h"

#include <cstdint>

class CVokBmp;

struct Q4470StaticTextDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t width = 0;
    int32_t height = 0;
    char fontName[kNameCapacity] = {};  // a proportional font, by name
    CVokBmp* background = nullptr;
    int32_t maximumLength = 0;
    const char* initialText = nullptr;
    uint32_t textColour = 0;
    uint8_t centred = 0;
    uint8_t bottomLine = 0;  // a white line along the bottom edge
};

// The application's text: a proportional font by name, optionally centred, optionally with a
// white line under it; the background is always taken at the control's own position.
class CQ4470StaticText : public CYmControlStaticText {
public:
    static constexpr uint32_t kLineColour = 0xFFFFFFFF;

    CQ4470StaticText() = default;
    ~CQ4470StaticText() override = default;

    bool Create(const Q4470StaticTextDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Draw(CVokDrawContext* context) override;
    void DrawBackground(CVokDrawContext* context) override;
    bool HasBottomLine() const { return m_bottomLine; }

private:
    bool m_bottomLine = false;
};
