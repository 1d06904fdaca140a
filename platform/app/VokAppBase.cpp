/*
 * Runs the application's message loop and decides who sees each message before and after dispatch.
 * Run installs a CVokAppLoopFilter around the event loop; the filter asks the application first
 * and the main window second, and returns accepted commands to OnCommand after dispatch. The
 * application object, the module instance and the quit code are process-wide globals, so an
 * application object has to exist before Run is called.
 */
#include "platform/app/VokAppBase.h"

#include "native/core/EventLoop.h"
#include "native/window/InputTranslator.h"
#include "platform/messagebox/VokMessageBox.h"
#include "platform/window/VokFocus.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokKeyFocus.h"
#include "platform/window/VokMessages.h"
#include "platform/window/VokMouse.h"

namespace {

CVokAppBase* g_singleton = nullptr;
void* g_moduleInstance = nullptr;
int g_quitCode = 0;

// The key focus a key-down message goes to: its window's, while that holds the keyboard focus
// and a listener; null for other messages.
CVokKeyFocus* KeyFocusOf(const VokMessage& message)
{
    if (message.message != vokmsg::kKeyDown && message.message != vokmsg::kSysKeyDown) return nullptr;
    if (message.window == nullptr) return nullptr;
    const VokFocus focus = VokGetFocus();
    if (focus.window != message.window || !focus.keyFocus) return nullptr;
    CVokKeyFocus* keyFocus = message.window->GetKeyFocus();
    return keyFocus != nullptr && keyFocus->GetListener() != nullptr ? keyFocus : nullptr;
}

}  // namespace

bool CVokAppLoopFilter::FilterMessage(VokMessage& message)
{
    // False means consumed, so the main window is not asked about a message the application
    // already took.
    if (!m_app.PreTranslateMessage(message)) return false;
    CVokWindow* main = m_app.GetMainWindow();
    return main == nullptr || main->PreTranslateMessage(message);
}

void CVokAppLoopFilter::AfterDispatch(const VokMessage& message, intptr_t result)
{
    // A nonzero result is the sign that the window accepted the command; refused commands do not
    // reach the application.
    if (result != 0 && message.message == vokmsg::kCommand) {
        m_app.OnCommand(message.message, message.wParam, message.lParam);
    }
}

CVokAppBase::CVokAppBase()
{
    if (g_singleton == nullptr) g_singleton = this;
}

CVokAppBase::~CVokAppBase()
{
    // The singleton does not outlive its object.
    if (g_singleton == this) g_singleton = nullptr;
}

CVokAppBase* CVokAppBase::GetSingleton()
{
    return g_singleton;
}

bool CVokAppBase::Init()
{
    VokMouseInit();
    VokKeyInit();
    return true;
}

bool CVokAppBase::Exit()
{
    VokKeyExit();
    return VokMouseExit();
}

bool CVokAppBase::OnCommand(uint32_t, uintptr_t, intptr_t)
{
    return true;
}

CVokAcceleratorTable* CVokAppBase::LoadAccelerators()
{
    // The old table is freed even when the load fails; the null left behind makes
    // PreTranslateMessage pass every message.
    m_accelerators = CVokAcceleratorTable::Load(GetAcceleratorName());
    return m_accelerators.get();
}

bool CVokAppBase::OfferToKeyFocus(const VokMessage& message) const
{
    // Needs a loaded table, because m_accelerators is used below without a test;
    // PreTranslateMessage returns earlier when there is none.
    CVokKeyFocus* focus = KeyFocusOf(message);
    if (focus == nullptr) return false;
    CVokKeyFocusListener* holder = focus->GetListener();
    const uint32_t key = CVokKeyFocus::MapKeyCode(static_cast<uint32_t>(message.wParam));
    if (holder->ClaimsKey(focus, key, native::GetKeyboardState().Modifiers())) return true;
    // A command key: an edit in progress ends first, so the command sees what was typed.
    if (m_accelerators->Match(message) != nullptr) holder->OnCommandKey(focus);
    return false;
}

bool CVokAppBase::PreTranslateMessage(VokMessage& message)
{
    if (m_accelerators == nullptr) return true;
    if (OfferToKeyFocus(message)) return true;
    // The sense flips here: Translate answers true for consumed, this method answers true for
    // carry on.
    return !m_accelerators->Translate(m_mainWindow, message);
}

int CVokAppBase::Run(void* instance, void*, const char*, int)
{
    VokSetModuleInstance(instance);
    // The loop serves the registered singleton, which is the first object constructed and not
    // necessarily this one.
    CVokAppBase* app = g_singleton;
    if (app == nullptr) {
        VokMessageBox("Failed to create application instance", "Error", 0, 0);
        return 0;
    }
    if (!app->Init()) return 0;
    app->LoadAccelerators();
    CVokAppLoopFilter filter(*app);
    // The filter lives on this stack frame, so the previous one must be put back before Run
    // returns.
    CVokMessageFilter* previous = VokGetMessageFilter();
    VokSetMessageFilter(&filter);
    g_quitCode = 0;
    native::EventLoop::Instance().Run();
    VokSetMessageFilter(previous);
    app->Exit();
    return g_quitCode;
}

void VokSetModuleInstance(void* instance)
{
    g_moduleInstance = instance;
}

void* GetModuleInstance()
{
    return g_moduleInstance;
}

void VokPostQuitMessage(int exitCode)
{
    // Stored before the loop is told to quit, because Run reads it once the loop has ended.
    g_quitCode = exitCode;
    native::EventLoop::Instance().Quit();
}
