/*
 * Checks a freshly built page from two sides: its controls against the skin's placement table, and
 * its start values against the host's state. Both tests only read, relying on the fixture to have
 * built page and host before the body runs. The first test walks placements and controls side by
 * side, so the order of the two tables is part of what it verifies.
 */
#include "PageFixture.h"

#include "tools/skingen/SkinGeometry.h"

#include <string>

namespace pagetest {
namespace {

using namespace samplelibrarian;

class PageBuild : public PageFixture {};

TEST_F(PageBuild, EveryControlSitsOnItsSkinPlacementWithItsIdAndName)
{
    ASSERT_EQ(page->GetControlCount(), kControlCount);
    EXPECT_EQ(page->GetPageId(), 0);
    EXPECT_STREQ(page->CYmObject::GetName(), "CQ4470SampleLibrarianLayer");
    EXPECT_EQ(page->GetRect().Width(), 700);
    EXPECT_EQ(page->GetRect().Height(), 439);
    int i = 0;
    for (const skin::Placement& placement : skin::kPlacements) {
        // Placements of other layers are skipped without advancing i, so i counts only this page's
        // entries. The n-th matching placement must therefore belong to control n and to
        // kControls[n]; inserting a control in just one of the tables shifts all later
        // comparisons.
        if (std::string(placement.layer) != "SampleLibrarian") continue;
        CYmControl* control = page->GetControl(i);
        ASSERT_NE(control, nullptr) << i;
        EXPECT_STREQ(control->GetName(), kControls[static_cast<size_t>(i)].name);
        const CVokRect rect = control->GetWidget()->GetRect();
        SCOPED_TRACE(control->GetName());
        EXPECT_EQ(rect.left, placement.x);
        EXPECT_EQ(rect.top, placement.y);
        int width = placement.width;
        int height = placement.height;
        if (placement.image != nullptr) {
            const skin::ImageGeometry* image = skin::FindImage(placement.image);
            width = image->width;
            height = image->frameHeight;
        }
        if (kControls[static_cast<size_t>(i)].kind == PageControlKind::kCheckBox) {
            // The box sits at the control's left; the label runs on to its width.
            EXPECT_EQ(rect.Height(), height);
            EXPECT_EQ(rect.Width(), kControls[static_cast<size_t>(i)].width);
        } else {
            EXPECT_EQ(rect.Width(), width);
            EXPECT_EQ(rect.Height(), height);
        }
        ++i;
    }
    // Catches a skin table with fewer matching placements than controls, which the loop alone
    // would let pass.
    EXPECT_EQ(i, kControlCount);
}

TEST_F(PageBuild, ShowsTheHostsBankAndStartsThePreviewOutput)
{
    EXPECT_TRUE(host->GetAudioEngine()->IsOutputRunning());
    EXPECT_EQ(Value("BtnSampleBankA"), 1);
    EXPECT_EQ(Value("BtnSampleBankB"), 0);
    EXPECT_EQ(Value("BtnLoop"), 1);
    EXPECT_EQ(Value("BtnOneShot"), 0);
    EXPECT_EQ(Text("SampleTempo"), "120.0");
    EXPECT_EQ(Value("SampleTempo"), 120);
    EXPECT_EQ(Value("BtnBeat16"), 1);
    EXPECT_EQ(Value("BtnWavePreview"), 1);
    for (const char* slice : kSliceButtons) EXPECT_EQ(Value(slice), 1) << slice;
    EXPECT_EQ(host->FindListenerByPage(0), static_cast<CQ4470HostListener*>(page));
}

}  // namespace
}  // namespace pagetest
