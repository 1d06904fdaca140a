#pragma once

#include "controls/text/VokCtrlCharStaticText.h"
#include "framework/windows/ControlBinding.h"
#include "framework/windows/YmControl.h"

#include <cstdint>

class CVokBmp;
struct CVokBmpFontInfo;

// The layout record of the editor static text.
struct StaticTextDescriptor {
    static constexpr int kFontNameCapacity = 32;

    int32_t x = 0;
    int32_t y = 0;
    int32_t backgroundX = 0;  // the slice of the background behind the text
    int32_t backgroundY = 0;
    int32_t width = 0;   // 0: from the cells
    int32_t height = 0;  // 0: from the cells
    char fontName[kFontNameCapacity] = {};  // the glyph strip (fixed cells) or the font, by name
    CVokBmp* glyphs = nullptr;              // fixed cells: used when set, else looked up by name
    CVokBmp* background = nullptr;          // optional
    int32_t maximumLength = 0;              // characters the text may hold
    const char* initialText = nullptr;      // optional
    bool proportional = false;              // draw with a proportional font
    const CVokBmpFontInfo* font = nullptr;  // proportional: used when set, else looked up by name
    uint32_t textColour = 0;                // proportional text, ARGB
};

// The editor static text (kind 5): one line of at most the maximum length, drawn in fixed cells
// or, with a proportional font, in one colour with horizontal and vertical alignment and
// margins (which the owner sets after Create and then marks the control dirty). Presses and the
// wheel are only offered to the owner.
class CYmControlStaticText : public CVokCtrlCharStaticText, public CYmControl {
public:
    static constexpr int kKind = 5;
    enum Horizontal { kLeft = 0, kCentre = 1, kRight = 2 };
    enum Vertical { kTop = 0, kMiddle = 1, kBottom = 2 };

    CYmControlStaticText() = default;
    ~CYmControlStaticText() override;

    // False without a record, without the font (proportional) or glyph strip (fixed cells), or
    // when the widget refuses.
    bool Create(const StaticTextDescriptor* layout, int32_t id, int32_t userValue, const ControlBinding* binding);
    void Destroy() override;

    int GetControlType() const override { return kKind; }
    using CYmControl::SetListener;
    using CVokCtrlCharStaticText::GetMax;
    using CVokCtrlCharStaticText::GetMin;
    using CVokCtrlCharStaticText::GetValue;
    using CVokCtrlCharStaticText::SetMax;
    using CVokCtrlCharStaticText::SetMin;
    using CVokCtrlCharStaticText::SetValue;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseWheel(CVokMouse* mouse, int x, int y, int zero, int delta, uint32_t modifiers) override;
    void Draw(CVokDrawContext* context) override;
    void DrawBackground(CVokDrawContext* context) override;

    // At most the maximum length; null is ignored.
    void SetText(const char* text, bool redraw) override;
    using CVokCtrlCharStaticText::GetText;
    // Copies at most size characters and always ends the buffer with a NUL in its last byte.
    void GetText(char* buffer, int size) const;

    // Proportional text only; an alignment outside the three places the text at the edge
    // without margin.
    void SetHorizontalAlignment(int alignment, int margin);
    void SetVerticalAlignment(int alignment, int margin);
    int GetHorizontalAlignment() const { return m_horizontalAlignment; }
    int GetVerticalAlignment() const { return m_verticalAlignment; }

    const StaticTextDescriptor& GetLayout() const { return m_layout; }

private:
    void DrawProportional(CVokDrawContext* context);

    StaticTextDescriptor m_layout;
    int32_t m_horizontalAlignment = 0;
    int32_t m_horizontalMargin = 0;
    int32_t m_verticalAlignment = 0;
    int32_t m_verticalMargin = 0;
};
