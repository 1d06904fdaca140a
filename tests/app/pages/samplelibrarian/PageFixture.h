#pragma once

// The Sample Librarian as the editor shows it: the host over the headless backends, the main
// window with its container, and page 0 in front. Input goes in at the page's control centres
// in client coordinates; frame ticks are given by hand.

#include "app/mainwindow/Q4470MainContainer.h"
#include "app/pages/samplelibrarian/Q4470SampleLibrarianLayer.h"
#include "app/pages/samplelibrarian/SampleLibrarianControls.h"
#include "app/preview/Q4470AudioEngine.h"
#include "app/support/HostFixture.h"
#include "device/data/Q4470SampleData.h"
#include "framework/windows/YmControl.h"
#include "native/dragdrop/HeadlessDragService.h"
#include "platform/dragdrop/VokDragSource.h"
#include "platform/window/VokControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pagetest {

inline constexpr uint32_t kCtrl = 2;
// GDK key values the tests type.
inline constexpr uint32_t kReturn = 0xff0d;

class PageFixture : public hosttest::HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        if (HasFatalFailure()) return;
        VokOleInit();  // the application holds the drag service for its whole run
        OpenMainWindow();
        Pump();
        page = dynamic_cast<CQ4470SampleLibrarianLayer*>(window->GetMainContainer()->GetPage(0));
        ASSERT_NE(page, nullptr) << "the main window shows the Sample Librarian first";
        host->SetModified(false);
    }
    void TearDown() override
    {
        HostFixture::TearDown();
        VokOleExit();
    }

    CYmControl* Control(const char* name) const { return page->GetControlByName(name); }
    CVokRect RectOf(const char* name) const
    {
        CYmControl* control = Control(name);
        EXPECT_NE(control, nullptr) << name;
        return control != nullptr ? control->GetWidget()->GetRect() : CVokRect{};
    }
    // The client point at the control's centre.
    void CentreOf(const char* name, int& x, int& y) const
    {
        const CVokRect rect = RectOf(name);
        x = page->GetRect().left + (rect.left + rect.right) / 2;
        y = page->GetRect().top + (rect.top + rect.bottom) / 2;
    }
    void Click(const char* name, uint32_t modifiers = 0)
    {
        int x = 0;
        int y = 0;
        CentreOf(name, x, y);
        MainNative().MouseMove(x, y, modifiers);
        MainNative().Click(native::MouseButton::kLeft, x, y, modifiers);
        Pump();
        clock.Advance(1000);  // never a double click
    }
    void Press(const char* name)
    {
        int x = 0;
        int y = 0;
        CentreOf(name, x, y);
        MainNative().MouseMove(x, y);
        MainNative().MouseDown(native::MouseButton::kLeft, x, y);
        Pump();
    }
    void Release(const char* name)
    {
        int x = 0;
        int y = 0;
        CentreOf(name, x, y);
        MainNative().MouseUp(native::MouseButton::kLeft, x, y);
        Pump();
        clock.Advance(1000);
    }
    void RightClick(const char* name)
    {
        int x = 0;
        int y = 0;
        CentreOf(name, x, y);
        MainNative().MouseMove(x, y);
        MainNative().Click(native::MouseButton::kRight, x, y);
        Pump();
        clock.Advance(1000);
    }
    void Wheel(const char* name, int notches)
    {
        int x = 0;
        int y = 0;
        CentreOf(name, x, y);
        MainNative().MouseMove(x, y);
        MainNative().WheelNotches(notches, x, y);
        Pump();
    }
    void Type(const std::string& text)
    {
        MainNative().CommitText(text);
        Pump();
    }
    void Key(uint32_t keyval)
    {
        MainNative().TypeKey(keyval);
        Pump();
    }
    void Ticks(int count, uint32_t elapsed = 30)
    {
        for (int i = 0; i < count; ++i) {
            clock.Advance(elapsed);
            window->TickLayers(elapsed);
        }
    }
    // Receives the messages posted so far.
    void Deliver()
    {
        for (int i = 0; i < 5; ++i) Pump();
    }

    // The client point at a control's centre, for drags.
    native::HeadlessDragService::Point PointOf(const char* name) const
    {
        native::HeadlessDragService::Point point;
        CentreOf(name, point.x, point.y);
        return point;
    }

    CQ4470SampleData& Bank(int32_t bank) { return *Document().GetSampleData(bank); }
    CQ4470SampleData& Current() { return Bank(host->GetSampleBank()); }
    int Value(const char* name) const { return Control(name)->GetValue(); }
    bool Enabled(const char* name) const { return Control(name)->GetWidget()->IsEnabled(); }
    std::string Text(const char* name) const
    {
        const char* text = Control(name)->GetWidget()->GetText();
        return text != nullptr ? text : "";
    }

    // A bank with recorded audio told apart by its first sample.
    void Fill(int32_t bank, int32_t mark, int32_t frames = 48000)
    {
        CQ4470SampleData& sample = Bank(bank);
        sample.Reset();
        for (int32_t frame = 0; frame < frames; ++frame) {
            sample.SetSample(frame, 0, (frame * 7 + mark) % 20000);
            sample.SetSample(frame, 1, -((frame * 5 + mark) % 20000));
        }
        sample.SetSample(0, 0, mark);
        sample.SetSampleFrames(frames);
        sample.UpdateLength();
    }
    int32_t Mark(int32_t bank) { return Bank(bank).GetSample(0, 0); }

    std::vector<uint8_t> BlockOf(int32_t bank, int32_t recorded)
    {
        std::vector<uint8_t> block(Bank(bank).GetClipboardSize());
        EXPECT_TRUE(Bank(bank).GetClipboardBlock(block.data(), block.size(), recorded));
        return block;
    }

    native::HeadlessDragService drags;
    native::ScopedDragService installDrags{drags};
    CQ4470SampleLibrarianLayer* page = nullptr;
};

}  // namespace pagetest
