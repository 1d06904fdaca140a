/*
 * Draws a text caption over a two-state bitmap button. Create must find the font before anything
 * else is set up; SetText then supplies the caption, and Draw centres it over the button picture
 * in a colour that follows the button's value and enabled state.
 */
#include "controls/variants/Q4470TextButton.h"

#include "controls/composite/RecordName.h"
#include "framework/managers/YmFontManager.h"
#include "platform/graphics/VokBmpFontInfo.h"
#include "platform/graphics/VokDrawContext.h"

#include <cmath>
#include <cstring>

bool CQ4470TextButton::Create(const Q4470TextButtonDescriptor* layout, int32_t id, int32_t userValue,
                              const ControlBinding* binding)
{
    if (layout == nullptr) return false;
    char fontName[Q4470TextButtonDescriptor::kNameCapacity + 1] = {};
    std::memcpy(fontName, layout->fontName, Q4470TextButtonDescriptor::kNameCapacity);
    m_font = GetYmFont(fontName);
    if (m_font == nullptr) return false;
    // Creation starts with a blank caption, so SetText has to come after Create.
    m_caption[0] = '\0';
    ButtonDescriptor base;
    base.x = layout->x;
    base.y = layout->y;
    base.backgroundX = layout->backgroundX;
    base.backgroundY = layout->backgroundY;
    CopyRecordName(base.bitmapName, layout->buttonBitmapName);
    base.background = layout->background;
    base.states = 2;
    if (!CYmControlButton::Create(&base, id, userValue, binding)) return false;
    SetFocusFrame(false);
    return true;
}

void CQ4470TextButton::SetText(const char* text, bool redraw)
{
    if (text == nullptr) return;
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand;
    // longer text is cut off.
    std::strncpy(m_caption, text, kCaptionCapacity - 1);
    m_caption[kCaptionCapacity - 1] = '\0';
    if (redraw) SetDirty(true);
}

uint32_t CQ4470TextButton::CaptionColour() const
{
    uint32_t colour = CVokCtrlButton::GetValue() != 0 ? 0xFF000000u : 0xFFFFFFFFu;
    if (!IsEnabled()) {
        // The opacity replaces only the top byte: 0.5 gives 127.5, cut to 127, so white becomes
        // 0x7FFFFFFF.
        const uint32_t alpha = static_cast<uint32_t>(std::trunc(255.0f * GetDisabledOpacity()));
        colour = (colour & 0x00FFFFFFu) | (alpha << 24);
    }
    return colour;
}

void CQ4470TextButton::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible()) return;
    CVokCtrlButton::Draw(context);
    if (m_font == nullptr || m_caption[0] == '\0') return;
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    // In a button 100 wide, a caption of 60 starts 20 in. One of 140 would start at -20, so it is
    // moved to the left edge instead.
    const int dx = (width - VokGetTextWidth(m_font, m_caption)) / 2;
    const int dy = (height - m_font->textHeight) / 2;
    context->DrawFontText(m_rect.left + (dx < 0 ? 0 : dx), m_rect.top + (dy < 0 ? 0 : dy), m_caption, width, m_font,
                          CaptionColour());
}
