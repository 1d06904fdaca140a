#pragma once

// Shared pieces of the widget tests: a listener that writes every report as a line, bitmaps
// whose frames have distinct solid colours, and a fixture with a headless window and one layer.

#include "platform/window/ControlProbes.h"

#include "platform/graphics/VokBmp.h"
#include "platform/graphics/VokOffscreenContext.h"
#include "platform/window/VokControl.h"
#include "platform/window/VokControlListener.h"

#include <memory>
#include <string>
#include <vector>

namespace widgets {

using Reports = std::vector<std::string>;

// Writes every report as "<id> <what> <arguments>". Hooks answer false unless told otherwise;
// the default value supplied on request is configurable.
class ReportLog : public CVokControlListener {
public:
    void OnValueChange(CVokControl* c, int value) override
    {
        Add(c, "value " + std::to_string(value));
        if (applies) c->SetValue(value, true);  // the owner takes every request
    }
    void OnTextEnter(CVokControl* c, const char* text) override { Add(c, std::string("text ") + text); }
    bool OnGetDefaultValue(CVokControl* c, int* value) override
    {
        Add(c, "default?");
        if (!suppliesDefault) return false;
        *value = defaultValue;
        return true;
    }
    void OnBeginChange(CVokControl* c) override { Add(c, "begin"); }
    void OnEndChange(CVokControl* c) override { Add(c, "end"); }
    bool OnMouseLDown(CVokControl* c, int x, int y, uint32_t) override { return Hook(c, "ldown", x, y); }
    bool OnMouseLDblClk(CVokControl* c, int x, int y, uint32_t) override { return Hook(c, "ldbl", x, y); }
    bool OnMouseLUp(CVokControl* c, int x, int y, uint32_t) override { return Hook(c, "lup", x, y); }
    bool OnMouseRDown(CVokControl* c, int x, int y, uint32_t) override { return Hook(c, "rdown", x, y); }
    bool OnMouseRUp(CVokControl* c, int x, int y, uint32_t) override { return Hook(c, "rup", x, y); }
    bool OnMouseMove(CVokControl* c, int x, int y, uint32_t) override
    {
        if (logMoves) return Hook(c, "move", x, y);
        return hooksHandle;
    }
    bool OnMouseWheel(CVokControl* c, int, int, int, int delta, uint32_t) override
    {
        Add(c, "wheel " + std::to_string(delta));
        return hooksHandle;
    }
    bool OnDragEnter(CVokControl* c, CVokDragData*, int x, int y, uint32_t, int*) override { return Hook(c, "dragenter", x, y); }
    bool OnDragOver(CVokControl* c, CVokDragData*, int x, int y, uint32_t, int*) override { return Hook(c, "dragover", x, y); }
    bool OnDragLeave(CVokControl* c) override
    {
        Add(c, "dragleave");
        return hooksHandle;
    }
    bool OnDrop(CVokControl* c, CVokDragData*, int x, int y, uint32_t, int*) override { return Hook(c, "drop", x, y); }
    bool OnListNotify(CVokControl* c, int code, int argument, void* data) override
    {
        std::string line = "list " + std::to_string(code) + " " + std::to_string(argument);
        if (listData != nullptr) listData(code, data, line);
        Add(c, line);
        return false;
    }

    void Clear() { lines.clear(); }
    // Only the value requests, as numbers.
    std::vector<int> Values() const
    {
        std::vector<int> values;
        for (const std::string& line : lines) {
            const size_t at = line.find(" value ");
            if (at != std::string::npos) values.push_back(std::stoi(line.substr(at + 7)));
        }
        return values;
    }

    Reports lines;
    bool hooksHandle = false;
    bool applies = false;
    bool logMoves = false;
    bool suppliesDefault = false;
    int defaultValue = 0;
    // Lets a test describe a notification's record in the line.
    void (*listData)(int code, void* data, std::string& line) = nullptr;

private:
    void Add(CVokControl* c, const std::string& what) { lines.push_back(std::to_string(c->GetId()) + " " + what); }
    bool Hook(CVokControl* c, const char* what, int x, int y)
    {
        Add(c, std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
        return hooksHandle;
    }
};

// The colour of frame k in the strips below: opaque and distinct per frame.
inline uint32_t FrameColour(int k)
{
    return 0xFF000000u | (static_cast<uint32_t>(20 + 23 * k) << 16) | (static_cast<uint32_t>(200 - 11 * k) << 8) |
           static_cast<uint32_t>(7 * k);
}

// A vertical strip of frames, each frameHeight rows of one FrameColour.
inline std::unique_ptr<CVokBmp> MakeStrip(int width, int frameHeight, int frames)
{
    auto bitmap = std::make_unique<CVokBmp>();
    if (!bitmap->Create(width, frameHeight * frames)) return bitmap;
    for (int k = 0; k < frames; ++k) {
        for (int y = 0; y < frameHeight; ++y) {
            for (int x = 0; x < width; ++x) bitmap->SetPixel(x, k * frameHeight + y, FrameColour(k));
        }
    }
    return bitmap;
}

// A bitmap whose pixel (x, y) is opaque with red x and green y, so a probe tells the source point.
inline std::unique_ptr<CVokBmp> MakeGradient(int width, int height)
{
    auto bitmap = std::make_unique<CVokBmp>();
    if (!bitmap->Create(width, height)) return bitmap;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            bitmap->SetPixel(x, y, 0xFF000000u | (static_cast<uint32_t>(x & 0xFF) << 16) | (static_cast<uint32_t>(y & 0xFF) << 8) | 0x40u);
    }
    return bitmap;
}

// A headless window with one shown layer at (0, 0), a report log, the mouse and the keyboard.
class WidgetFixture : public probes::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ASSERT_TRUE(window.Create("Widgets", 40, 30, kWidth, kHeight, CVokWindow::kStyleCaption, nullptr, nullptr));
        ASSERT_TRUE(layer.Create(0, 0, kWidth, kHeight, &window));
        layer.Show(false);
        window.Show();
    }
    void TearDown() override
    {
        layer.RemoveAllControls();
        window.Destroy();
        HeadlessFixture::TearDown();
    }
    // The owner's steps after a successful Create: add to the layer, listen, show.
    void Place(CVokControl& control)
    {
        ASSERT_TRUE(layer.AddControl(&control, false));
        control.SetListener(&reports);
        control.Show(true);
    }
    // Draws whatever is dirty, as the layer's tick does.
    static void Draw(CVokControl& control) { control.Redraw(false, false); }
    uint32_t Pixel(int x, int y) const { return layer.GetImage()->GetBitmap()->GetPixel(x, y); }

    // Injected at client coordinates (the layer sits at the window's origin).
    native::HeadlessWindow& Input() { return Native(window); }

    static constexpr int kWidth = 400;
    static constexpr int kHeight = 300;
    CVokWindow window;
    CVokWindowLayer layer;
    ReportLog reports;
};

}  // namespace widgets
