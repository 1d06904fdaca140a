/*
 * Holds the simulated unit's memory: the constructor fills it from a seed, the static helpers
 * translate between a bank header's length field and its PCM size, and WriteTo saves everything to
 * one file. One pattern runs on through the global block, the programs and the banks, so a change
 * in fill order or in one bank's size alters all bytes after it.
 */
#include "tools/simunit/SimMemory.h"

#include <cstdio>
#include <memory>

namespace simunit {
namespace {

// xorshift32: a small deterministic pattern.
class Pattern {
public:
    explicit Pattern(uint32_t seed) : m_state(seed) {}
    uint8_t Next()
    {
        // Zero is a fixed point of the shifts and exclusive ors below, so seed 0 yields zeros
        // throughout.
        if (m_state == 0) return 0;
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<uint8_t>(m_state >> 24);
    }

private:
    uint32_t m_state;
};

void Fill(Bytes& bytes, Pattern& pattern)
{
    for (uint8_t& byte : bytes) byte = pattern.Next();
}

}  // namespace

Memory::Memory(uint32_t seed, const std::vector<int32_t>& frames)
{
    Pattern pattern(seed);
    Fill(global, pattern);
    for (Bytes& program : programs) {
        program.assign(kProgramSize, 0);
        Fill(program, pattern);
    }
    for (size_t b = 0; b < banks.size(); ++b) {
        Bank& bank = banks[b];
        // Banks beyond the end of the list start without audio.
        int32_t count = b < frames.size() ? frames[b] : 0;
        // a one-shot sample at tempo 120, beat index 4, all slices on, level 127
        bank.header = {0, 0, 0, 0, 0, 0, 0, 0, 0x04, 0xB0, 0x00, 0xFF, 0x04, 0x00, 0xFF, 0x7F};
        // The length names the last frame, not the count: 1000 frames store 999 * 1024 = 1022976,
        // bytes 00 0F 9C 00, and PcmBytesOf turns that back into 4000 bytes.
        SetLength(bank.header, count > 0 ? static_cast<uint32_t>(count - 1) * 1024u : 0u);
        bank.pcm.assign(static_cast<size_t>(PcmBytesOf(bank.header)), 0);
        Fill(bank.pcm, pattern);
    }
}

uint32_t Memory::LengthOf(const Bytes& header)
{
    // The first byte is widened to unsigned before the shift, since a promoted int could overflow
    // into its sign bit.
    return (uint32_t{header[4]} << 24) | (uint32_t{header[5]} << 16) | (uint32_t{header[6]} << 8) | header[7];
}

void Memory::SetLength(Bytes& header, uint32_t length)
{
    header[4] = static_cast<uint8_t>(length >> 24);
    header[5] = static_cast<uint8_t>(length >> 16);
    header[6] = static_cast<uint8_t>(length >> 8);
    header[7] = static_cast<uint8_t>(length);
}

int64_t Memory::PcmBytesOf(const Bytes& header)
{
    // Read as signed, so a header with the top bit set counts as negative and has no PCM.
    int32_t length = static_cast<int32_t>(LengthOf(header));
    if (length <= 0) return 0;
    return (int64_t{length >> 10} + 1) * 4;
}

bool Memory::WriteTo(const std::string& path) const
{
    Bytes file{'Z', 'T', '5', 'S', 'I', 'M', 'E', 'M'};
    file.insert(file.end(), global.begin(), global.end());
    for (const Bytes& program : programs) file.insert(file.end(), program.begin(), program.end());
    for (const Bank& bank : banks) {
        file.insert(file.end(), bank.header.begin(), bank.header.end());
        uint32_t size = static_cast<uint32_t>(bank.pcm.size());
        for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<uint8_t>(size >> shift));
        file.insert(file.end(), bank.pcm.begin(), bank.pcm.end());
    }
    std::string temporary = path + ".part";
    auto closer = [](std::FILE* stream) { return std::fclose(stream); };
    std::unique_ptr<std::FILE, decltype(closer)> out(std::fopen(temporary.c_str(), "wb"), closer);
    if (!out) return false;
    bool written = std::fwrite(file.data(), 1, file.size(), out.get()) == file.size();
    // fclose runs whatever fwrite gave, because buffered data can still fail to reach the disk
    // there. release keeps the unique_ptr from closing the stream again. The rename comes after
    // the close, so the final path never gets a half-written file.
    written = std::fclose(out.release()) == 0 && written;
    if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace simunit
