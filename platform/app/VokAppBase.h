#pragma once

#include "platform/app/VokAcceleratorTable.h"
#include "platform/window/VokWindow.h"

#include <memory>

// The root of the application: brings up the mouse and keyboard services, loads the
// accelerator table, runs the message loop (the focused control's own keys, then the
// accelerators, then the main window's pre-translation, then dispatch) until the quit message,
// and shuts the services down.
class CVokAppBase {
public:
    CVokAppBase();
    CVokAppBase(const CVokAppBase&) = delete;
    CVokAppBase& operator=(const CVokAppBase&) = delete;
    virtual ~CVokAppBase();

    // Takes a reference on the mouse and the keyboard service.
    virtual bool Init();
    // Drops them (keyboard first) and answers the result of the mouse's release.
    virtual bool Exit();
    virtual int Run(void* instance, void* previousInstance, const char* commandLine, int showState);
    // A command that a window's procedure accepted; the default does nothing.
    virtual bool OnCommand(uint32_t message, uintptr_t wParam, intptr_t lParam);
    virtual const char* GetAcceleratorName() { return nullptr; }
    virtual CVokAcceleratorTable* LoadAccelerators();
    // Offers the message to the accelerator table for the main window: false when it became
    // a command (consumed). A key the focused control claims (a field being typed in keeps
    // Ctrl+X, Ctrl+C and Ctrl+V) passes untranslated; before another command key gives its
    // command, the focused control ends what it has under way.
    virtual bool PreTranslateMessage(VokMessage& message);

    void SetMainWindow(CVokWindow* window) { m_mainWindow = window; }
    CVokWindow* GetMainWindow() const { return m_mainWindow; }
    CVokAcceleratorTable* GetAcceleratorTable() const { return m_accelerators.get(); }
    void SetAcceleratorTable(std::unique_ptr<CVokAcceleratorTable> table) { m_accelerators = std::move(table); }

    // The first application object constructed (cleared when that object goes).
    static CVokAppBase* GetSingleton();

private:
    // Whether the key goes to a key focus that claims it; tells that key focus of a command key.
    bool OfferToKeyFocus(const VokMessage& message) const;

    CVokWindow* m_mainWindow = nullptr;
    std::unique_ptr<CVokAcceleratorTable> m_accelerators;
};

class CVokApp : public CVokAppBase {};

// The message loop's filters for a running application: its pre-translation, then the main
// window's; a command that a window accepted then goes to the application. Run installs one
// for the outermost loop.
class CVokAppLoopFilter final : public CVokMessageFilter {
public:
    explicit CVokAppLoopFilter(CVokAppBase& app) : m_app(app) {}
    bool FilterMessage(VokMessage& message) override;
    void AfterDispatch(const VokMessage& message, intptr_t result) override;

private:
    CVokAppBase& m_app;
};

// The module instance every resource load names; set at the start of Run.
void VokSetModuleInstance(void* instance);
void* GetModuleInstance();

// Ends the message loop of Run, which returns the code.
void VokPostQuitMessage(int exitCode);
