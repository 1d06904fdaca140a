// The Program Memory page on a real X server (Xvfb in the test runs) and headless: with a
// document the test makes, the client area equals the reference image in both, and memory 3
// dragged onto memory 6 with the real mouse (xdotool) swaps them. The reference is the client
// area composed headless; ZT5_UPDATE_REFERENCE=1 writes it again (look at it before committing).

#include "app/pages/programmemory/ProgramMemoryControls.h"
#include "app/pages/programmemory/Q4470ProgramMemoryLayer.h"
#include "app/pages/support/DisplayPageFixture.h"
#include "app/mainwindow/Q4470SystemLayer.h"
#include "device/data/Q4470AllData.h"

#include <gtest/gtest.h>

namespace pagetest {
namespace {

using namespace programmemory;

constexpr const char* kFolder = "tests/app/pages/programmemory/display";
constexpr const char* kShot = "ProgramMemory";

ParameterAddress Row(int32_t group)
{
    ParameterAddress address;
    address.group = group;
    return address;
}

class ProgramMemoryDisplay : public DisplayPageFixture {
protected:
    void Open(int x = 50, int y = 50)
    {
        DisplayPageFixture::Open(x, y);
        const int32_t programs[8] = {0, 21, 44, 67, 90, 113, 136, 149};
        for (int i = 0; i < 8; ++i) {
            CQ4470ProgramMemoryData& memory = *Document().GetProgramMemory(i);
            memory.SetParameter(Row(CQ4470ProgramMemoryData::kProgramRow), programs[i]);
            memory.SetParameter(Row(CQ4470ProgramMemoryData::kMotionStartRow), 0);
            memory.SetParameter(Row(CQ4470ProgramMemoryData::kMotionEndRow), 250 * i);
        }
        host->SetPage(CQ4470Host::kProgramMemoryPage);
        host->PostHostMessage(CQ4470Host::kDocumentReplaced);
        Page()->SelectMemory(2);
        Settle();
    }
    CQ4470ProgramMemoryLayer* Page() const
    {
        return dynamic_cast<CQ4470ProgramMemoryLayer*>(window->GetMainContainer()->GetPage(1));
    }
    int32_t ProgramOf(int i) { return Document().GetProgramMemory(i)->GetParameter(Row(0)); }
    static CVokPoint ButtonCentre(int memory)
    {
        return {kButtonX + 20, CQ4470SystemLayer::kHeight + RowY(memory) + 15};
    }
};

DISPLAY_PAGE_REFERENCE_TESTS(ProgramMemoryDisplay, Page)

TEST_F(ProgramMemoryDisplay, ARealDragOfMemoryThreeOntoSixSwapsThem)
{
    if (!HaveTrueColourScreen()) GTEST_SKIP() << "no true-colour X display (run under xvfb-run)";
    if (!xdisplay::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    Open(200, 200);
    ASSERT_NE(Page(), nullptr);
    xdisplay::PumpUntil([] { return false; }, 300);
    const int32_t three = ProgramOf(2);
    const int32_t six = ProgramOf(5);
    RealDrag(ButtonCentre(2), ButtonCentre(5));
    EXPECT_EQ(ProgramOf(2), six);
    EXPECT_EQ(ProgramOf(5), three);
    EXPECT_TRUE(host->IsModified());
    EXPECT_EQ(Page()->GetSelectedMemory(), 5);
}

}  // namespace
}  // namespace pagetest
