/*
 * Turns decoded float audio into a sample bank's 16-bit stereo. Read has the native decoder fill a
 * DecodedAudio and passes it to StoreDecodedAudio, which finds the peak over the frames it will
 * keep, converts them into a separate buffer and swaps that into the bank. A failed decode or
 * allocation throws before the bank is touched.
 */
#include "device/audiofiles/Q4470QuickTimeFileIO.h"

#include "device/data/Q4470SampleData.h"
#include "device/exceptions/Q4470FileException.h"
#include "native/media/AudioDecoder.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr double kImportTempo = 120.0;
constexpr int32_t kImportBeatIndex = 4;  // 16 beats

// The largest magnitude over the first `channels` channels, from 0; values that are not numbers
// do not count.
float Peak(const native::DecodedAudio& audio, int channels, size_t frames)
{
    float peak = 0.0f;
    for (int c = 0; c < channels; ++c) {
        for (size_t i = 0; i < frames; ++i) {
            const float magnitude = std::fabs(audio.channelData[c][i]);
            // An infinite sample must not become the peak: the scale would be 0 and silence the
            // whole file.
            if (magnitude > peak && std::isfinite(magnitude)) peak = magnitude;
        }
    }
    return peak;
}

int16_t ToSample(float value, float scale)
{
    // Converting NaN to an integer is undefined, so samples that are not finite become silence.
    if (!std::isfinite(value)) return 0;
    const float scaled = std::trunc(value * 32767.0f * scale);
    // The range is symmetric, so -32768 is never produced. With a peak of 2.0 the scale is 0.5,
    // and a value of 1.0 becomes 16383.5, cut to 16383.
    return static_cast<int16_t>(std::clamp(scaled, -32767.0f, 32767.0f));
}

void StoreLittleEndian(uint8_t* bytes, int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    bytes[0] = static_cast<uint8_t>(bits);
    bytes[1] = static_cast<uint8_t>(bits >> 8);
}

}  // namespace

bool CQ4470QuickTimeFileIO::IsAvailable()
{
    return native::IsCompressedAudioAvailable();
}

bool CQ4470QuickTimeFileIO::Read(CQ4470SampleData* sample, const char* path)
{
    if (sample == nullptr || path == nullptr || !IsAvailable()) {
        throw CQ4470FileException(CQ4470FileException::kDecodeFailed);
    }
    native::DecodedAudio audio;
    const native::DecodeStatus status =
        native::DecodeAudioFile(path, static_cast<size_t>(CQ4470SampleData::kCapacity), audio);
    if (status == native::DecodeStatus::kOutOfMemory) throw CQ4470FileException(CQ4470FileException::kOutOfMemory);
    if (status != native::DecodeStatus::kOk) throw CQ4470FileException(CQ4470FileException::kDecodeFailed);
    StoreDecodedAudio(*sample, audio);
    return true;
}

void CQ4470QuickTimeFileIO::StoreDecodedAudio(CQ4470SampleData& sample, const native::DecodedAudio& audio)
{
    size_t frames = std::min(audio.frames, static_cast<size_t>(CQ4470SampleData::kCapacity));
    const int channels = std::clamp(audio.channels, 0, 2);
    // Both channels are indexed up to frames, so the shorter one sets the limit.
    for (int c = 0; c < channels; ++c) frames = std::min(frames, audio.channelData[c].size());
    if (channels == 0) frames = 0;

    CYmAudioData buffer;
    buffer.SetChannels(CQ4470SampleData::kChannels, false);
    buffer.SetBitsPerSample(CQ4470SampleData::kBitsPerSample, false);
    buffer.SetSampleRate(CQ4470SampleData::kDeviceSampleRate, false);
    // The full capacity is requested however short the audio is; the number of frames in use is
    // set separately below.
    if (!buffer.SetFrameCount(CQ4470SampleData::kCapacity, true) || !buffer.HasData()) {
        throw CQ4470FileException(CQ4470FileException::kOutOfMemory);
    }

    const float peak = Peak(audio, channels, frames);
    // Audio is only ever made quieter: a peak of 0.5 keeps the scale at 1.
    const float scale = peak > 1.0f ? 1.0f / peak : 1.0f;
    uint8_t* out = buffer.GetData();
    for (size_t i = 0; i < frames; ++i) {
        const int16_t left = ToSample(audio.channelData[0][i], scale);
        // A mono file fills both channels.
        const int16_t right = channels == 2 ? ToSample(audio.channelData[1][i], scale) : left;
        StoreLittleEndian(out + i * 4, left);
        StoreLittleEndian(out + i * 4 + 2, right);
    }

    sample.SwapContents(buffer);
    // The reset comes before the setters, so that it cannot undo the frame count or the tempo.
    sample.ResetParameters();
    sample.SetSampleFrames(static_cast<int32_t>(frames));
    sample.SetTempo(kImportTempo);
    sample.SetBeatIndex(kImportBeatIndex);
    sample.UpdateLength();
}
