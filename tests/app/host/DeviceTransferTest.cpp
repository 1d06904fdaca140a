#include "app/host/Q4470Host.h"
#include "app/preferences/Q4470PreferencesData.h"
#include "app/support/HostFixture.h"
#include "device/transfer/Q4470DeviceTransfer.h"
#include "device/data/Q4470GlobalData.h"
#include "device/data/Q4470ProgramMemorySet.h"
#include "device/data/Q4470SampleData.h"

#include <gtest/gtest.h>

#include <functional>

namespace hosttest {
namespace {

class DeviceTransfer : public HostFixture {};

TEST_F(DeviceTransfer, WithoutTheHostsLinkEveryEntryAnswersFalseAndShowsNothing)
{
    ASSERT_EQ(GetQ4470DeviceTransferLink(), nullptr);  // no main window yet
    EXPECT_FALSE(Document().ReceiveFromDevice());
    EXPECT_FALSE(Document().GetGlobalData()->TransmitToDevice());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DeviceTransfer, EachEntryIsBusyWhileItRunsAndShowsItsFailure)
{
    OpenMainWindow();
    ASSERT_EQ(GetQ4470DeviceTransferLink(), host);
    const std::vector<std::pair<const char*, std::function<bool()>>> entries = {
        {"all, receive", [&] { return Document().ReceiveFromDevice(); }},
        {"all, transmit", [&] { return Document().TransmitToDevice(); }},
        {"global, receive", [&] { return Document().GetGlobalData()->ReceiveFromDevice(); }},
        {"global, transmit", [&] { return Document().GetGlobalData()->TransmitToDevice(); }},
        {"programs, receive", [&] { return Document().GetProgramMemorySet()->ReceiveFromDevice(); }},
        {"programs, transmit", [&] { return Document().GetProgramMemorySet()->TransmitToDevice(); }},
        {"sample, receive", [&] { return Document().GetSampleData(1)->ReceiveFromDevice(1); }},
        {"sample, transmit", [&] { return Document().GetSampleData(1)->TransmitToDevice(1); }},
    };
    // No port is chosen and detection finds no unit: every transfer fails with its message.
    host->GetPreferences()->SetMidiDeviceAutoDetect(false);
    bool busyWhileShown = false;
    boxes.OnShow([&](const native::MessageBoxRequest&) { busyWhileShown = host->IsBusy(); });
    for (const auto& [name, entry] : entries) {
        boxes.Forget();
        busyWhileShown = false;
        EXPECT_FALSE(entry()) << name;
        EXPECT_EQ(boxes.Shown().size(), 1u) << name;
        EXPECT_TRUE(busyWhileShown) << name;
        EXPECT_FALSE(host->IsBusy()) << name;
    }
    CloseMainWindow();
    EXPECT_EQ(GetQ4470DeviceTransferLink(), nullptr);
}

}  // namespace
}  // namespace hosttest
