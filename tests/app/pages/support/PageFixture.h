#pragma once

// The editor's main window over the headless backends with one of its pages in front: clicks,
// wheel turns and drags at page coordinates, the framework messages the pages send, and the
// simulated unit on a socket of the test's folder.

#include "app/mainwindow/Q4470MainContainer.h"
#include "app/mainwindow/Q4470SystemLayer.h"
#include "app/preferences/Q4470PreferencesData.h"
#include "app/support/HostFixture.h"
#include "device/transfer/Q4470MidiManager.h"
#include "device/transfer/TransferFixture.h"
#include "framework/application/YmMessageManager.h"
#include "framework/windows/YmWindow.h"
#include "native/dragdrop/HeadlessDragService.h"
#include "platform/VokClipboard.h"
#include "platform/dragdrop/VokDragSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pagetest {

// A window that records the types of the framework messages it receives.
class MessageProbe : public CYmWindow {
public:
    bool OnYmMessage(CYmMessageManager*, HostMessage message, CYmMessageManagerListener*) override
    {
        types.push_back(message.type);
        return false;
    }
    std::vector<int32_t> types;
};

class PageFixture : public hosttest::HostFixture {
protected:
    static constexpr int kPageTop = CQ4470SystemLayer::kHeight;

    void SetUp() override
    {
        hosttest::FindSimulatedUnit();
        HostFixture::SetUp();
        VokOleInit();
        OpenMainWindow();
        probe = std::make_unique<MessageProbe>();
        ASSERT_TRUE(probe->Create("probe", 0, 0, 10, 10, CVokWindow::kStyleCaption, nullptr, nullptr));
        Pump();
    }
    void TearDown() override
    {
        ::unsetenv("ZT5_MIDI_SOCKETS");
        probe.reset();
        CloseMainWindow();
        VokOleExit();
        HostFixture::TearDown();
    }

    CQ4470MainContainer& Container() { return *window->GetMainContainer(); }
    // The page's layer once the host shows that page.
    template <typename Page>
    Page* ShowPage(int32_t page)
    {
        host->SetPage(page);
        Pump();
        return dynamic_cast<Page*>(Container().GetPage(page));
    }

    // Input at page coordinates (the page lies below the tool bar).
    void Click(int x, int y, uint32_t modifiers = 0)
    {
        MainNative().Click(native::MouseButton::kLeft, x, kPageTop + y, modifiers);
        Pump();
    }
    void Wheel(int notches, int x, int y)
    {
        MainNative().WheelNotches(notches, x, kPageTop + y);
        Pump();
    }
    // A press at the first point, moves over the others; the drag the layer starts is answered
    // by what the test scripted.
    void PressAndMove(int x, int y, int toX, int toY)
    {
        MainNative().MouseMove(x, kPageTop + y);
        Pump();
        MainNative().MouseDown(native::MouseButton::kLeft, x, kPageTop + y);
        Pump();
        MainNative().MouseMove(x + 4, kPageTop + y + 4);
        Pump();
        MainNative().MouseMove(toX, kPageTop + toY);
        Pump();
        MainNative().MouseUp(native::MouseButton::kLeft, toX, kPageTop + toY);
        Pump();
    }
    native::HeadlessDragService::Point PagePoint(int x, int y) const { return {x, kPageTop + y}; }

    std::vector<int32_t> Messages()
    {
        Pump();
        return std::exchange(probe->types, {});
    }
    static int Count(const std::vector<int32_t>& messages, int32_t type)
    {
        return static_cast<int>(std::count(messages.begin(), messages.end(), type));
    }

    // Clipboard access as another program would have it.
    void PutOnClipboard(const char* formatName, const std::vector<uint8_t>& bytes)
    {
        CVokClipboard board;
        ASSERT_TRUE(board.Open());
        ASSERT_TRUE(board.SetData(VokRegisterClipboardFormat(formatName), bytes.data(),
                                  static_cast<uint32_t>(bytes.size())));
        board.Close();
    }
    std::vector<uint8_t> ClipboardData(const char* formatName)
    {
        CVokClipboard board;
        if (!board.Open()) return {};
        const uint32_t format = VokRegisterClipboardFormat(formatName);
        std::vector<uint8_t> bytes(board.GetDataSize(format));
        if (!bytes.empty()) board.GetData(format, bytes.data(), static_cast<uint32_t>(bytes.size()));
        board.Close();
        return bytes;
    }

    // The simulated unit; null (and the test skipped) when it was not built.
    std::unique_ptr<miditest::SimUnitProcess> StartUnit(std::vector<std::string> options = {})
    {
        if (miditest::SimUnitProcess::ProgramPath().empty()) return nullptr;
        auto sim = transfertest::StartSim(std::move(options), dir.File("sim.log"));
        if (!sim->IsReady()) return nullptr;
        ::setenv("ZT5_MIDI_SOCKETS", sim->socketPath.c_str(), 1);
        CQ4470PreferencesData* preferences = host->GetPreferences();
        preferences->SetMidiDeviceAutoDetect(false);
        preferences->SetMidiInDeviceName("zt5sim");
        preferences->SetMidiInDeviceIndex(0);
        preferences->SetMidiOutDeviceName("zt5sim");
        preferences->SetMidiOutDeviceIndex(0);
        host->GetMidiManager()->SetReplyTimeout(600);
        host->GetMidiManager()->SetDumpIdleTickLimit(8);
        return sim;
    }
    std::vector<std::string> UnitReceived() const { return transfertest::ReceivedSteps(dir.File("sim.log")); }

    native::HeadlessDragService drags;
    native::ScopedDragService installDrags{drags};
    std::unique_ptr<MessageProbe> probe;
};

}  // namespace pagetest
