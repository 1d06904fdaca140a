/*
 * Keeps the glyph widths of the built-in fonts as constant tables and copies them into a metrics
 * record picked by strip name. The measuring function then adds up that record's advances. A
 * record must be filled before it is measured, since its advances start at zero; no bitmap is
 * needed for measuring.
 */
#include "platform/graphics/VokBmpFontInfo.h"

#include <cstring>

namespace {

// The 32 control codes and 96 printable ones add up to the 128 cells, so Fill writes every table
// entry.
constexpr int kFirstPrintable = 32;
constexpr int kPrintableCount = 96;

// Widths of codes 32 to 127.
constexpr int32_t kWidths12P[kPrintableCount] = {
    4, 4, 4, 7, 7, 8, 9, 2, 5, 5, 5, 7, 4, 4, 4, 6, 7, 5, 7, 6, 7, 7, 7, 7, 7, 7, 4, 4, 6, 7, 6, 5,
    10, 8, 7, 7, 8, 7, 7, 8, 8, 3, 6, 7, 7, 9, 8, 9, 7, 10, 8, 6, 8, 8, 8, 10, 7, 8, 7, 5, 5, 4, 6, 7,
    5, 7, 7, 7, 7, 7, 5, 7, 7, 4, 4, 7, 4, 10, 7, 7, 7, 7, 6, 5, 5, 7, 7, 10, 7, 7, 6, 5, 5, 5, 6, 9};

constexpr int32_t kWidths13P[kPrintableCount] = {
    4, 4, 5, 8, 7, 8, 10, 3, 5, 5, 5, 7, 4, 5, 4, 7, 7, 5, 7, 7, 8, 7, 7, 8, 7, 7, 4, 4, 7, 7, 7, 5,
    10, 9, 8, 8, 8, 7, 8, 9, 9, 3, 6, 8, 7, 10, 8, 9, 8, 11, 8, 7, 8, 8, 9, 12, 8, 8, 8, 5, 5, 4, 7, 8,
    5, 7, 8, 7, 7, 8, 6, 7, 7, 4, 4, 7, 4, 11, 7, 8, 8, 7, 6, 6, 6, 7, 7, 11, 7, 7, 7, 5, 5, 5, 7, 8};

// Codes 0 to 31 of the 13-pixel font.
constexpr int32_t kControlWidths13P[kFirstPrintable] = {
    12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12,
    8, 9, 8, 9, 7, 9, 5, 12, 12, 12, 12, 12, 12, 12, 12, 12};

// With a null control table, codes 0 to 31 all get controlWidth; otherwise controlWidth is
// ignored.
void Fill(CVokBmpFontInfo& record, const int32_t* control, int32_t controlWidth, const int32_t* printable,
          int32_t cellHeight)
{
    for (int code = 0; code < kFirstPrintable; ++code) {
        record.width[code] = control != nullptr ? control[code] : controlWidth;
    }
    for (int i = 0; i < kPrintableCount; ++i) record.width[kFirstPrintable + i] = printable[i];
    // Every glyph advances by its width in all three fonts.
    std::memcpy(record.advance, record.width, sizeof record.advance);
    record.cellHeight = cellHeight;
    record.textHeight = cellHeight;
}

}  // namespace

int VokGetTextWidth(const CVokBmpFontInfo* font, const char* text)
{
    if (font == nullptr || text == nullptr) return 0;
    int total = 0;
    // Bytes are read as unsigned so that codes from 128 up fail VokHasGlyph instead of becoming
    // negative indexes. In the 12-pixel font "Ab" gives 8 + 7 = 15.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        if (VokHasGlyph(*p)) total += font->advance[*p];
    }
    return total;
}

bool VokGetBuiltinFontMetrics(const char* stripName, CVokBmpFontInfo& record)
{
    if (stripName == nullptr) return false;
    if (std::strcmp(stripName, "TrebuchetMS12P") == 0) {
        Fill(record, nullptr, 11, kWidths12P, 12);
        return true;
    }
    if (std::strcmp(stripName, "TrebuchetMS13P") == 0) {
        Fill(record, kControlWidths13P, 0, kWidths13P, 13);
        return true;
    }
    if (std::strcmp(stripName, "TrebuchetMS12with7Seg") == 0) {
        Fill(record, nullptr, 11, kWidths12P, 12);
        // Both tables are changed because Fill has already copied width into advance. "10" now
        // measures 16 instead of 7 + 5 = 12.
        for (int digit = '0'; digit <= '9'; ++digit) {
            record.width[digit] = 8;
            record.advance[digit] = 8;
        }
        return true;
    }
    return false;
}
