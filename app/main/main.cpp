#include "app/application/Q4470Application.h"

int main(int argc, char** argv)
{
    static CQ4470Application application;
    application.SetCommandLine(argc, argv);
    const int code = application.Run(nullptr, nullptr, "", 1);
    return application.GetEarlyExitCode().value_or(code);
}
