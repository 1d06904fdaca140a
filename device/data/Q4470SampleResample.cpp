// Conversion of a sample bank's 44.1 kHz audio to the unit's 48 kHz.

#include "device/data/Q4470SampleData.h"
#include "device/progress/Q4470Progress.h"
#include "device/resampler/SampleRateConversion.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The recorded frames as interleaved 16-bit stereo.
std::vector<int16_t> RecordedFrames(const CQ4470SampleData& sample)
{
    const auto frames = static_cast<size_t>(sample.GetSampleFrames());
    std::vector<int16_t> input(frames * 2);
    // A mono buffer has no channel 1, and GetSample would answer 0 for it, so channel 0 is read
    // for both sides.
    const bool mono = sample.GetChannels() == 1;
    for (size_t frame = 0; frame < frames; ++frame) {
        const auto index = static_cast<int32_t>(frame);
        input[2 * frame] = static_cast<int16_t>(sample.GetSample(index, 0));
        input[2 * frame + 1] = static_cast<int16_t>(sample.GetSample(index, mono ? 0 : 1));
    }
    return input;
}

}  // namespace

bool CQ4470SampleData::Resample(bool showProgress)
{
    // Any rate other than 44100 leaves the audio as it is and counts as success.
    if (GetSampleRate() != kImportSampleRate) return true;
    if (GetBitsPerSample() != kBitsPerSample) return false;

    const uint64_t inputFrames = static_cast<uint64_t>(std::max(m_sampleFrames, 0));
    const std::vector<int16_t> input = RecordedFrames(*this);
    std::vector<int16_t> output(static_cast<size_t>(FsConversionBufferFrames(inputFrames)) * 2);

    std::unique_ptr<CQ4470Progress> progress = showProgress ? CreateQ4470Progress() : nullptr;
    // A cancel left over from an earlier run would otherwise stop this one at its first step.
    ClearCancel();
    if (progress != nullptr) {
        progress->Open("Resampling...", static_cast<int>(FsConversionProgressSteps(inputFrames)), true, this);
        progress->Pump();
    }
    const FsProgressCallback onStep = [&](uint64_t, uint64_t) {
        if (progress != nullptr) {
            progress->Step();
            progress->Pump();
        }
        return !IsCancelled();
    };
    uint64_t written = 0;
    const FsConversionResult result = FsConvert44100To48000(input.data(), inputFrames, output.data(),
                                                            output.size() / 2, &written, onStep);
    if (progress != nullptr) progress->Close();
    // The sample has only been read up to here, so leaving now keeps it whole. IsCancelled is
    // asked again because a cancel may arrive after the last step.
    if (result != FsConversionResult::kDone || IsCancelled()) return false;

    // The converted audio fills a fresh buffer of the capacity; what does not fit is dropped.
    CYmAudioData converted;
    converted.SetSampleRate(kDeviceSampleRate, false);
    converted.SetBitsPerSample(kBitsPerSample, false);
    converted.SetChannels(kChannels, false);
    // The setters above only settle the format; the single allocation happens here, 671744 x 4 =
    // 2686976 zeroed bytes.
    if (!converted.SetFrameCount(kCapacity, true)) return false;
    // A full input of 671744 frames grows by 160/147 to about 731150, so its tail is cut at
    // 671744.
    const auto kept = static_cast<int32_t>(std::min<uint64_t>(written, kCapacity));
    uint8_t* bytes = converted.GetData();
    // Low byte first, the order GetSample reads: -2 is 0xFFFE and is stored as FE, FF.
    for (int32_t i = 0; i < kept * 2; ++i) {
        const auto value = static_cast<uint16_t>(output[static_cast<size_t>(i)]);
        bytes[2 * i] = static_cast<uint8_t>(value);
        bytes[2 * i + 1] = static_cast<uint8_t>(value >> 8);
    }
    // Swapped in only after every step that can fail. SwapContents leaves the recorded length
    // alone, so SetSampleFrames must follow.
    SwapContents(converted);
    SetSampleFrames(kept);
    return true;
}
