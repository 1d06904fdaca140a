// Drawing a line of bitmap-font text into a layer: glyphs per second.

#include "native/Resources.h"
#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokBmpFontInfo.h"
#include "platform/graphics/VokOffscreenContext.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr const char* kLine = "Sample Librarian  BANK A  120.0 BPM  8 beats  The quick brown fox 0123456789";

// The program's own glyph strip when it is embedded, else a synthetic one of the same size.
void LoadStrip(CVokBmp& strip, const char* name)
{
    if (strip.LoadPngResource(name)) return;
    strip.Create(11, 1536);
    for (int y = 0; y < 1536; ++y) {
        for (int x = 0; x < 11; ++x) strip.SetPixel(x, y, (x + y) % 3 == 0 ? 0xFFFFFFFFu : 0x40FFFFFFu);
    }
}

void BM_DrawFontText(benchmark::State& state)
{
    CVokBmp strip;
    LoadStrip(strip, "TrebuchetMS12P");
    CVokBmpFontInfo font;
    VokGetBuiltinFontMetrics("TrebuchetMS12P", font);
    // The font keeps only the address of the strip, which is declared earlier and therefore
    // outlives it.
    font.bitmap = &strip;
    CVokOffscreenContext layer(700, 20);
    // One byte is one glyph because the line is plain ASCII; spaces count too, which makes 76
    // items per pass.
    const int glyphs = static_cast<int>(std::strlen(kLine));
    for (auto _ : state) {
        layer.DrawFontText(2, 4, kLine, 696, &font, 0xFFE0E0E0u);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * glyphs);
    state.SetLabel("items = glyphs");
}
BENCHMARK(BM_DrawFontText);

void BM_DrawFixedFontText(benchmark::State& state)
{
    CVokBmp strip;
    // This path takes the strip directly, with no metrics, and is given the character count
    // explicitly.
    LoadStrip(strip, "TrebuchetMS12with7Seg");
    CVokOffscreenContext layer(900, 20);
    const int glyphs = static_cast<int>(std::strlen(kLine));
    for (auto _ : state) {
        layer.DrawFixedFontText(0, 4, kLine, glyphs, &strip, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * glyphs);
    state.SetLabel("items = glyphs");
}
BENCHMARK(BM_DrawFixedFontText);

}  // namespace
