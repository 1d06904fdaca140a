/*
 * Adds a text label to the bitmap switch. Create stores the font, colour, alignment and a private
 * copy of the text, then lets CreateSwitch check and build the switch itself. Draw paints the
 * switch, then the label at the spot LabelPlacement works out, then the focus frame. Pressing and
 * reporting stay with CVokCtrlSwitch.
 */
#include "controls/switch/VokCtrlTextSwitch.h"

#include "platform/graphics/VokBmpFontInfo.h"
#include "platform/graphics/VokDrawContext.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

std::unique_ptr<char[]> CopyText(const char* text)
{
    const size_t length = std::strlen(text);
    // A failed allocation gives a null pointer, not an exception; callers treat it as no copy.
    std::unique_ptr<char[]> copy(new (std::nothrow) char[length + 1]);
    if (copy) std::memcpy(copy.get(), text, length + 1);
    return copy;
}

}  // namespace

CVokCtrlTextSwitch::~CVokCtrlTextSwitch()
{
    if (IsCreated()) Destroy();
}

bool CVokCtrlTextSwitch::Create(const VokTextSwitchParameters* parameters, int32_t id, int32_t userValue)
{
    if (parameters == nullptr) return false;
    m_font = parameters->font;
    m_textColour = parameters->textColour;
    m_horizontalAlignment = parameters->horizontalAlignment;
    m_horizontalMargin = parameters->horizontalMargin;
    m_verticalAlignment = parameters->verticalAlignment;
    m_verticalMargin = parameters->verticalMargin;
    // Without text, or when the copy fails, creation goes on and DrawText simply draws no label.
    m_text = parameters->text != nullptr ? CopyText(parameters->text) : nullptr;
    return CreateSwitch(*parameters, id, userValue);
}

void CVokCtrlTextSwitch::OnParametersReset()
{
    CVokCtrlSwitch::OnParametersReset();
    m_font = nullptr;
    m_text.reset();
    m_textColour = 0;
    m_horizontalAlignment = 1;
    m_horizontalMargin = 0;
    m_verticalAlignment = 1;
    m_verticalMargin = 0;
}

void CVokCtrlTextSwitch::SetText(const char* text, bool redraw)
{
    if (text == nullptr) return;
    // The copy is made before the old label is released, so text may point into the current label,
    // and a failed allocation leaves that label in place.
    std::unique_ptr<char[]> copy = CopyText(text);
    if (!copy) return;
    m_text = std::move(copy);
    if (redraw) SetDirty(true);
}

void CVokCtrlTextSwitch::LabelPlacement(int& x, int& y, int& availableWidth) const
{
    const int textWidth = VokGetTextWidth(m_font, m_text.get());
    const int w = m_rect.Width();
    const int h = m_rect.Height();
    const int textHeight = m_font != nullptr ? m_font->textHeight : 0;
    availableWidth = w;
    // With width 100, text width 40 and margin 5, left gives x 5 with 95 available, centre gives
    // 30 + 5 = 35 with 100 available, and right gives 95 - 40 = 55 with 95 available.
    switch (m_horizontalAlignment) {
    case 0:
        x = m_horizontalMargin;
        availableWidth = w - m_horizontalMargin;
        break;
    case 1: x = (w - textWidth) / 2 + m_horizontalMargin; break;
    case 2:
        availableWidth = w - m_horizontalMargin;
        x = availableWidth - textWidth;
        break;
    default: x = 0; break;
    }
    switch (m_verticalAlignment) {
    case 0: y = m_verticalMargin; break;
    case 1: y = (h - textHeight) / 2 + m_verticalMargin; break;
    case 2: y = h - textHeight - m_verticalMargin; break;
    default: y = 0; break;
    }
    // Text larger than the control would start outside it; starting at 0 keeps its beginning
    // visible.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
}

void CVokCtrlTextSwitch::DrawText(CVokDrawContext* context)
{
    if (context == nullptr || m_font == nullptr || !m_text) return;
    int x = 0, y = 0, available = 0;
    LabelPlacement(x, y, available);
    uint32_t colour = m_textColour;
    if (!IsEnabled()) {
        // Only the alpha byte is scaled, and the fraction is dropped: alpha 255 at opacity 0.5
        // becomes 127, while the colour bytes stay as they are.
        const uint32_t alpha = static_cast<uint32_t>(std::trunc(static_cast<float>(colour >> 24) * GetDisabledOpacity()));
        colour = (colour & 0x00FFFFFFu) | (alpha << 24);
    }
    context->DrawFontText(m_rect.left + x, m_rect.top + y, m_text.get(), available, m_font, colour);
}

void CVokCtrlTextSwitch::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible()) return;
    // The steps are spelled out because CVokCtrlSwitch::Draw would put the focus frame under the
    // label.
    DrawSwitch(context);
    DrawText(context);
    if (HasKeyFocus()) DrawFocusFrame(context);
}
