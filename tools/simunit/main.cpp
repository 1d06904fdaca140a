// zt5-simunit: a simulated ZT5+ on a Unix socket, for testing the editor without the unit.

#include "tools/simunit/SimLog.h"
#include "tools/simunit/SimMemory.h"
#include "tools/simunit/SimOptions.h"
#include "tools/simunit/SimServer.h"
#include "tools/simunit/SimUnit.h"

#include <cstdio>
#include <string>

// Exits with 0 after printing the help or a normal stop, 2 for a mistake on the command line and 1
// when the server cannot start or polling fails.
int main(int argc, char** argv)
{
    simunit::Options options;
    std::string error;
    if (!simunit::ParseOptions(argc, argv, options, error)) {
        if (error == "help") {
            std::fputs(simunit::UsageText(), stdout);
            return 0;
        }
        std::fprintf(stderr, "zt5-simunit: %s\n%s", error.c_str(), simunit::UsageText());
        return 2;
    }
    // Later objects keep references to earlier ones, so this order matters: the server is
    // destroyed first.
    simunit::Log log(options.log);
    simunit::Memory memory(options.seed, options.frames);
    simunit::Unit unit(options, memory, log);
    simunit::Server server(options, unit, memory, log);
    return server.Run();
}
