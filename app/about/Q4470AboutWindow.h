#pragma once

#include "framework/windows/YmWindow.h"

#include <memory>

class CQ4470AboutLayer;

// The small window of the Help menu's About: made on first use, centred in the work area, and
// kept; closing it only hides it. It is not modal. The one instance lives until the main window
// goes (DestroyShared), before the host.
class CQ4470AboutWindow : public CYmWindow {
public:
    static constexpr const char* kTitle = "About ZT5+ Editor";

    CQ4470AboutWindow();
    ~CQ4470AboutWindow() override;

    // Creates the window at the centred position (outer corner), 300 by 300, caption only.
    bool CreateCentered(const char* title, CVokMenuBar* menuBar);
    bool OnCreate() override;
    void OnDestroy() override;
    // Hides the window and keeps it.
    bool OnClose() override;
    const char* GetWindowClassName() const override { return "ZT5+EditorAboutWindow"; }

    // The About command: creates the shared window the first time, then shows it and brings it
    // to the front.
    static CQ4470AboutWindow* ShowShared();
    static CQ4470AboutWindow* GetShared();
    // Destroys the shared window (at shut-down, with the main window).
    static void DestroyShared();

private:
    std::unique_ptr<CQ4470AboutLayer> m_layer;
};
