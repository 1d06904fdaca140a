#pragma once

// What the page benchmarks share: the editor's window size and where the pages lie in it, and
// the editor's host over the headless backends (window, message boxes, clock, clipboard and
// audio output), with its preferences in a scratch folder removed at the end.

#include "app/host/Q4470Host.h"
#include "framework/application/YmApplication.h"
#include "native/audio/AudioOutput.h"
#include "native/audio/PulledAudioSink.h"
#include "native/core/Clock.h"
#include "native/core/EventLoop.h"
#include "native/ui/MemoryClipboard.h"
#include "native/ui/MessageBox.h"
#include "native/ui/ScriptedMessageBox.h"
#include "native/window/HeadlessBackend.h"

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace pagebench {

constexpr int kWidth = 700;
constexpr int kHeight = 526;
// The top of the pages, below the system layer, and the height of the Global page's header.
constexpr int kPageTop = 87;
constexpr int kHeaderHeight = 81;

class BenchApplication : public CYmApplication {
public:
    using CYmApplication::SetHost;
};

// The editor's host over the headless backends; the scratch folder is /tmp/zt5-bench-<name>-*.
class Editor {
public:
    explicit Editor(const std::string& name)
    {
        std::string pattern = "/tmp/zt5-bench-" + name + "-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr) m_folder = pattern;
        CQ4470Host::Options options;
        options.preferencesPath = m_folder + "/preferences.conf";
        m_host = new CQ4470Host(options);
        m_application.SetHost(m_host);
        m_ready = m_host->Create();
    }
    ~Editor()
    {
        m_host->Destroy();
        m_application.SetHost(nullptr);
        m_host->ReleaseRef();
        native::EventLoop::Instance().Pump();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    bool Ready() const { return m_ready; }
    CQ4470Host& Host() { return *m_host; }

private:
    native::HeadlessBackend m_backend;
    native::ScopedWindowBackend m_installBackend{m_backend};
    native::ScriptedMessageBox m_boxes{native::MessageAnswer::kOk};
    native::ScopedMessageBoxBackend m_installBoxes{m_boxes};
    native::ManualClock m_clock{100000};
    native::ScopedClock m_installClock{m_clock};
    native::MemoryClipboard m_clipboard;
    native::ScopedClipboardBackend m_installClipboard{m_clipboard};
    native::audio::PulledAudioSink m_sink;
    native::audio::ScopedAudioOutputBackend m_installSink{m_sink};
    BenchApplication m_application;
    std::string m_folder;
    CQ4470Host* m_host = nullptr;
    bool m_ready = false;
};

}  // namespace pagebench
