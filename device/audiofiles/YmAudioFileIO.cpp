#include "device/audiofiles/YmAudioFileIO.h"

#include "device/Q4470FileException.h"
#include "device/data/Q4470SampleData.h"
#include "platform/VokFile.h"

#include <algorithm>
#include <cmath>

bool CYmAudioFileIO::Read(CQ4470SampleData*, CVokFile*)
{
    return false;
}

bool CYmAudioFileIO::Write(CVokFile*, CQ4470SampleData*)
{
    return false;
}

int32_t CYmAudioFileIO::MaxImportFrames(int32_t sampleRate)
{
    const double frames = std::trunc(sampleRate * 13.994666666666667);
    return static_cast<int32_t>(std::clamp(frames, 0.0, static_cast<double>(CQ4470SampleData::kCapacity)));
}

void CYmAudioFileIO::PrepareBuffer(CYmAudioData& buffer, int32_t sampleRate)
{
    buffer.SetChannels(CQ4470SampleData::kChannels, false);
    buffer.SetBitsPerSample(CQ4470SampleData::kBitsPerSample, false);
    buffer.SetSampleRate(sampleRate, false);
    // Allocation zero-fills the block.
    if (!buffer.SetFrameCount(CQ4470SampleData::kCapacity, true) || !buffer.HasData()) {
        throw CQ4470FileException(CQ4470FileException::kOutOfMemory);
    }
}

void CYmAudioFileIO::CommitBuffer(CQ4470SampleData& sample, CYmAudioData& buffer, int32_t frames)
{
    sample.SwapContents(buffer);
    sample.ResetParameters();
    sample.SetSampleFrames(frames);
}

void CYmAudioFileIO::WriteAll(CVokFile& file, const void* bytes, size_t count)
{
    if (count > 0 && file.Write(bytes, count) != count) {
        throw CQ4470FileException(CQ4470FileException::kWriteFailed);
    }
}

int32_t CYmAudioFileIO::FramesToWrite(const CQ4470SampleData& sample)
{
    const int32_t frameSize = sample.GetFrameSize();
    if (frameSize <= 0 || !sample.HasData()) return 0;
    const uint64_t held = sample.GetByteCount() / static_cast<uint64_t>(frameSize);
    return static_cast<int32_t>(std::clamp<int64_t>(sample.GetPlayLength(), 0, static_cast<int64_t>(held)));
}
