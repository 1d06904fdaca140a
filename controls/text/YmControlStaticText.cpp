/*
 * Shows one line of text, either through the base widget's fixed cells or with a proportional font
 * placed by alignment and margin. Create keeps a copy of the record, and later calls read their
 * limits, background, font and colour from it. Text goes through SetText, which cuts it to the
 * maximum length before the base class gets it, and Draw picks the drawing path from the record.
 * Mouse presses and wheel turns are forwarded to the listener, whose answer is returned.
 */
#include "controls/text/YmControlStaticText.h"

#include "controls/text/TextGlyphs.h"

#include "framework/managers/YmFontManager.h"
#include "framework/managers/YmResourceManager.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokBmpFontInfo.h"
#include "platform/graphics/VokDrawContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

CYmControlStaticText::~CYmControlStaticText()
{
    if (IsCreated()) Destroy();
}

bool CYmControlStaticText::Create(const StaticTextDescriptor* layout, int32_t id, int32_t userValue,
                                  const ControlBinding* binding)
{
    if (layout == nullptr || layout->maximumLength < 0) return false;
    BeginCreate(this, binding);
    m_layout = *layout;
    VokCharStaticTextParameters p;
    p.x = m_layout.x;
    p.y = m_layout.y;
    p.width = m_layout.width;
    p.height = m_layout.height;
    p.background = m_layout.background;
    p.backgroundX = m_layout.backgroundX;
    p.backgroundY = m_layout.backgroundY;
    p.glyphWidth = 0;
    p.glyphHeight = 0;
    p.lines = 1;
    // One column more than SetText lets in: a maximum of 8 characters gives 9 columns.
    p.columns = m_layout.maximumLength + 1;
    // The resolved strip is written back to the record, so GetLayout reports the glyphs in use
    // even when the caller gave none.
    m_layout.glyphs = ResolveTextGlyphs(m_layout);
    if (m_layout.glyphs == nullptr) return false;
    p.glyphs = m_layout.glyphs;
    if (!CVokCtrlCharStaticText::Create(&p, id, userValue)) return false;
    // The caller's text is not kept: the record keeps no pointer that could go stale.
    if (m_layout.initialText != nullptr) SetText(m_layout.initialText, false);
    m_layout.initialText = nullptr;
    return true;
}

void CYmControlStaticText::Destroy()
{
    ResetBinding();
    CVokCtrlCharStaticText::Destroy();
}

bool CYmControlStaticText::OnLButtonDown(CVokMouse*, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = CVokControl::GetListener();
    // Without a listener the press counts as not handled.
    return listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers);
}

bool CYmControlStaticText::OnMouseWheel(CVokMouse*, int x, int y, int, int delta, uint32_t modifiers)
{
    CVokControlListener* listener = CVokControl::GetListener();
    return listener != nullptr && listener->OnMouseWheel(this, x, y, 0, delta, modifiers);
}

void CYmControlStaticText::SetText(const char* text, bool redraw)
{
    if (text == nullptr) return;
    // strnlen stops at the limit, so a longer text need not be terminated within it. A maximum of
    // 0, as before Create, leaves an empty string.
    const size_t length = strnlen(text, static_cast<size_t>(std::max(m_layout.maximumLength, 0)));
    CVokCtrlCharStaticText::SetText(std::string(text, length).c_str(), redraw);
}

void CYmControlStaticText::GetText(char* buffer, int size) const
{
    if (buffer == nullptr || size < 1) return;
    std::strncpy(buffer, GetText(), static_cast<size_t>(size));
    buffer[size - 1] = '\0';
}

void CYmControlStaticText::SetHorizontalAlignment(int alignment, int margin)
{
    // Only stores the placement; the next DrawProportional uses it, and no redraw is requested
    // here.
    m_horizontalAlignment = alignment;
    m_horizontalMargin = margin;
}

void CYmControlStaticText::SetVerticalAlignment(int alignment, int margin)
{
    m_verticalAlignment = alignment;
    m_verticalMargin = margin;
}

void CYmControlStaticText::DrawProportional(CVokDrawContext* context)
{
    // Relies on Draw having checked the context for null.
    const CVokBmpFontInfo* font = m_layout.font;
    const int w = VokGetTextWidth(font, GetText());
    const int width = m_rect.Width();
    const int height = m_rect.Height();
    const int textHeight = font != nullptr ? font->textHeight : 0;
    context->ClearRect(m_rect);
    if (m_layout.background != nullptr) {
        context->DrawBitmap(m_rect, m_layout.background, m_layout.backgroundX, m_layout.backgroundY);
    }
    // These starting values stand for an unknown alignment: left edge, full width, no margin.
    int dx = 0;
    int available = width;
    switch (m_horizontalAlignment) {
    case kLeft:
        dx = m_horizontalMargin;
        available = width - m_horizontalMargin;
        break;
    case kCentre:
        // The margin shifts the text off centre: width 100, text 40 and margin 5 give 30 + 5 = 35.
        dx = (width - w) / 2 + m_horizontalMargin;
        break;
    case kRight:
        // Here the margin is kept free at the right edge: the same numbers give 100 - 5 - 40 = 55.
        dx = width - m_horizontalMargin - w;
        available = width - m_horizontalMargin;
        break;
    default:
        break;
    }
    int dy = 0;
    switch (m_verticalAlignment) {
    case kTop:
        dy = m_verticalMargin;
        break;
    case kMiddle:
        dy = (height - textHeight) / 2 + m_verticalMargin;
        break;
    case kBottom:
        dy = height - textHeight - m_verticalMargin;
        break;
    default:
        break;
    }
    // Text larger than the control gives a negative offset: text 140 wide centred in 100 gives
    // -20, which becomes 0 so that the beginning of the text stays visible.
    dx = std::max(dx, 0);
    dy = std::max(dy, 0);
    uint32_t colour = m_layout.textColour;
    if (!IsEnabled()) {
        // Only the alpha byte is scaled; red, green and blue are kept. Alpha 255 at opacity 0.5
        // gives 127.5, cut to 127. The clamp keeps the result within one byte, as converting a
        // negative float to unsigned is undefined.
        const float alpha = std::trunc(static_cast<float>(colour >> 24) * GetDisabledOpacity());
        colour = (static_cast<uint32_t>(std::clamp(alpha, 0.0f, 255.0f)) << 24) | (colour & 0x00FFFFFFu);
    }
    context->DrawFontText(m_rect.left + dx, m_rect.top + dy, GetText(), available, font, colour);
}

void CYmControlStaticText::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible()) return;
    if (m_layout.proportional) DrawProportional(context);
    else CVokCtrlCharStaticText::Draw(context);
}

void CYmControlStaticText::DrawBackground(CVokDrawContext* context)
{
    // Unlike Draw, this does not check visibility, so a hidden control still paints its background
    // when asked.
    if (context == nullptr) return;
    context->ClearRect(m_rect);
    if (m_layout.background != nullptr) {
        context->DrawBitmap(m_rect, m_layout.background, m_layout.backgroundX, m_layout.backgroundY);
    }
}
