#pragma once

// The editor's host over the headless backends: scripted message boxes, dialogs and file
// choosers, a manual clock, the pulled audio sink, preferences in a folder of the test's own,
// and the application that makes the host the current one.

#include "app/host/Q4470Host.h"
#include "app/host/Q4470HostListener.h"
#include "app/mainwindow/Q4470MainWindow.h"
#include "app/preview/Q4470AudioEngine.h"
#include "device/data/Q4470AllData.h"
#include "device/messagebox/Q4470MessageBox.h"
#include "framework/application/YmApplication.h"
#include "native/audio/AudioOutput.h"
#include "native/audio/PulledAudioSink.h"
#include "native/core/EventLoop.h"
#include "native/core/UiLanguage.h"
#include "native/dialogs/HeadlessDialogs.h"
#include "native/ui/MemoryClipboard.h"
#include "platform/VokFile.h"
#include "platform/menu/VokMenuBar.h"
#include "platform/window/Probes.h"
#include "support/TempDir.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hosttest {

class TestApplication : public CYmApplication {
public:
    using CYmApplication::SetHost;
};

// Records what the host tells it; may veto page changes and stand for a page.
class RecordingListener : public CQ4470HostListener {
public:
    explicit RecordingListener(std::vector<std::string>& log, std::string name, int32_t page = -1)
        : m_log(log), m_name(std::move(name)), m_page(page)
    {
    }
    bool MayChangePage(int32_t page) override
    {
        m_log.push_back(m_name + " may " + std::to_string(page));
        return allowPage;
    }
    void OnPageChanged(int32_t page) override
    {
        m_log.push_back(m_name + " page " + std::to_string(page));
        if (onPageChanged) onPageChanged(page);
    }
    bool MayChangeExtCtrlPage(int32_t page) override
    {
        m_log.push_back(m_name + " may ext " + std::to_string(page));
        return allowExtCtrlPage;
    }
    void OnExtCtrlPageChanged(int32_t page) override { m_log.push_back(m_name + " ext " + std::to_string(page)); }
    void OnPreviewFinished() override { m_log.push_back(m_name + " finished"); }
    void Cut() override { m_log.push_back(m_name + " cut"); }
    void Copy() override { m_log.push_back(m_name + " copy"); }
    void Paste() override { m_log.push_back(m_name + " paste"); }
    void Delete() override { m_log.push_back(m_name + " delete"); }
    int32_t GetPageId() override { return m_page; }

    bool allowPage = true;
    bool allowExtCtrlPage = true;
    std::function<void(int32_t)> onPageChanged;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    int32_t m_page;
};

// The index of the message a box showed (the texts are unique); -1 for another text.
inline int MessageIndexOf(const std::string& text)
{
    for (uint32_t index = 0; index < CQ4470MessageBox::kMessageCount; ++index) {
        if (CQ4470MessageBox::TextOf(index) == text) return static_cast<int>(index);
    }
    return -1;
}

// The simulated unit next to the test programs of this build.
inline void FindSimulatedUnit()
{
    if (std::getenv("ZT5_SIMUNIT") != nullptr) return;
    char self[PATH_MAX] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) return;
    std::string path(self, static_cast<size_t>(length));
    path = path.substr(0, path.rfind('/')) + "/../tools/simunit/zt5-simunit";
    if (::access(path.c_str(), X_OK) == 0) ::setenv("ZT5_SIMUNIT", path.c_str(), 1);
}

class HostFixture : public probes::HeadlessFixture {
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ASSERT_FALSE(dir.Path().empty());
        CQ4470Host::Options options;
        options.preferencesPath = dir.File("preferences.conf");
        host = new CQ4470Host(options);
        application.SetHost(host);
        ASSERT_TRUE(host->Create());
    }
    void TearDown() override
    {
        CloseMainWindow();
        host->Destroy();
        application.SetHost(nullptr);
        host->ReleaseRef();
        host = nullptr;
        Pump();
        HeadlessFixture::TearDown();
    }

    // The editor's main window with its menu, as the application makes it.
    CQ4470MainWindow& OpenMainWindow(int x = 50, int y = 50)
    {
        menuBar = std::make_unique<CVokMenuBar>();
        menuBar->LoadByName("main", "MenuBar");
        window = new CQ4470MainWindow();
        EXPECT_TRUE(window->Create("ZT5+ Editor", x, y, 700, 526, CQ4470MainWindow::kStyle, menuBar.get(), nullptr,
                                   host->GetDataSetId()));
        window->Show();
        host->SetMainWindow(window);
        WaitForPreviewOutput();
        return *window;
    }
    // The Sample Librarian starts the preview's output, which the audio worker opens: waits
    // until the open has answered, so a test's first press finds it open (or refused).
    void WaitForPreviewOutput()
    {
        CQ4470AudioEngine* engine = host->GetAudioEngine();
        for (int i = 0; engine != nullptr && i < 10000 && engine->IsOutputRunning() && !engine->IsOutputOpen(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void CloseMainWindow()
    {
        if (window == nullptr) return;
        host->SetMainWindow(nullptr);
        window->Destroy();
        window->ReleaseRef();
        window = nullptr;
        menuBar.reset();
    }
    native::HeadlessWindow& MainNative() { return Native(*window); }

    // Runs the main loop until everything posted so far has been handled: true when that took
    // less than the limit. A loop held inside a call answers only once the call returns.
    static bool LoopAnswersWithin(std::chrono::milliseconds limit)
    {
        struct Probe {
            bool answered = false;
            bool timedOut = false;
            bool timerDone = false;
        };
        auto probe = std::make_shared<Probe>();
        native::EventLoop& loop = native::EventLoop::Instance();
        const auto start = std::chrono::steady_clock::now();
        loop.PostTask([probe] {
            if (probe->timedOut) return;
            probe->answered = true;
            native::EventLoop::Instance().Quit();
        });
        auto* held = new std::shared_ptr<Probe>(probe);
        const guint timer = g_timeout_add_full(
            G_PRIORITY_DEFAULT, static_cast<guint>(limit.count()),
            [](gpointer data) -> gboolean {
                Probe& state = **static_cast<std::shared_ptr<Probe>*>(data);
                state.timerDone = true;
                if (!state.answered) {
                    state.timedOut = true;
                    native::EventLoop::Instance().Quit();
                }
                return G_SOURCE_REMOVE;
            },
            held, [](gpointer data) { delete static_cast<std::shared_ptr<Probe>*>(data); });
        loop.Run();
        if (!probe->timerDone) g_source_remove(timer);
        return probe->answered && std::chrono::steady_clock::now() - start < limit;
    }

    CQ4470AllData& Document() { return *host->GetDocument(); }
    // Message indices shown so far.
    std::vector<int> Shown() const
    {
        std::vector<int> indices;
        for (const auto& box : boxes.Shown()) indices.push_back(MessageIndexOf(box.text));
        return indices;
    }
    // Saves a data object as a device file at the test folder's name.
    template <typename Data>
    std::string SaveAs(Data& data, const std::string& name)
    {
        const std::string path = dir.File(name);
        CVokFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CVokFile::kWrite | CVokFile::kBinary));
        EXPECT_TRUE(data.SaveFile(&file));
        file.Close();
        return path;
    }
    std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const std::string path = dir.File(name);
        CVokFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CVokFile::kWrite | CVokFile::kBinary));
        if (!bytes.empty()) file.Write(bytes.data(), bytes.size());
        file.Close();
        return path;
    }
    // A short 48 kHz 16-bit stereo WAVE file.
    std::string WaveFile(const std::string& name, int frames = 480)
    {
        std::vector<uint8_t> bytes;
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) {
            bytes.push_back(static_cast<uint8_t>(v));
            bytes.push_back(static_cast<uint8_t>(v >> 8));
        };
        const uint32_t data = static_cast<uint32_t>(frames) * 4;
        for (char c : std::string("RIFF")) bytes.push_back(static_cast<uint8_t>(c));
        u32(36 + data);
        for (char c : std::string("WAVEfmt ")) bytes.push_back(static_cast<uint8_t>(c));
        u32(16);
        u16(1);
        u16(2);
        u32(48000);
        u32(48000 * 4);
        u16(4);
        u16(16);
        for (char c : std::string("data")) bytes.push_back(static_cast<uint8_t>(c));
        u32(data);
        for (int i = 0; i < frames * 2; ++i) u16(static_cast<uint16_t>(i * 37));
        return WriteFile(name, bytes);
    }

    TempDir dir;
    native::ScopedUiLanguage english{native::UiLanguage::kEnglish};
    native::HeadlessDialogs dialogs;
    native::MemoryClipboard clipboard;
    native::ScopedClipboardBackend installClipboard{clipboard};
    native::audio::PulledAudioSink sink;
    native::audio::ScopedAudioOutputBackend installSink{sink};
    TestApplication application;
    CQ4470Host* host = nullptr;
    CQ4470MainWindow* window = nullptr;
    std::unique_ptr<CVokMenuBar> menuBar;
    std::vector<std::string> events;
};

}  // namespace hosttest
