/*
 * Compares the page's control table with the generated skin geometry and with the bindings derived
 * from it. The table's order matters: the position in kControls pairs a control with its skin
 * placement and also serves as its id, so adding or moving an entry must keep both sides in step.
 * BindingOf turns an entry into the record whose kind and value are checked in the last test.
 */
#include "app/pages/samplelibrarian/SampleLibrarianControls.h"
#include "tools/skingen/SkinGeometry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace samplelibrarian;

namespace {

// Keeps the order of skin::kPlacements, because the caller pairs the result with kControls by
// index.
std::vector<skin::Placement> PagePlacements()
{
    std::vector<skin::Placement> placements;
    for (const skin::Placement& placement : skin::kPlacements) {
        if (std::string(placement.layer) == "SampleLibrarian") placements.push_back(placement);
    }
    return placements;
}

}  // namespace

TEST(SampleLibrarianControlTable, EveryControlSitsOnItsSkinPlacementInCreationOrder)
{
    const std::vector<skin::Placement> placements = PagePlacements();
    // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(placements.size(), kControls.size());
    for (size_t i = 0; i < kControls.size(); ++i) {
        const PageControlSpec& spec = kControls[i];
        const skin::Placement& placement = placements[i];
        SCOPED_TRACE(spec.name);
        EXPECT_EQ(spec.x, placement.x);
        EXPECT_EQ(spec.y, placement.y);
        // A placement without an image is a bare rectangle, so its size is compared. With an image
        // the size is not checked here; the bitmap name and the image's existence are.
        if (placement.image == nullptr) {
            EXPECT_EQ(spec.width, placement.width);
            EXPECT_EQ(spec.height, placement.height);
        } else {
            ASSERT_NE(spec.bitmap, nullptr);
            EXPECT_STREQ(spec.bitmap, placement.image);
            const skin::ImageGeometry* image = skin::FindImage(placement.image);
            ASSERT_NE(image, nullptr);
            // The state count is compared only when skin and table both call it a button; a button
            // image used by another kind of control is left out.
            if (image->kind == skin::Kind::kButton && spec.kind == PageControlKind::kButton) {
                EXPECT_EQ(spec.states, image->states);
            }
        }
    }
}

TEST(SampleLibrarianControlTable, FontsAndBackgroundExistInTheSkin)
{
    const skin::Layer* layer = skin::FindLayer("SampleLibrarian");
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->background, kBackgroundBitmap);
    const skin::ImageGeometry* background = skin::FindImage(kBackgroundBitmap);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->width, kPageWidth);
    EXPECT_EQ(background->frameHeight, kPageHeight);
    EXPECT_NE(skin::FindImage(kWaveColumnBitmap), nullptr);
    EXPECT_NE(skin::FindFont(kCheckBoxFont), nullptr);
    // The tempo field's font is named by its key.
    bool tempoFont = false;
    // Entry 0 is the tempo field, which the id test below pins with ControlIdOf(kTempoField) equal
    // to 0. The result is gathered over all fonts, so one match is enough.
    for (const skin::FontGeometry& font : skin::kFonts) tempoFont |= std::string(font.key) == kControls[0].font;
    EXPECT_TRUE(tempoFont);
}

TEST(SampleLibrarianControlTable, IdsFollowTheKindsInCreationOrder)
{
    EXPECT_EQ(ControlIdOf(kTempoField), 0);
    // Buttons must form one unbroken run of ids; a control of another kind inserted among them
    // fails here.
    for (int i = kFirstButton; i < kFirstButton + kButtonCount; ++i) {
        EXPECT_EQ(kControls[static_cast<size_t>(i)].kind, PageControlKind::kButton) << i;
    }
    EXPECT_EQ(ControlIdOf(kLeftMeter), kFirstMeter);
    EXPECT_EQ(ControlIdOf(kRightMeter), kFirstMeter + 1);
    EXPECT_EQ(ControlIdOf(kWaveGraph), kFirstWaveGraph);
    EXPECT_EQ(ControlIdOf(kResetTrigger), kFirstCheckBox);
    EXPECT_EQ(ControlIdOf(kGateTrigger), kFirstCheckBox + 1);
    // An unknown name gives -1 as an id and null as a spec, so callers have to test before they
    // index or dereference.
    EXPECT_EQ(ControlIdOf("NoSuchControl"), -1);
    EXPECT_EQ(FindControlSpec("NoSuchControl"), nullptr);
}

TEST(SampleLibrarianControlTable, NamesAreUniqueAndFitTheBindingRecord)
{
    std::set<std::string> names;
    for (const PageControlSpec& spec : kControls) {
        // Strictly less than the capacity, which leaves room for the terminating zero. The
        // comparison with BindingOf below would show a name that was cut.
        EXPECT_LT(std::string(spec.name).size(), static_cast<size_t>(ControlBinding::kNameCapacity)) << spec.name;
        EXPECT_TRUE(names.insert(spec.name).second) << spec.name;
        EXPECT_STREQ(BindingOf(spec).name, spec.name);
    }
}

TEST(SampleLibrarianControlTable, BindingsCarryTheValuesTheHandlersDispatchOn)
{
    struct Row {
        const char* name;
        int32_t value;
        int32_t kind;
        bool bound;
    };
    // Values count from 0: bank D is 3, trigger 8 is 7, and beat 16 is 4 because the beat buttons
    // go 1, 2, 4, 8, 16. Loop and one-shot carry 1 and 0, the same numbers the page stores as
    // tempo mode. -1 stands for a control that has no such number.
    const Row rows[] = {
        {"SampleTempo", -1, kBindTempo, true},     {"BtnSampleBankA", 0, kBindBank, false},
        {"BtnSampleBankD", 3, kBindBank, false},   {"BtnWaveExport", -1, kBindCommand, false},
        {"BtnTrigger1", 0, kBindSlice, false},     {"BtnTrigger8", 7, kBindSlice, false},
        {"BtnLoop", 1, kBindPlayMode, false},      {"BtnOneShot", 0, kBindPlayMode, false},
        {"BtnTapTempo", -1, kBindTempo, false},    {"BtnBeat1", 0, kBindBeats, false},
        {"BtnBeat16", 4, kBindBeats, false},       {"BtnTempoInc", -1, kBindTempo, false},
        {"VuMeterR", 1, kBindMeter, false},        {"WaveGraph", -1, kBindBank, true},
        {"TrigTypeGate", -1, kBindTrigger, true},
    };
    for (const Row& row : rows) {
        const PageControlSpec* spec = FindControlSpec(row.name);
        // Ends the test at a missing name, because the next line dereferences the spec.
        ASSERT_NE(spec, nullptr) << row.name;
        const ControlBinding binding = BindingOf(*spec);
        EXPECT_EQ(binding.value, row.value) << row.name;
        EXPECT_EQ(binding.kind, row.kind) << row.name;
        EXPECT_EQ(binding.bound, row.bound) << row.name;
    }
    const ControlBinding wave = BindingOf(*FindControlSpec(kWaveGraph));
    EXPECT_EQ(wave.group, 1);
    EXPECT_EQ(wave.item, 1);
    EXPECT_EQ(BindingOf(*FindControlSpec(kTempoField)).group, -1);
}
