// The decoder module's one exported symbol and the table behind it: the C side of
// native/media/CompressedAudioAbi.h over FfmpegDecoder. Nothing thrown leaves it.

#include "native/media/CompressedAudioAbi.h"
#include "native/media/ffmpeg/FfmpegDecoder.h"

#include <exception>
#include <memory>
#include <new>

namespace {

using native::DecodedAudio;
using native::DecodeStatus;

// There is no default case, so a status outside the enumerators falls out of the switch with
// kUnavailable and kDecoderFailed, and all of them reach the C side as ZT5_DECODE_DECODER_FAILED.
int32_t ResultOf(DecodeStatus status)
{
    switch (status) {
    case DecodeStatus::kOk: return ZT5_DECODE_OK;
    case DecodeStatus::kOpenFailed: return ZT5_DECODE_OPEN_FAILED;
    case DecodeStatus::kNoAudioStream: return ZT5_DECODE_NO_AUDIO_STREAM;
    case DecodeStatus::kOutOfMemory: return ZT5_DECODE_OUT_OF_MEMORY;
    case DecodeStatus::kUnavailable:
    case DecodeStatus::kDecoderFailed: break;
    }
    return ZT5_DECODE_DECODER_FAILED;
}

int32_t DecodersPresent()
{
    try {
        return native::ffmpeg::DecodersPresent() ? 1 : 0;
    } catch (...) {
        // An exception reads the same to the caller as missing decoders.
        return 0;
    }
}

void ClearPcm(Zt5DecodedPcm& pcm)
{
    pcm.channels = 0;
    pcm.frames = 0;
    pcm.channel_data[0] = nullptr;
    pcm.channel_data[1] = nullptr;
    pcm.owner = nullptr;
}

// The decoded buffers stay in the module's DecodedAudio; the record points into it.
int32_t DecodeFile(const char* path, uint64_t maxFrames, Zt5DecodedPcm* pcm)
{
    if (pcm == nullptr) return ZT5_DECODE_DECODER_FAILED;
    // Clearing comes before the remaining checks, so a failed call leaves a null owner and FreePcm
    // can still be called on the record.
    ClearPcm(*pcm);
    if (path == nullptr) return ZT5_DECODE_OPEN_FAILED;
    try {
        auto audio = std::make_unique<DecodedAudio>();
        const DecodeStatus status = native::ffmpeg::DecodeFile(path, static_cast<size_t>(maxFrames), *audio);
        if (status != DecodeStatus::kOk) return ResultOf(status);
        pcm->channels = audio->channels;
        pcm->frames = audio->frames;
        // The record has two channel slots. A mono file fills slot 0, and slot 1 keeps the null
        // that ClearPcm put there.
        for (int c = 0; c < audio->channels && c < 2; ++c) pcm->channel_data[c] = audio->channelData[c].data();
        // Ownership moves to the record as the last step. Until then the unique_ptr frees the
        // buffers on an early return or an exception.
        pcm->owner = audio.release();
        return ZT5_DECODE_OK;
    } catch (const std::bad_alloc&) {
        return ZT5_DECODE_OUT_OF_MEMORY;
    } catch (...) {
        return ZT5_DECODE_DECODER_FAILED;
    }
}

void FreePcm(Zt5DecodedPcm* pcm)
{
    if (pcm == nullptr) return;
    // The cast must name the type that DecodeFile released into owner. Deleting null does nothing,
    // and the clearing below makes a second call on the same record such a case.
    delete static_cast<DecodedAudio*>(pcm->owner);
    ClearPcm(*pcm);
}

constexpr Zt5CompressedAudioApi kApi = {
    ZT5_COMPRESSED_AUDIO_ABI_VERSION, sizeof(Zt5CompressedAudioApi), &DecodersPresent, &DecodeFile, &FreePcm,
};

}  // namespace

// A caller built for another ABI version gets null instead of a table whose layout it might
// misread. The table is a constant of the module, so the caller never frees it.
extern "C" __attribute__((visibility("default"))) const Zt5CompressedAudioApi* zt5_compressed_audio_entry(
    uint32_t abiVersion)
{
    return abiVersion == ZT5_COMPRESSED_AUDIO_ABI_VERSION ? &kApi : nullptr;
}
