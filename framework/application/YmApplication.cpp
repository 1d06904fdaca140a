/*
 * Brackets the derived application's life with the platform services and feeds the stored
 * arguments to its virtual handlers. Init takes the services, runs InitInstance and then the
 * command line, so the arguments have to be set before it. Exit lets the derived application
 * finish first, while the services are still up. One flag ties the two paths that release them
 * together.
 */
#include "framework/application/YmApplication.h"

#include "platform/VokFile.h"
#include "platform/dragdrop/VokDragSource.h"
#include "platform/window/VokKey.h"
#include "platform/window/VokMouse.h"

namespace {

CYmApplication* g_application = nullptr;

}  // namespace

CYmApplication* GetYmApplication()
{
    return g_application;
}

CYmApplication::CYmApplication()
{
    g_application = this;
}

CYmApplication::~CYmApplication()
{
    // The pointer never outlives its object.
    if (g_application == this) g_application = nullptr;
}

bool CYmApplication::Init()
{
    const bool result = CVokApp::Init();
    VokMouseInit();
    VokKeyInit();
    VokOleInit();
    m_servicesTaken = true;
    if (!InitInstance()) {
        // The loop never runs and Exit is not called: give back what was taken.
        ReleaseServices();
        return false;
    }
    ProcessCommandLine();
    return result;
}

bool CYmApplication::Exit()
{
    ExitInstance();
    return ReleaseServices();
}

bool CYmApplication::ReleaseServices()
{
    // A repeated call stops here, so the counted service references cannot be given back twice.
    if (!m_servicesTaken) return false;
    m_servicesTaken = false;
    // Released in the reverse of the order in which Init took them, the base application last.
    VokOleExit();
    VokKeyExit();
    VokMouseExit();
    return CVokApp::Exit();
}

void CYmApplication::SetCommandLine(int argc, const char* const* argv)
{
    m_arguments.clear();
    for (int i = 0; i < argc && argv != nullptr; ++i) {
        if (argv[i] != nullptr) m_arguments.emplace_back(argv[i]);
    }
}

void CYmApplication::ProcessCommandLine()
{
    // A copy: a handler may set the command line again.
    const std::vector<std::string> arguments = m_arguments;
    // With the arguments "prog", "-x", "a.bin", CommandOption gets "x" and OpenDocument gets
    // "a.bin". A lone "-" reaches CommandOption as an empty string.
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!argument.empty() && argument[0] == '-') {
            CommandOption(argument.c_str() + 1);
            continue;
        }
        if (OpenDocument(argument.c_str())) continue;
        CVokFile file;
        if (file.Open(argument.c_str(), CVokFile::kRead | CVokFile::kBinary)) {
            OpenDocumentFile(file);
            file.Close();
        }
    }
}

void CYmApplication::Quit()
{
    VokPostQuitMessage(0);
}
