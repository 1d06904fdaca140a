// Compositing one full 700 x 526 layer into the window's root image with the exact
// straight-alpha blend, side by side with pixman's premultiplied OVER on the same size: through
// cairo's image surfaces (pixman underneath) and, where its symbols are loaded, pixman itself.

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/graphics/VokPixelBlend.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <dlfcn.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kWidth = 700;
constexpr int kHeight = 526;

// A layer as the pages look: opaque panels, transparent gaps and anti-aliased edges.
uint32_t LayerPixel(std::mt19937& random, int x, int y)
{
    const uint32_t colour = random() & 0x00FFFFFFu;
    // Blocks of 40 by 30 pixels in diagonal bands. The pixel (50, 35) has 1 + 1 = 2 and gets a
    // random alpha; (40, 0) has 1 and is transparent. Two of the four bands are random.
    const int band = (x / 40 + y / 30) % 4;
    uint32_t alpha = 0;
    if (band == 0) alpha = 255;
    else if (band == 1) alpha = 0;
    else alpha = random() & 0xFF;
    return alpha << 24 | colour;
}

void FillLayer(CVokBmp& layer)
{
    // The fixed seed gives the same layer to all the benchmarks that use it, so their times are
    // for equal content.
    std::mt19937 random(7);
    layer.Create(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) layer.SetPixel(x, y, LayerPixel(random, x, y));
    }
}

uint32_t Premultiply(uint32_t argb)
{
    const uint32_t a = argb >> 24;
    // Adding 127 rounds to the nearest value: 255 at alpha 128 gives 32767 / 255 = 128. Alpha 255
    // leaves a colour as it is and alpha 0 makes it 0.
    auto scale = [a](uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | scale((argb >> 16) & 0xFF) << 16 | scale((argb >> 8) & 0xFF) << 8 | scale(argb & 0xFF);
}

// Premultiplied copies of the same layer and an opaque background for cairo and pixman.
struct PremultipliedImages {
    // The benchmarks lend these two buffers to cairo or pixman, so this object has to outlive the
    // images made on them.
    std::vector<uint32_t> source;
    std::vector<uint32_t> target;
    PremultipliedImages()
    {
        CVokBmp layer;
        FillLayer(layer);
        source.resize(size_t{kWidth} * kHeight);
        // Opaque, so its premultiplied and straight forms are the same and it matches the
        // background of the straight-alpha runs.
        target.assign(size_t{kWidth} * kHeight, 0xFF405060u);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) source[static_cast<size_t>(y) * kWidth + x] = Premultiply(layer.GetPixel(x, y));
        }
    }
};

// Blends the layer once over the plain background and compares each pixel with the reference
// formula, giving up at the first that differs.
bool BlendIsExact(CVokBmp& layer)
{
    CVokOffscreenContext root(kWidth, kHeight);
    root.SetFillColor(0xFF405060u);
    root.FillRect(0, 0, kWidth, kHeight);
    root.DrawBitmap(0, 0, kWidth, kHeight, &layer, 0, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (root.GetBitmap()->GetPixel(x, y) != VokBlendAlphaReference(layer.GetPixel(x, y), 0xFF405060u)) {
                return false;
            }
        }
    }
    return true;
}

void StraightAlpha(benchmark::State& state, bool scalar)
{
    CVokBmp layer;
    FillLayer(layer);
    // Set before the check, so that the check and the timed loop run under the same setting.
    VokForceScalarBlend(scalar);
    const bool exact = BlendIsExact(layer);
    // A second root image, because the one used for the check is local to BlendIsExact. It is
    // filled once, outside the timing.
    CVokOffscreenContext root(kWidth, kHeight);
    root.SetFillColor(0xFF405060u);
    root.FillRect(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        root.DrawBitmap(0, 0, kWidth, kHeight, &layer, 0, 0);
        // Makes the compiler treat the pixels as read, so the writes of each pass are really done.
        benchmark::ClobberMemory();
    }
    // The switch belongs to no object and would otherwise stay on for the benchmarks that run
    // later.
    VokForceScalarBlend(false);
    // One item is one pixel, 368200 for each pass, so the rates of the different blends can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    // A mismatch does not stop the run; it shows as 0 beside the time.
    state.counters["exact"] = exact ? 1 : 0;
    state.SetLabel(scalar ? "scalar" : VokBlendKernelName());
}

void BM_StraightAlphaBlend(benchmark::State& state)
{
    StraightAlpha(state, false);
}
BENCHMARK(BM_StraightAlphaBlend)->Unit(benchmark::kMicrosecond);

void BM_StraightAlphaBlendScalar(benchmark::State& state)
{
    StraightAlpha(state, true);
}
BENCHMARK(BM_StraightAlphaBlendScalar)->Unit(benchmark::kMicrosecond);

void BM_OpacityBlend(benchmark::State& state)
{
    CVokBmp layer;
    FillLayer(layer);
    CVokOffscreenContext root(kWidth, kHeight);
    for (auto _ : state) {
        root.DrawBitmapOpacity(0, 0, kWidth, kHeight, &layer, 0.5f, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_OpacityBlend)->Unit(benchmark::kMicrosecond);

void BM_CairoPremultipliedOver(benchmark::State& state)
{
    PremultipliedImages images;
    const int stride = kWidth * 4;
    // The surface uses the vector's memory in place. ARGB32 in cairo is premultiplied and in
    // native byte order, which is how Premultiply packs its words.
    cairo_surface_t* source = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(images.source.data()),
                                                                  CAIRO_FORMAT_ARGB32, kWidth, kHeight, stride);
    cairo_surface_t* target = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(images.target.data()),
                                                                  CAIRO_FORMAT_ARGB32, kWidth, kHeight, stride);
    cairo_t* cr = cairo_create(target);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, source, 0, 0);
    for (auto _ : state) {
        cairo_paint(cr);
        // Completes any drawing cairo still has pending, so that it falls within the measured
        // pass.
        cairo_surface_flush(target);
        benchmark::ClobberMemory();
    }
    // The context goes first, then the surfaces; the vectors they point into are freed last, at
    // the end of the function.
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    cairo_surface_destroy(source);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_CairoPremultipliedOver)->Unit(benchmark::kMicrosecond);

// pixman is loaded with cairo; its entry points are looked up at run time, so the benchmark
// needs no link flags of its own.
struct Pixman {
    // decltype takes the function's type from the header without calling or linking it.
    decltype(&pixman_image_create_bits) createBits = nullptr;
    decltype(&pixman_image_composite32) composite = nullptr;
    decltype(&pixman_image_unref) unref = nullptr;
    Pixman()
    {
        // RTLD_DEFAULT searches the libraries already loaded and gives null for a symbol it does
        // not find.
        createBits = reinterpret_cast<decltype(createBits)>(dlsym(RTLD_DEFAULT, "pixman_image_create_bits"));
        composite = reinterpret_cast<decltype(composite)>(dlsym(RTLD_DEFAULT, "pixman_image_composite32"));
        unref = reinterpret_cast<decltype(unref)>(dlsym(RTLD_DEFAULT, "pixman_image_unref"));
    }
    bool Available() const { return createBits != nullptr && composite != nullptr && unref != nullptr; }
};

void BM_PixmanPremultipliedOver(benchmark::State& state)
{
    // Make sure cairo (and with it pixman) is loaded before the lookup.
    cairo_surface_destroy(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1));
    // The constructor does the lookup, so this has to come after the cairo call above.
    const Pixman pixman;
    if (!pixman.Available()) {
        state.SkipWithError("pixman symbols not loaded");
        return;
    }
    PremultipliedImages images;
    const int stride = kWidth * 4;
    // pixman takes the stride in bytes, 2800 here, although the pixels are passed as 32-bit words.
    pixman_image_t* source = pixman.createBits(PIXMAN_a8r8g8b8, kWidth, kHeight, images.source.data(), stride);
    pixman_image_t* target = pixman.createBits(PIXMAN_a8r8g8b8, kWidth, kHeight, images.target.data(), stride);
    for (auto _ : state) {
        // The null image means no mask; the six zeros are the source, mask and target origins.
        pixman.composite(PIXMAN_OP_OVER, source, nullptr, target, 0, 0, 0, 0, 0, 0, kWidth, kHeight);
        benchmark::ClobberMemory();
    }
    // Drops the image objects; the pixels belong to the vectors in images.
    pixman.unref(target);
    pixman.unref(source);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_PixmanPremultipliedOver)->Unit(benchmark::kMicrosecond);

}  // namespace
