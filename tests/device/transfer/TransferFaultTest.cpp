// Faults of the unit at every step: each ends the transfer with its own code, leaves the
// document as it was, closes the ports and leaves no dialog open.

#include "TransferFixture.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <vector>

namespace transfertest {
namespace {

using Code = CQ4470MidiException;

enum class Kind { kReceiveAll, kReceiveSample, kReceivePrograms, kReceiveGlobal, kTransmitAll, kTransmitGlobal };

struct FaultCase {
    const char* fault;  // the simulator's --fault, or "" for another option
    Kind kind;
    int32_t code;
    std::vector<std::string> options = {};
    uint32_t replyTimeoutMs = 400;
};

class TransferFaultTest : public TransferTest, public ::testing::WithParamInterface<FaultCase> {};

bool RunTransfer(CQ4470MidiManager& manager, Kind kind, CQ4470AllData& document)
{
    switch (kind) {
    case Kind::kReceiveAll: return manager.ReceiveAllData(&document);
    case Kind::kReceiveSample: return manager.ReceiveSample(1, document.GetSampleData(1));
    case Kind::kReceivePrograms: return manager.ReceiveProgramMemories(document.GetProgramMemorySet());
    case Kind::kReceiveGlobal: return manager.ReceiveGlobalData(document.GetGlobalData());
    case Kind::kTransmitAll: return manager.TransmitAllData(&document);
    case Kind::kTransmitGlobal: return manager.TransmitGlobalData(document.GetGlobalData());
    }
    return false;
}

TEST_P(TransferFaultTest, EndsWithItsCodeAndChangesNothing)
{
    const FaultCase& c = GetParam();
    std::vector<std::string> options{"--frames", "300,200,0,100"};
    if (c.fault[0] != '\0') options.insert(options.end(), {"--fault", c.fault});
    options.insert(options.end(), c.options.begin(), c.options.end());
    auto sim = Sim(options);
    UseSockets({sim->socketPath});
    host.settings.Choose("zt5sim");
    StartManager(c.replyTimeoutMs, 8);

    YmRef<CQ4470AllData> document = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());
    FillDocument(*document, 11, 150);
    YmRef<CQ4470AllData> before = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());
    before->Copy(document.Get());

    EXPECT_EQ(CodeOf([&] { return RunTransfer(*manager, c.kind, *document); }), c.code);
    ExpectCleanEnd();

    // The document is as it was, down to every sample's audio.
    ASSERT_EQ(sim->Stop(), 0);
    SimMemoryImage original;
    original.valid = true;
    const auto& block = before->GetGlobalData()->GetBlock();
    original.global.assign(block.begin(), block.end());
    for (int i = 0; i < 8; ++i) {
        const auto& dump = before->GetProgramMemory(i)->GetDump();
        original.programs.emplace_back(dump.begin(), dump.end());
    }
    for (int b = 0; b < 4; ++b) {
        original.headers.push_back(SampleHeader(*before->GetSampleData(b)));
        original.pcm.push_back(SamplePcm(*before->GetSampleData(b)));
    }
    EXPECT_EQ(Differences(*document, original), "");
}

std::string CaseName(const ::testing::TestParamInfo<FaultCase>& info)
{
    static const char* const kinds[] = {"ReceiveAll", "ReceiveSample", "ReceivePrograms",
                                        "ReceiveGlobal", "TransmitAll", "TransmitGlobal"};
    std::string name = std::string(kinds[static_cast<int>(info.param.kind)]) + "_" +
                       (info.param.fault[0] != '\0' ? info.param.fault : "late");
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TransferFaultTest,
    ::testing::Values(
        // The inquiry.
        FaultCase{"silence:inquiry", Kind::kReceiveAll, Code::kTimeout},
        FaultCase{"busy:inquiry", Kind::kReceiveAll, Code::kUsbModeOrSdCard},
        FaultCase{"recording:inquiry", Kind::kTransmitAll, Code::kRecording},
        FaultCase{"refuse:inquiry", Kind::kReceiveGlobal, Code::kErrorReply},
        // Sample header and data.
        FaultCase{"silence:header-request", Kind::kReceiveAll, Code::kTimeout},
        FaultCase{"busy:header-request", Kind::kReceiveSample, Code::kUsbModeOrSdCard},
        FaultCase{"wrong-length:header-request", Kind::kReceiveSample, Code::kTimeout},
        FaultCase{"over-capacity:header-request", Kind::kReceiveAll, Code::kBrokenMessage},
        FaultCase{"silence:data-request", Kind::kReceiveSample, Code::kTimeout},
        FaultCase{"busy:data-request", Kind::kReceiveAll, Code::kUsbModeOrSdCard},
        FaultCase{"recording:data-request", Kind::kReceiveSample, Code::kRecording},
        FaultCase{"refuse:data-request", Kind::kReceiveSample, Code::kErrorReply},
        FaultCase{"stall:data-request", Kind::kReceiveAll, Code::kTimeout},
        FaultCase{"truncate:data-request", Kind::kReceiveSample, Code::kBrokenMessage},
        FaultCase{"overlong:data-request", Kind::kReceiveAll, Code::kBrokenMessage},
        // Program memories and the global block.
        FaultCase{"wrong-length:program-request", Kind::kReceivePrograms, Code::kTimeout},
        FaultCase{"busy:program-request@5", Kind::kReceiveAll, Code::kUsbModeOrSdCard},
        FaultCase{"refuse:program-request@2", Kind::kReceivePrograms, Code::kErrorReply},
        FaultCase{"recording:global-request", Kind::kReceiveAll, Code::kRecording},
        // Transmitting.
        FaultCase{"busy:header-dump", Kind::kTransmitAll, Code::kUsbModeOrSdCard},
        FaultCase{"silence:data-dump", Kind::kTransmitAll, Code::kTimeout},
        FaultCase{"refuse:data-dump@2", Kind::kTransmitAll, Code::kErrorReply},
        FaultCase{"refuse:program-dump@3", Kind::kTransmitAll, Code::kErrorReply},
        FaultCase{"recording:global-dump", Kind::kTransmitGlobal, Code::kRecording},
        FaultCase{"wrong-length:global-dump", Kind::kTransmitGlobal, Code::kTimeout},
        // A dump that comes after the dialog gave up reaches a manager that no longer waits.
        FaultCase{"", Kind::kReceiveSample, Code::kTimeout, {"--delay", "700"}, 1500}),
    CaseName);

// A unit that goes silent after a program request during Receive All: while the transfer waits
// for the reply the main loop goes on answering (a frame timer keeps running), and the transfer
// still ends with the timeout after the whole reply time, having asked once.
TEST_F(TransferTest, ASilentProgramRequestKeepsTheMainLoopAnsweringAndStillTimesOut)
{
    using Clock = std::chrono::steady_clock;
    auto sim = Sim({"--frames", "30,20,0,10", "--fault", "silence:program-request@3"});
    UseSockets({sim->socketPath});
    host.settings.Choose("zt5sim");
    constexpr uint32_t kReplyTimeoutMs = 1500;
    StartManager(kReplyTimeoutMs, 8);

    std::vector<Clock::time_point> ticks;
    const guint timer = g_timeout_add(
        10,
        +[](gpointer data) -> gboolean {
            static_cast<std::vector<Clock::time_point>*>(data)->push_back(Clock::now());
            return G_SOURCE_CONTINUE;
        },
        &ticks);
    YmRef<CQ4470AllData> document = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(CodeOf([&] { return manager->ReceiveAllData(document.Get()); }), Code::kTimeout);
    const Clock::time_point end = Clock::now();
    g_source_remove(timer);
    ExpectCleanEnd();

    // The longest stretch the main loop went unanswered, from the start of the transfer to its
    // end: well below the reply time the silent unit takes (a generous bound for slow builds).
    ticks.insert(ticks.begin(), start);
    ticks.push_back(end);
    Clock::duration longest{};
    for (size_t i = 1; i < ticks.size(); ++i) longest = std::max(longest, ticks[i] - ticks[i - 1]);
    EXPECT_LT(longest, std::chrono::milliseconds(kReplyTimeoutMs * 2 / 3));

    const std::vector<std::string> steps = Received();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "program-request program 3") << "nothing is asked after the silent request";
    EXPECT_EQ(CountOf(steps, "program-request program 3"), 1);
    EXPECT_GE(end - start, std::chrono::milliseconds(kReplyTimeoutMs)) << "the wait keeps its time";
}

}  // namespace
}  // namespace transfertest
