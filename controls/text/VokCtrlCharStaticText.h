#pragma once

#include "platform/window/VokControl.h"

#include <cstdint>
#include <memory>

class CVokBmp;

// What a fixed-cell text is made from, copied into the control.
struct VokCharStaticTextParameters {
    int32_t x = 0;  // left on the layer
    int32_t y = 0;
    int32_t width = 0;   // 0: columns x glyph width
    int32_t height = 0;  // 0: lines x glyph height
    CVokBmp* glyphs = nullptr;      // strip of 128 glyph cells, one per code; required
    CVokBmp* background = nullptr;  // optional, drawn behind the text
    int32_t backgroundX = 0;
    int32_t backgroundY = 0;
    int32_t glyphWidth = 1;   // 0: the strip's width
    int32_t glyphHeight = 1;  // 0: the strip's height / 128
    int32_t lines = 0;        // at least 1
    int32_t columns = 0;      // characters per line, at least 1
};

// A grid of fixed character cells (lines x columns) drawn from a glyph strip of 128 cells. Every
// cell is drawn, NUL cells as cell 0; a byte of 128 or more has no glyph and leaves its cell
// empty.
class CVokCtrlCharStaticText : public CVokControl {
public:
    CVokCtrlCharStaticText() = default;
    ~CVokCtrlCharStaticText() override;

    // False without a block, without a strip with pixels, with fewer than 1 line or column, or
    // when the buffer cannot be had.
    bool Create(const VokCharStaticTextParameters* parameters, int32_t id, int32_t userValue);
    void Destroy() override;
    void Draw(CVokDrawContext* context) override;
    // Writes at most columns bytes into the first line and clears the rest of it, so no
    // character of a longer earlier text stays. Null is ignored.
    void SetText(const char* text, bool redraw) override;
    // The first line; always terminated (the buffer keeps one NUL past its last cell).
    const char* GetText() const override;

    const VokCharStaticTextParameters& GetParameters() const { return m_parameters; }
    // The byte of a cell; 0 outside the grid.
    unsigned char CellAt(int line, int column) const;

protected:
    // Clears the rect, draws the background slice and every cell.
    void DrawCells(CVokDrawContext* context);

private:
    VokCharStaticTextParameters m_parameters;
    std::unique_ptr<char[]> m_text;
};
