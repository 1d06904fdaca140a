/*
 * Edits one line of text held as m_length bytes and a NUL, with a caret and a selection that runs
 * from m_selectionStart up to, but not including, m_selectionEnd. Keys, characters, pastes and
 * mouse positions change these members, and the listener is told of the change and asked for a
 * redraw. Draw and HitTest share the same advances and alignment, so a click finds the character
 * where it was drawn. Draw also stores the width it was given for the hit tests that follow.
 */
#include "controls/text/VokEditTextEngine.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokBmpFontInfo.h"
#include "platform/graphics/VokDrawContext.h"

#include <algorithm>
#include <cstring>
#include <new>

// The NUL fill makes the buffer a valid empty text from the start. Grow works by doubling, which
// would get nowhere from a size of 0.
CVokEditTextEngine::CVokEditTextEngine(CVokEditTextEngineListener* listener, uint32_t requestedCapacity)
    : m_listener(listener), m_buffer(std::max(requestedCapacity, kMinimumCapacity), '\0')
{
}

CVokEditTextEngine::~CVokEditTextEngine() = default;

void CVokEditTextEngine::SetAppearance(CVokBmp* strip, uint32_t selectionColour, uint32_t caretColour,
                                       int glyphWidth, int glyphHeight, int characterCount)
{
    m_strip = strip;
    m_selectionColour = selectionColour;
    m_caretColour = caretColour;
    m_characterCount = characterCount;
    m_glyphWidth = glyphWidth;
    m_glyphHeight = glyphHeight;
    if (strip != nullptr) {
        if (m_glyphWidth <= 0) m_glyphWidth = strip->GetWidth();
        if (m_glyphHeight <= 0) m_glyphHeight = strip->GetHeight() / CVokBmpFontInfo::kGlyphCount;
    }
}

void CVokEditTextEngine::NotifyTextChanged()
{
    if (m_listener != nullptr) m_listener->OnTextChanged(this);
}

void CVokEditTextEngine::NotifyCaretMoved()
{
    if (m_listener != nullptr) m_listener->OnCaretMoved(this, m_caret);
}

void CVokEditTextEngine::NotifySelectionChanged()
{
    if (m_listener != nullptr) m_listener->OnSelectionChanged(this, m_selectionStart, m_selectionEnd);
}

void CVokEditTextEngine::NotifyUpdate()
{
    if (m_listener != nullptr) m_listener->OnUpdate(this);
}

// Doubles until the need is met: from 64, a need of 100 gives 128. The text survives, but the
// buffer may move, so pointers into it must be taken after this call.
bool CVokEditTextEngine::Grow(size_t needed)
{
    size_t capacity = m_buffer.size();
    while (capacity < needed) capacity *= 2;
    if (capacity == m_buffer.size()) return true;
    // A failed resize leaves the buffer as it was, and the callers then give up with the old text
    // intact.
    try {
        m_buffer.resize(capacity, '\0');
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// The text must not lie in the engine's own buffer: Grow may move that buffer, and memcpy does not
// allow an overlap.
void CVokEditTextEngine::SetText(const char* text)
{
    if (text == nullptr) return;
    const size_t length = std::strlen(text);
    if (length >= static_cast<size_t>(INT32_MAX) || !Grow(length + 1)) return;
    // Asked before the caret and both selection ends are brought together below, since the report
    // of a lost selection depends on it.
    const bool hadSelection = HasSelection();
    std::memcpy(m_buffer.data(), text, length + 1);
    m_length = static_cast<int>(length);
    m_caret = m_selectionStart = m_selectionEnd = m_length;
    NotifyTextChanged();
    NotifyUpdate();
    if (hadSelection) {
        NotifySelectionChanged();
        NotifyUpdate();
    }
}

// Puts the caret at the position and ends the selection. There is no range check and no report;
// both are up to the caller.
void CVokEditTextEngine::MoveTo(int position)
{
    m_caret = m_selectionStart = m_selectionEnd = position;
}

void CVokEditTextEngine::SetCaretPosition(int position)
{
    if (position < 0 || position > m_length) return;
    // A selection stays as it is and the caret moves alone.
    if (HasSelection()) m_caret = position;
    else MoveTo(position);
    NotifyCaretMoved();
    NotifyUpdate();
}

void CVokEditTextEngine::SetSelection(int start, int end)
{
    if (start == m_selectionStart && end == m_selectionEnd) return;
    // Empty ranges are refused: in a text of 5 characters 0 to 5 is taken and 5 to 5 is not. The
    // caret does not move with the selection.
    if (start < 0 || start >= m_length || end <= start || end > m_length) return;
    m_selectionStart = start;
    m_selectionEnd = end;
    NotifySelectionChanged();
    NotifyUpdate();
}

// Makes no report, so that InsertText can insert many characters and report once. When the buffer
// cannot grow the character is dropped.
void CVokEditTextEngine::InsertCharacter(char character)
{
    // One byte for the character and one for the NUL: a text of 63 needs 65.
    if (!Grow(static_cast<size_t>(m_length) + 2)) return;
    char* text = m_buffer.data();
    // The tail moves together with its NUL: in "abc" with the caret at 1, the 3 bytes after 'a'
    // move up by one.
    std::memmove(text + m_caret + 1, text + m_caret, static_cast<size_t>(m_length - m_caret) + 1);
    text[m_caret] = character;
    ++m_length;
    MoveTo(m_caret + 1);
}

// Expects a selection, which its callers check. Taking 1 to 3 out of a text of 5 moves the last 2
// characters and the NUL down, leaving 3 characters and the caret at 1.
void CVokEditTextEngine::DeleteSelection()
{
    char* text = m_buffer.data();
    const int start = m_selectionStart;
    std::memmove(text + start, text + m_selectionEnd, static_cast<size_t>(m_length - m_selectionEnd) + 1);
    m_length -= m_selectionEnd - start;
    MoveTo(start);
    NotifyUpdate();
    NotifyTextChanged();
    NotifyUpdate();
    NotifySelectionChanged();
    NotifyUpdate();
}

void CVokEditTextEngine::DeleteAtCaret()
{
    if (m_caret < m_length) {
        char* text = m_buffer.data();
        // The count includes the NUL: with 5 characters and the caret at 2, the 3 bytes from index
        // 3 on move down. At the end of the text nothing is removed, though the change is still
        // reported.
        std::memmove(text + m_caret, text + m_caret + 1, static_cast<size_t>(m_length - m_caret));
        --m_length;
    }
    NotifyTextChanged();
    NotifyUpdate();
}

void CVokEditTextEngine::KeyLeft(bool shift)
{
    if (HasSelection()) {
        if (shift) {
            // Shift moves the end where the caret stands and leaves the other: 2 to 5 becomes 1 to
            // 5 with the caret at 2, and 2 to 4 with the caret at 5. A caret at neither end
            // changes nothing.
            if (m_caret == m_selectionStart && m_selectionStart > 0) {
                --m_selectionStart;
                --m_caret;
            } else if (m_caret == m_selectionEnd) {
                --m_selectionEnd;
                --m_caret;
            }
        } else {
            // Without Shift the caret goes to the selection's start, not one step left of where it
            // was.
            MoveTo(m_selectionStart);
        }
        NotifySelectionChanged();
        NotifyUpdate();
    } else if (m_caret > 0) {
        if (shift) {
            m_selectionEnd = m_caret;
            // The decrement comes first: a caret at 3 gives a selection from 2 to 3 with the caret
            // at 2.
            m_selectionStart = --m_caret;
            NotifySelectionChanged();
            NotifyUpdate();
        } else {
            MoveTo(m_caret - 1);
        }
    }
    NotifyUpdate();
}

// Mirrors KeyLeft: Shift moves the end that holds the caret to the right, and without Shift a
// selection collapses to its end.
void CVokEditTextEngine::KeyRight(bool shift)
{
    if (HasSelection()) {
        if (shift) {
            if (m_caret == m_selectionEnd && m_selectionEnd < m_length) {
                ++m_selectionEnd;
                ++m_caret;
            } else if (m_caret == m_selectionStart) {
                ++m_selectionStart;
                ++m_caret;
            }
        } else {
            MoveTo(m_selectionEnd);
        }
        NotifySelectionChanged();
        NotifyUpdate();
    } else if (m_caret < m_length) {
        if (shift) {
            m_selectionStart = m_caret;
            m_selectionEnd = ++m_caret;
            NotifySelectionChanged();
        } else {
            MoveTo(m_caret + 1);
        }
        // The caret is drawn where it now stands.
        NotifyUpdate();
    }
}

void CVokEditTextEngine::KeyUp(bool shift)
{
    if (shift) {
        // The far end of a selection is kept, whichever end holds the caret: 2 to 5 becomes 0 to
        // 5. Without one, the text from its start to the caret is selected.
        if (!HasSelection()) m_selectionEnd = m_caret;
        m_selectionStart = m_caret = 0;
        NotifySelectionChanged();
        NotifyUpdate();
    } else {
        const bool hadSelection = HasSelection();
        MoveTo(0);
        if (hadSelection) {
            NotifySelectionChanged();
            NotifyUpdate();
        }
    }
    NotifyUpdate();
}

void CVokEditTextEngine::KeyDown(bool shift)
{
    if (shift) {
        // The start of a selection is kept: in a text of 8, 2 to 5 becomes 2 to 8.
        if (!HasSelection()) m_selectionStart = m_caret;
        m_selectionEnd = m_caret = m_length;
        NotifySelectionChanged();
        NotifyUpdate();
    } else {
        const bool hadSelection = HasSelection();
        MoveTo(m_length);
        if (hadSelection) {
            NotifySelectionChanged();
            NotifyUpdate();
        }
    }
    NotifyUpdate();
}

void CVokEditTextEngine::OnKey(uint32_t key, uint32_t flags)
{
    const bool shift = (flags & kShift) != 0;
    switch (key) {
    case kKeyBackspace:
        if (HasSelection()) {
            DeleteSelection();
        } else if (m_caret > 0) {
            // Backspace is a step left and a delete there: "abc" with the caret at 2 loses 'b' and
            // the caret ends at 1.
            MoveTo(m_caret - 1);
            DeleteAtCaret();
            NotifyUpdate();
        } else {
            NotifyUpdate();
        }
        NotifyUpdate();
        break;
    case kKeyDelete:
        if (HasSelection()) DeleteSelection();
        else DeleteAtCaret();
        NotifyUpdate();
        break;
    case kKeyEnter:
        // Enter and escape change nothing in the engine; the listener decides what becomes of the
        // text.
        if (m_listener != nullptr) m_listener->OnEnter(this);
        break;
    case kKeyEscape:
        if (m_listener != nullptr) m_listener->OnEscape(this);
        break;
    case kKeyLeft:
        KeyLeft(shift);
        break;
    case kKeyRight:
        KeyRight(shift);
        break;
    case kKeyUp:
        KeyUp(shift);
        break;
    case kKeyDown:
        KeyDown(shift);
        break;
    default:
        break;
    }
}

void CVokEditTextEngine::OnChar(uint32_t character)
{
    // Tested before the selection is deleted, so a character that cannot be shown does not cost
    // the user the selected text.
    if (!ShowsCharacter(character)) return;
    if (HasSelection()) DeleteSelection();
    InsertCharacter(static_cast<char>(character));
    NotifyTextChanged();
    NotifyUpdate();
}

void CVokEditTextEngine::InsertText(std::string_view text, int maxLength)
{
    // The selection is about to go, so its characters count as room: with a limit of 8, a text of
    // 6 and 2 selected, 4 more fit. The lower bound of 0 keeps a text already over the limit from
    // becoming a huge unsigned count.
    const int kept = m_length - (m_selectionEnd - m_selectionStart);
    const auto room = static_cast<size_t>(std::max(maxLength - kept, 0));
    std::string shown;
    for (const char c : text) {
        if (shown.size() == room) break;
        if (ShowsCharacter(static_cast<unsigned char>(c))) shown.push_back(c);
    }
    // When nothing can be inserted the selection stays.
    if (shown.empty()) return;
    if (HasSelection()) DeleteSelection();
    for (const char c : shown) InsertCharacter(c);
    NotifyTextChanged();
    NotifyUpdate();
}

std::string CVokEditTextEngine::GetSelectedText() const
{
    if (!HasSelection()) return {};
    return std::string(m_buffer.data() + m_selectionStart, static_cast<size_t>(m_selectionEnd - m_selectionStart));
}

int CVokEditTextEngine::CharacterAdvance(unsigned char code) const
{
    if (!m_proportional) return m_glyphWidth;
    // A code without a glyph takes no width, and the test also keeps the index inside the advance
    // table.
    if (m_font == nullptr || !VokHasGlyph(code)) return 0;
    return m_font->advance[code];
}

// Gives the x offset of a caret or selection edge, so the count must not exceed m_length. In fixed
// cells of 8 pixels, 3 characters give 24.
int CVokEditTextEngine::PrefixWidth(int count) const
{
    if (!m_proportional) return m_glyphWidth * count;
    int width = 0;
    const auto* text = reinterpret_cast<const unsigned char*>(m_buffer.data());
    for (int i = 0; i < count; ++i) width += CharacterAdvance(text[i]);
    return width;
}

int CVokEditTextEngine::AlignmentBox() const
{
    // A negative m_drawnWidth selects the width of the cells, for example 10 characters of 8
    // pixels as 80; otherwise the width of the last Draw counts.
    return m_drawnWidth >= 0 ? m_drawnWidth : m_characterCount * m_glyphWidth;
}

int CVokEditTextEngine::AlignmentOffset(int box) const
{
    if (!m_proportional) return 0;
    // A text wider than the box counts as just filling it and starts at the left edge instead of
    // before it. In a box of 100 a text of 60 moves by 20 when centred and 40 when right-aligned.
    const int width = std::min(TextWidth(), box);
    if (m_alignment == 1) return (box - width) / 2;
    if (m_alignment == 2) return box - width;
    return 0;
}

int CVokEditTextEngine::HitTest(int x) const
{
    if (!m_proportional) {
        if (m_glyphWidth <= 0) return 0;
        // Half a cell is added to find the nearest gap between characters: with cells of 8 pixels
        // x 3 gives 0, x 4 gives 1 and x 12 gives 2. Positions outside the text are limited to its
        // ends.
        return std::clamp((x + m_glyphWidth / 2) / m_glyphWidth, 0, m_length);
    }
    x -= AlignmentOffset(AlignmentBox());
    const auto* text = reinterpret_cast<const unsigned char*>(m_buffer.data());
    int sum = 0;
    for (int i = 0; i < m_length; ++i) {
        sum += CharacterAdvance(text[i]);
        // Proportional text gives the character under x, without rounding to the nearer side: with
        // advances 5 and 7, x 4 gives 0 and x 5 gives 1.
        if (x < sum) return i;
    }
    // The pixel exactly at the end still belongs to the last character; in the same example x 12
    // gives 1 and x 13 gives 2.
    if (x == sum && m_length > 0) return m_length - 1;
    return m_length;
}

bool CVokEditTextEngine::OnMouseDown(int x)
{
    const int index = HitTest(x);
    if (index >= 0 && index <= m_length) {
        const bool hadSelection = HasSelection();
        MoveTo(index);
        NotifyCaretMoved();
        NotifyUpdate();
        // The pressed position stays the fixed end of the selection that OnMouseMove draws out.
        m_anchor = m_caret;
        if (hadSelection) {
            NotifySelectionChanged();
            NotifyUpdate();
        }
    }
    return true;
}

bool CVokEditTextEngine::OnMouseMove(int x)
{
    if (m_anchor < 0) return true;
    const int index = HitTest(x);
    if (index < 0 || index > m_length) return true;
    m_caret = index;
    NotifyCaretMoved();
    NotifyUpdate();
    // The drag may go to either side of the anchor: from 5 back to 2 the selection is 2 to 5 with
    // the caret at 2.
    const int smaller = std::min(m_anchor, index);
    const int larger = std::max(m_anchor, index);
    const bool differs = smaller != m_selectionStart || larger != m_selectionEnd;
    if (differs && smaller >= 0 && smaller < m_length && smaller < larger && larger <= m_length) {
        m_selectionStart = smaller;
        m_selectionEnd = larger;
        NotifySelectionChanged();
        NotifyUpdate();
    }
    return true;
}

void CVokEditTextEngine::Blink()
{
    const bool shownBefore = IsCaretShown();
    m_blinkPhase -= kBlinkStep;
    while (m_blinkPhase < 0) m_blinkPhase += kBlinkPeriod;
    // A redraw is asked for when the caret appears or disappears, not on every step.
    if (IsCaretShown() != shownBefore) NotifyUpdate();
}

void CVokEditTextEngine::Draw(CVokDrawContext* context, int x, int y, int availableWidth)
{
    if (context == nullptr || m_strip == nullptr) return;
    m_drawnWidth = availableWidth;
    x += AlignmentOffset(availableWidth);
    if (HasSelection()) {
        const int s = PrefixWidth(m_selectionStart);
        // The end is cut at the field's edge; a selection that starts beyond the edge then has no
        // width and is not filled.
        const int e = std::min(PrefixWidth(m_selectionEnd), availableWidth);
        if (e > s) {
            context->SetFillColor(m_selectionColour);
            context->FillRect(x + s, y, e - s, m_glyphHeight);
        }
    }
    if (m_length > 0) {
        if (m_proportional) {
            // Limits the text to its widest cells and to the field: 5 characters of 8 pixels in a
            // field of 100 give 40.
            const int limit = std::min(m_length * std::min(m_glyphWidth, availableWidth), availableWidth);
            context->DrawFontText(x, y, m_buffer.data(), limit, m_font, m_textColour);
        } else {
            const auto* text = reinterpret_cast<const unsigned char*>(m_buffer.data());
            int remaining = availableWidth;
            int left = x;
            for (int i = 0; i < m_length && remaining > 0; ++i) {
                const int w = std::min(m_glyphWidth, remaining);
                // A cell cut by the field's edge is drawn if at least half of it fits: with cells
                // of 8 pixels and a width of 20 the third shows 4 pixels, with 19 it is left out.
                if (w >= m_glyphWidth / 2 && VokHasGlyph(text[i])) {
                    context->DrawBitmap(left, y, w, m_glyphHeight, m_strip, 0, text[i] * m_glyphHeight);
                }
                left += m_glyphWidth;
                remaining -= m_glyphWidth;
            }
        }
    }
    if (!HasSelection() && IsCaretShown()) {
        const int cx = PrefixWidth(m_caret);
        // The caret is one pixel wide and stands just left of the next character. In a field of
        // 80, a caret after 10 cells of 8 pixels falls on pixel 79 and is still shown.
        if (cx - 1 < availableWidth) {
            context->SetFillColor(m_caretColour);
            context->FillRect(x + cx - 1, y, 1, m_glyphHeight);
        }
    }
}
