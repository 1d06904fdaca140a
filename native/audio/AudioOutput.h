#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace native::audio {

// Interleaved little-endian PCM: 8-bit unsigned, 16-bit, packed 24-bit or 32-bit signed.
struct PcmFormat {
    int32_t sampleRate = 48000;
    int32_t channels = 2;
    int32_t bitsPerSample = 16;

    int32_t BytesPerFrame() const { return channels * (bitsPerSample / 8); }
    // A width the outputs can carry and at least one channel and one frame per second.
    bool IsValid() const;
    bool operator==(const PcmFormat&) const = default;
};

// What a stream is opened with: the format, the frames of one period (one buffer the caller
// writes at a time) and the number of periods the device holds.
struct StreamRequest {
    PcmFormat format;
    uint32_t periodFrames = 2048;
    uint32_t periods = 4;
};

enum class WaitResult {
    kReady,    // at least one period can be written without blocking
    kStopped,  // Interrupt was called
    kFailed,   // the device is gone or cannot recover; no further period will be taken
};

enum class WriteResult {
    kWritten,
    kFailed,  // the device is gone or cannot recover
};

// One open output. WaitForRoom and Write belong to the thread that feeds the stream; Interrupt
// may be called from any thread and makes the current and every later WaitForRoom answer
// kStopped. Drop and Close are called once the feeding thread no longer uses the stream;
// destruction closes.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    virtual WaitResult WaitForRoom() = 0;
    // Writes one period (frames of the request's format).
    virtual WriteResult Write(const uint8_t* data, uint32_t frames) = 0;
    virtual void Interrupt() = 0;
    // Discards what is queued and not yet played.
    virtual void Drop() = 0;
    virtual void Close() = 0;
};

// The outputs of one kind, named by a device string ("default" for the system's output).
class AudioOutputBackend {
public:
    virtual ~AudioOutputBackend() = default;
    // Whether the device takes the request: opens, tests the parameters, closes. Empty when it
    // does, else a readable reason.
    virtual std::string Query(const std::string& device, const StreamRequest& request) = 0;
    // Null with a readable reason when the device cannot be opened with the request.
    virtual std::unique_ptr<AudioStream> Open(const std::string& device, const StreamRequest& request,
                                              std::string* error) = 0;
};

// The installed backend: ALSA PCM unless a replacement is installed.
AudioOutputBackend& GetAudioOutputBackend();
// Installs a replacement (null restores ALSA) and returns the previous replacement or null.
AudioOutputBackend* SetAudioOutputBackend(AudioOutputBackend* backend);

class ScopedAudioOutputBackend {
public:
    explicit ScopedAudioOutputBackend(AudioOutputBackend& backend) : m_previous(SetAudioOutputBackend(&backend)) {}
    ScopedAudioOutputBackend(const ScopedAudioOutputBackend&) = delete;
    ScopedAudioOutputBackend& operator=(const ScopedAudioOutputBackend&) = delete;
    ~ScopedAudioOutputBackend() { SetAudioOutputBackend(m_previous); }

private:
    AudioOutputBackend* m_previous;
};

}  // namespace native::audio
