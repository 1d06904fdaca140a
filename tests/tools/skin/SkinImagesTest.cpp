/*
 * Checks the skin images built into the program against the geometry tables that describe them.
 * Decode fetches a resource by type and name and turns its PNG into an Image of BGRA pixels; the
 * tests then look at sizes, opacity, the frames of strips, glyph cells and icons. The last test
 * needs no pixels: it turns each placement into a Box and checks it against its background and its
 * neighbours. The tests share no state, so they can run in any order.
 */
#include "native/Resources.h"
#include "tools/skingen/SkinGeometry.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The skin bitmaps in the order of the resource manager's table.
const char* const kTableNames[62] = {
    "BG_About", "BG_SampleLibrarian", "BG_ExtCtrlEdit", "BG_ExtCtrlParamEdit", "BG_ProgramMemoryEdit",
    "BG_GlobalEditCommon", "BG_GlobalEdit", "BG_MainToolBar", "ButtonBankSelectA", "ButtonBankSelectB",
    "ButtonBankSelectC", "ButtonBankSelectD", "ButtonDownSmall", "ButtonUpSmall", "ButtonProgramReceive",
    "ButtonProgramTransmit", "ButtonProgramLoad", "ButtonProgramSave", "ButtonGlobalReceive",
    "ButtonGlobalTransmit", "ButtonGlobalLoad", "ButtonGlobalSave", "ButtonSampleLoop", "ButtonSampleOneShot",
    "ButtonSampleExport", "ButtonSampleImport", "ButtonSamplePreview", "ButtonSampleBeat1", "ButtonSampleBeat2",
    "ButtonSampleBeat4", "ButtonSampleBeat8", "ButtonSampleBeat16", "ButtonSampleReceive", "ButtonSampleWrite",
    "ButtonSampleTap", "ButtonSliceTrigger", "ButtonTabGlobalExtCtrl", "ButtonTabGlobalGlobal",
    "ButtonTabModeSampleLibrarian", "ButtonTabModeProgramMemory", "ButtonTabModeGlobal", "ButtonMemory1",
    "ButtonMemory2", "ButtonMemory3", "ButtonMemory4", "ButtonMemory5", "ButtonMemory6", "ButtonMemory7",
    "ButtonMemory8", "ButtonCheckBox", "ButtonCcNumber", "ButtonCcNumberPad", "ButtonAllOpen", "ButtonAllSave",
    "ButtonAllReceive", "ButtonAllTransmit", "BitmapListPadPattern", "VuMeterHorizontal", "TrebuchetMS12P",
    "TrebuchetMS13P", "TrebuchetMS12with7Seg", "WaveGraphImage",
};

// A decoded image: straight-alpha pixels, 4 bytes each in the order blue, green, red, alpha,
// as the editor's bitmaps hold them.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bgra;

    // Rows lie one after the other without padding, so with a width of 10 the pixel (2, 1) starts
    // at byte (1 * 10 + 2) * 4 = 48. The coordinates are not checked; callers stay inside width
    // and height.
    const uint8_t* Pixel(int x, int y) const { return &bgra[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t Alpha(int x, int y) const { return Pixel(x, y)[3]; }
    // The pixels of one horizontal band, for comparing frames.
    std::vector<uint8_t> Band(int top, int height) const
    {
        // Whole rows are contiguous, so a band is one copy. At width 10, frame 2 of a strip with
        // 20-row frames starts at byte 40 * 10 * 4 = 1600 and takes 800 bytes. The band must lie
        // inside the image.
        const auto begin = bgra.begin() + static_cast<ptrdiff_t>(top) * width * 4;
        return {begin, begin + static_cast<ptrdiff_t>(height) * width * 4};
    }
};

// False when the resource is absent, is not a PNG or does not decode. The image may already have
// its size set by then, so its contents count only after true.
bool Decode(const std::string& type, const std::string& name, Image& image)
{
    const auto bytes = native::FindResource(type, name);
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) return false;
    png_image png;
    // libpng's simplified reader requires a zeroed structure with the version filled in before the
    // first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return false;
    // The output format must be chosen before PNG_IMAGE_SIZE is used, because the buffer size
    // follows from it: 4 bytes per pixel for BGRA, whatever the file itself stores.
    png.format = PNG_FORMAT_BGRA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.bgra.resize(PNG_IMAGE_SIZE(png));
    // A row stride of 0 asks for tightly packed rows, which Pixel and Band count on. No background
    // colour is needed because the alpha channel is kept.
    const bool read = png_image_finish_read(&png, nullptr, image.bgra.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return read;
}

// Ink is any pixel that is not fully transparent, whatever its colour. The search ends at the
// first one found.
bool BandHasInk(const Image& image, int top, int height)
{
    for (int y = top; y < top + height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.Alpha(x, y) != 0) return true;
        }
    }
    return false;
}

TEST(SkinImages, TableHasTheResourceManagersRowsInOrder)
{
    // The sizes must agree before the loop, which uses one row number for both tables.
    ASSERT_EQ(skin::kImages.size(), std::size(kTableNames));
    for (size_t row = 0; row < skin::kImages.size(); ++row) EXPECT_STREQ(skin::kImages[row].name, kTableNames[row]) << row;
}

TEST(SkinImages, EveryImageDecodesToItsGeometry)
{
    for (const skin::ImageGeometry& geometry : skin::kImages) {
        SCOPED_TRACE(geometry.name);
        Image image;
        ASSERT_TRUE(Decode("PNG", geometry.name, image));
        EXPECT_EQ(image.width, geometry.width);
        EXPECT_EQ(image.height, geometry.Height());
        // Each state of a button has a normal and a pressed frame, so 3 states need 6 frames.
        if (geometry.kind == skin::Kind::kButton) {
            EXPECT_EQ(geometry.frames, 2 * geometry.states);
        }
    }
}

TEST(SkinImages, ResourcesAreFoundWithoutRegardToCaseOrExtension)
{
    for (const char* name : {"BG_ABOUT", "bg_about", "BG_About.png", "buttoncheckbox"}) {
        EXPECT_FALSE(native::FindResource("PNG", name).empty()) << name;
    }
    // A name cut short by one letter must find nothing: the lookup may not accept a mere prefix.
    EXPECT_TRUE(native::FindResource("PNG", "BG_Abou").empty());
}

TEST(SkinImages, BackgroundsAreOpaque)
{
    for (const skin::ImageGeometry& geometry : skin::kImages) {
        if (geometry.kind != skin::Kind::kBackground) continue;
        Image image;
        ASSERT_TRUE(Decode("PNG", geometry.name, image)) << geometry.name;
        // Counting first gives one failure per image with the number of bad pixels, not one
        // failure per pixel.
        int transparent = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) transparent += image.Alpha(x, y) != 255;
        }
        EXPECT_EQ(transparent, 0) << geometry.name;
    }
}

// Every frame of a strip is drawn, the pressed frame of a state differs from its normal frame,
// and the states of a button differ from each other.
TEST(SkinImages, StripFramesAreDrawnAndTellTheirStatesApart)
{
    for (const skin::ImageGeometry& geometry : skin::kImages) {
        if (geometry.kind != skin::Kind::kButton && geometry.kind != skin::Kind::kFrameList) continue;
        SCOPED_TRACE(geometry.name);
        Image image;
        ASSERT_TRUE(Decode("PNG", geometry.name, image));
        std::vector<std::vector<uint8_t>> frames;
        for (int frame = 0; frame < geometry.frames; ++frame) {
            EXPECT_TRUE(BandHasInk(image, frame * geometry.frameHeight, geometry.frameHeight)) << "frame " << frame;
            frames.push_back(image.Band(frame * geometry.frameHeight, geometry.frameHeight));
        }
        // Every pair is compared, not just neighbours, so 6 frames make 15 comparisons. That
        // catches a repeated picture wherever it stands in the strip. The bytes include alpha, so
        // a change in transparency alone counts as a difference.
        for (size_t a = 0; a < frames.size(); ++a) {
            for (size_t b = a + 1; b < frames.size(); ++b) EXPECT_NE(frames[a], frames[b]) << "frames " << a << ", " << b;
        }
    }
}

// The peak marker of a meter is one column of the bar image, so no column may be empty.
TEST(SkinImages, MeterBarHasNoEmptyColumn)
{
    Image image;
    ASSERT_TRUE(Decode("PNG", "VuMeterHorizontal", image));
    for (int x = 0; x < image.width; ++x) {
        int opaque = 0;
        // The check is stricter than a column with some ink: each pixel of the column must have
        // alpha 255.
        for (int y = 0; y < image.height; ++y) opaque += image.Alpha(x, y) == 255;
        EXPECT_EQ(opaque, image.height) << "column " << x;
    }
}

// Columns of the waveform are slices of this image from row half - top, as long as the waveform
// is high: every row must be there and opaque.
TEST(SkinImages, WaveColumnCoversTheWaveformHeight)
{
    Image image;
    ASSERT_TRUE(Decode("PNG", "WaveGraphImage", image));
    ASSERT_GE(image.height, 126);
    // The look is at column 0, over all rows of the image, including those past the required 126.
    for (int y = 0; y < image.height; ++y) EXPECT_EQ(image.Alpha(0, y), 255) << "row " << y;
}

TEST(SkinImages, GlyphStripsFollowTheirFontTables)
{
    for (const skin::FontGeometry& font : skin::kFonts) {
        SCOPED_TRACE(font.strip);
        const skin::ImageGeometry* geometry = skin::FindImage(font.strip);
        ASSERT_NE(geometry, nullptr);
        EXPECT_EQ(geometry->width, font.cellWidth);
        EXPECT_EQ(geometry->frameHeight, font.cellHeight);
        Image image;
        ASSERT_TRUE(Decode("PNG", font.strip, image));
        ASSERT_EQ(image.width, font.cellWidth);
        // One cell for each code from 0 to 127 is stacked from top to bottom, so with 16-row cells
        // code 65 starts at row 1040. The exact height is asserted first because the loops below
        // index pixels by it.
        ASSERT_EQ(image.height, font.cellHeight * 128);
        for (int code = 0; code < 128; ++code) {
            const int top = code * font.cellHeight;
            int inside = 0;
            int outside = 0;
            int tinted = 0;
            for (int y = top; y < top + font.cellHeight; ++y) {
                for (int x = 0; x < image.width; ++x) {
                    const uint8_t* p = image.Pixel(x, y);
                    // Fully transparent pixels are left out, since their colour is never seen and
                    // may be anything. Partly transparent ones count as ink and must be pure
                    // white, so that soft edges live in the alpha channel alone.
                    if (p[3] == 0) continue;
                    (x < font.widths[code] ? inside : outside) += 1;
                    tinted += p[0] != 255 || p[1] != 255 || p[2] != 255;
                }
            }
            // The control codes 0 to 31 and the space, 32, must have no ink. Every other code must
            // have some, 127 included.
            const bool blank = code < 33;
            EXPECT_EQ(outside, 0) << "code " << code << " reaches past its width";
            EXPECT_EQ(tinted, 0) << "code " << code << " is not white";
            EXPECT_EQ(inside > 0, !blank) << "code " << code;
        }
    }
}

TEST(SkinImages, SevenSegmentFontDiffersOnlyInItsDigits)
{
    Image proportional;
    Image sevenSegment;
    ASSERT_TRUE(Decode("PNG", "TrebuchetMS12P", proportional));
    ASSERT_TRUE(Decode("PNG", "TrebuchetMS12with7Seg", sevenSegment));
    // One cell height cuts both strips, so they must share the same layout. The 10 digit cells
    // have to differ and the other 118 have to match byte for byte; a stray change to a letter in
    // one strip fails here.
    const int cell = skin::FindFont("TrebuchetMS12P")->cellHeight;
    for (int code = 0; code < 128; ++code) {
        const bool digit = code >= '0' && code <= '9';
        const bool same = proportional.Band(code * cell, cell) == sevenSegment.Band(code * cell, cell);
        EXPECT_EQ(same, !digit) << "code " << code;
    }
}

TEST(SkinImages, IconExistsAtEverySize)
{
    for (int size : skin::kIconSizes) {
        SCOPED_TRACE(size);
        Image image;
        ASSERT_TRUE(Decode("ICON", "Icon124_" + std::to_string(size), image));
        EXPECT_EQ(image.width, size);
        EXPECT_EQ(image.height, size);
        EXPECT_LT(image.Alpha(0, 0), 128);  // rounded corners
        // With a size of 16 this is pixel (8, 8), which must be fully opaque.
        EXPECT_EQ(image.Alpha(size / 2, size / 2), 255);
    }
}

// A rectangle whose right and bottom edges are exclusive. Boxes that only touch do not overlap:
// one from x 0 to 10 and one from x 10 to 20 fail the test 10 < 10.
struct Box {
    int left, top, right, bottom;
    bool Overlaps(const Box& other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// A placement without an image is a plain field and brings its own size. One with an image takes
// the size of a single frame, not of the whole strip. The image name must be known, because the
// result of FindImage is used directly.
Box BoxOf(const skin::Placement& placement)
{
    if (placement.image == nullptr) {
        return {placement.x, placement.y, placement.x + placement.width, placement.y + placement.height};
    }
    const skin::ImageGeometry* geometry = skin::FindImage(placement.image);
    return {placement.x, placement.y, placement.x + geometry->width, placement.y + geometry->frameHeight};
}

// Each strip fits the position and spacing that its page gives: inside the layer's background
// and clear of every other control placed there.
TEST(SkinImages, StripsFitTheirPlacesOnThePages)
{
    // This pass has to come first: it stops the test at an unknown image name, so the pass over
    // pairs can call BoxOf for every placement.
    for (const skin::Placement& placement : skin::kPlacements) {
        const skin::Layer* layer = skin::FindLayer(placement.layer);
        ASSERT_NE(layer, nullptr) << placement.layer;
        if (placement.image != nullptr) {
            ASSERT_NE(skin::FindImage(placement.image), nullptr) << placement.image;
        }
        const skin::ImageGeometry* background = skin::FindImage(layer->background);
        ASSERT_NE(background, nullptr);
        const Box box = BoxOf(placement);
        EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right <= background->width &&
                    box.bottom <= background->Height())
            << placement.layer << " " << (placement.image ? placement.image : "field") << " at " << placement.x << ","
            << placement.y;
    }
    for (size_t a = 0; a < std::size(skin::kPlacements); ++a) {
        for (size_t b = a + 1; b < std::size(skin::kPlacements); ++b) {
            const skin::Placement& first = skin::kPlacements[a];
            const skin::Placement& second = skin::kPlacements[b];
            // Positions are relative to a layer, so only controls of the same layer can collide.
            // The names are compared by content, not by pointer.
            if (std::strcmp(first.layer, second.layer) != 0) continue;
            EXPECT_FALSE(BoxOf(first).Overlaps(BoxOf(second)))
                << first.layer << ": " << (first.image ? first.image : "field") << " at " << first.x << "," << first.y
                << " and " << (second.image ? second.image : "field") << " at " << second.x << "," << second.y;
        }
    }
}

}  // namespace
