/*
 * Plays rendered PCM through a device stream from a worker thread, with the shared output state
 * guarded by m_mutex. Setup starts the worker; Start allocates the buffers, files a numbered open
 * request and moves the output from stopped to opening; the worker opens the device, moves it to
 * running and then repeats wait, render and write. Stop takes the stream back once the worker has
 * let go of it, and Shutdown also ends the thread. A failed open or write returns the output to
 * stopped but leaves the worker waiting, so a later Start can try again.
 */
#include "framework/audio/YmAudioEngine.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

namespace {

// The device settles before and after its close.
constexpr std::chrono::milliseconds kCloseSettle{100};

void ReportDevice(const std::string& device, const std::string& reason)
{
    std::fprintf(stderr, "zt5: audio output \"%s\": %s\n", device.c_str(), reason.c_str());
}

}  // namespace

CYmAudioEngine::CYmAudioEngine(std::string device) : m_device(std::move(device)) {}

CYmAudioEngine::~CYmAudioEngine()
{
    Shutdown();
}

bool CYmAudioEngine::Render(int32_t, uint8_t*)
{
    return false;
}

void CYmAudioEngine::WriteSample(uint8_t* data, int32_t frame, int32_t channel, int32_t value) const
{
    if (data == nullptr || frame < 0 || channel < 0) return;
    const int32_t channels = m_channels.load(std::memory_order_relaxed);
    const int32_t bits = m_bitsPerSample.load(std::memory_order_relaxed);
    const int32_t bytesPerFrame = m_bytesPerFrame.load(std::memory_order_relaxed);
    if (channel >= channels || frame >= m_framesPerBuffer.load(std::memory_order_relaxed)) return;
    // Channels are interleaved: with 24-bit stereo (6 bytes per frame), frame 2, channel 1 lands
    // at 2 x 6 + 1 x 3 = byte 15.
    uint8_t* out = data + int64_t{frame} * bytesPerFrame + int64_t{channel} * (bits / 8);
    // Shifting an unsigned copy gives the two's complement bytes of negative values: -2 at 16 bits
    // is stored as FE FF.
    const auto word = static_cast<uint32_t>(value);
    switch (bits) {
    case 8:
        out[0] = static_cast<uint8_t>(word + 128u);
        break;
    case 16:
    case 24:
    case 32:
        for (int32_t i = 0; i < bits / 8; ++i) out[i] = static_cast<uint8_t>(word >> (8 * i));
        break;
    default:
        break;
    }
}

// The frame size must equal the one PcmFormat computes, because the stream is given frame counts
// while the buffers are sized in bytes.
bool CYmAudioEngine::IsPlayable(const YmAudioFormat& format)
{
    const native::audio::PcmFormat pcm{format.sampleRate, format.channels, format.bitsPerSample};
    return pcm.IsValid() && format.bytesPerFrame == pcm.BytesPerFrame();
}

void CYmAudioEngine::StoreFormat(const YmAudioFormat& format)
{
    m_sampleRate.store(format.sampleRate, std::memory_order_relaxed);
    m_channels.store(format.channels, std::memory_order_relaxed);
    m_bitsPerSample.store(format.bitsPerSample, std::memory_order_relaxed);
    m_bytesPerFrame.store(format.bytesPerFrame, std::memory_order_relaxed);
    // Only whole frames are used: a 1000-byte buffer with 6-byte frames holds 166 frames and uses
    // 996 bytes. The test also keeps a zero frame size from dividing.
    const int32_t frames = format.bytesPerFrame > 0 ? m_bufferBytes / format.bytesPerFrame : 0;
    m_framesPerBuffer.store(frames, std::memory_order_relaxed);
    m_usedBytes = frames * std::max(format.bytesPerFrame, 0);

    m_deviceFormat.sampleRate = format.sampleRate;
    m_deviceFormat.channels = format.channels;
    m_deviceFormat.bitsPerSample = format.bitsPerSample;
    m_deviceFormat.blockAlign = format.bytesPerFrame;
    m_deviceFormat.bytesPerSecond = int64_t{format.sampleRate} * format.bytesPerFrame;
}

YmAudioFormat CYmAudioEngine::StoredFormat() const
{
    return YmAudioFormat{m_sampleRate.load(std::memory_order_relaxed), m_channels.load(std::memory_order_relaxed),
                         m_bitsPerSample.load(std::memory_order_relaxed),
                         m_bytesPerFrame.load(std::memory_order_relaxed)};
}

native::audio::StreamRequest CYmAudioEngine::Request() const
{
    native::audio::StreamRequest request;
    request.format = native::audio::PcmFormat{m_deviceFormat.sampleRate, m_deviceFormat.channels,
                                              m_deviceFormat.bitsPerSample};
    // A negative count would turn into a huge unsigned period, hence the floor of 0.
    request.periodFrames = static_cast<uint32_t>(std::max(GetFramesPerBuffer(), 0));
    request.periods = kBufferCount;
    return request;
}

void CYmAudioEngine::Setup(const YmAudioFormat& format, int32_t bufferBytes)
{
    if (m_worker.Joinable()) Shutdown();  // a second set-up starts over
    m_setUp = false;
    m_bufferBytes = bufferBytes;
    StoreFormat(format);
    if (!IsPlayable(format) || bufferBytes < format.bytesPerFrame || bufferBytes > kMaxBufferBytes) return;
    {
        std::lock_guard lock(m_mutex);
        // Shutdown leaves m_quit true, and a new worker would return at once if it were not
        // cleared first.
        m_quit = false;
    }
    try {
        m_worker = native::Thread("zt5-audio", native::ThreadPriority::kHigh, [this] { WorkerLoop(); });
    } catch (const std::system_error&) {
        return;
    }
    m_setUp = true;
}

bool CYmAudioEngine::Start()
{
    if (!m_setUp || !m_worker.Joinable()) return false;
    {
        std::lock_guard lock(m_mutex);
        if (m_output != Output::kStopped) return true;
    }
    const YmAudioFormat format = StoredFormat();
    StoreFormat(format);  // frames per buffer and used bytes for this format
    // SetFormat stores a format unchecked, so the check made in Setup is repeated here.
    if (!IsPlayable(format) || GetFramesPerBuffer() < 1) return false;
    // The worker touches the buffers only once the device is open, after this.
    if (!AllocateBuffers()) return false;
    {
        std::lock_guard lock(m_mutex);
        m_pendingRequest = Request();
        // The new number makes an open still under way from an earlier Start stale, even though
        // the output is opening again.
        ++m_openRequest;
        m_wanted = true;
        SetOutput(Output::kOpening);
    }
    m_wake.notify_all();
    return true;
}

void CYmAudioEngine::Stop()
{
    std::unique_ptr<native::audio::AudioStream> stream;
    {
        std::unique_lock lock(m_mutex);
        // From here on the worker writes nothing; a render under way is waited for, an open
        // under way is not (the worker closes what it opened).
        m_wanted = false;
        SetOutput(Output::kStopped);
        // Interrupted under the lock, so Refill cannot move the stream away between the test and
        // the call.
        if (m_stream) m_stream->Interrupt();
        // The wait releases the mutex, which Refill needs to notice the stop. Only afterwards may
        // the stream be taken and the buffers freed, since the worker uses both without the lock.
        m_idle.wait(lock, [this] { return !m_refilling; });
        stream = std::move(m_stream);
    }
    if (stream) {
        stream->Drop();
        std::this_thread::sleep_for(kCloseSettle);
        stream->Close();
        std::this_thread::sleep_for(kCloseSettle);
    }
    FreeBuffers();
}

// Stop comes first, so the stream is closed and the worker is out of Refill before it is told to
// quit.
void CYmAudioEngine::Shutdown()
{
    Stop();
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_worker.Join();
    m_setUp = false;
}

// Called with m_mutex held, so m_output and its copy change together. The release store pairs with
// the acquire loads in the queries: whoever reads a state also sees what was written before it.
void CYmAudioEngine::SetOutput(Output output)
{
    m_output = output;
    m_outputSeen.store(output, std::memory_order_release);
}

bool CYmAudioEngine::IsOutputRunning() const
{
    return m_outputSeen.load(std::memory_order_acquire) != Output::kStopped;
}

bool CYmAudioEngine::IsOutputOpen() const
{
    return m_outputSeen.load(std::memory_order_acquire) == Output::kRunning;
}

// Needs the lock because two fields must agree: Stop clears m_wanted, which tells an ordinary stop
// from a failure.
bool CYmAudioEngine::IsOutputDown() const
{
    std::lock_guard lock(m_mutex);
    return m_wanted && m_output == Output::kStopped;
}

bool CYmAudioEngine::GetFormat(YmAudioFormat* format)
{
    const DeviceFormat& device = m_deviceFormat;
    const int32_t bytesPerFrame =
        device.sampleRate > 0 ? static_cast<int32_t>(device.bytesPerSecond / device.sampleRate) : 0;
    const YmAudioFormat record{device.sampleRate, device.channels, device.bitsPerSample, bytesPerFrame};
    // Equal while the output runs (SetFormat is refused then), so the worker sees no change.
    if (record != StoredFormat()) StoreFormat(record);
    if (format != nullptr) *format = record;
    return true;
}

bool CYmAudioEngine::SetFormat(const YmAudioFormat& format)
{
    if (IsOutputRunning()) return false;
    StoreFormat(format);
    return true;
}

bool CYmAudioEngine::AllocateBuffers()
{
    for (auto& buffer : m_buffers) {
        // The nothrow form reports a failure as null, so Start can return false; the buffers are
        // held all together or not at all.
        buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(m_usedBytes)]());
        if (!buffer) {
            FreeBuffers();
            return false;
        }
    }
    return true;
}

void CYmAudioEngine::FreeBuffers()
{
    for (auto& buffer : m_buffers) buffer.reset();
}

void CYmAudioEngine::WorkerLoop()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] {
            return m_quit || m_output == Output::kOpening || (m_output == Output::kRunning && m_stream);
        });
        if (m_quit) return;
        if (m_output == Output::kOpening) {
            OpenOnWorker(lock);
            continue;
        }
        native::audio::AudioStream* stream = m_stream.get();
        // Set before the lock is released, so that Stop cannot destroy the stream behind the raw
        // pointer.
        m_refilling = true;
        lock.unlock();
        Refill(*stream);
        lock.lock();
        m_refilling = false;
        m_idle.notify_all();
    }
}

void CYmAudioEngine::OpenOnWorker(std::unique_lock<std::mutex>& lock)
{
    // Both are copied because the user-interface thread may replace them while the device opens
    // without the lock.
    const uint64_t request = m_openRequest;
    const native::audio::StreamRequest wanted = m_pendingRequest;
    lock.unlock();
    std::string reason;
    std::unique_ptr<native::audio::AudioStream> stream =
        native::audio::GetAudioOutputBackend().Open(m_device, wanted, &reason);
    lock.lock();
    // If Stop and Start ran during open 1, the output is opening again but m_openRequest is 2:
    // this stream is closed, and the loop then opens for request 2.
    const bool current = m_output == Output::kOpening && m_openRequest == request;
    if (current && stream) {
        m_stream = std::move(stream);
        m_nextBuffer = 0;
        m_reported = false;
        SetOutput(Output::kRunning);
        return;
    }
    lock.unlock();
    if (stream) {
        // A stop, or a start with another format, came while the device opened.
        stream->Drop();
        stream->Close();
    } else if (current) {
        ReportLost(reason);
    }
    lock.lock();
    // Stopped only once told, so whoever sees the output down sees its consequences too.
    if (current && m_output == Output::kOpening && m_openRequest == request) SetOutput(Output::kStopped);
}

// A run of failed starts prints one line, as only a successful open clears m_reported. From Refill
// this runs with m_refilling still set, so a Stop waits until OnOutputLost returns, and
// OnOutputLost must not wait for Stop.
void CYmAudioEngine::ReportLost(const std::string& reason)
{
    if (!m_reported) ReportDevice(m_device, reason);
    m_reported = true;
    OnOutputLost();
}

void CYmAudioEngine::Refill(native::audio::AudioStream& stream)
{
    const native::audio::WaitResult room = stream.WaitForRoom();
    if (room == native::audio::WaitResult::kStopped) return;
    bool lost = room == native::audio::WaitResult::kFailed;
    if (!lost) {
        uint8_t* buffer = m_buffers[m_nextBuffer].get();
        const int32_t frames = GetFramesPerBuffer();
        if (!Render(frames, buffer)) std::memset(buffer, 0, static_cast<size_t>(m_usedBytes));

        // The check and the write share one hold of the lock, so Stop cannot begin between them.
        std::lock_guard lock(m_mutex);
        if (m_output != Output::kRunning) return;  // a stop began during the render
        lost = stream.Write(buffer, static_cast<uint32_t>(frames)) == native::audio::WriteResult::kFailed;
        m_nextBuffer = (m_nextBuffer + 1) % kBufferCount;
    }
    if (!lost) return;
    // The device went: the output stops here, and the next Start opens it anew.
    std::unique_ptr<native::audio::AudioStream> gone;
    {
        std::lock_guard lock(m_mutex);
        if (m_output != Output::kRunning) return;  // Stop closes it
        gone = std::move(m_stream);
    }
    gone->Drop();
    gone->Close();
    ReportLost("the device went away");
    std::lock_guard lock(m_mutex);
    // A Stop during the report has already set the state, which is then left alone.
    if (m_output == Output::kRunning) SetOutput(Output::kStopped);
}
