#pragma once

#include "platform/app/VokAppBase.h"

#include <string>
#include <vector>

class CVokFile;
class CYmHost;

// The framework's application: brings up the mouse, keyboard and drag-and-drop services, lets
// the derived application create its windows, and turns the command line into document requests.
// Constructing one registers it as the process's framework application.
class CYmApplication : public CVokApp {
public:
    CYmApplication();
    ~CYmApplication() override;

    // The base start-up, further references on the mouse and keyboard services and the
    // drag-and-drop service, then InitInstance; when that succeeds, the command line. Answers
    // the base result, or false when InitInstance refused.
    bool Init() override;
    // ExitInstance, then every service reference Init took is given back. When InitInstance
    // refused, Init has given them back already (the loop does not run, nor Exit).
    bool Exit() override;

    virtual int GetTimerInterval() { return 50; }
    virtual bool InitInstance() { return true; }
    virtual void ExitInstance() {}
    virtual bool QuitRequested() { return true; }
    virtual bool OpenDocument(const char* /*path*/) { return false; }
    virtual bool OpenDocumentFile(CVokFile& /*file*/) { return false; }
    virtual bool CommandOption(const char* /*option*/) { return false; }

    // The program's arguments (main's argv, index 0 the program itself).
    void SetCommandLine(int argc, const char* const* argv);
    void SetCommandLine(std::vector<std::string> arguments) { m_arguments = std::move(arguments); }
    const std::vector<std::string>& GetCommandLine() const { return m_arguments; }

    // Arguments from index 1 in order: one beginning with '-' is an option (CommandOption with
    // the text after it); any other is a path (OpenDocument; when that declines, the path is
    // opened for reading and, if it opens, OpenDocumentFile). Every absolute path begins with
    // '/', so only '-' marks an option.
    void ProcessCommandLine();
    // Ends the message loop with exit code 0.
    void Quit();

    CYmHost* GetHost() const { return m_host; }

protected:
    // The derived application creates its host in Init and drops it after ExitInstance.
    void SetHost(CYmHost* host) { m_host = host; }

private:
    // Gives back the service references of Init once; answers the base Exit's result.
    bool ReleaseServices();

    CYmHost* m_host = nullptr;
    std::vector<std::string> m_arguments;
    bool m_servicesTaken = false;
};

// The registered framework application, or null.
CYmApplication* GetYmApplication();
