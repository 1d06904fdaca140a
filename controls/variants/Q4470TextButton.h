#pragma once

#include "controls/button/YmControlButton.h"

#include <cstdint>

class CVokBmp;
struct CVokBmpFontInfo;

struct Q4470TextButtonDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    char fontName[kNameCapacity] = {};
    char buttonBitmapName[kNameCapacity] = {};
    CVokBmp* background = nullptr;
};

// The application's two-state button with a caption centred in a proportional font: black on
// the "on" state, white on "off", at half alpha when disabled.
class CQ4470TextButton : public CYmControlButton {
public:
    static constexpr int kCaptionCapacity = 64;  // 63 characters kept

    CQ4470TextButton() = default;
    ~CQ4470TextButton() override = default;

    // False when the font or the strip named in the record does not exist.
    bool Create(const Q4470TextButtonDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    // A null text is ignored.
    void SetText(const char* text, bool redraw) override;
    const char* GetText() const override { return m_caption; }
    void Draw(CVokDrawContext* context) override;
    // The caption's colour for the current value and enabled state.
    uint32_t CaptionColour() const;

private:
    char m_caption[kCaptionCapacity] = {};
    const CVokBmpFontInfo* m_font = nullptr;
};
