/*
 * Shared steps for turning PCM from an audio file into a sample's 16-bit stereo buffer, and for
 * writing one out. A read prepares a buffer, fills it through ReadFrames and hands it over with
 * CommitBuffer, the only step here that changes the sample. Errors before that are thrown, so the
 * sample keeps its old contents.
 */
#include "device/audiofiles/YmAudioFileIO.h"

#include "device/audiofiles/AudioChunkReader.h"
#include "device/audiofiles/PcmConversion.h"
#include "device/data/Q4470SampleData.h"
#include "device/exceptions/Q4470FileException.h"
#include "platform/VokFile.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

// Frames converted per read: small enough to stay in the cache between reading and converting.
constexpr size_t kBlockFrames = 16384;

}  // namespace

bool CYmAudioFileIO::Read(CQ4470SampleData*, CVokFile*)
{
    return false;
}

bool CYmAudioFileIO::Write(CVokFile*, CQ4470SampleData*)
{
    return false;
}

void CYmAudioFileIO::Fail(int32_t code)
{
    throw CQ4470FileException(code);
}

int32_t CYmAudioFileIO::MaxImportFrames(int32_t sampleRate)
{
    // The clamp keeps the result within the buffer's capacity for higher rates and turns a
    // negative rate into 0.
    const double frames = std::trunc(sampleRate * 13.994666666666667);
    return static_cast<int32_t>(std::clamp(frames, 0.0, static_cast<double>(CQ4470SampleData::kCapacity)));
}

void CYmAudioFileIO::CheckPcmFormat(double sampleRate, int32_t channels, int32_t bitsPerSample)
{
    // The rate is compared exactly, so a fractional rate such as 44100.5 is refused rather than
    // rounded.
    if (sampleRate != 48000.0 && sampleRate != 44100.0) Fail(CQ4470FileException::kUnsupportedSampleRate);
    if (channels != 1 && channels != 2) Fail(CQ4470FileException::kUnsupportedChannelCount);
    if (bitsPerSample != 8 && bitsPerSample != 16 && bitsPerSample != 24) {
        Fail(CQ4470FileException::kUnsupportedBitsPerSample);
    }
}

void CYmAudioFileIO::PrepareBuffer(CYmAudioData& buffer, int32_t sampleRate, size_t filledFrames)
{
    buffer.SetChannels(CQ4470SampleData::kChannels, false);
    buffer.SetBitsPerSample(CQ4470SampleData::kBitsPerSample, false);
    buffer.SetSampleRate(sampleRate, false);
    buffer.SetFrameCount(CQ4470SampleData::kCapacity, false);
    // The frames the read fills are not zeroed first; the rest of the capacity is.
    const uint64_t filledBytes = uint64_t{filledFrames} * static_cast<uint64_t>(buffer.GetFrameSize());
    // A buffer that reports success but holds no data counts as out of memory too, since
    // ReadFrames writes through its pointer unchecked.
    if (!buffer.AllocateForFill(filledBytes) || !buffer.HasData()) {
        throw CQ4470FileException(CQ4470FileException::kOutOfMemory);
    }
}

// Output starts at the buffer's first frame. The caller keeps frames within the prepared capacity,
// as no bound is applied here.
void CYmAudioFileIO::ReadFrames(AudioChunkReader& reader, int64_t position, size_t frames, const PcmLayout& layout,
                                CYmAudioData& buffer)
{
    if (frames == 0) return;
    uint8_t* output = buffer.GetData();
    const auto frameSize = static_cast<size_t>(layout.FrameSize());
    if (IsStereo16LittleEndian(layout)) {
        // Already the buffer's own form: straight in.
        if (reader.ReadAt(position, output, frames * frameSize) != frames * frameSize) {
            throw CQ4470FileException(CQ4470FileException::kReadFailed);
        }
        return;
    }
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kBlockFrames * frameSize]);
    if (!block) throw CQ4470FileException(CQ4470FileException::kOutOfMemory);
    for (size_t done = 0; done < frames;) {
        const size_t count = std::min(kBlockFrames, frames - done);
        const size_t bytes = count * frameSize;
        // Only the first block names a position; later ones continue where the previous read
        // ended, so nothing else may move the reader in between.
        const size_t got = done == 0 ? reader.ReadAt(position, block.get(), bytes) : reader.ReadOn(block.get(), bytes);
        if (got != bytes) throw CQ4470FileException(CQ4470FileException::kReadFailed);
        // An output frame is 4 bytes, two channels of 16 bits, whatever the file's frame size: the
        // second block starts at byte 65,536.
        ConvertToStereo16(block.get(), count, layout, output + done * 4);
        done += count;
    }
}

void CYmAudioFileIO::CommitBuffer(CQ4470SampleData& sample, CYmAudioData& buffer, int32_t frames)
{
    // The swap comes first so that the defaults and the frame count are set on the sample with its
    // new buffer in place.
    sample.SwapContents(buffer);
    sample.ResetParameters();
    sample.SetSampleFrames(frames);
}

void CYmAudioFileIO::WriteAll(CVokFile& file, const void* bytes, size_t count)
{
    // A short write counts as a failure; a count of zero never reaches the file.
    if (count > 0 && file.Write(bytes, count) != count) {
        throw CQ4470FileException(CQ4470FileException::kWriteFailed);
    }
}

int32_t CYmAudioFileIO::FramesToWrite(const CQ4470SampleData& sample)
{
    const int32_t frameSize = sample.GetFrameSize();
    // This check also keeps the division below from dividing by zero.
    if (frameSize <= 0 || !sample.HasData()) return 0;
    const uint64_t held = sample.GetByteCount() / static_cast<uint64_t>(frameSize);
    return static_cast<int32_t>(std::clamp<int64_t>(sample.GetPlayLength(), 0, static_cast<int64_t>(held)));
}
