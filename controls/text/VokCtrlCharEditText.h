#pragma once

#include "controls/text/VokEditTextEngine.h"
#include "platform/window/VokControl.h"

#include <cstdint>
#include <memory>

class CVokBmp;
struct CVokBmpFontInfo;

// What an edit text is made from, copied into the control.
struct VokCharEditTextParameters {
    int32_t x = 0;  // left on the layer
    int32_t y = 0;
    int32_t width = 0;   // 0: from the cells
    int32_t height = 0;  // 0: lines x glyph height
    CVokBmp* glyphs = nullptr;      // glyph strip of 128 cells; required
    CVokBmp* background = nullptr;  // optional, drawn under the frame area
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t glyphWidth = 0;   // 0: the strip's width
    int32_t glyphHeight = 0;  // 0: the strip's height / 128
    int32_t lines = 1;        // at least 1
    int32_t columns = 1;      // at least 1
    int32_t minimum = 0;
    int32_t maximum = 0;
    uint32_t selectionColour = 0x7F007FFF;
    uint32_t backgroundColour = 0;  // fill of the frame area without a background bitmap; 0 none
    uint32_t caretColour = 0xFFFFFFFF;
    float coarseStep = 0.0f;  // value change per pixel of drag
    float fineStep = 0.0f;    // per pixel with Shift
    bool proportional = false;
    const CVokBmpFontInfo* font = nullptr;  // required when proportional
    uint32_t textColour = 0;                // proportional text
};

// A value shown as bitmap-font text. In value mode a vertical drag (accelerated, or fine with
// Shift), the arrow keys and the wheel request values; a double click (or BeginEdit) enters edit
// mode, where the text is typed in place by the edit engine: Enter commits it (OnTextEnter),
// Escape throws it away. Losing the key focus while editing discards the edit or, with the
// discard flag cleared, commits it. The shown text is whatever the owner last set.
// While editing, Ctrl+X, Ctrl+C and Ctrl+V are the field's own (claimed before the window's
// command keys): they cut, copy and paste the text through the system clipboard as plain text,
// a paste keeping the characters the fonts show within the field's columns. Any other command
// key ends the edit as a loss of the key focus does.
class CVokCtrlCharEditText : public CVokControl, public CVokEditTextEngineListener {
public:
    static constexpr int kFrameWidth = 3;

    CVokCtrlCharEditText();
    ~CVokCtrlCharEditText() override;

    // False without a block, without a strip with pixels, with fewer than 1 line or column,
    // proportional without a font, or when the buffer cannot be had.
    bool Create(const VokCharEditTextParameters* parameters, int32_t id, int32_t userValue);
    void Destroy() override;

    // Enters edit mode with the text (null: the shown text), the caret at its end, taking the
    // key focus. False when already editing.
    bool BeginEdit(const char* text);
    void SelectAll();
    // Leaves edit mode without reporting.
    void EndEdit();
    bool IsEditingText() const { return m_editing; }
    void SetDiscardOnFocusLoss(bool discard) { m_discardOnFocusLoss = discard; }
    bool GetDiscardOnFocusLoss() const { return m_discardOnFocusLoss; }

    // Writes at most columns bytes into the first line and clears the rest of it; while editing
    // the engine gets the text too.
    void SetText(const char* text, bool redraw) override;
    const char* GetText() const override;

    void Draw(CVokDrawContext* context) override;
    void DrawBackground(CVokDrawContext* context) override;
    void OnTick(uint32_t elapsedMs) override;

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonDblClk(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnRButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseMove(CVokMouse* mouse, int x, int y, uint32_t modifiers) override;
    bool OnMouseCaptureLost(CVokMouse* mouse) override;

    using CVokControl::OnChar;
    using CVokControl::OnKeyDown;
    using CVokControl::OnKeyRepeat;
    bool OnKeyDown(uint32_t key, uint32_t zero, uint32_t modifiers) override;
    bool OnKeyRepeat(uint32_t key, uint32_t zero, uint32_t modifiers) override;
    bool OnChar(uint32_t character) override;
    void OnKeyFocusLostHook() override;
    bool ClaimsKey(CVokKeyFocus* focus, uint32_t key, uint32_t modifiers) override;
    void OnCommandKey(CVokKeyFocus* focus) override;

    // Engine reports.
    void OnUpdate(CVokEditTextEngine* engine) override;
    void OnEnter(CVokEditTextEngine* engine) override;
    void OnEscape(CVokEditTextEngine* engine) override;

    CVokEditTextEngine& GetEngine() { return *m_engine; }
    const CVokEditTextEngine& GetEngine() const { return *m_engine; }
    const VokCharEditTextParameters& GetParameters() const { return m_parameters; }
    float GetDragAccumulator() const { return m_accumulator; }

protected:
    // The frame area: the outer rect cleared, then the background slice or colour.
    void DrawFrameArea(CVokDrawContext* context);
    // The value text as the owner last set it, at the opacity of the enabled state.
    void DrawValueText(CVokDrawContext* context);
    void CaptureMouse(CVokMouse* mouse);

private:
    bool HandleKey(uint32_t key, uint32_t modifiers);
    static bool IsClipboardKey(uint32_t key, uint32_t modifiers);
    void RunClipboardKey(uint32_t key);
    // The selection as the clipboard's text; false when there is none or it was refused.
    bool CopySelection();
    void PasteClipboardText();
    // Edit mode ends; with releaseFocus the key focus is given up too.
    void LeaveEditMode(bool releaseFocus);
    void CommitEdit();

    VokCharEditTextParameters m_parameters;
    std::unique_ptr<char[]> m_text;  // (columns + 1) x lines, each line terminated
    bool m_editing = false;
    bool m_discardOnFocusLoss = true;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
    int32_t m_lastReported = 0;
    float m_accumulator = 0.0f;
    std::unique_ptr<CVokEditTextEngine> m_engine;
    // Expires with the control: a paste that waited for another program's text checks it.
    std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
};
