/*
 * Builds and recognises the unit's System Exclusive messages, without keeping any state. Outgoing
 * messages start as a zeroed buffer of their final length with header and F7 in place, and the
 * dump builders then pack 8-bit data into the gap as 7-bit bytes. Incoming messages are sorted by
 * their second byte into universal and maker messages, and the result tells where the data part
 * lies. The same length functions serve both directions, so a fixed-size dump is accepted only at
 * the length this code would send.
 */
#include "device/midi/Q4470SysEx.h"

#include "device/midi/SevenBitPacking.h"
#include "framework/core/YmUtilities.h"

namespace {

constexpr uint8_t kSysEx = 0xF0;
constexpr uint8_t kEndOfSysEx = 0xF7;
constexpr int32_t kHeaderLength = 7;
constexpr int32_t kInquiryReplyLength = 15;
constexpr int32_t kUnitFamily = 154;

// Length of a message of header, extra bytes, packed data of n bytes and F7.
int32_t DumpLength(int32_t extra, int32_t n)
{
    // The final 1 is F7. Sample data has 2 extra bytes, so its dump is 7 + 2 + 1 = 10 bytes plus
    // the packed data.
    return kHeaderLength + extra + SevenBitPackedSize(n) + 1;
}

struct MakerRow {
    uint8_t function;
    int32_t result;
    int32_t dataOffset;
    int32_t exactLength;  // 0: at least minimumLength
    int32_t minimumLength;
};

}  // namespace

// Needs a totalLength of at least 8, the 7 header bytes and F7; a smaller one would write outside
// the buffer or overwrite the function byte. Bytes between header and F7 stay 0 for the caller to
// fill. Channel 3 makes byte 2 0x33.
std::vector<uint8_t> CQ4470SysEx::Header(int32_t channel, uint8_t function, int32_t totalLength)
{
    std::vector<uint8_t> message(static_cast<size_t>(totalLength), 0);
    const uint8_t header[kHeaderLength] = {kSysEx, kMakerId, static_cast<uint8_t>(0x30 | (channel & 0x0F)),
                                           0x00, 0x01, 0x1A, function};
    for (int32_t i = 0; i < kHeaderLength; ++i) message[static_cast<size_t>(i)] = header[i];
    message.back() = kEndOfSysEx;
    return message;
}

std::vector<uint8_t> CQ4470SysEx::DeviceInquiry()
{
    return {kSysEx, kUniversalNonRealTime, 0x7F, 0x06, 0x01, kEndOfSysEx};
}

std::vector<uint8_t> CQ4470SysEx::GlobalDumpRequest(int32_t channel)
{
    return Header(channel, kFunctionGlobalRequest, 8);
}

std::vector<uint8_t> CQ4470SysEx::ProgramDumpRequest(int32_t channel, int32_t number)
{
    std::vector<uint8_t> message = Header(channel, kFunctionProgramRequest, 9);
    // Data bytes must stay below 0x80, or the receiver would take them for a status byte; 128
    // therefore becomes 0.
    message[7] = static_cast<uint8_t>(number & 0x7F);
    return message;
}

std::vector<uint8_t> CQ4470SysEx::SampleHeaderDumpRequest(int32_t channel, int32_t bank)
{
    std::vector<uint8_t> message = Header(channel, kFunctionSampleHeaderRequest, 9);
    message[7] = static_cast<uint8_t>(bank & 0x7F);
    return message;
}

std::vector<uint8_t> CQ4470SysEx::SampleDataDumpRequest(int32_t channel)
{
    return Header(channel, kFunctionSampleDataRequest, 8);
}

std::vector<uint8_t> CQ4470SysEx::GlobalDump(int32_t channel, const uint8_t* block256)
{
    // An empty vector stands for "nothing to send"; the caller must check for it.
    if (block256 == nullptr) return {};
    std::vector<uint8_t> message = Header(channel, kFunctionGlobalDump, GlobalDumpLength());
    SevenBitPack(message.data() + kHeaderLength, block256, kGlobalBlockSize);
    return message;
}

std::vector<uint8_t> CQ4470SysEx::ProgramDump(int32_t channel, int32_t number, const uint8_t* memory702)
{
    if (memory702 == nullptr) return {};
    std::vector<uint8_t> message = Header(channel, kFunctionProgramDump, ProgramDumpLength());
    message[7] = static_cast<uint8_t>(number & 0x7F);
    // Packing starts at 8, after the program number; the length counted that byte as the one
    // extra, so the packed data ends just before F7.
    SevenBitPack(message.data() + 8, memory702, kProgramMemorySize);
    return message;
}

std::vector<uint8_t> CQ4470SysEx::SampleHeaderDump(int32_t channel, int32_t bank, const uint8_t* header16)
{
    if (header16 == nullptr) return {};
    std::vector<uint8_t> message = Header(channel, kFunctionSampleHeaderDump, SampleHeaderDumpLength());
    message[7] = static_cast<uint8_t>(bank & 0x7F);
    SevenBitPack(message.data() + 8, header16, kSampleHeaderSize);
    return message;
}

std::vector<uint8_t> CQ4470SysEx::SampleDataDump(int32_t channel, const uint8_t* pcm, int32_t pcmBytes)
{
    if (pcm == nullptr || pcmBytes < 0) return {};
    std::vector<uint8_t> message = Header(channel, kFunctionSampleDataDump, SampleDataDumpLength(pcmBytes));
    // bytes 7 and 8 stay 00 00
    SevenBitPack(message.data() + kSampleDataOffset, pcm, pcmBytes);
    return message;
}

int32_t CQ4470SysEx::GlobalDumpLength()
{
    return DumpLength(0, kGlobalBlockSize);
}

int32_t CQ4470SysEx::ProgramDumpLength()
{
    return DumpLength(1, kProgramMemorySize);
}

int32_t CQ4470SysEx::SampleHeaderDumpLength()
{
    return DumpLength(1, kSampleHeaderSize);
}

int32_t CQ4470SysEx::SampleDataDumpLength(int32_t pcmBytes)
{
    return DumpLength(2, pcmBytes);
}

void CQ4470SysEx::SetChannel(uint8_t* message, int32_t length, int32_t channel)
{
    if (message == nullptr || length < 3) return;
    // Keeps the upper half of the byte: 0x30 with channel 5 becomes 0x35.
    message[2] = static_cast<uint8_t>((message[2] & 0xF0) | (channel & 0x0F));
}

CQ4470SysEx::Classification CQ4470SysEx::Classify(const uint8_t* bytes, int32_t length)
{
    // Two bytes are enough to read the maker byte; the chosen classifier checks the length it
    // needs itself.
    if (bytes == nullptr || length < 2) return {};
    if (bytes[1] == kUniversalNonRealTime) return ClassifyUniversal(bytes, length);
    if (bytes[1] == kMakerId) return ClassifyMaker(bytes, length);
    return {};
}

CQ4470SysEx::Classification CQ4470SysEx::ClassifyUniversal(const uint8_t* bytes, int32_t length)
{
    if (bytes == nullptr || length != kInquiryReplyLength || bytes[3] != 0x06 || bytes[4] != 0x02) return {};
    // Data runs from byte 5 to byte 13, 9 bytes, leaving out F7 at byte 14.
    return {kResultIdentity, 5, 9};
}

CQ4470SysEx::Classification CQ4470SysEx::ClassifyMaker(const uint8_t* bytes, int32_t length)
{
    if (bytes == nullptr || length < kHeaderLength) return {};
    // The lower half of byte 2 is masked off, so a message on any channel is recognised.
    if ((bytes[2] & 0xF0) != 0x30 || bytes[3] != 0x00 || bytes[4] != 0x01 || bytes[5] != 0x1A) return {};

    // Columns follow MakerRow. Sample data is the one row without an exact length, since its size
    // depends on the sample; CheckSampleDataDump compares it with an expected size.
    const MakerRow rows[] = {
        {kFunctionAccepted, kResultAccepted, 7, 8, 0},
        {kFunctionRefused, kResultRefused, 7, 8, 0},
        {kFunctionStatus, kResultStatus, 7, 9, 0},
        {kFunctionGlobalDump, kResultGlobalDump, 7, GlobalDumpLength(), 0},
        {kFunctionProgramDump, kResultProgramDump, 8, ProgramDumpLength(), 0},
        {kFunctionSampleHeaderDump, kResultSampleHeaderDump, 8, SampleHeaderDumpLength(), 0},
        {kFunctionSampleDataRequest, kResultSampleDataRequest, 7, 8, 0},
        {kFunctionSampleDataDump, kResultSampleDataDump, kSampleDataOffset, 0, 9},
        {kFunctionBusy, kResultBusy, 7, 8, 0},
        {kFunctionRecording, kResultRecording, 7, 8, 0},
    };
    for (const MakerRow& row : rows) {
        if (row.function != bytes[6]) continue;
        bool fits = row.exactLength != 0 ? length == row.exactLength : length >= row.minimumLength;
        // A known function at the wrong length is reported as broken, unlike an unknown function,
        // which gets the default classification.
        if (!fits) return {kResultBroken, 0, 0};
        // Takes off F7 and everything before the data. A status message gives 9 - 1 - 7 = 1 byte;
        // a 9-byte sample dump would give -1, which the next line turns into 0.
        int32_t dataLength = length - 1 - row.dataOffset;
        return {row.result, row.dataOffset, dataLength > 0 ? dataLength : 0};
    }
    return {};
}

// Reads up to byte 9 without knowing the length, so the caller must have checked it first. A null
// reply gives a default Identity.
CQ4470SysEx::Identity CQ4470SysEx::ReadIdentity(const uint8_t* reply)
{
    Identity identity;
    if (reply == nullptr) return identity;
    identity.channel = reply[2] & 0x0F;
    identity.manufacturer = reply[5] & 0x7F;
    // Two 7-bit halves, low one first: 1A 01 gives 26 + 128 * 1 = 154, the unit's family.
    identity.family = (reply[6] & 0x7F) + 128 * (reply[7] & 0x7F);
    identity.member = (reply[8] & 0x7F) + 128 * (reply[9] & 0x7F);
    return identity;
}

bool CQ4470SysEx::IsUnitIdentity(const Identity& identity)
{
    return identity.manufacturer == kMakerId && identity.family == kUnitFamily && identity.member == 0;
}

// Also checks bytes 0 and 1, which ClassifyUniversal does not look at, so it can be given a raw
// message.
bool CQ4470SysEx::IsUnitInquiryReply(const uint8_t* bytes, int32_t length)
{
    if (bytes == nullptr || length != kInquiryReplyLength) return false;
    if (bytes[0] != kSysEx || bytes[1] != kUniversalNonRealTime || bytes[3] != 0x06 || bytes[4] != 0x02) {
        return false;
    }
    return IsUnitIdentity(ReadIdentity(bytes));
}

CQ4470SysEx::SampleDumpCheck CQ4470SysEx::CheckSampleDataDump(const uint8_t* bytes, int32_t length,
                                                              int32_t expectedPcmBytes)
{
    // Ten bytes are a dump with no packed data at all, so at least 11 are needed.
    if (bytes == nullptr || length <= 10) return SampleDumpCheck::NotADump;
    const uint8_t header[kHeaderLength] = {kSysEx, kMakerId, 0x30, 0x00, 0x01, 0x1A, kFunctionSampleDataDump};
    for (int32_t i = 0; i < kHeaderLength; ++i) {
        // Only the upper half of byte 2 is compared, so the channel does not matter.
        uint8_t byte = i == 2 ? static_cast<uint8_t>(bytes[i] & 0xF0) : bytes[i];
        if (byte != header[i]) return SampleDumpCheck::NotADump;
    }
    // Reached only after the header matched, so WrongSize means a real sample data dump of another
    // length, or a negative expected size.
    if (expectedPcmBytes < 0 || length != SampleDataDumpLength(expectedPcmBytes)) return SampleDumpCheck::WrongSize;
    return SampleDumpCheck::Accepted;
}
