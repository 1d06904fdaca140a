// The Ext Ctrl sub-page of the editor's main window on a real X server (Xvfb in the test runs)
// and headless: with a switch, the slider and the XY pad selected, the window's client area
// equals a reference image in both, and a controller dragged with the real mouse (xdotool)
// onto another of its kind swaps their setups while FX Depth refuses a switch's.
//
// The references in reference/ are the client area composed headless; they are written again
// only with ZT5_UPDATE_REFERENCE=1 (the headless test writes them and skips): look at them before
// committing. With ZT5_SCREENSHOTS set to a folder (docs/pages), the X server's pictures are
// written there.

#include "app/mainwindow/Q4470MainContainer.h"
#include "app/pages/extctrl/ExtCtrlData.h"
#include "app/pages/extctrl/Q4470ExtCtrlContainer.h"
#include "app/pages/extctrl/Q4470GlobalExtCtrlLayer.h"
#include "app/pages/global/Q4470GlobalContainer.h"
#include "app/support/HostFixture.h"
#include "device/data/Q4470GlobalData.h"
#include "framework/YmControl.h"
#include "native/window/GtkBackend.h"
#include "platform/dragdrop/VokDragSource.h"
#include "platform/window/VokControl.h"

#include <gtest/gtest.h>
#include <png.h>

#include "support/ScreenCapture.h"
#include "support/XDisplay.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 700;
constexpr int kHeight = 526;

struct Shot {
    const char* name;
    int32_t controller;
};
// A switch (Program Memory 3), the slider and the XY pad.
constexpr Shot kShots[] = {{"ExtCtrlSwitch", 6}, {"ExtCtrlSlider", 15}, {"ExtCtrlXyPad", 16}};

std::string SourceDir()
{
    const char* source = std::getenv("ZT5_SOURCE_DIR");
    return source != nullptr ? source : ".";
}

std::string ReferencePath(const char* name)
{
    return SourceDir() + "/tests/app/pages/extctrl/display/reference/" + name + ".png";
}

bool UpdatingReference()
{
    const char* update = std::getenv("ZT5_UPDATE_REFERENCE");
    return update != nullptr && std::string(update) == "1";
}

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
    uint32_t At(int x, int y) const
    {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    }
};

bool ReadPng(const std::string& path, RgbImage& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    const bool ok = png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

std::vector<std::string> Differences(const RgbImage& want, const std::function<uint32_t(int, int)>& got)
{
    std::vector<std::string> lines;
    int count = 0;
    for (int y = 0; y < want.height; ++y) {
        for (int x = 0; x < want.width; ++x) {
            if (got(x, y) == want.At(x, y)) continue;
            if (++count <= 8) {
                char line[64];
                std::snprintf(line, sizeof line, "%d,%d: %06x not %06x", x, y, got(x, y), want.At(x, y));
                lines.push_back(line);
            }
        }
    }
    if (count > 8) lines.push_back(std::to_string(count) + " pixels differ");
    return lines;
}

bool HaveTrueColourScreen()
{
    if (!xdisplay::HaveDisplay()) return false;
    GdkScreen* screen = gdk_screen_get_default();
    return gdk_visual_get_depth(gdk_screen_get_system_visual(screen)) >= 24;
}

// The editor's window on the Global page's Ext Ctrl tab with a document of the test's own.
class ExtCtrlDisplay : public hosttest::HostFixture {
public:
    void TearDown() override
    {
        CloseMainWindow();
        if (oleStarted) VokOleExit();
        HostFixture::TearDown();
    }
    void Open(int x = 50, int y = 50)
    {
        if (!oleStarted) VokOleInit();
        oleStarted = true;
        OpenMainWindow(x, y);
        MakeDocument();
        host->SetPage(CQ4470Host::kGlobalPage);
        host->SetGlobalSubPage(1);
        Settle();
    }
    void SetEntry(int32_t controller, int32_t enable, int32_t number, int32_t channel, int32_t assign,
                  int32_t realTime)
    {
        CQ4470GlobalData& global = *Document().GetGlobalData();
        const int32_t group = extctrl::GroupOfController(controller);
        const int32_t items[] = {enable, number, 0, channel, assign, 10, 120, realTime};
        for (int32_t item = 0; item < 8; ++item) global.SetParameter(MakeParameterAddress(group, item), items[item]);
    }
    void MakeDocument()
    {
        for (int32_t c = 0; c < 16; ++c) SetEntry(c, c % 5 != 3, 36 + 5 * c, c % 16, c % 2, c == 9 ? 1 : 0);
        SetEntry(6, 1, 64, 2, 0, 0);  // the switch shown: a note
        CQ4470GlobalData& global = *Document().GetGlobalData();
        global.SetParameter(MakeParameterAddress(21, -1), 5);
        for (int32_t pad = 0; pad < 8; ++pad) {
            global.SetParameter(MakeParameterAddress(38 + pad, 0), pad != 4);
            global.SetParameter(MakeParameterAddress(38 + pad, 1), 16 + pad);
            global.SetParameter(MakeParameterAddress(38 + pad, 3), pad);
        }
        host->PostHostMessage(CQ4470Host::kDocumentReplaced);
    }
    CQ4470ExtCtrlContainer* Container() const
    {
        auto* global = dynamic_cast<CQ4470GlobalContainer*>(window->GetMainContainer()->GetPage(2));
        return global != nullptr ? global->GetExtCtrlPage() : nullptr;
    }
    CQ4470GlobalExtCtrlLayer* List() const { return Container() != nullptr ? Container()->GetList() : nullptr; }
    // Posted messages delivered, frames ticked and the whole client area composed.
    void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            Pump();
            clock.Advance(30);
            window->TickLayers(30);
        }
        window->RecomposeRect(CVokRect{0, 0, kWidth, kHeight}, true);
    }
    void Select(int32_t controller)
    {
        List()->SelectController(controller);
        Settle();
    }
    uint32_t EntryOf(int32_t controller)
    {
        ExtCtrlEntry entry;
        return Document().GetGlobalData()->GetExtCtrlEntry(&entry, controller) ? entry.value : 0xFFFFFFFFu;
    }
    // Client point of a list control's centre.
    CVokPoint ClientCentre(const char* name) const
    {
        CYmControl* control = List()->GetControlByName(name);
        const CVokRect& rect = control->GetWidget()->GetRect();
        const CVokRect& layer = List()->GetRect();
        return {layer.left + (rect.left + rect.right) / 2, layer.top + (rect.top + rect.bottom) / 2};
    }

    bool oleStarted = false;
};

TEST_F(ExtCtrlDisplay, ComposedHeadlessEqualsTheReferences)
{
    Open();
    ASSERT_NE(List(), nullptr);
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        Select(shot.controller);
        MainNative().PaintNow();
        const auto shown = [this](int x, int y) { return MainNative().PixelAt(x, y) & 0x00FFFFFFu; };
        if (UpdatingReference()) {
            std::vector<uint8_t> rgb;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    const uint32_t pixel = shown(x, y);
                    rgb.push_back(static_cast<uint8_t>(pixel >> 16));
                    rgb.push_back(static_cast<uint8_t>(pixel >> 8));
                    rgb.push_back(static_cast<uint8_t>(pixel));
                }
            }
            ASSERT_TRUE(WritePng(ReferencePath(shot.name), kWidth, kHeight, rgb));
            continue;
        }
        RgbImage reference;
        ASSERT_TRUE(ReadPng(ReferencePath(shot.name), reference)) << ReferencePath(shot.name);
        ASSERT_EQ(reference.width, kWidth);
        ASSERT_EQ(reference.height, kHeight);
        EXPECT_EQ(Differences(reference, shown), std::vector<std::string>{});
    }
    if (UpdatingReference()) GTEST_SKIP() << "references written: look at them before committing";
}

TEST_F(ExtCtrlDisplay, TheXServerShowsTheReferences)
{
    if (!HaveTrueColourScreen()) GTEST_SKIP() << "no true-colour X display (run under xvfb-run)";
    if (UpdatingReference()) GTEST_SKIP() << "the references are being written";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    // The pointer off the window, so no control is highlighted.
    if (xdisplay::HaveXdotool()) screencapture::RunCommand({"xdotool", "mousemove", "0", "0"});
    const char* screenshots = std::getenv("ZT5_SCREENSHOTS");
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        // Each picture in a window of its own, opened with the controller already selected.
        host->SelectExtCtrl(shot.controller);
        Open(300, 300);
        ASSERT_NE(List(), nullptr);
        RgbImage reference;
        ASSERT_TRUE(ReadPng(ReferencePath(shot.name), reference)) << ReferencePath(shot.name);
        screencapture::Screenshot captured;
        bool same = false;
        for (int attempt = 0; attempt < 50 && !same; ++attempt) {
            xdisplay::PumpUntil([] { return false; }, 100);
            Settle();
            gdk_display_sync(gdk_display_get_default());
            if (!screencapture::Capture(screencapture::ClientXid(*window), captured)) continue;
            same = captured.width == reference.width && captured.height == reference.height &&
                   captured.rgb == reference.rgb;
        }
        ASSERT_EQ(captured.width, reference.width);
        ASSERT_EQ(captured.height, reference.height);
        EXPECT_EQ(Differences(reference, [&captured](int x, int y) { return captured.At(x, y); }),
                  std::vector<std::string>{});
        if (screenshots != nullptr && screenshots[0] != '\0') {
            const std::string path = std::string(screenshots) + "/" + shot.name + ".png";
            EXPECT_TRUE(WritePng(path, captured.width, captured.height, captured.rgb)) << path;
        }
        CloseMainWindow();
    }
}

TEST_F(ExtCtrlDisplay, ARealDragOfBankAOntoBankBSwapsThemAndFxDepthRefusesIt)
{
    if (!HaveTrueColourScreen()) GTEST_SKIP() << "no true-colour X display (run under xvfb-run)";
    if (!xdisplay::HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
    native::ScopedWindowBackend gtk(native::GetGtkBackend());
    Open(200, 200);
    ASSERT_NE(List(), nullptr);
    window->Show();
    Settle();
    xdisplay::PumpUntil([] { return false; }, 300);
    auto drag = [&](const char* from, const char* onto) {
        CVokPoint start = ClientCentre(from);
        CVokPoint end = ClientCentre(onto);
        window->ClientToScreen(start);
        window->ClientToScreen(end);
        std::vector<std::string> argv{"xdotool", "mousemove", std::to_string(start.x), std::to_string(start.y),
                                      "sleep", "0.2", "mousedown", "1", "sleep", "0.3"};
        for (int step = 1; step <= 8; ++step) {
            const int x = start.x + (end.x - start.x) * step / 8;
            const int y = start.y + (end.y - start.y) * step / 8;
            for (const std::string& a : {std::string("mousemove"), std::to_string(x), std::to_string(y),
                                         std::string("sleep"), std::string("0.08")}) {
                argv.push_back(a);
            }
        }
        for (const char* a : {"sleep", "0.2", "mouseup", "1", "sleep", "0.2", "mousemove", "0", "0"}) argv.push_back(a);
        xdisplay::Child xdotool(argv);
        ASSERT_TRUE(xdotool.Started());
        EXPECT_TRUE(xdisplay::PumpUntil([&] { return xdotool.Finished(); }, 15000));
        xdisplay::PumpUntil([] { return false; }, 300);
        Settle();
    };
    const uint32_t bankA = EntryOf(0);
    const uint32_t bankB = EntryOf(1);
    const uint32_t fxDepth = EntryOf(14);
    ASSERT_NE(bankA, bankB);
    drag("A.BankA", "A.BankB");
    EXPECT_EQ(EntryOf(0), bankB);
    EXPECT_EQ(EntryOf(1), bankA);
    EXPECT_EQ(host->GetExtCtrl(), 1);
    host->SetModified(false);
    drag("A.BankA", "A.FxDepth");
    EXPECT_EQ(EntryOf(0), bankB);
    EXPECT_EQ(EntryOf(14), fxDepth);
    EXPECT_FALSE(host->IsModified());
}

}  // namespace
