#include "framework/managers/Q4470FontManager.h"

#include "framework/managers/YmResourceManager.h"

namespace {

struct FontEntry {
    const char* key;
    const char* strip;  // the glyph bitmap, which also names the metrics
};

constexpr FontEntry kFonts[] = {
    {"TrebuchetMS12P", "TrebuchetMS12P"},
    {"TrebuchetMS13P", "TrebuchetMS13P"},
    {"TrebuchetMS12w7", "TrebuchetMS12with7Seg"},
};

}  // namespace

bool CQ4470FontManager::Initialize()
{
    for (const FontEntry& font : kFonts) {
        CVokBmpFontInfo record;
        if (!VokGetBuiltinFontMetrics(font.strip, record)) return false;
        // The record is copied by AddFont: the bitmap is resolved first.
        record.bitmap = GetYmBitmap(font.strip);
        if (!AddFont(record, font.key)) return false;
    }
    return true;
}
