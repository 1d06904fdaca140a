/*
 * Runs a MIDI manager against a simulator that lives in a child process, and gathers the evidence
 * the tests judge it by. A test starts the simulator with its standard error sent to a log file,
 * publishes its socket path through ZT5_MIDI_SOCKETS, picks the device in the host's settings and
 * then starts the manager. After the transfer the log, cut down to short step names, shows the
 * order of the messages, and the simulator's memory image is compared with the document.
 */
#pragma once

// Transfers against the simulated unit in a child process, over the socket backend, with every
// dialog run by the headless runner.

#include "device/data/Q4470AllData.h"
#include "device/exceptions/Q4470MidiException.h"
#include "device/midi/VokMidi.h"
#include "device/transfer/Q4470MidiManager.h"
#include "device/transfer/Q4470MidiPortSettings.h"
#include "device/transfer/Q4470TransferHost.h"
#include "native/dialogs/HeadlessDialogs.h"
#include "support/SimUnitProcess.h"  // the simulated unit as a child process

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace transfertest {

using miditest::SimMemoryImage;
using miditest::SimUnitProcess;
using Bytes = std::vector<uint8_t>;

// Port settings held in plain fields. The name getters hand out c_str() pointers into these
// strings, so a pointer holds until the same name is next assigned.
class TestSettings : public CQ4470MidiPortSettings {
public:
    bool autoDetect = false;
    std::string inName, outName, detectedInName, detectedOutName;
    int32_t inIndex = kNoDevice, outIndex = kNoDevice, detectedInIndex = -1, detectedOutIndex = -1;

    bool GetMidiDeviceAutoDetect() const override { return autoDetect; }
    const char* GetMidiInDeviceName() const override { return inName.c_str(); }
    int32_t GetMidiInDeviceIndex() const override { return inIndex; }
    const char* GetMidiOutDeviceName() const override { return outName.c_str(); }
    int32_t GetMidiOutDeviceIndex() const override { return outIndex; }
    const char* GetDetectedMidiInDeviceName() const override { return detectedInName.c_str(); }
    int32_t GetDetectedMidiInDeviceIndex() const override { return detectedInIndex; }
    const char* GetDetectedMidiOutDeviceName() const override { return detectedOutName.c_str(); }
    int32_t GetDetectedMidiOutDeviceIndex() const override { return detectedOutIndex; }
    // The assignment copies the text, so the caller may drop its buffer afterwards; name must not
    // be null, because std::string cannot be assigned from a null pointer.
    void SetDetectedMidiInDeviceName(const char* name) override { detectedInName = name; }
    void SetDetectedMidiInDeviceIndex(int32_t index) override { detectedInIndex = index; }
    void SetDetectedMidiOutDeviceName(const char* name) override { detectedOutName = name; }
    void SetDetectedMidiOutDeviceIndex(int32_t index) override { detectedOutIndex = index; }

    // Turns detection off and gives input and output the same device, with index 0 in place of
    // kNoDevice.
    void Choose(const std::string& name)
    {
        autoDetect = false;
        inName = outName = name;
        inIndex = outIndex = 0;
    }
};

// Hands out pointers to its own members, so the host has to outlive the manager. The two counters
// let a test check that starts and finishes balance.
class TestHost : public CQ4470TransferHost {
public:
    native::HeadlessDialogParent window;
    TestSettings settings;
    int started = 0;
    int finished = 0;
    bool inputDisabledDuringTransfer = true;

    YmWindowHandle GetTransferWindow() override { return &window; }
    CQ4470MidiPortSettings* GetMidiPortSettings() override { return &settings; }
    void OnTransferStarted() override { ++started; }
    void OnTransferFinished() override { ++finished; }
};

// Starts the simulator with its log (what it receives) written to the file.
inline std::unique_ptr<SimUnitProcess> StartSim(std::vector<std::string> options, const std::string& logPath)
{
    options.push_back("--log");
    // The child inherits standard error: point it at the file while the child starts.
    const int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Keeps a second descriptor for the test's own standard error so that it can be put back. The
    // file was opened with O_TRUNC, so when a test starts several simulators on one log name, the
    // log holds just the last one's messages.
    const int saved = dup(2);
    if (fd >= 0) dup2(fd, 2);
    auto sim = std::make_unique<SimUnitProcess>(std::move(options));
    // Restored as soon as the child exists, otherwise the test's own messages would land in the
    // log too.
    if (saved >= 0) {
        dup2(saved, 2);
        close(saved);
    }
    // Closes the parent's descriptor; the child goes on writing through the standard error it
    // inherited.
    if (fd >= 0) close(fd);
    return sim;
}

// The steps the simulator received, one per message: "inquiry", "header-request bank A",
// "program-dump program 3", "data-dump" ...
inline std::vector<std::string> ReceivedSteps(const std::string& logPath)
{
    std::vector<std::string> steps;
    std::ifstream file(logPath);
    std::string line;
    const std::string prefix = "simunit: <- ";
    while (std::getline(file, line)) {
        // With position 0, rfind can match nowhere but the start of the line, so this is a prefix
        // test that skips other output.
        if (line.rfind(prefix, 0) != 0) continue;
        std::string text = line.substr(prefix.size());
        text = text.substr(0, text.find(':'));
        // "header-request, 9 bytes, bank A" -> "header-request bank A"
        std::string step = text.substr(0, text.find(','));
        // In the example the search starts at "bytes" (18), finds the next ", " at 23 and takes
        // "bank A" from 25. A message with nothing after "bytes" keeps its bare name.
        const size_t detail = text.find(", ", text.find("bytes"));
        if (detail != std::string::npos) step += " " + text.substr(detail + 2);
        steps.push_back(step);
    }
    return steps;
}

inline int CountOf(const std::vector<std::string>& steps, const std::string& step)
{
    int count = 0;
    // Whole steps are compared: "header-dump" would not count "header-dump bank C".
    for (const std::string& s : steps) count += s == step ? 1 : 0;
    return count;
}

inline Bytes SampleHeader(const CQ4470SampleData& sample)
{
    Bytes header(CQ4470SampleData::kNativeParameterSize);
    sample.GetNativeParameters(header.data());
    return header;
}

inline Bytes SamplePcm(const CQ4470SampleData& sample)
{
    Bytes pcm(sample.GetNativePcmSize());
    // An empty vector may give a null data(), so a bank without audio makes no call.
    if (!pcm.empty()) sample.GetNativePcm(pcm.data(), pcm.size());
    return pcm;
}

// Compares the parts of the document with the unit's memory; empty when they are equal.
inline std::string Differences(const CQ4470AllData& all, const SimMemoryImage& image, bool samples = true,
                               bool programs = true, bool global = true)
{
    std::ostringstream out;
    // An unusable image gives text too, so a test that expects "" fails instead of taking missing
    // memory for a match.
    if (!image.valid) return "no memory image";
    if (global) {
        const auto& block = all.GetGlobalData()->GetBlock();
        if (Bytes(block.begin(), block.end()) != image.global) out << "global differs; ";
    }
    // The flag sits in the loop condition, so false skips the whole part. Programs are reported as
    // 1 to 8, the numbering of the log.
    for (int i = 0; programs && i < 8; ++i) {
        const auto& dump = all.GetProgramMemory(i)->GetDump();
        if (Bytes(dump.begin(), dump.end()) != image.programs[i]) out << "program " << i + 1 << " differs; ";
    }
    for (int b = 0; samples && b < 4; ++b) {
        const CQ4470SampleData& sample = *all.GetSampleData(b);
        Bytes header = SampleHeader(sample);
        Bytes expected = image.headers[b];
        // It is the unit's bank that must be empty here; a document that still has audio in it is
        // caught by the PCM comparison below.
        if (image.pcm[b].empty() && header.size() == expected.size()) {
            // An empty bank keeps only its length: its other fields follow from the audio.
            header = Bytes(header.begin() + 4, header.begin() + 8);
            expected = Bytes(expected.begin() + 4, expected.begin() + 8);
        }
        if (header != expected) out << "header " << char('A' + b) << " differs; ";
        if (SamplePcm(sample) != image.pcm[b]) out << "pcm " << char('A' + b) << " differs; ";
    }
    return out.str();
}

// A fixed pattern for the document's parts, different from the simulator's.
inline void FillDocument(CQ4470AllData& all, uint32_t seed, int32_t frames)
{
    uint32_t state = seed * 2654435761u + 1;
    auto next = [&state]() {
        // Unsigned arithmetic wraps by definition, so a seed gives the same bytes on each run. The
        // top byte is taken because the low bits of such a generator repeat after short periods.
        // Global data and programs are drawn before the audio, so the frame count does not affect
        // them.
        state = state * 1664525u + 1013904223u;
        return static_cast<uint8_t>(state >> 24);
    };
    CQ4470GlobalData::Block block{};
    for (uint8_t& byte : block) byte = next() & 0x7F;
    all.GetGlobalData()->SetBlock(block.data());
    for (int i = 0; i < 8; ++i) {
        CQ4470ProgramMemoryData::Dump dump{};
        for (uint8_t& byte : dump) byte = next();
        all.GetProgramMemory(i)->SetBlock(dump.data());
    }
    for (int b = 0; b < 4; ++b) {
        Bytes header = {0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0xB0, 0x00, 0xFF, 0x04, 0x00, 0xFF, 0x7F};
        // The length field is (frames - 1) * 1024, stored high byte first in bytes 4 to 7: 1500
        // frames give 1534976, or 00 17 6C 00. Zero frames are handled apart, since 0 - 1 would
        // wrap to a huge length.
        const uint32_t length = frames > 0 ? static_cast<uint32_t>(frames - 1) * 1024u : 0u;
        header[4] = static_cast<uint8_t>(length >> 24);
        header[5] = static_cast<uint8_t>(length >> 16);
        header[6] = static_cast<uint8_t>(length >> 8);
        header[7] = static_cast<uint8_t>(length);
        // Four bytes a frame, so 1500 frames take 6000 bytes.
        Bytes pcm(frames > 0 ? static_cast<size_t>(frames) * 4 : 0);
        for (uint8_t& byte : pcm) byte = next();
        all.GetSampleData(b)->SetNativeData(header.data(), pcm.empty() ? nullptr : pcm.data(), pcm.size());
    }
}

// A manager connected to one simulator (and whatever other socket paths the test lists), with
// short waits so that faults end quickly.
class TransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp and the test body is not run, but TearDown still is, which
        // is one reason it checks for a manager.
        if (SimUnitProcess::ProgramPath().empty()) GTEST_SKIP() << "the simulated unit was not built";
        // A value inherited from the shell would otherwise bring in sockets the test did not list.
        unsetenv("ZT5_MIDI_SOCKETS");
    }
    void TearDown() override
    {
        if (manager) manager->Terminate();
        manager.reset();
        unsetenv("ZT5_MIDI_SOCKETS");
    }

    void UseSockets(const std::vector<std::string>& paths)
    {
        std::string list;
        // Joins without a leading colon: "/a" and "/b" become "/a:/b".
        for (const std::string& path : paths) list += (list.empty() ? "" : ":") + path;
        setenv("ZT5_MIDI_SOCKETS", list.c_str(), 1);
    }

    void StartManager(uint32_t replyTimeoutMs = 600, int32_t dumpIdleTicks = 8)
    {
        manager = std::make_unique<CQ4470MidiManager>();
        // A failure here leaves this method alone, before the waits are set; the calling test goes
        // on.
        ASSERT_TRUE(manager->Initialize(&host));
        manager->SetReplyTimeout(replyTimeoutMs);
        manager->SetDumpIdleTickLimit(dumpIdleTicks);
    }

    // Runs a transfer; the MIDI code it raised, or -1 when it succeeded.
    static int32_t CodeOf(const std::function<bool()>& transfer)
    {
        try {
            // A plain false gets its own value, -100, so that it passes neither for success nor
            // for a MIDI code.
            return transfer() ? -1 : -100;
        } catch (const CQ4470MidiException& e) {
            return e.GetCode();
        }
    }

    // What every transfer leaves behind, whatever its end.
    void ExpectCleanEnd()
    {
        // Needs a live manager, so tests call this before they reset it.
        EXPECT_FALSE(manager->ArePortsOpen());
        EXPECT_FALSE(manager->GetPort()->IsMidiInOpen());
        EXPECT_FALSE(manager->GetPort()->IsMidiOutOpen());
        EXPECT_TRUE(dialogs.OpenDialogs().empty());
        EXPECT_TRUE(host.window.IsInputEnabled());
        EXPECT_EQ(host.started, host.finished);
    }

    // A simulator on its own socket path, logging to a file of the test's folder.
    std::unique_ptr<SimUnitProcess> Sim(std::vector<std::string> options, const std::string& logName = "sim.log")
    {
        auto sim = StartSim(std::move(options), scratch.File(logName));
        // A simulator that is not ready marks the test as failed but is still returned.
        EXPECT_TRUE(sim->IsReady());
        return sim;
    }
    std::vector<std::string> Received(const std::string& logName = "sim.log") const
    {
        return ReceivedSteps(scratch.File(logName));
    }

    TempDir scratch;
    native::HeadlessDialogs dialogs;
    TestHost host;
    // Declared after the host, and so destroyed before it, because it was given the host's
    // address.
    std::unique_ptr<CQ4470MidiManager> manager;
};

}  // namespace transfertest
