/*
 * Shows a value as bitmap-font text and lets the user change it or type a new one, with m_editing
 * choosing between the two modes. In value mode a captured vertical drag and the arrow keys
 * request values from the listener; nothing here stores the new value. In edit mode keys,
 * characters and mouse positions go to the engine, which holds the typed text apart from m_text,
 * the text the owner last set. The engine reports back through OnUpdate, OnEnter and OnEscape, and
 * a commit hands the text to OnTextEnter. It reaches m_text when the owner answers with SetText.
 */
#include "controls/text/VokCtrlCharEditText.h"

#include "native/core/Clock.h"
#include "platform/VokClipboard.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokBmpFontInfo.h"
#include "platform/graphics/VokDrawContext.h"
#include "platform/window/VokMouse.h"
#include "platform/window/VokWindowLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <string>

namespace {

constexpr uint32_t kShift = 1;
constexpr uint32_t kCtrl = 2;
constexpr uint32_t kAlt = 4;
constexpr uint32_t kKeyCut = 'X';
constexpr uint32_t kKeyCopy = 'C';
constexpr uint32_t kKeyPaste = 'V';
// The arrow codes lie below 32, so HandleKey can tell them from typed characters by that bound;
// delete, at 127, needs its own exception there.
constexpr uint32_t kKeyLeft = 28;
constexpr uint32_t kKeyRight = 29;
constexpr uint32_t kKeyUp = 30;
constexpr uint32_t kKeyDown = 31;
constexpr uint32_t kKeyDelete = 127;
constexpr int kArrowCursor = 0;
constexpr unsigned char kWideGlyph = 'W';

}  // namespace

// The engine exists from construction on and is kept across Destroy and a later Create, so the
// methods use m_engine without a null check.
CVokCtrlCharEditText::CVokCtrlCharEditText()
    : m_engine(std::make_unique<CVokEditTextEngine>(this, CVokEditTextEngine::kMinimumCapacity))
{
}

CVokCtrlCharEditText::~CVokCtrlCharEditText()
{
    if (IsCreated()) Destroy();
}

bool CVokCtrlCharEditText::Create(const VokCharEditTextParameters* parameters, int32_t id, int32_t userValue)
{
    if (parameters == nullptr || parameters->glyphs == nullptr || parameters->glyphs->IsEmpty()) return false;
    if (parameters->columns < 1 || parameters->lines < 1) return false;
    if (parameters->proportional && parameters->font == nullptr) return false;
    // Sizes left at 0 are filled in on a copy; the caller's block stays as it was.
    VokCharEditTextParameters p = *parameters;
    if (p.glyphWidth == 0) p.glyphWidth = p.glyphs->GetWidth();
    // The strip stacks one cell per code, so a strip 1280 pixels high with 128 cells gives cells
    // 10 pixels high.
    if (p.glyphHeight == 0) p.glyphHeight = p.glyphs->GetHeight() / CVokBmpFontInfo::kGlyphCount;
    if (p.proportional) {
        // A proportional field is measured in the advance of 'W' and ignores a glyph width given
        // by the caller. With 10 columns and an advance of 8 the default width is 79; a fixed-cell
        // field of the same numbers gets 81.
        p.glyphWidth = p.font->advance[kWideGlyph];
        if (p.width == 0) p.width = p.columns * p.glyphWidth - 1;
    } else if (p.width == 0) {
        p.width = p.columns * p.glyphWidth + 1;
    }
    if (p.height == 0) p.height = p.lines * p.glyphHeight;
    // One extra byte per line holds its NUL: 8 columns and 2 lines take 18 bytes. The product is
    // formed in 64 bits so that large counts are refused by the limit below instead of wrapping
    // round.
    const int64_t bytes = (int64_t{p.columns} + 1) * p.lines;
    if (bytes > (int64_t{1} << 24)) return false;
    // The buffer starts zeroed, so every line is an empty text. A failed allocation gives null,
    // and Create returns before it has changed a member.
    std::unique_ptr<char[]> text(new (std::nothrow) char[static_cast<size_t>(bytes)]());
    if (text == nullptr) return false;
    m_parameters = p;
    m_text = std::move(text);
    m_editing = false;
    CVokRect rect;
    rect.Set(p.x, p.y, p.x + p.width, p.y + p.height);
    SetFrameWidth(kFrameWidth);
    if (!CVokControl::Create(rect, id, userValue)) return false;
    SetMin(p.minimum, true);
    SetMax(p.maximum, true);
    SetBackgroundColour(p.backgroundColour, false);
    m_engine->SetAppearance(p.glyphs, p.selectionColour, p.caretColour, p.glyphWidth, p.glyphHeight, p.columns);
    // Set in both cases, because the engine outlives Destroy and would otherwise keep the setting
    // of an earlier Create.
    m_engine->SetProportional(p.proportional);
    if (p.proportional) {
        m_engine->SetFont(p.font);
        m_engine->SetTextColour(p.textColour);
    }
    SetTakesKeyFocusOnClick(true);
    SetDirty(true);
    return true;
}

void CVokCtrlCharEditText::Destroy()
{
    // The edit is dropped without a report; the base releases focus and capture with the
    // listener muted.
    if (m_editing) {
        m_editing = false;
        SetDirty(true);
    }
    CVokControl::Destroy();
    // From here on GetText gives an empty text, and SetText and Draw return at once, since they
    // test m_text.
    m_text.reset();
    m_parameters = VokCharEditTextParameters{};
}

bool CVokCtrlCharEditText::BeginEdit(const char* text)
{
    if (!IsCreated()) return false;
    // Focus index 1 goes with edit mode, 0 is what a click in value mode takes, and -1 gives the
    // focus up.
    if (GetFocusIndex() != 1) TakeKeyFocus(1);
    if (m_editing) return false;
    m_editing = true;
    m_engine->SetText(text != nullptr ? text : GetText());
    m_engine->SetCaretPosition(m_engine->GetLength());
    SetDirty(true);
    return true;
}

void CVokCtrlCharEditText::SelectAll()
{
    if (m_editing) m_engine->SelectAll();
}

void CVokCtrlCharEditText::LeaveEditMode(bool releaseFocus)
{
    if (!m_editing) return;
    // Off before the focus goes, so losing it does not commit or discard a second time.
    m_editing = false;
    if (releaseFocus) TakeKeyFocus(-1);
    SetDirty(true);
}

void CVokCtrlCharEditText::EndEdit()
{
    LeaveEditMode(true);
}

// Only reports the text. It neither writes m_text nor ends edit mode; the caller does the latter.
void CVokCtrlCharEditText::CommitEdit()
{
    // A copy: the listener may set a new text, which replaces the engine's buffer.
    const std::string text = m_engine->GetText();
    if (CVokControlListener* listener = GetListener()) listener->OnTextEnter(this, text.c_str());
}

void CVokCtrlCharEditText::SetText(const char* text, bool redraw)
{
    if (text == nullptr || m_text == nullptr) return;
    const size_t columns = static_cast<size_t>(m_parameters.columns);
    // Longer texts are cut: with 4 columns "volume" is stored as "volu". The count stops at the
    // column limit, so the source is not read beyond it.
    const size_t length = strnlen(text, columns);
    std::memcpy(m_text.get(), text, length);
    // Clears up to and including the terminator: with 4 columns, "ab" is followed by 3 NULs and
    // "volu" by 1.
    std::memset(m_text.get() + length, 0, columns + 1 - length);
    // The engine gets the shortened text, which replaces what the user has typed so far and puts
    // the caret at its end.
    if (m_editing) m_engine->SetText(m_text.get());
    if (redraw) SetDirty(true);
}

const char* CVokCtrlCharEditText::GetText() const
{
    return m_text != nullptr ? m_text.get() : "";
}

void CVokCtrlCharEditText::DrawFrameArea(CVokDrawContext* context)
{
    const CVokRect& outer = GetOuterRect();
    context->ClearRect(outer);
    if (m_parameters.background != nullptr) {
        // Drawing starts at the outer rect, so the slice starts a frame width earlier: with
        // backgroundX 20 and a frame of 3 it begins at 17, and the background inside the frame
        // stays where the parameters put it.
        context->DrawBitmap(outer, m_parameters.background, m_parameters.backgroundX - GetFrameWidth(),
                            m_parameters.backgroundY - GetFrameWidth());
    } else if (GetBackgroundColour() != 0) {
        context->SetFillColor(GetBackgroundColour());
        context->FillRect(outer);
    }
}

void CVokCtrlCharEditText::DrawValueText(CVokDrawContext* context)
{
    const VokCharEditTextParameters& p = m_parameters;
    if (p.proportional) {
        const int width = VokGetTextWidth(p.font, GetText());
        int x = m_rect.left;
        // The alignment is the engine's, so the text keeps its place when edit mode begins or
        // ends. In a field 100 wide a text of 60 moves right by 20 when centred and by 40 when
        // right-aligned.
        const int alignment = m_engine->GetAlignment();
        if (alignment == 1) x += (m_rect.Width() - width) / 2;
        else if (alignment == 2) x += m_rect.Width() - width;
        uint32_t colour = p.textColour;
        if (!IsEnabled()) {
            // The top byte of the colour is its alpha. An alpha of 255 at an opacity of 0.5
            // becomes 127 and the other three bytes stay; the limit of 255 keeps a larger result
            // from spilling out of the byte.
            const auto alpha = static_cast<uint32_t>(std::trunc(static_cast<float>(colour >> 24) * GetDisabledOpacity()));
            colour = (std::min(alpha, 255u) << 24) | (colour & 0x00FFFFFFu);
        }
        context->DrawFontText(x, m_rect.top, GetText(), m_rect.Width(), p.font, colour);
        return;
    }
    const int cellHeight = std::min(p.glyphHeight, m_rect.Height());
    for (int line = 0; line < p.lines; ++line) {
        // The step from line to line is columns + 1 because of the terminators: with 8 columns the
        // second line starts at byte 9.
        const char* text = m_text.get() + static_cast<size_t>(line) * (p.columns + 1);
        for (int column = 0; column < p.columns; ++column) {
            // Unsigned, so that a byte of 128 or more cannot turn into a negative code and a
            // negative strip offset. Code 65 with cells 10 high is read from strip row 650.
            const auto code = static_cast<unsigned char>(text[column]);
            if (!VokHasGlyph(code)) continue;
            const int x = m_rect.left + column * p.glyphWidth;
            const int y = m_rect.top + line * p.glyphHeight;
            if (IsEnabled()) {
                context->DrawBitmap(x, y, p.glyphWidth, cellHeight, p.glyphs, 0, code * p.glyphHeight);
            } else {
                context->DrawBitmapOpacity(x, y, p.glyphWidth, cellHeight, p.glyphs, GetDisabledOpacity(), 0,
                                           code * p.glyphHeight);
            }
        }
    }
}

void CVokCtrlCharEditText::Draw(CVokDrawContext* context)
{
    if (context == nullptr || !IsVisible() || m_text == nullptr) return;
    DrawFrameArea(context);
    // The engine also remembers the width passed here and uses it to place later clicks in aligned
    // text.
    if (m_editing) m_engine->Draw(context, m_rect.left, m_rect.top, m_rect.Width());
    else DrawValueText(context);
    if (HasKeyFocus()) DrawFocusFrame(context);
}

void CVokCtrlCharEditText::DrawBackground(CVokDrawContext* context)
{
    if (context == nullptr) return;
    context->ClearRect(m_rect);
    DrawFrameArea(context);
}

void CVokCtrlCharEditText::OnTick(uint32_t elapsedMs)
{
    // The caret phase moves by a fixed step per tick, whatever time has passed, so the blink rate
    // follows the tick rate.
    if (m_editing) m_engine->Blink();
    CVokControl::OnTick(elapsedMs);
}

void CVokCtrlCharEditText::CaptureMouse(CVokMouse* mouse)
{
    if (mouse != nullptr && !HoldsCapture()) mouse->SetCapture(this, m_layer != nullptr ? m_layer->GetWindow() : nullptr);
}

bool CVokCtrlCharEditText::OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    // A listener that takes the press stops everything below: no capture, no focus and no start of
    // a drag.
    if (CVokControlListener* listener = GetListener(); listener != nullptr && listener->OnMouseLDown(this, x, y, modifiers)) {
        return true;
    }
    SetLastDragTime(native::NowMilliseconds());
    if (m_editing) {
        m_engine->OnMouseDown(x);
        CaptureMouse(mouse);
        return true;
    }
    // The drag gathers fractions from the current value on, and starting m_lastReported there
    // keeps the first small moves from requesting a value the control already has.
    m_accumulator = static_cast<float>(GetValue());
    m_lastReported = GetValue();
    m_lastX = x;
    m_lastY = y;
    CaptureMouse(mouse);
    if (TakesKeyFocusOnClick()) TakeKeyFocus(0);
    return true;
}

bool CVokCtrlCharEditText::OnLButtonDblClk(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener(); listener != nullptr && listener->OnMouseLDblClk(this, x, y, modifiers)) {
        return true;
    }
    // During an edit BeginEdit refuses and the typed text stays; SelectAll then selects it. In
    // value mode the shown text is opened and selected, so the next character typed replaces it.
    BeginEdit(GetText());
    SelectAll();
    return true;
}

bool CVokCtrlCharEditText::OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers)
{
    CVokControlListener* listener = GetListener();
    if (listener != nullptr) listener->OnMouseLUp(this, x, y, modifiers);
    // Whatever the owner answers, the release ends the capture: the edit must not keep the mouse.
    if (mouse != nullptr && HoldsCapture()) mouse->ReleaseCapture();
    return true;
}

bool CVokCtrlCharEditText::OnRButtonDown(CVokMouse*, int x, int y, uint32_t modifiers)
{
    // Swallowed during an edit, so the owner does not hear of it.
    if (m_editing) return true;
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnMouseRDown(this, x, y, modifiers);
}

bool CVokCtrlCharEditText::OnMouseMove(CVokMouse*, int x, int y, uint32_t modifiers)
{
    if (CVokControlListener* listener = GetListener(); listener != nullptr && listener->OnMouseMove(this, x, y, modifiers)) {
        // The position is followed even when the listener takes the move; otherwise the next move
        // handled here would count the whole distance at once.
        m_lastX = x;
        m_lastY = y;
        return true;
    }
    bool handled = false;
    if (HoldsCapture()) {
        handled = true;
        if (m_editing) {
            m_engine->OnMouseMove(x);
        } else if (y != m_lastY) {
            // Moving up raises the value: from y 100 to y 96 gives 4. With a step of 0.5 and a
            // factor of 1 that adds 2 to the accumulator.
            const float dy = static_cast<float>(m_lastY - y);
            const bool fine = (modifiers & kShift) != 0;
            const float factor = fine ? 1.0f : GetDragAcceleration();
            const float step = fine ? m_parameters.fineStep : m_parameters.coarseStep;
            m_accumulator += factor * step * dy;
            // Only the copy is limited, not the accumulator, so a drag past the maximum must come
            // back the same way before the value falls. Truncation makes 41.8 request 41.
            // std::clamp needs a low bound not above the high one, hence the larger of the two as
            // upper limit.
            const float limited = std::clamp(std::trunc(m_accumulator), static_cast<float>(GetMin()),
                                             static_cast<float>(std::max(GetMin(), GetMax())));
            const int value = static_cast<int>(limited);
            // Compared with the last request, not with GetValue, so a value the owner did not take
            // is not requested again on each move.
            if (value != m_lastReported) {
                m_lastReported = value;
                if (CVokControlListener* listener = GetListener()) listener->OnValueChange(this, value);
            }
        }
    }
    m_lastX = x;
    m_lastY = y;
    return handled;
}

bool CVokCtrlCharEditText::OnMouseCaptureLost(CVokMouse*)
{
    CVokControlListener* listener = GetListener();
    return listener != nullptr && listener->OnCaptureLost(this);
}

bool CVokCtrlCharEditText::IsClipboardKey(uint32_t key, uint32_t modifiers)
{
    // Other modifier bits are masked off, but Shift or Alt held with Ctrl makes it a different
    // key.
    return (modifiers & (kShift | kCtrl | kAlt)) == kCtrl && (key == kKeyCut || key == kKeyCopy || key == kKeyPaste);
}

bool CVokCtrlCharEditText::ClaimsKey(CVokKeyFocus*, uint32_t key, uint32_t modifiers)
{
    return m_editing && IsClipboardKey(key, modifiers);
}

void CVokCtrlCharEditText::OnCommandKey(CVokKeyFocus*)
{
    // As when the focus goes elsewhere: the edit is committed or thrown away by the discard flag.
    if (m_editing) TakeKeyFocus(-1);
}

bool CVokCtrlCharEditText::CopySelection()
{
    const std::string selected = m_engine->GetSelectedText();
    // With nothing selected the clipboard is not opened and keeps its content.
    if (selected.empty()) return false;
    CVokClipboard clipboard;
    return clipboard.Open() && clipboard.SetText(selected);
}

void CVokCtrlCharEditText::PasteClipboardText()
{
    CVokClipboard clipboard;
    if (!clipboard.Open()) return;
    // A local copy, because the member itself cannot be read once the control is gone. For the
    // same reason the test below asks for expiry before it looks at m_editing.
    const std::weak_ptr<const bool> lifetime = m_lifetime;
    const std::optional<std::string> text = clipboard.GetText();
    // Another program's text is waited for in a nested loop: the edit may have ended, or the
    // control gone, meanwhile.
    if (lifetime.expired() || !m_editing || !text) return;
    m_engine->InsertText(*text, m_parameters.columns);
}

void CVokCtrlCharEditText::RunClipboardKey(uint32_t key)
{
    switch (key) {
    case kKeyCopy: CopySelection(); break;
    case kKeyCut:
        // The selection goes only once the clipboard holds it.
        if (CopySelection()) m_engine->OnKey(CVokEditTextEngine::kKeyDelete, 0);
        break;
    // HandleKey lets only the three clipboard keys through, so what remains is the paste.
    default: PasteClipboardText(); break;
    }
}

bool CVokCtrlCharEditText::HandleKey(uint32_t key, uint32_t modifiers)
{
    // While a drag or a mouse selection holds the capture, keys must not change the value or the
    // text under it; OnChar does the same.
    if (HoldsCapture()) return false;
    if (m_editing) {
        // Must come before the range test below, which would turn the letter codes away.
        if (IsClipboardKey(key, modifiers)) {
            RunClipboardKey(key);
            return true;
        }
        // Printable codes are left to OnChar, or they would count as handled without being typed:
        // 'A' returns false here, while left, at 28, goes on to the engine.
        if (key >= 32 && key != kKeyDelete) return false;
        m_engine->OnKey(key, modifiers);
        return true;
    }
    int step = 0;
    if (key == kKeyLeft || key == kKeyDown) step = -1;
    else if (key == kKeyRight || key == kKeyUp) step = 1;
    else return false;
    // At a maximum of 10 the right arrow gives 10 again: nothing is requested, yet the key counts
    // as handled.
    const int value = std::clamp(GetValue() + step, GetMin(), std::max(GetMin(), GetMax()));
    if (value != GetValue()) {
        if (CVokControlListener* listener = GetListener()) listener->OnValueChange(this, value);
    }
    return true;
}

bool CVokCtrlCharEditText::OnKeyDown(uint32_t key, uint32_t, uint32_t modifiers)
{
    return HandleKey(key, modifiers);
}

bool CVokCtrlCharEditText::OnKeyRepeat(uint32_t key, uint32_t, uint32_t modifiers)
{
    return HandleKey(key, modifiers);
}

bool CVokCtrlCharEditText::OnChar(uint32_t character)
{
    if (!m_editing || HoldsCapture()) return false;
    m_engine->OnChar(character);
    return true;
}

void CVokCtrlCharEditText::OnKeyFocusLostHook()
{
    if (m_editing) {
        if (m_discardOnFocusLoss) {
            LeaveEditMode(false);
        } else {
            // Copied before the edit ends and reported after it. With m_editing already off, a
            // SetText from the listener changes the shown text without going to the engine.
            const std::string text = m_engine->GetText();
            LeaveEditMode(false);
            if (CVokControlListener* listener = GetListener()) listener->OnTextEnter(this, text.c_str());
        }
    }
    VokSetCursor(kArrowCursor);
}

void CVokCtrlCharEditText::OnUpdate(CVokEditTextEngine*)
{
    SetDirty(true);
}

void CVokCtrlCharEditText::OnEnter(CVokEditTextEngine*)
{
    // Reported while edit mode is still on, so a SetText by the listener reaches the engine too.
    // If the listener ends the edit itself, the next call finds nothing to do.
    CommitEdit();
    LeaveEditMode(true);
}

void CVokCtrlCharEditText::OnEscape(CVokEditTextEngine*)
{
    // The shown text is m_text again, which typing never changed; the typed text is replaced at
    // the next BeginEdit.
    LeaveEditMode(true);
}
