#pragma once

#include "controls/switch/VokCtrlSwitch.h"

#include <memory>

struct CVokBmpFontInfo;

// A text switch's block: the switch's fields and its label.
struct VokTextSwitchParameters : VokSwitchParameters {
    const CVokBmpFontInfo* font = nullptr;  // label font
    const char* text = nullptr;             // label, copied
    uint32_t textColour = 0;
    int32_t horizontalAlignment = 1;  // 0 left, 1 centre, 2 right
    int32_t horizontalMargin = 0;
    int32_t verticalAlignment = 1;    // 0 top, 1 centre, 2 bottom
    int32_t verticalMargin = 0;
};

// A switch with a label in a proportional bitmap font drawn over its frame.
class CVokCtrlTextSwitch : public CVokCtrlSwitch {
public:
    CVokCtrlTextSwitch() = default;
    ~CVokCtrlTextSwitch() override;

    bool Create(const VokTextSwitchParameters* parameters, int32_t id, int32_t userValue);
    void OnParametersReset() override;
    void Draw(CVokDrawContext* context) override;
    const char* GetText() const override { return m_text.get(); }
    // A null text is ignored.
    void SetText(const char* text, bool redraw) override;
    virtual void DrawText(CVokDrawContext* context);

    // Where the label starts inside the control and how wide it may be.
    void LabelPlacement(int& x, int& y, int& availableWidth) const;

private:
    const CVokBmpFontInfo* m_font = nullptr;
    std::unique_ptr<char[]> m_text;
    uint32_t m_textColour = 0;
    int32_t m_horizontalAlignment = 1;
    int32_t m_horizontalMargin = 0;
    int32_t m_verticalAlignment = 1;
    int32_t m_verticalMargin = 0;
};
