#pragma once

// Test doubles of the framework tests: an application with a host, a layer that records what
// reaches it, an editor control over a plain widget that captures on press and reports a click
// on release, and a fixture over the headless window fixture.

#include "framework/application/YmAccessors.h"
#include "framework/application/YmApplication.h"
#include "framework/application/YmHost.h"
#include "framework/application/YmMessageManager.h"
#include "framework/windows/YmContainerLayer.h"
#include "framework/windows/YmControl.h"
#include "framework/windows/YmWindow.h"
#include "framework/windows/YmWindowLayer.h"
#include "platform/window/Probes.h"
#include "platform/window/VokControl.h"
#include "platform/window/VokMouse.h"

#include <memory>
#include <string>
#include <vector>

namespace fw {

using probes::Log;

// A host with the editor's frame period.
class TestHost : public CYmHost {
public:
    explicit TestHost(int interval = 30) : m_interval(interval) {}
    int GetTimerInterval() override { return m_interval; }

private:
    int m_interval;
};

class TestApplication : public CYmApplication {
public:
    using CYmApplication::SetHost;
};

// A layer that records its ticks and messages.
class RecordingLayer : public CYmWindowLayer {
public:
    RecordingLayer(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}

    void Tick(uint32_t elapsed) override
    {
        m_log.push_back(m_name + " tick " + std::to_string(elapsed));
        CYmWindowLayer::Tick(elapsed);
    }
    bool OnYmMessage(CYmMessageManager*, HostMessage message, CYmMessageManagerListener*) override
    {
        m_log.push_back(m_name + " message " + std::to_string(message.type));
        if (onMessage) onMessage(message);
        return false;
    }
    void DrawBackground() override
    {
        ++backgroundPaints;
        CYmWindowLayer::DrawBackground();
    }
    bool OnControlMouseEnter(CYmControl* control) override
    {
        m_log.push_back(m_name + " enter " + control->GetName());
        return false;
    }
    bool OnControlMouseLeave(CYmControl* control) override
    {
        m_log.push_back(m_name + " leave " + control->GetName());
        return false;
    }
    void OnButtonClicked(CYmControl* control) override { m_log.push_back(m_name + " clicked " + control->GetName()); }
    bool OnControlDragStart(CYmControl* control, int x, int y) override
    {
        m_log.push_back(m_name + " drag " + control->GetName() + " " + std::to_string(x) + "," + std::to_string(y));
        return dragResult;
    }

    std::function<void(const HostMessage&)> onMessage;
    int backgroundPaints = 0;
    bool dragResult = true;

private:
    std::string m_name;
    Log& m_log;
};

class RecordingContainer : public CYmContainerLayer {
public:
    RecordingContainer(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    bool OnYmMessage(CYmMessageManager*, HostMessage message, CYmMessageManagerListener*) override
    {
        m_log.push_back(m_name + " message " + std::to_string(message.type));
        return false;
    }

private:
    std::string m_name;
    Log& m_log;
};

// An editor control over the plain widget: a press takes the capture and a release while
// captured reports a click (a value request), as buttons do; moves are reported to the
// listener. Its kind is chosen by the test (1: a button).
class ProbeControl : public CVokControl, public CYmControl {
public:
    explicit ProbeControl(int kind = 1) : m_kind(kind) {}

    bool Create(const CVokRect& rect, int id, const char* name)
    {
        ControlBinding binding = MakeControlBinding(name, -1, -1, -1, -1);
        BeginCreate(this, &binding);
        return CVokControl::Create(rect, id, m_kind);
    }
    int GetControlType() const override { return m_kind; }

    bool OnLButtonDown(CVokMouse* mouse, int x, int y, uint32_t modifiers) override
    {
        if (CVokControlListener* listener = CVokControl::GetListener()) {
            if (listener->OnMouseLDown(this, x, y, modifiers)) return true;
        }
        if (mouse != nullptr && GetLayer() != nullptr) mouse->SetCapture(this, GetLayer()->GetWindow());
        return true;
    }
    bool OnLButtonUp(CVokMouse* mouse, int x, int y, uint32_t modifiers) override
    {
        if (CVokControlListener* listener = CVokControl::GetListener()) listener->OnMouseLUp(this, x, y, modifiers);
        if (!HoldsCapture()) return false;
        if (mouse != nullptr) mouse->ReleaseCapture();
        ++clicks;
        if (CVokControlListener* listener = CVokControl::GetListener()) listener->OnValueChange(this, 1);
        return true;
    }
    bool OnMouseMove(CVokMouse*, int x, int y, uint32_t modifiers) override
    {
        if (CVokControlListener* listener = CVokControl::GetListener()) listener->OnMouseMove(this, x, y, modifiers);
        return true;
    }
    void OnTick(uint32_t elapsed) override
    {
        ticks.push_back(elapsed);
        CVokControl::OnTick(elapsed);
    }
    void Draw(CVokDrawContext*) override { ++draws; }
    bool OnMouseCaptureLost(CVokMouse*) override
    {
        ++captureLosses;
        return true;
    }
    bool Captured() const { return HoldsCapture(); }

    using CYmControl::GetValue;
    using CYmControl::SetValue;
    using CYmControl::GetName;

    std::vector<uint32_t> ticks;
    int clicks = 0;
    int draws = 0;
    int captureLosses = 0;

private:
    int m_kind;
};

// The headless fixture with a framework application and its host.
class FrameworkFixture : public probes::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        host = new TestHost();
        ASSERT_TRUE(host->Create());
        application.SetHost(host);
    }
    void TearDown() override
    {
        application.SetHost(nullptr);
        host->Destroy();
        host->ReleaseRef();
        HeadlessFixture::TearDown();
    }

    // A created, shown window of the editor's size.
    std::unique_ptr<CYmWindow> MakeWindow(const char* title = "framework")
    {
        auto window = std::make_unique<CYmWindow>();
        EXPECT_TRUE(window->Create(title, 10, 10, 700, 526, CVokWindow::kStyleCaption, nullptr, nullptr));
        window->Show();
        return window;
    }
    static void Tick(CYmWindow& window) { native::EventLoop::Instance().FireTimerNow(window.GetTimerId()); }

    TestApplication application;
    TestHost* host = nullptr;
};

}  // namespace fw
