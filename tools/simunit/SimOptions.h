#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simunit {

// The points of the conversation at which a fault can be injected: each message the unit
// receives is one step.
enum class Step {
    Inquiry,
    GlobalRequest,
    ProgramRequest,
    HeaderRequest,
    DataRequest,
    GlobalDump,
    ProgramDump,
    HeaderDump,
    DataDump,
    Any,
};

enum class FaultKind {
    Silence,       // no reply at all
    Busy,          // 28: USB mode or SD card
    Recording,     // 29
    Refuse,        // 22
    WrongLength,   // the right reply with one data byte too many
    Stall,         // half of a dump, then nothing more
    Truncate,      // half of a dump, then F7
    Overlong,      // a dump one data byte too long
    OverCapacity,  // a sample header whose length exceeds the capacity
    Unprompted,    // an unasked-for message before the reply
};

struct Fault {
    FaultKind kind = FaultKind::Silence;
    Step step = Step::Any;
    int occurrence = 0;  // 0: every time; n: only the n-th message of that step
};

struct Options {
    std::string socketPath;
    std::string memoryOut;
    uint32_t seed = 1;
    std::vector<int32_t> frames{1000, 1000, 1000, 1000};
    int channel = 0;
    bool log = false;
    int delayMs = 0;
    int chunkMin = 0;  // 0: writes are not cut
    int chunkMax = 0;
    int pauseUs = 0;
    int realTimeEvery = 0;  // 0: none
    std::vector<Fault> faults;
};

// Reads the command line; false with a message on a mistake. "help" in the error asks for the
// usage text.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
const char* UsageText();
const char* StepName(Step step);

}  // namespace simunit
