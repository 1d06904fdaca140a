#include "platform/app/VokAppBase.h"

#include "native/core/EventLoop.h"
#include "native/window/Messages.h"
#include "platform/app/VokMessageBox.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"

namespace {

CVokAppBase* g_singleton = nullptr;
void* g_moduleInstance = nullptr;
int g_quitCode = 0;

}  // namespace

// The loop's filters for the running application.
class CVokAppBase::LoopFilter final : public CVokMessageFilter {
public:
    explicit LoopFilter(CVokAppBase& app) : m_app(app) {}

    bool FilterMessage(VokMessage& message) override
    {
        if (!m_app.PreTranslateMessage(message)) return false;
        CVokWindow* main = m_app.GetMainWindow();
        return main == nullptr || main->PreTranslateMessage(message);
    }

    void AfterDispatch(const VokMessage& message, intptr_t result) override
    {
        if (result != 0 && message.message == native::msg::kCommand) {
            m_app.OnCommand(message.message, message.wParam, message.lParam);
        }
    }

private:
    CVokAppBase& m_app;
};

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
    m_accelerators = CVokAcceleratorTable::Load(GetAcceleratorName());
    return m_accelerators.get();
}

bool CVokAppBase::PreTranslateMessage(VokMessage& message)
{
    if (m_accelerators == nullptr) return true;
    return !m_accelerators->Translate(m_mainWindow, message);
}

int CVokAppBase::Run(void* instance, void*, const char*, int)
{
    VokSetModuleInstance(instance);
    CVokAppBase* app = g_singleton;
    if (app == nullptr) {
        VokMessageBox("Failed to create application instance", "Error", 0, 0);
        return 0;
    }
    if (!app->Init()) return 0;
    app->LoadAccelerators();
    LoopFilter filter(*app);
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
    g_quitCode = exitCode;
    native::EventLoop::Instance().Quit();
}
