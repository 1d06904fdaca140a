// The global settings sub-page on a real X server (Xvfb in the test runs) and headless: with a
// document the test makes (some rows switched off, so their numbers are greyed), the client area
// equals the reference image in both. The reference is the client area composed headless;
// ZT5_UPDATE_REFERENCE=1 writes it again (look at it before committing).

#include "app/pages/global/Q4470GlobalContainer.h"
#include "app/pages/global/Q4470GlobalGlobalLayer.h"
#include "app/pages/support/DisplayPageFixture.h"
#include "device/data/Q4470AllData.h"
#include "device/data/Q4470GlobalData.h"

#include <gtest/gtest.h>

namespace pagetest {
namespace {

constexpr const char* kFolder = "tests/app/pages/global/display";
constexpr const char* kShot = "GlobalSettings";

class GlobalSettingsDisplay : public DisplayPageFixture {
protected:
    void Open(int x = 50, int y = 50)
    {
        DisplayPageFixture::Open(x, y);
        CQ4470GlobalData& global = *Document().GetGlobalData();
        auto set = [&global](int32_t group, int32_t item, int32_t value) {
            ParameterAddress address;
            address.group = group;
            address.item = item;
            global.SetParameter(address, value);
        };
        set(1, -1, 2);
        set(3, -1, 1);
        set(4, -1, 1);
        set(9, -1, 2);
        set(10, -1, 9);
        set(5, -1, 1);
        set(6, -1, 0);
        set(7, -1, 1);
        set(8, -1, 0);
        for (int32_t row = 11; row <= 20; ++row) {
            set(row, 0, row % 3 != 0);
            set(row, 1, 30 + 3 * row);
        }
        global.SetScrollText("ZT5 Demo");
        host->SetPage(CQ4470Host::kGlobalPage);
        host->SetGlobalSubPage(0);
        host->PostHostMessage(CQ4470Host::kDocumentReplaced);
        Settle();
    }
    CQ4470GlobalGlobalLayer* Settings() const
    {
        auto* page = dynamic_cast<CQ4470GlobalContainer*>(window->GetMainContainer()->GetPage(2));
        return page != nullptr ? page->GetSettingsPage() : nullptr;
    }
};

DISPLAY_PAGE_REFERENCE_TESTS(GlobalSettingsDisplay, Settings)

}  // namespace
}  // namespace pagetest
