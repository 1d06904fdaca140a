#pragma once

#include "controls/text/YmControlEditText.h"

#include <cstdint>

class CVokBmp;

struct Q4470EditTextDescriptor {
    static constexpr int kNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t width = 0;
    int32_t height = 0;
    char fontName[kNameCapacity] = {};  // a proportional font, by name
    CVokBmp* background = nullptr;
    int32_t characters = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    uint32_t textColour = 0;
    uint8_t centred = 0;
};

// The application's edit field: a proportional font by name in fixed colours, a white line
// under it, the wheel stepping by one, and an edit that is committed (not thrown away) when the
// field loses the key focus or the layer ends all edits.
class CQ4470EditText : public CYmControlEditText {
public:
    static constexpr uint32_t kSelectionColour = 0xAAAA8888;
    static constexpr uint32_t kBackgroundColour = 0xFFFF0000;
    static constexpr uint32_t kCaretColour = 0xFFFFFFFF;
    static constexpr uint32_t kLineColour = 0xFFFFFFFF;

    CQ4470EditText() = default;
    ~CQ4470EditText() override = default;

    bool Create(const Q4470EditTextDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Draw(CVokDrawContext* context) override;
    bool OnMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers) override;
    // While editing: leaves edit mode and reports the edited text.
    void EndEditing() override;
};
