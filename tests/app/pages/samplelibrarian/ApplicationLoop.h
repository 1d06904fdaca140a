#pragma once

// The application's message loop filters as its Run puts them in place, for page tests that do
// not run the loop themselves: the editor's accelerators offered for the main window, and the
// loop filter installed until the object goes.

#include "platform/app/VokAcceleratorTable.h"
#include "platform/app/VokAppBase.h"

namespace pagetest {

class ScopedApplicationLoop {
public:
    ScopedApplicationLoop(CVokAppBase& application, CVokWindow* mainWindow)
        : m_application(application), m_filter(application), m_previous(VokGetMessageFilter())
    {
        application.SetAcceleratorTable(CVokAcceleratorTable::Load("Accelerators"));
        application.SetMainWindow(mainWindow);
        VokSetMessageFilter(&m_filter);
    }
    ScopedApplicationLoop(const ScopedApplicationLoop&) = delete;
    ScopedApplicationLoop& operator=(const ScopedApplicationLoop&) = delete;
    ~ScopedApplicationLoop()
    {
        VokSetMessageFilter(m_previous);
        m_application.SetMainWindow(nullptr);
        m_application.SetAcceleratorTable(nullptr);
    }
    bool HasAccelerators() const { return m_application.GetAcceleratorTable() != nullptr; }

private:
    CVokAppBase& m_application;
    CVokAppLoopFilter m_filter;
    CVokMessageFilter* m_previous;
};

}  // namespace pagetest
