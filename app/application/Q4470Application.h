#pragma once

#include "framework/application/YmApplication.h"
#include "platform/VokRect.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CQ4470Host;
class CQ4470MainWindow;
class CVokMenuBar;
namespace native::instance {
class SingleInstance;
}

// The editor's application. Start-up: a second start hands its first path to the running
// editor and ends (before any display, host, window or preference is touched); the first start
// needs a display, creates the host, the menu bar and the main window at its saved position,
// listens for later starts, and opens the files named on the command line. Shut-down runs in
// the reverse order: hand-over, About and main window, menu bar, then the host.
class CQ4470Application : public CYmApplication {
public:
    static constexpr const char* kTitle = "ZT5+ Editor";
    // The exit code of a start without a display.
    static constexpr int kNoDisplayExitCode = 1;

    CQ4470Application();
    ~CQ4470Application() override;

    bool Init() override;
    bool InitInstance() override;
    void ExitInstance() override;
    bool QuitRequested() override;
    bool OpenDocument(const char* path) override;
    bool OnCommand(uint32_t, uintptr_t, intptr_t) override { return true; }
    const char* GetAcceleratorName() override { return "Accelerators"; }
    int GetTimerInterval() override;

    void CreateMenuBar();
    void DestroyMenuBar();

    // The code the process ends with when the start ended early (no display); none otherwise.
    std::optional<int> GetEarlyExitCode() const { return m_earlyExitCode; }
    CQ4470MainWindow* GetMainWindowObject() const { return m_mainWindow; }
    CQ4470Host* GetQ4470Host() const { return m_host; }

    // Where a 700 by 526 window may stand: pulled back inside the work area's right and bottom
    // edges, then never left of or above its left and top (computed without overflow).
    static void ClampWindowPosition(const CVokRect& workArea, int32_t& x, int32_t& y);

    // Whether this start is a second one (the path handed over, or only a raise, and false
    // returned). Reads the working folder; the hand-over folder is the user's private one
    // unless one is given (tests).
    bool HandOverToRunningEditor(const std::string& folder = std::string());

private:
    void ListenForLaterStarts();

    CQ4470Host* m_host = nullptr;
    CQ4470MainWindow* m_mainWindow = nullptr;
    std::unique_ptr<CVokMenuBar> m_menuBar;
    std::unique_ptr<native::instance::SingleInstance> m_instance;
    std::optional<int> m_earlyExitCode;
};
