#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CVokBmp;
class CVokDrawContext;
class CVokEditTextEngine;
struct CVokBmpFontInfo;

// What the engine tells its owner. OnUpdate asks for a redraw.
class CVokEditTextEngineListener {
public:
    virtual ~CVokEditTextEngineListener() = default;
    virtual void OnTextChanged(CVokEditTextEngine*) {}
    virtual void OnCaretMoved(CVokEditTextEngine*, int /*position*/) {}
    virtual void OnSelectionChanged(CVokEditTextEngine*, int /*start*/, int /*end*/) {}
    virtual void OnUpdate(CVokEditTextEngine*) {}
    virtual void OnEnter(CVokEditTextEngine*) {}
    virtual void OnEscape(CVokEditTextEngine*) {}
};

// The single-line editor inside an edit text: the text, the caret (before the character of its
// index), the selection (characters start to end - 1, none when start equals end), the caret
// blink, the editing keys, typed characters and mouse selection, and the drawing of all of it in
// a fixed-cell glyph strip or a proportional bitmap font. Characters are bytes; codes of 128
// and above have no glyph: an empty cell in fixed cells, no room in proportional text.
class CVokEditTextEngine {
public:
    static constexpr uint32_t kMinimumCapacity = 1024;
    static constexpr int kBlinkPeriod = 500;
    static constexpr int kBlinkStep = 20;
    static constexpr int kBlinkVisibleFrom = 250;
    static constexpr uint32_t kDefaultSelectionColour = 0xFF3F3F7F;
    static constexpr uint32_t kDefaultCaretColour = 0xFFFFFFFF;

    // Key codes of OnKey.
    static constexpr uint32_t kKeyBackspace = 8;
    static constexpr uint32_t kKeyEnter = 13;
    static constexpr uint32_t kKeyEscape = 27;
    static constexpr uint32_t kKeyLeft = 28;
    static constexpr uint32_t kKeyRight = 29;
    static constexpr uint32_t kKeyUp = 30;
    static constexpr uint32_t kKeyDown = 31;
    static constexpr uint32_t kKeyDelete = 127;
    static constexpr uint32_t kShift = 1;

    // The capacity is the larger of the request and 1024 bytes.
    CVokEditTextEngine(CVokEditTextEngineListener* listener, uint32_t requestedCapacity);
    CVokEditTextEngine(const CVokEditTextEngine&) = delete;
    CVokEditTextEngine& operator=(const CVokEditTextEngine&) = delete;
    virtual ~CVokEditTextEngine();

    // A glyph size of 0 or less is taken from the strip (its width; its height / 128).
    void SetAppearance(CVokBmp* strip, uint32_t selectionColour, uint32_t caretColour, int glyphWidth,
                       int glyphHeight, int characterCount);
    void SetProportional(bool proportional) { m_proportional = proportional; }
    void SetFont(const CVokBmpFontInfo* font) { m_font = font; }
    void SetTextColour(uint32_t colour) { m_textColour = colour; }
    // 0 left, 1 centre, 2 right; proportional text only.
    void SetAlignment(int alignment) { m_alignment = alignment; }
    int GetAlignment() const { return m_alignment; }

    // Replaces the whole text; caret and selection go to its end. A text that cannot be held
    // (no memory) changes nothing. Null is ignored.
    void SetText(const char* text);
    // Ignored unless 0 <= position <= length; an empty selection moves with the caret.
    void SetCaretPosition(int position);
    // Ignored unless 0 <= start < end <= length; the caret stays.
    void SetSelection(int start, int end);
    void SelectAll() { SetSelection(0, m_length); }

    // The editing keys: Backspace, Delete, Enter, Escape, the arrows (bit 0 of the flags: Shift).
    void OnKey(uint32_t key, uint32_t flags);
    // A typed character (32 to 126; others are ignored) replaces the selection.
    virtual void OnChar(uint32_t character);
    // Pasted text replaces the selection: the characters the fonts show, as many as keep the
    // whole text within maxLength characters. When none of them goes in, nothing changes.
    void InsertText(std::string_view text, int maxLength);
    // Whether the fonts show the character (32 to 126): the only ones typed or pasted.
    static bool ShowsCharacter(uint32_t character) { return character >= 32 && character <= 126; }
    // Mouse selection; x is relative to the left edge the text is drawn from.
    bool OnMouseDown(int x);
    bool OnMouseMove(int x);
    // One timer tick of the caret blink.
    void Blink();
    // Selection, text and caret at (x, y) within the available width.
    void Draw(CVokDrawContext* context, int x, int y, int availableWidth);

    const char* GetText() const { return m_buffer.data(); }
    int GetLength() const { return m_length; }
    uint32_t GetCapacity() const { return static_cast<uint32_t>(m_buffer.size()); }
    int GetCaretPosition() const { return m_caret; }
    int GetSelectionStart() const { return m_selectionStart; }
    int GetSelectionEnd() const { return m_selectionEnd; }
    bool HasSelection() const { return m_selectionEnd - m_selectionStart > 0; }
    // The selected characters; empty without a selection.
    std::string GetSelectedText() const;
    int GetBlinkPhase() const { return m_blinkPhase; }
    bool IsCaretShown() const { return m_blinkPhase >= kBlinkVisibleFrom; }
    int GetGlyphWidth() const { return m_glyphWidth; }
    int GetGlyphHeight() const { return m_glyphHeight; }
    // The character index under x (relative to the drawn text's left edge).
    int HitTest(int x) const;

private:
    bool Grow(size_t needed);
    void InsertCharacter(char character);
    void DeleteSelection();
    void DeleteAtCaret();
    void MoveTo(int position);  // caret and empty selection
    void KeyLeft(bool shift);
    void KeyRight(bool shift);
    void KeyUp(bool shift);
    void KeyDown(bool shift);
    // The drawn width of the first count characters.
    int PrefixWidth(int count) const;
    int TextWidth() const { return PrefixWidth(m_length); }
    int CharacterAdvance(unsigned char code) const;
    // The width that alignment works within: the one last drawn into, else the cells.
    int AlignmentBox() const;
    int AlignmentOffset(int box) const;

    void NotifyTextChanged();
    void NotifyCaretMoved();
    void NotifySelectionChanged();
    void NotifyUpdate();

    CVokEditTextEngineListener* m_listener = nullptr;
    std::vector<char> m_buffer;  // its size is the capacity
    int m_length = 0;
    int m_caret = 0;
    int m_selectionStart = 0;
    int m_selectionEnd = 0;
    int m_characterCount = 0;
    int m_blinkPhase = 0;
    CVokBmp* m_strip = nullptr;
    int m_glyphWidth = 0;
    int m_glyphHeight = 0;
    uint32_t m_selectionColour = kDefaultSelectionColour;
    uint32_t m_caretColour = kDefaultCaretColour;
    uint32_t m_textColour = 0;
    int m_anchor = -1;
    bool m_proportional = false;
    const CVokBmpFontInfo* m_font = nullptr;
    int m_alignment = 0;
    int m_drawnWidth = -1;  // the available width of the last Draw; -1 before the first
};
