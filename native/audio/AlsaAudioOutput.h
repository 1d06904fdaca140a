#pragma once

#include "native/audio/AudioOutput.h"

namespace native::audio {

// ALSA PCM playback on a named device: interleaved, the width's little-endian format, rate
// resampling on (so 44.1 kHz plays on 48 kHz hardware), a wake-up once one period has room.
// ALSA's own diagnostics are silenced; every failure comes back as one readable reason.
class AlsaAudioOutputBackend final : public AudioOutputBackend {
public:
    std::string Query(const std::string& device, const StreamRequest& request) override;
    std::unique_ptr<AudioStream> Open(const std::string& device, const StreamRequest& request,
                                      std::string* error) override;
};

}  // namespace native::audio
