/*
 * Ties the message manager's life to the host's: it exists before OnCreate runs and until
 * OnDestroy has returned, so the derived host can use it in both.
 */
#include "framework/application/YmHost.h"

#include "framework/application/YmMessageManager.h"

CYmHost::CYmHost(int32_t pluginMode) : m_pluginMode(pluginMode) {}

CYmHost::~CYmHost()
{
    // Covers a host deleted without Destroy; OnDestroy is not run here.
    if (m_messageManager != nullptr) {
        m_messageManager->Destroy();
        m_messageManager->ReleaseRef();
        m_messageManager = nullptr;
    }
}

bool CYmHost::Create()
{
    if (m_messageManager == nullptr) m_messageManager = new CYmMessageManagerApp();
    if (!m_messageManager->Create()) return false;
    return OnCreate();
}

void CYmHost::Destroy()
{
    OnDestroy();
    if (m_messageManager != nullptr) {
        m_messageManager->Destroy();
        m_messageManager->ReleaseRef();
        m_messageManager = nullptr;
    }
}
