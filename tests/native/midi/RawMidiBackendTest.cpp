#include "native/midi/RawMidiBackend.h"

#include <gtest/gtest.h>

using namespace native::midi;

namespace {

TEST(RawMidiBackend, EnumeratesEveryDirectionWithHardwareAddresses)
{
    for (MidiDirection direction : {MidiDirection::Input, MidiDirection::Output}) {
        for (const MidiDeviceInfo& device : ListRawMidiDevices(direction)) {
            EXPECT_EQ(device.backend, MidiBackend::RawMidi);
            EXPECT_EQ(device.address.rfind("hw:", 0), 0u) << device.address;
            EXPECT_FALSE(device.name.empty());
        }
    }
}

TEST(RawMidiBackend, MissingPortIsACleanError)
{
    MidiDeviceInfo missing;
    missing.backend = MidiBackend::RawMidi;
    missing.name = "nothing";
    missing.address = "hw:97,3,1";
    for (MidiDirection direction : {MidiDirection::Input, MidiDirection::Output}) {
        std::string error;
        EXPECT_FALSE(OpenRawMidiEndpoint(missing, direction, &error));
        EXPECT_NE(error.find("hw:97,3,1"), std::string::npos) << error;
    }
}

TEST(RawMidiBackend, OpensAndClosesRealPorts)
{
    std::vector<MidiDeviceInfo> inputs = ListRawMidiDevices(MidiDirection::Input);
    std::vector<MidiDeviceInfo> outputs = ListRawMidiDevices(MidiDirection::Output);
    if (inputs.empty() && outputs.empty()) GTEST_SKIP() << "no sound hardware: this machine has no rawmidi port";
    for (const MidiDeviceInfo& device : inputs) {
        std::string error;
        std::unique_ptr<MidiEndpoint> endpoint = OpenRawMidiEndpoint(device, MidiDirection::Input, &error);
        if (!endpoint) continue;  // another program may hold it
        EXPECT_GT(endpoint->PollDescriptorCount(), 0);
        uint8_t buffer[64];
        IoResult result = endpoint->Read(buffer, sizeof buffer);
        EXPECT_TRUE(result.status == IoStatus::Ok || result.status == IoStatus::WouldBlock);
    }
    for (const MidiDeviceInfo& device : outputs) {
        std::unique_ptr<MidiEndpoint> endpoint = OpenRawMidiEndpoint(device, MidiDirection::Output, nullptr);
        if (endpoint) {
            EXPECT_GT(endpoint->PollDescriptorCount(), 0);
        }
    }
}

}  // namespace
