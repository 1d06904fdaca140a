#pragma once

#include "framework/core/YmObject.h"
#include "native/audio/AudioOutput.h"
#include "native/core/Thread.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

// The format of the wave output: frames per second, channels, bits per sample, bytes per frame.
struct YmAudioFormat {
    int32_t sampleRate = 0;
    int32_t channels = 0;
    int32_t bitsPerSample = 0;
    int32_t bytesPerFrame = 0;
    bool operator==(const YmAudioFormat&) const = default;
};

// Streams PCM to an audio output with four rotating buffers. A derived class supplies the audio
// in Render, which one worker thread of high priority calls whenever the device has room for a
// buffer; the output then runs without the user-interface thread. The worker lives from Setup to
// Shutdown, opens the device itself (an open may wait on the device as long as it likes) and
// never calls the toolkit.
//
// Setup, Start, Stop, Shutdown, GetFormat and SetFormat belong to the user-interface thread, and
// none of them opens or asks the device. Once Stop has begun nothing more reaches the device: a
// refill under way finishes without being written, and a stream whose open was still under way
// is closed by the worker when the open returns. A derived class whose Render uses members of
// its own calls Shutdown in its destructor, before those members go.
class CYmAudioEngine : public CYmObject {
public:
    static constexpr int kBufferCount = 4;
    static constexpr int32_t kMaxBufferBytes = 1 << 20;
    static constexpr const char* kDefaultDevice = "default";

    // The output device's name as the audio output backend knows it.
    explicit CYmAudioEngine(std::string device = kDefaultDevice);
    ~CYmAudioEngine() override;

    // Fills data with frames frames in the engine's format; true when something was rendered
    // (else the engine plays silence). The base renders nothing.
    virtual bool Render(int32_t frames, uint8_t* data);
    // Stores one sample in the engine's format at data + frame x bytes per frame + channel x
    // (bits / 8): 8 bits unsigned (value + 128), 16, 24 and 32 bits little-endian. Nothing for a
    // negative frame or channel, a channel or frame beyond the format and the buffer, or another
    // width. Values are not clamped.
    virtual void WriteSample(uint8_t* data, int32_t frame, int32_t channel, int32_t value) const;

    // Keeps the format and the buffer size and starts the worker. A buffer below one frame or
    // above 1 MiB, or a format no output carries, leaves the engine not set up. The device is
    // first asked when the output starts.
    void Setup(const YmAudioFormat& format, int32_t bufferBytes);
    bool IsSetUp() const { return m_setUp; }
    // Allocates the four buffers and asks the worker to open the device, then returns: the
    // worker fills the buffers (it renders every one, the first four included) once the device
    // is open. False when not set up or a buffer cannot be allocated; true (and nothing done)
    // when the output already runs or is being opened. An open that fails, or a device that
    // goes while playing, stops the output again (OnOutputLost); the first such failure after
    // an open that worked, or at the first try, names the device and the reason on standard
    // error, once.
    bool Start();
    // Ends the output: no buffer reaches the device any more, the device is dropped and closed,
    // the buffers are freed. Always complete, whatever failed before; it never waits for an open
    // under way.
    void Stop();
    // Stops, ends and joins the worker (which finishes an open under way first).
    void Shutdown();
    // Between Start and Stop, while the device is open or being opened; false once an open
    // failed or the device went.
    bool IsOutputRunning() const;
    // The device is open and the worker feeds it.
    bool IsOutputOpen() const;
    // Start was called and Stop not since, yet the output is not running: the device refused
    // to open or went. The next Start tries it again.
    bool IsOutputDown() const;

    // The device format as a record (bytes per frame = bytes per second / rate); it also becomes
    // the stored format.
    bool GetFormat(YmAudioFormat* format);
    // Stores the format for the next Start; refused (false) while the output runs.
    bool SetFormat(const YmAudioFormat& format);

    int32_t GetFramesPerBuffer() const { return m_framesPerBuffer.load(std::memory_order_relaxed); }
    int32_t GetUsedBytes() const { return m_usedBytes; }

protected:
    // The stored format, as Render's caller fills the buffers (safe on the worker).
    YmAudioFormat StoredFormat() const;
    // On the worker, when the output stops because the device did not open or went; the
    // output counts as down only once this has returned. The base does nothing.
    virtual void OnOutputLost() {}

private:
    // The description handed to the device, kept apart from the record as the device sees it.
    struct DeviceFormat {
        int32_t sampleRate = 0;
        int32_t channels = 0;
        int32_t bitsPerSample = 0;
        int32_t blockAlign = 0;
        int64_t bytesPerSecond = 0;
    };

    enum class Output { kStopped, kOpening, kRunning };

    static bool IsPlayable(const YmAudioFormat& format);
    void StoreFormat(const YmAudioFormat& format);
    native::audio::StreamRequest Request() const;
    bool AllocateBuffers();
    void FreeBuffers();
    void WorkerLoop();
    // Opens the device for the pending request; the lock is released meanwhile.
    void OpenOnWorker(std::unique_lock<std::mutex>& lock);
    // Waits for room, renders the next buffer and writes it unless a stop has begun.
    void Refill(native::audio::AudioStream& stream);
    // On the worker: the output stops because the device refused or went; says so once and
    // tells the derived class. Called without the lock.
    void ReportLost(const std::string& reason);
    void SetOutput(Output output);

    std::string m_device;
    // Written on the user-interface thread while the output is stopped, read by WriteSample on
    // the worker: each field on its own.
    std::atomic<int32_t> m_sampleRate{0};
    std::atomic<int32_t> m_channels{0};
    std::atomic<int32_t> m_bitsPerSample{0};
    std::atomic<int32_t> m_bytesPerFrame{0};
    DeviceFormat m_deviceFormat;
    int32_t m_bufferBytes = 0;
    std::atomic<int32_t> m_framesPerBuffer{0};
    int32_t m_usedBytes = 0;
    bool m_setUp = false;

    std::array<std::unique_ptr<uint8_t[]>, kBufferCount> m_buffers;
    size_t m_nextBuffer = 0;  // the worker's
    bool m_reported = false;  // the worker's: the current run of failures was named

    mutable std::mutex m_mutex;  // guards what follows
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::unique_ptr<native::audio::AudioStream> m_stream;
    Output m_output = Output::kStopped;
    std::atomic<Output> m_outputSeen{Output::kStopped};  // a copy the queries read without the lock
    bool m_wanted = false;           // between Start and Stop
    uint64_t m_openRequest = 0;      // counts the opens asked for; a stale one is closed
    native::audio::StreamRequest m_pendingRequest;
    bool m_refilling = false;  // the worker is between taking the stream and giving it back
    bool m_quit = false;
    native::Thread m_worker;
};
