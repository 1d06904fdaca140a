/*
 * Exercises the page's file menu and its transfers with a simulated unit, both through the page's
 * own buttons. File choosers, menus and message boxes are answered by scripts that have to be set
 * before the click that opens them. The file tests compare exported bytes; the transfer tests stop
 * the simulator and compare its memory image with the page's bank. The transfer fixture builds on
 * the file fixture, so both start with the same filled bank 0.
 */
#include "PageFixture.h"

#include "app/preferences/Q4470PreferencesData.h"
#include "device/transfer/Q4470MidiManager.h"
#include "device/transfer/TransferFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pagetest {
namespace {

using namespace samplelibrarian;

// A file that cannot be opened gives an empty vector, not an error, so callers must check for
// emptiness before comparing two results.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PageFiles : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        if (HasFatalFailure()) return;
        Fill(0, 1234, 48000);
        // Tempo and beat index are given values of their own, so that a format which dropped them
        // could not pass by falling back to defaults.
        Bank(0).SetTempo(98.0);
        Bank(0).SetBeatIndex(3);
        host->SetModified(false);
    }
    // The export menu opens on the press; entry 0 sample file, 1 WAVE, 2 AIFF.
    void Export(int entry, const std::string& path)
    {
        // Menu commands count from 1 while entries count from 0: entry 1, WAVE, is chosen as
        // command 2.
        backend.ChoosePopupCommand(static_cast<uint32_t>(entry + 1));
        backend.ChooseFile(path);
        Press(kExportButton);
        Release(kExportButton);
    }
    void Import(const std::string& path)
    {
        backend.ChooseFile(path);
        Click(kImportButton);
    }
};

TEST_F(PageFiles, ExportThenImportRoundTripsEveryFormatByteForByte)
{
    struct Case {
        int entry;
        const char* extension;
    };
    for (const Case& c : {Case{0, "t5s"}, Case{1, "wav"}, Case{2, "aif"}}) {
        SCOPED_TRACE(c.extension);
        const std::string first = dir.File(std::string("first.") + c.extension);
        const std::string second = dir.File(std::string("second.") + c.extension);
        host->SetSampleBank(0);
        Click("BtnSampleBankA");
        Export(c.entry, first);
        EXPECT_FALSE(host->IsModified());
        // Without this, two exports that both failed to write would compare as equal.
        ASSERT_FALSE(ReadAll(first).empty());

        Click("BtnSampleBankC");
        Import(first);
        EXPECT_TRUE(host->IsModified());
        EXPECT_EQ(Mark(2), 1234);
        EXPECT_NEAR(Bank(2).GetTempo(), 98.0, 0.001);
        Export(c.entry, second);
        // Exporting the imported bank again compares everything the format stores, including
        // fields that are not checked one by one.
        EXPECT_EQ(ReadAll(first), ReadAll(second));
        // The next round expects an export to leave the flag false, so the change made by this
        // round's import has to be cleared.
        host->SetModified(false);
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(PageFiles, ADamagedFileShowsItsMessageAndTheBankStays)
{
    const std::string path = WriteFile("broken.t5s", {'Z', 'T', '5', 'F', 0, 0});
    Import(path);
    // Exactly one message, and neither the bank nor the busy state may keep a trace of the failed
    // import.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(Mark(0), 1234);
    EXPECT_EQ(Bank(0).GetSampleFrames(), 48000);
    EXPECT_FALSE(host->IsModified());
    EXPECT_FALSE(host->IsBusy());
}

TEST_F(PageFiles, ACancelledChooserOrMenuDoesNothing)
{
    Click(kImportButton);  // no file scripted: the chooser is cancelled
    Press(kExportButton);  // no entry scripted: the menu is dismissed
    Release(kExportButton);
    EXPECT_EQ(Mark(0), 1234);
    EXPECT_FALSE(host->IsModified());
    EXPECT_FALSE(host->IsBusy());
    EXPECT_FALSE(host->IsDialogShown());
}

// Receive and Transmit of one bank against the simulated unit.
class PageTransfer : public PageFiles {
protected:
    void SetUp() override
    {
        hosttest::FindSimulatedUnit();
        // The lookup above must come first, as it sets the path tested here. GTEST_SKIP returns
        // from this function, so the base SetUp does not run, yet googletest still calls TearDown;
        // that path has to work without a built page.
        if (miditest::SimUnitProcess::ProgramPath().empty()) GTEST_SKIP() << "the simulated unit was not built";
        PageFiles::SetUp();
        if (HasFatalFailure()) return;
        host->GetMidiManager()->SetReplyTimeout(600);
        host->GetMidiManager()->SetDumpIdleTickLimit(8);
    }
    void TearDown() override
    {
        ::unsetenv("ZT5_MIDI_SOCKETS");
        // The variable belongs to the whole process, so it is removed before the base cleanup to
        // keep later tests from seeing this simulator's socket.
        PageFiles::TearDown();
    }
    void Use(const miditest::SimUnitProcess& sim)
    {
        ::setenv("ZT5_MIDI_SOCKETS", sim.socketPath.c_str(), 1);
        CQ4470PreferencesData* preferences = host->GetPreferences();
        // Auto-detection is turned off so that the device names and indexes set below decide the
        // connection.
        preferences->SetMidiDeviceAutoDetect(false);
        preferences->SetMidiInDeviceName("zt5sim");
        preferences->SetMidiInDeviceIndex(0);
        preferences->SetMidiOutDeviceName("zt5sim");
        preferences->SetMidiOutDeviceIndex(0);
    }
    // Returns an empty string when header and PCM both match, otherwise the names of the parts
    // that differ, such as "header; pcm; ". Comparing with "" thus prints the reason on failure.
    static std::string BankDifference(CQ4470SampleData& sample, const miditest::SimMemoryImage& image, int bank)
    {
        if (!image.valid) return "no memory image";
        std::string out;
        if (transfertest::SampleHeader(sample) != image.headers[static_cast<size_t>(bank)]) out += "header; ";
        if (transfertest::SamplePcm(sample) != image.pcm[static_cast<size_t>(bank)]) out += "pcm; ";
        return out;
    }
};

TEST_F(PageTransfer, ReceiveTakesTheUnitsBankAndStopsThePreview)
{
    auto sim = transfertest::StartSim({"--frames", "300"}, dir.File("sim.log"));
    ASSERT_TRUE(sim->IsReady());
    Use(*sim);
    Click(kPreviewButton);
    // Playback must really be running first, or the later check that receiving stopped it would
    // prove nothing.
    ASSERT_TRUE(host->GetAudioEngine()->IsPlaying());
    Click("BtnSampleBankB");
    Click(kReceiveButton);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(host->IsModified());
    EXPECT_FALSE(host->GetAudioEngine()->IsPlaying());
    EXPECT_EQ(Value(kPreviewButton), 1);
    EXPECT_EQ(Mark(0), 1234);
    // The simulator is stopped before its memory is read, here and in the transmit test, so the
    // image is taken after the transfer has ended.
    sim->Stop();
    EXPECT_EQ(BankDifference(Bank(1), sim->ReadMemory(), 1), "");
}

TEST_F(PageTransfer, AUnitFaultLeavesTheBank)
{
    auto sim = transfertest::StartSim({"--fault", "silence:inquiry"}, dir.File("sim.log"));
    ASSERT_TRUE(sim->IsReady());
    Use(*sim);
    Click(kReceiveButton);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    // The unit stays silent at the inquiry, so the transfer ends before any data could replace the
    // bank; one message is shown and the host is free again.
    EXPECT_EQ(Mark(0), 1234);
    EXPECT_EQ(Bank(0).GetSampleFrames(), 48000);
    EXPECT_FALSE(host->IsModified());
    EXPECT_FALSE(host->IsBusy());
}

TEST_F(PageTransfer, TransmitAfterYesSendsTheBankAndNoSendsNothing)
{
    // Makes the page ask before sending; both halves count exactly one box, the question itself.
    host->GetPreferences()->SetWarnBeforeTransmit(true);
    {
        auto sim = transfertest::StartSim({"--frames", "300"}, dir.File("sim-no.log"));
        ASSERT_TRUE(sim->IsReady());
        Use(*sim);
        boxes.Answer(native::MessageAnswer::kNo);
        Click(kTransmitButton);
        EXPECT_EQ(boxes.Shown().size(), 1u);
        sim->Stop();
        EXPECT_NE(BankDifference(Bank(0), sim->ReadMemory(), 0), "");
    }
    // Drops the question from the first half, so the count of one below covers the second transmit
    // only. The block above has already ended the first simulator's lifetime.
    boxes.Forget();
    auto sim = transfertest::StartSim({"--frames", "300"}, dir.File("sim-yes.log"));
    ASSERT_TRUE(sim->IsReady());
    Use(*sim);
    boxes.Answer(native::MessageAnswer::kYes);
    Click(kTransmitButton);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    // Transmitting only reads the bank, so a successful send must not mark the document as
    // changed.
    EXPECT_FALSE(host->IsModified());
    sim->Stop();
    EXPECT_EQ(BankDifference(Bank(0), sim->ReadMemory(), 0), "");
}

}  // namespace
}  // namespace pagetest
