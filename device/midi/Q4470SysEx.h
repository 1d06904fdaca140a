#pragma once

#include <cstdint>
#include <vector>

// The unit's System Exclusive messages, byte for byte: the universal device inquiry, the maker's
// requests and dumps, and the classification of what the unit sends back. Every maker message
// begins F0 42 3g 00 01 1A ff (g the device channel, ff the function).
class CQ4470SysEx {
public:
    // Sizes of the dumps' data before packing.
    static constexpr int32_t kGlobalBlockSize = 256;
    static constexpr int32_t kProgramMemorySize = 702;
    static constexpr int32_t kSampleHeaderSize = 16;
    // The largest sample's PCM: 671,744 frames of 4 bytes.
    static constexpr int32_t kMaxSamplePcmSize = 671744 * 4;

    static constexpr uint8_t kMakerId = 0x42;
    static constexpr uint8_t kUniversalNonRealTime = 0x7E;

    enum Function : uint8_t {
        kFunctionSampleDataRequest = 0x27,  // both ways: the editor asks, or the unit asks for it
        kFunctionGlobalRequest = 0x0E,
        kFunctionProgramRequest = 0x1C,
        kFunctionSampleHeaderRequest = 0x1E,
        kFunctionGlobalDump = 0x51,
        kFunctionProgramDump = 0x4C,
        kFunctionSampleHeaderDump = 0x4E,
        kFunctionSampleDataDump = 0x4F,
        kFunctionAccepted = 0x21,
        kFunctionRefused = 0x22,
        kFunctionStatus = 0x01,
        kFunctionBusy = 0x28,
        kFunctionRecording = 0x29,
    };

    // Results of classifying a received message.
    enum Result : int32_t {
        kResultBroken = -2,  // a function the unit sends, of the wrong length
        kResultNotAReply = -1,
        kResultIdentity = 0,
        kResultAccepted = 1,
        kResultRefused = 2,
        kResultStatus = 3,
        kResultGlobalDump = 4,
        kResultProgramDump = 5,
        kResultSampleHeaderDump = 6,
        kResultSampleDataRequest = 7,
        kResultSampleDataDump = 8,
        kResultBusy = 9,
        kResultRecording = 10,
    };

    struct Classification {
        int32_t result = kResultNotAReply;
        // The data part (up to, not including, the F7) for results 0 to 10.
        int32_t dataOffset = 0;
        int32_t dataLength = 0;
    };

    struct Identity {
        int32_t channel = 0;
        int32_t manufacturer = 0;
        int32_t family = 0;
        int32_t member = 0;
    };

    // Messages to the unit. Numbers (program 0-7, bank 0-3) are masked to 7 bits and the
    // channel to 4.
    static std::vector<uint8_t> DeviceInquiry();
    static std::vector<uint8_t> GlobalDumpRequest(int32_t channel);
    static std::vector<uint8_t> ProgramDumpRequest(int32_t channel, int32_t number);
    static std::vector<uint8_t> SampleHeaderDumpRequest(int32_t channel, int32_t bank);
    static std::vector<uint8_t> SampleDataDumpRequest(int32_t channel);
    // The dumps take their data unpacked and pack it; they are empty when the data is null.
    static std::vector<uint8_t> GlobalDump(int32_t channel, const uint8_t* block256);
    static std::vector<uint8_t> ProgramDump(int32_t channel, int32_t number, const uint8_t* memory702);
    static std::vector<uint8_t> SampleHeaderDump(int32_t channel, int32_t bank, const uint8_t* header16);
    static std::vector<uint8_t> SampleDataDump(int32_t channel, const uint8_t* pcm, int32_t pcmBytes);

    // Exact lengths of the messages that carry data.
    static int32_t GlobalDumpLength();        // 301
    static int32_t ProgramDumpLength();       // 812
    static int32_t SampleHeaderDumpLength();  // 28
    static int32_t SampleDataDumpLength(int32_t pcmBytes);  // 10 + packed(N)

    // Writes the channel into the low nibble of byte 2 of a maker message.
    static void SetChannel(uint8_t* message, int32_t length, int32_t channel);

    // Classifies by byte 1: 7E an inquiry reply, 42 a maker message, anything else -1.
    static Classification Classify(const uint8_t* bytes, int32_t length);
    static Classification ClassifyUniversal(const uint8_t* bytes, int32_t length);
    static Classification ClassifyMaker(const uint8_t* bytes, int32_t length);

    // The identity of an inquiry reply (classified 0); each number byte taken as 7 bits.
    static Identity ReadIdentity(const uint8_t* reply);
    // Whether an identity is the unit's: maker 42, family 154, member 0.
    static bool IsUnitIdentity(const Identity& identity);
    // The port scanner's test of a reply to the inquiry: length 15, F0 7E xx 06 02, and the
    // unit's identity.
    static bool IsUnitInquiryReply(const uint8_t* bytes, int32_t length);

    enum class SampleDumpCheck {
        NotADump,   // not a sample data dump: ignore it
        WrongSize,  // a sample data dump of another length than expected
        Accepted,   // exactly 10 + packed(expected) bytes; the data starts at byte 9
    };
    // The dump dialog's test of a received sample data dump against the PCM size it expects.
    static SampleDumpCheck CheckSampleDataDump(const uint8_t* bytes, int32_t length, int32_t expectedPcmBytes);
    static constexpr int32_t kSampleDataOffset = 9;

private:
    static std::vector<uint8_t> Header(int32_t channel, uint8_t function, int32_t totalLength);
};
