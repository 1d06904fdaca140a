/*
 * Tests the cache of raw MIDI ports against a made-up device folder, then the real backend against
 * whatever hardware the machine has. In the cache tests a listing reaches the fixture's scanner
 * only if the cache decides to scan, so the scan counter shows when an earlier result was reused.
 * That decision depends on the folder's contents and times, which the tests set by adding or
 * removing files and then ageing the folder. The backend tests have to pass without any sound
 * hardware, so their loops accept empty lists.
 */
#include "native/midi/RawMidiBackend.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <thread>

using namespace native::midi;

namespace {

// A device folder of our own with a scanner that counts its scans and names one port per card.
class RawMidiPortCacheTest : public ::testing::Test {
protected:
    // The scanner reads scans and complete through this, so both are declared before cache and
    // exist by the time it can run. The folder itself is not created here: each test decides
    // whether and when it appears.
    RawMidiPortCacheTest()
        : cache(folder.File("snd"), [this](const std::vector<int>& cards) {
              ++scans;
              RawMidiPorts ports;
              for (int card : cards) {
                  MidiDeviceInfo port;
                  port.name = "card " + std::to_string(card);
                  port.address = "hw:" + std::to_string(card) + ",0,0";
                  ports.inputs.push_back(port);
                  ports.outputs.push_back(port);
              }
              ports.complete = complete;
              return ports;
          })
    {
    }

    std::string Folder() const { return folder.File("snd"); }
    // A plain file with one zero byte takes the place of a device node, so only its name can tell
    // the cache what it is.
    void AddNode(const std::string& name) const { std::ofstream(Folder() + "/" + name).put('\0'); }
    // File times are coarse: an hour back, the folder counts as settled.
    void Settle() const
    {
        // Call this after the last change to the folder, since adding or removing a file sets its
        // modification time to the present again. utimensat can't set the change time, so two
        // calls within the same second give equal modification times while the change time moves
        // on.
        timespec times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, Folder().c_str(), times, 0), 0);
    }
    std::vector<std::string> Names(MidiDirection direction)
    {
        std::vector<std::string> names;
        for (const MidiDeviceInfo& port : cache.List(direction)) names.push_back(port.name);
        return names;
    }

    TempDir folder;
    // Atomic because listings from several threads may run the scanner; complete is a plain bool
    // that is changed only between listings on the test's own thread.
    std::atomic<int> scans{0};
    bool complete = true;
    RawMidiPortCache cache;
};

TEST_F(RawMidiPortCacheTest, WithoutTheFolderThereAreNoCardsAndNoScan)
{
    EXPECT_TRUE(cache.List(MidiDirection::Input).empty());
    EXPECT_TRUE(cache.List(MidiDirection::Output).empty());
    EXPECT_EQ(scans, 0);
    // A folder without control devices (sequencer and timer only) needs no scan either.
    ASSERT_EQ(::mkdir(Folder().c_str(), 0700), 0);
    AddNode("seq");
    AddNode("timer");
    EXPECT_TRUE(cache.List(MidiDirection::Input).empty());
    EXPECT_EQ(scans, 0);
}

TEST_F(RawMidiPortCacheTest, OneScanServesEveryListingUntilTheFolderChanges)
{
    ASSERT_EQ(::mkdir(Folder().c_str(), 0700), 0);
    // The nodes are made out of order, yet the names come back sorted. midiC0D0 is no control
    // device and controlCx has no card number, so the scanner must be given just cards 0 and 1.
    AddNode("controlC1");
    AddNode("controlC0");
    AddNode("midiC0D0");
    AddNode("controlCx");
    Settle();
    // 15 rounds with two listings each make 30 listings, all served by one scan that fills both
    // directions.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(Names(MidiDirection::Input), (std::vector<std::string>{"card 0", "card 1"}));
        EXPECT_EQ(Names(MidiDirection::Output), (std::vector<std::string>{"card 0", "card 1"}));
    }
    EXPECT_EQ(scans, 1);

    // A card plugged in: the next listing has it.
    AddNode("controlC2");
    Settle();
    EXPECT_EQ(Names(MidiDirection::Input), (std::vector<std::string>{"card 0", "card 1", "card 2"}));
    EXPECT_EQ(scans, 2);
    // And one unplugged.
    ASSERT_EQ(std::remove((Folder() + "/controlC0").c_str()), 0);
    Settle();
    EXPECT_EQ(Names(MidiDirection::Output), (std::vector<std::string>{"card 1", "card 2"}));
    EXPECT_EQ(Names(MidiDirection::Input), (std::vector<std::string>{"card 1", "card 2"}));
    EXPECT_EQ(scans, 3);
}

TEST_F(RawMidiPortCacheTest, AScanThatMayHaveMissedACardIsNotKept)
{
    ASSERT_EQ(::mkdir(Folder().c_str(), 0700), 0);
    AddNode("controlC0");
    // Changed within the last moment: a card added in the same tick would carry the same times.
    cache.List(MidiDirection::Input);
    cache.List(MidiDirection::Input);
    EXPECT_EQ(scans, 2);
    // A card whose control device could not be opened.
    Settle();
    complete = false;
    cache.List(MidiDirection::Input);
    cache.List(MidiDirection::Input);
    // Two more scans on top of the first two: the folder is settled now, but an incomplete result
    // is thrown away each time.
    EXPECT_EQ(scans, 4);
    complete = true;
    cache.List(MidiDirection::Input);
    cache.List(MidiDirection::Input);
    // The first complete scan is kept and the second listing reuses it, so the count goes from 4
    // to 5 and not to 6.
    EXPECT_EQ(scans, 5);
}

TEST_F(RawMidiPortCacheTest, ListingsFromSeveralThreadsShareTheScan)
{
    ASSERT_EQ(::mkdir(Folder().c_str(), 0700), 0);
    AddNode("controlC0");
    Settle();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this] {
            // 4 threads with 50 listings each make 200 listings. A single scan at the end means
            // that threads arriving during the first one got its result and did not start their
            // own.
            for (int i = 0; i < 50; ++i) EXPECT_EQ(cache.List(MidiDirection::Input).size(), 1u);
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(scans, 1);
}

TEST(RawMidiBackend, EnumeratesEveryDirectionWithHardwareAddresses)
{
    for (MidiDirection direction : {MidiDirection::Input, MidiDirection::Output}) {
        for (const MidiDeviceInfo& device : ListRawMidiDevices(direction)) {
            EXPECT_EQ(device.backend, MidiBackend::RawMidi);
            // rfind with position 0 can match only at the start, so this tests for the prefix.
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
        // The message has to name the address, so that the user can tell which port failed.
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
        // Nobody may be playing, so WouldBlock is as good as Ok; the read has to return without
        // waiting for input.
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
