/*
 * Turns the simulator's command line into Options. ParseOptions walks the arguments once and hands
 * each value to a small parser for numbers, frame lists, faults or ranges; the first one that
 * fails ends the walk with a message. The name tables kSteps and kKinds give the words that a
 * fault may use, and StepName reads kSteps the other way, from value to word. A new step or kind
 * needs a table row and a mention in UsageText.
 */
#include "tools/simunit/SimOptions.h"

#include <charconv>
#include <cstring>
#include <string_view>

namespace simunit {
namespace {

// The trailing underscore keeps this type apart from the function StepName, which searches the
// same table.
struct StepName_ {
    Step step;
    const char* name;
};
constexpr StepName_ kSteps[] = {
    {Step::Inquiry, "inquiry"},           {Step::GlobalRequest, "global-request"},
    {Step::ProgramRequest, "program-request"}, {Step::HeaderRequest, "header-request"},
    {Step::DataRequest, "data-request"},  {Step::GlobalDump, "global-dump"},
    {Step::ProgramDump, "program-dump"},  {Step::HeaderDump, "header-dump"},
    {Step::DataDump, "data-dump"},        {Step::Any, "any"},
};

struct KindName {
    FaultKind kind;
    const char* name;
};
constexpr KindName kKinds[] = {
    {FaultKind::Silence, "silence"},         {FaultKind::Busy, "busy"},
    {FaultKind::Recording, "recording"},     {FaultKind::Refuse, "refuse"},
    {FaultKind::WrongLength, "wrong-length"}, {FaultKind::Stall, "stall"},
    {FaultKind::Truncate, "truncate"},       {FaultKind::Overlong, "overlong"},
    {FaultKind::OverCapacity, "over-capacity"}, {FaultKind::Unprompted, "unprompted"},
};

// The whole text must be the number: "12x", " 12", "+12" and an empty text are refused, and so is
// a number too large for T. A minus sign is accepted only when T is signed. The value may already
// be overwritten when the result is false, as with "12x", which stores 12.
template <typename T>
bool ParseNumber(std::string_view text, T& value)
{
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseFrames(std::string_view text, std::vector<int32_t>& frames)
{
    std::vector<int32_t> parsed;
    while (!text.empty()) {
        size_t comma = text.find(',');
        int32_t value = 0;
        // Without a comma the substring takes all that is left. The upper limit equals
        // Memory::kCapacityFrames and must change along with it.
        if (!ParseNumber(text.substr(0, comma), value) || value < 0 || value > 671744) return false;
        parsed.push_back(value);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    // A single number stands for all four banks, so "500" becomes 500, 500, 500, 500. Two or three
    // numbers are refused, and so is an empty text; frames changes only on success.
    if (parsed.size() == 1) parsed.resize(4, parsed[0]);
    if (parsed.size() != 4) return false;
    frames = parsed;
    return true;
}

// Splits KIND:STEP[@N]. "busy:data-dump@3" gives the kind busy, the step data-dump and the
// occurrence 3. Without the @ part the occurrence keeps the value that Fault starts with. Both
// words must be in their tables. On failure the fault may be half filled, so the caller drops it.
bool ParseFault(std::string_view text, Fault& fault)
{
    size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    std::string_view kind = text.substr(0, colon);
    std::string_view step = text.substr(colon + 1);
    size_t at = step.find('@');
    if (at != std::string_view::npos) {
        if (!ParseNumber(step.substr(at + 1), fault.occurrence) || fault.occurrence < 1) return false;
        // The count is cut off only after it was read, so that the bare step name can be looked
        // up.
        step = step.substr(0, at);
    }
    bool kindFound = false;
    for (const KindName& entry : kKinds) {
        if (kind == entry.name) {
            fault.kind = entry.kind;
            kindFound = true;
        }
    }
    bool stepFound = false;
    for (const StepName_& entry : kSteps) {
        if (step == entry.name) {
            fault.step = entry.step;
            stepFound = true;
        }
    }
    return kindFound && stepFound;
}

// A lone number is a range of one size: "3" gives 3 to 3, and "1-64" gives 1 to 64. A range that
// starts with a dash has an empty lower part and fails, so negative sizes cannot get in. Both ends
// must lie within 1 to 4096, in rising order.
bool ParseRange(std::string_view text, int& low, int& high)
{
    size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        if (!ParseNumber(text, low)) return false;
        high = low;
    } else if (!ParseNumber(text.substr(0, dash), low) || !ParseNumber(text.substr(dash + 1), high)) {
        return false;
    }
    return low >= 1 && high >= low && high <= 4096;
}

}  // namespace

const char* StepName(Step step)
{
    for (const StepName_& entry : kSteps) {
        if (entry.step == step) return entry.name;
    }
    // Reached for a value that has no row in kSteps, so the result is never null.
    return "?";
}

const char* UsageText()
{
    return "usage: zt5-simunit --socket PATH [options]\n"
           "A stand-in for the ZT5+ on a Unix stream socket carrying raw MIDI bytes.\n"
           "  --socket PATH        listen here (the editor finds it through ZT5_MIDI_SOCKETS=PATH)\n"
           "  --seed N             memory filled from a pattern of seed N; 0 fills zeros (default 1)\n"
           "  --frames N[,N,N,N]   frames of audio in banks A-D at start (default 1000)\n"
           "  --channel N          device channel 0-15 (default 0)\n"
           "  --memory-out FILE    write the memory to FILE on exit and on SIGUSR1\n"
           "  --log                print what arrives and what leaves on standard error\n"
           "  --delay MS           wait before every reply\n"
           "  --chunks MIN-MAX     cut every write into pieces of MIN to MAX bytes (1-4096)\n"
           "  --pause-us N         pause between the pieces of a write\n"
           "  --realtime N         slip F8 and FE bytes into what is sent, about one in N bytes\n"
           "  --fault KIND:STEP[@N]  inject a fault at a step, every time or at its N-th time only\n"
           "        KIND: silence busy recording refuse wrong-length stall truncate overlong\n"
           "              over-capacity unprompted\n"
           "        STEP: inquiry global-request program-request header-request data-request\n"
           "              global-dump program-dump header-dump data-dump any\n"
           "Memory file: \"ZT5SIMEM\", global block (256), program memories (8 x 702), then for each\n"
           "bank A-D its 16-byte header, the PCM byte count (4 bytes, big-endian) and the PCM.\n";
}

// Returns false with a message in error, or with the bare word "help" when help was asked for,
// which the caller has to tell apart. Options set before a failure stay set, so the result is
// complete only after true. When an option is repeated the last value wins, except for --fault,
// where each one adds to the list.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        if (name == "--help" || name == "-h") {
            error = "help";
            return false;
        }
        // Handled before the check for a following value, because this option takes none and may
        // stand last.
        if (name == "--log") {
            options.log = true;
            continue;
        }
        if (i + 1 >= argc) {
            error = std::string("missing value after ") + argv[i];
            return false;
        }
        // Moves the index past the value, so the loop goes on with the next option name.
        std::string_view value = argv[++i];
        bool ok = true;
        if (name == "--socket") options.socketPath = value;
        else if (name == "--memory-out") options.memoryOut = value;
        else if (name == "--seed") ok = ParseNumber(value, options.seed);
        else if (name == "--frames") ok = ParseFrames(value, options.frames);
        else if (name == "--channel") ok = ParseNumber(value, options.channel) && options.channel >= 0 && options.channel <= 15;
        else if (name == "--delay") ok = ParseNumber(value, options.delayMs) && options.delayMs >= 0;
        else if (name == "--chunks") ok = ParseRange(value, options.chunkMin, options.chunkMax);
        else if (name == "--pause-us") ok = ParseNumber(value, options.pauseUs) && options.pauseUs >= 0;
        else if (name == "--realtime") ok = ParseNumber(value, options.realTimeEvery) && options.realTimeEvery >= 1;
        else if (name == "--fault") {
            Fault fault;
            ok = ParseFault(value, fault);
            // The fault is built in a local variable, so a rejected one never enters the list.
            if (ok) options.faults.push_back(fault);
        } else {
            error = std::string("unknown option ") + std::string(name);
            return false;
        }
        if (!ok) {
            error = std::string("bad value for ") + std::string(name) + ": " + std::string(value);
            return false;
        }
    }
    // Checked after the loop because the options may come in any order; an empty path counts as
    // missing.
    if (options.socketPath.empty()) {
        error = "--socket PATH is required";
        return false;
    }
    return true;
}

}  // namespace simunit
