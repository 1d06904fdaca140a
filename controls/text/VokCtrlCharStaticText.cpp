/*
 * Keeps a grid of character bytes and draws it cell by cell from a glyph strip. Create checks the
 * block, works out the sizes left at 0 and allocates the grid zeroed. SetText then fills the first
 * line, and DrawCells reads the cells back through CellAt.
 */
#include "controls/text/VokCtrlCharStaticText.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokBmpFontInfo.h"
#include "platform/graphics/VokDrawContext.h"

#include <cstring>
#include <new>

CVokCtrlCharStaticText::~CVokCtrlCharStaticText()
{
    if (IsCreated()) Destroy();
}

bool CVokCtrlCharStaticText::Create(const VokCharStaticTextParameters* parameters, int32_t id, int32_t userValue)
{
    if (parameters == nullptr || parameters->glyphs == nullptr || parameters->glyphs->IsEmpty()) return false;
    if (parameters->columns < 1 || parameters->lines < 1) return false;
    // Counted in 64 bits so that large values meet the limit instead of wrapping round. Lines lie
    // back to back without terminators: 2 lines of 16 columns take 32 bytes, plus the final NUL.
    const int64_t cells = int64_t{parameters->lines} * parameters->columns;
    if (cells > (int64_t{1} << 24)) return false;
    std::unique_ptr<char[]> text(new (std::nothrow) char[static_cast<size_t>(cells) + 1]());
    if (text == nullptr) return false;
    VokCharStaticTextParameters p = *parameters;
    if (p.glyphWidth == 0) p.glyphWidth = p.glyphs->GetWidth();
    if (p.glyphHeight == 0) p.glyphHeight = p.glyphs->GetHeight() / CVokBmpFontInfo::kGlyphCount;
    if (p.width == 0) p.width = p.columns * p.glyphWidth;
    if (p.height == 0) p.height = p.lines * p.glyphHeight;
    m_parameters = p;
    m_text = std::move(text);
    CVokRect rect;
    rect.Set(p.x, p.y, p.x + p.width, p.y + p.height);
    return CVokControl::Create(rect, id, userValue);
}

void CVokCtrlCharStaticText::Destroy()
{
    CVokControl::Destroy();
    // With the buffer gone SetText and Draw return at once, and CellAt gives 0.
    m_text.reset();
    m_parameters = VokCharStaticTextParameters{};
}

void CVokCtrlCharStaticText::SetText(const char* text, bool redraw)
{
    if (text == nullptr || m_text == nullptr) return;
    const size_t columns = static_cast<size_t>(m_parameters.columns);
    const size_t length = strnlen(text, columns);
    std::memcpy(m_text.get(), text, length);
    // A text that fills the line leaves nothing to clear: with 4 columns "abcd" clears 0 bytes and
    // "ab" clears 2.
    std::memset(m_text.get() + length, 0, columns - length);
    if (redraw) SetDirty(true);
}

const char* CVokCtrlCharStaticText::GetText() const
{
    return m_text != nullptr ? m_text.get() : "";
}

unsigned char CVokCtrlCharStaticText::CellAt(int line, int column) const
{
    if (m_text == nullptr || line < 0 || line >= m_parameters.lines || column < 0 || column >= m_parameters.columns) {
        return 0;
    }
    return static_cast<unsigned char>(m_text[static_cast<size_t>(line) * m_parameters.columns + column]);
}

void CVokCtrlCharStaticText::DrawCells(CVokDrawContext* context)
{
    const VokCharStaticTextParameters& p = m_parameters;
    // Cleared first, so earlier text goes even without a background bitmap.
    context->ClearRect(m_rect);
    if (p.background != nullptr) context->DrawBitmap(m_rect, p.background, p.backgroundX, p.backgroundY);
    for (int line = 0; line < p.lines; ++line) {
        for (int column = 0; column < p.columns; ++column) {
            const unsigned char code = CellAt(line, column);
            if (!VokHasGlyph(code)) continue;
            // The code picks the strip row: 65 with cells 10 high starts at row 650.
            context->DrawBitmap(m_rect.left + column * p.glyphWidth, m_rect.top + line * p.glyphHeight, p.glyphWidth,
                                p.glyphHeight, p.glyphs, 0, code * p.glyphHeight);
        }
    }
}

void CVokCtrlCharStaticText::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible() || m_text == nullptr) return;
    DrawCells(context);
}
