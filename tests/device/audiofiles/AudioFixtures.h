#pragma once

// Small WAVE and AIFF files built in memory, and helpers for the sample banks they fill.

#include "device/audiofiles/AiffExtended.h"
#include "device/data/Q4470SampleData.h"
#include "device/exceptions/Q4470FileException.h"
#include "platform/VokFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fixtures {

using Bytes = std::vector<uint8_t>;

inline void Append(Bytes& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}
inline void Append(Bytes& bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}
inline void AppendLittle(Bytes& bytes, uint64_t value, int size)
{
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}
inline void AppendBig(Bytes& bytes, uint64_t value, int size)
{
    for (int i = size - 1; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A chunk with its header and, after data of odd size, the pad byte. The size written may be
// given apart from the payload to build lying headers.
inline Bytes Chunk(const std::string& id, const Bytes& payload, bool bigEndian, int64_t declaredSize = -1)
{
    Bytes bytes;
    Append(bytes, id);
    const uint64_t size = declaredSize >= 0 ? static_cast<uint64_t>(declaredSize) : payload.size();
    bigEndian ? AppendBig(bytes, size, 4) : AppendLittle(bytes, size, 4);
    Append(bytes, payload);
    if (payload.size() % 2 != 0) bytes.push_back(0);
    return bytes;
}

inline Bytes Riff(const std::vector<Bytes>& chunks, const std::string& form = "WAVE")
{
    Bytes body;
    Append(body, form);
    for (const Bytes& chunk : chunks) Append(body, chunk);
    Bytes bytes;
    Append(bytes, "RIFF");
    AppendLittle(bytes, body.size(), 4);
    Append(bytes, body);
    return bytes;
}

inline Bytes Form(const std::vector<Bytes>& chunks, const std::string& form = "AIFF")
{
    Bytes body;
    Append(body, form);
    for (const Bytes& chunk : chunks) Append(body, chunk);
    Bytes bytes;
    Append(bytes, "FORM");
    AppendBig(bytes, body.size(), 4);
    Append(bytes, body);
    return bytes;
}

inline Bytes FmtChunk(int tag, int channels, uint32_t rate, int bits)
{
    Bytes payload;
    AppendLittle(payload, static_cast<uint64_t>(tag), 2);
    AppendLittle(payload, static_cast<uint64_t>(channels), 2);
    AppendLittle(payload, rate, 4);
    AppendLittle(payload, rate * static_cast<uint32_t>(channels * bits / 8), 4);
    AppendLittle(payload, static_cast<uint64_t>(channels * bits / 8), 2);
    AppendLittle(payload, static_cast<uint64_t>(bits), 2);
    return Chunk("fmt ", payload, false);
}

inline Bytes AcidChunk(uint32_t beats, size_t size = 24)
{
    Bytes payload(size, 0);
    for (int i = 0; i < 4 && 12 + i < static_cast<int>(size); ++i) payload[12 + static_cast<size_t>(i)] = static_cast<uint8_t>(beats >> (8 * i));
    return Chunk("acid", payload, false);
}

inline Bytes CommChunk(int channels, uint32_t frames, int bits, double rate, size_t size = 18)
{
    Bytes payload;
    AppendBig(payload, static_cast<uint64_t>(static_cast<uint16_t>(channels)), 2);
    AppendBig(payload, frames, 4);
    AppendBig(payload, static_cast<uint64_t>(static_cast<uint16_t>(bits)), 2);
    uint8_t extended[kExtendedSize];
    DoubleToExtended(rate, extended);
    payload.insert(payload.end(), extended, extended + kExtendedSize);
    payload.resize(size, 0);
    return Chunk("COMM", payload, true);
}

inline Bytes SsndChunk(const Bytes& pcm, uint32_t offset = 0, int64_t declaredSize = -1)
{
    Bytes payload;
    AppendBig(payload, offset, 4);
    AppendBig(payload, 0, 4);
    payload.insert(payload.end(), offset, 0xEE);  // bytes the offset skips
    Append(payload, pcm);
    return Chunk("SSND", payload, true, declaredSize);
}

// The 16-bit value a test frame carries, distinct per frame and channel and covering the range.
inline int16_t TestValue(size_t frame, int channel)
{
    return static_cast<int16_t>(static_cast<uint16_t>(frame * 2654435761u + static_cast<unsigned>(channel) * 40503u));
}

// PCM of frames test frames in a file's form; expected[] receives the 16-bit values a reader
// must produce (frame by frame, left and right).
inline Bytes TestPcm(size_t frames, int channels, int bits, bool bigEndian, std::vector<int16_t>* expected = nullptr)
{
    Bytes pcm;
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < channels; ++c) {
            const int16_t value = TestValue(f, c);
            const auto bitsOf = static_cast<uint16_t>(value);
            int16_t result = value;
            if (bits == 8) {
                const uint8_t high = static_cast<uint8_t>(bitsOf >> 8);
                // WAVE's 8-bit samples are unsigned.
                pcm.push_back(bigEndian ? high : static_cast<uint8_t>(high ^ 0x80));
                result = static_cast<int16_t>(static_cast<int8_t>(high) * 256);
            } else if (bits == 16) {
                bigEndian ? AppendBig(pcm, bitsOf, 2) : AppendLittle(pcm, bitsOf, 2);
            } else {
                // A low byte below the two that survive.
                const uint32_t wide = (static_cast<uint32_t>(bitsOf) << 8) | static_cast<uint32_t>(f & 0xFF);
                bigEndian ? AppendBig(pcm, wide, 3) : AppendLittle(pcm, wide, 3);
            }
            if (expected != nullptr) expected->push_back(result);
        }
        if (expected != nullptr && channels == 1) expected->push_back(expected->back());
    }
    return pcm;
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A sample bank with recognisable content and parameters, to show that a failed read left it.
inline void FillDistinctive(CQ4470SampleData& sample)
{
    sample.Reset();
    for (int32_t f = 0; f < 5000; ++f) {
        sample.SetSample(f, 0, TestValue(static_cast<size_t>(f), 1));
        sample.SetSample(f, 1, TestValue(static_cast<size_t>(f), 0));
    }
    sample.SetSampleFrames(5000);
    sample.SetTempo(97.5);
    sample.SetBeats(2);
    sample.SetLevel(33);
    sample.SetSliceEnabled(3, 0);
}

inline void ExpectSameSample(const CQ4470SampleData& actual, const CQ4470SampleData& expected, const std::string& label)
{
    EXPECT_EQ(actual.GetSampleRate(), expected.GetSampleRate()) << label;
    EXPECT_EQ(actual.GetChannels(), expected.GetChannels()) << label;
    EXPECT_EQ(actual.GetBitsPerSample(), expected.GetBitsPerSample()) << label;
    EXPECT_EQ(actual.GetSampleFrames(), expected.GetSampleFrames()) << label;
    EXPECT_EQ(actual.GetTempo(), expected.GetTempo()) << label;
    EXPECT_EQ(actual.GetBeats(), expected.GetBeats()) << label;
    EXPECT_EQ(actual.GetLevel(), expected.GetLevel()) << label;
    EXPECT_EQ(actual.IsSliceEnabled(3), expected.IsSliceEnabled(3)) << label;
    EXPECT_EQ(actual.GetPlayLength(), expected.GetPlayLength()) << label;
    ASSERT_EQ(actual.GetByteCount(), expected.GetByteCount()) << label;
    EXPECT_TRUE(std::equal(actual.GetData(), actual.GetData() + actual.GetByteCount(), expected.GetData())) << label;
}

// Every sample value of the first frames, against what the reader should have produced.
inline void ExpectFrames(const CQ4470SampleData& sample, const std::vector<int16_t>& expected, const std::string& label)
{
    const size_t frames = expected.size() / 2;
    size_t mismatches = 0;
    for (size_t f = 0; f < frames; ++f) {
        for (int c = 0; c < 2; ++c) {
            if (sample.GetSample(static_cast<int32_t>(f), c) != expected[f * 2 + static_cast<size_t>(c)] && mismatches++ < 3) {
                ADD_FAILURE() << label << ": frame " << f << " channel " << c << " is "
                              << sample.GetSample(static_cast<int32_t>(f), c) << ", expected "
                              << expected[f * 2 + static_cast<size_t>(c)];
            }
        }
    }
    EXPECT_EQ(mismatches, 0u) << label;
}

// A file that accepts only the first budget bytes written to it, as a full disk would.
class ShortWriteFile : public CVokFile {
public:
    explicit ShortWriteFile(size_t budget) : m_budget(budget) {}
    size_t Write(const void*, size_t count) override
    {
        const size_t written = std::min(count, m_budget);
        m_budget -= written;
        return written;
    }

private:
    size_t m_budget;
};

constexpr int kOk = -1;

// Reads and writes samples through one of the audio file classes, in a temporary folder.
template <typename FileIO>
class FileIOHarness : public ::testing::Test {
protected:
    explicit FileIOHarness(const char* extension) : m_extension(extension) {}
    void SetUp() override { ASSERT_FALSE(m_dir.Path().empty()); }

    // Reads the bytes as a file into the sample: kOk, or the file exception's code.
    int Read(const Bytes& bytes, CQ4470SampleData& sample)
    {
        const std::string path = m_dir.File("in" + m_extension);
        WriteFile(path, bytes);
        CVokFile file;
        EXPECT_TRUE(file.Open(path.c_str(), CVokFile::kRead | CVokFile::kBinary));
        FileIO io;
        try {
            EXPECT_TRUE(io.Read(&sample, &file));
        } catch (const CQ4470FileException& e) {
            return e.GetCode();
        }
        return kOk;
    }

    // Writes the sample and returns the file's bytes.
    Bytes Write(CQ4470SampleData& sample)
    {
        const std::string path = m_dir.File("out" + m_extension);
        {
            CVokFile file;
            EXPECT_TRUE(file.Open(path.c_str(), CVokFile::kWrite | CVokFile::kBinary));
            FileIO io;
            EXPECT_TRUE(io.Write(&file, &sample));
        }
        return ReadWholeFile(path);
    }

    TempDir m_dir;

private:
    std::string m_extension;
};

}  // namespace fixtures
