#include "native/audio/AudioOutput.h"

#include "native/audio/AlsaAudioOutput.h"

#include <atomic>

namespace native::audio {

bool PcmFormat::IsValid() const
{
    const bool width = bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32;
    // Up to eight channels: every wider layout is beyond what any caller asks.
    return width && channels >= 1 && channels <= 8 && sampleRate >= 1;
}

namespace {
std::atomic<AudioOutputBackend*> g_replacement{nullptr};
}

AudioOutputBackend& GetAudioOutputBackend()
{
    if (AudioOutputBackend* replacement = g_replacement.load(std::memory_order_acquire)) return *replacement;
    static AlsaAudioOutputBackend alsa;  // holds no state of its own
    return alsa;
}

AudioOutputBackend* SetAudioOutputBackend(AudioOutputBackend* backend)
{
    return g_replacement.exchange(backend, std::memory_order_acq_rel);
}

}  // namespace native::audio
