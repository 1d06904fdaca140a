// Measures, without asserting any time: Receive All Data of four full banks from the simulated
// unit, and the processor time spent while waiting for a reply that does not come.

#include "TransferFixture.h"

#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>

namespace transfertest {
namespace {

// Counts processor time of all threads in this process; time spent asleep in a wait does not add
// to it.
double ProcessCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The system adds a child's time to this total only once the child has ended and been waited for,
// so a running simulator does not show up here.
double ChildrenCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class TransferPerformanceTest : public TransferTest {};

TEST_F(TransferPerformanceTest, ReceiveAllDataOfFourFullBanks)
{
    const std::string full = std::to_string(CQ4470SampleData::kCapacity);
    // Without the simulator's log, which would cost it more than the transfer.
    auto sim = std::make_unique<SimUnitProcess>(std::vector<std::string>{"--frames", full + "," + full + "," + full + "," + full});
    ASSERT_TRUE(sim->IsReady());
    UseSockets({sim->socketPath});
    host.settings.Choose("zt5sim");
    // Longer waits than the fixture's defaults of 600 ms and 8 ticks, as the banks are full.
    StartManager(5000, 90);
    YmRef<CQ4470AllData> document = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());

    const double cpuBefore = ProcessCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(manager->ReceiveAllData(document.Get()));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    // Read just before Stop: the simulator's whole time enters the total when it ends, so the
    // difference across Stop is its cost.
    const double childBefore = ChildrenCpuSeconds();
    EXPECT_EQ(sim->Stop(), 0);
    const double simulator = ChildrenCpuSeconds() - childBefore;
    EXPECT_EQ(Differences(*document, sim->ReadMemory()), "");

    // Counts the four sample dumps at four bytes a frame, in units of a million bytes; headers,
    // programs and global data are left out.
    const double wire = 4.0 * CQ4470SysEx::SampleDataDumpLength(CQ4470SampleData::kCapacity * 4) / 1e6;
    std::printf("Receive All Data, 4 full banks (%.1f MB of dumps): %.3f s wall, editor CPU %.3f s, "
                "simulator CPU %.3f s\n", wire, wall, cpu, simulator);
    // Goes into the test report as whole milliseconds; the cast drops the fraction, so 1.2345 s is
    // recorded as 1234.
    RecordProperty("wall_ms", static_cast<int>(wall * 1000));
    RecordProperty("editor_cpu_ms", static_cast<int>(cpu * 1000));
}

TEST_F(TransferPerformanceTest, WaitingForAReplyUsesAlmostNoProcessorTime)
{
    auto sim = StartSim({"--fault", "silence:inquiry"}, scratch.File("sim.log"));
    ASSERT_TRUE(sim->IsReady());
    UseSockets({sim->socketPath});
    host.settings.Choose("zt5sim");
    StartManager(1000);
    YmRef<CQ4470AllData> document = YmRef<CQ4470AllData>::Adopt(new CQ4470AllData());

    const double cpuBefore = ProcessCpuSeconds();
    // The inquiry gets no answer, so the transfer has to end with exception code 4; a plain false
    // would give -100. The reply timeout of 1000 ms is the wait being measured.
    EXPECT_EQ(CodeOf([&] { return manager->ReceiveGlobalData(document->GetGlobalData()); }), 4);
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    std::printf("1000 ms wait for a reply: %.1f ms of processor time\n", cpu * 1000);
    RecordProperty("wait_cpu_ms", static_cast<int>(cpu * 1000));
}

}  // namespace
}  // namespace transfertest
