/*
 * Opens an ALSA playback device in non-blocking mode, sets its hardware and then its software
 * parameters, and wraps the handle in a stream that one thread feeds. That thread alternates
 * between waiting for room and writing a period, and both send ALSA errors through the same
 * recovery step. The wait polls the device's descriptors together with a wake event, so an
 * interrupt from another thread can end it. A query runs the same opening steps and closes the
 * handle again, so it reports the same reasons as a failed open.
 */
#include "native/audio/AlsaAudioOutput.h"

#include "native/core/WakeEvent.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

namespace native::audio {
namespace {

// A poll that sees nothing in this long re-checks the device, so a device that stops
// signalling costs one wake-up per period of this length, never a spin.
constexpr int kPollLimitMilliseconds = 500;
// Waits for room inside one write before the rest of the period is dropped.
constexpr int kWriteAttempts = 8;

void DiscardAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its own lines on standard error for every failed open; ours say it once.
void SilenceAlsa()
{
    static std::once_flag once;
    // The handler is shared by the whole process, so it is installed a single time even when
    // several threads open devices at once.
    std::call_once(once, [] { snd_lib_error_set_handler(&DiscardAlsaMessage); });
}

struct PcmCloser {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
struct HardwareParamsFreer {
    void operator()(snd_pcm_hw_params_t* params) const { snd_pcm_hw_params_free(params); }
};
struct SoftwareParamsFreer {
    void operator()(snd_pcm_sw_params_t* params) const { snd_pcm_sw_params_free(params); }
};
using PcmHandle = std::unique_ptr<snd_pcm_t, PcmCloser>;
using HardwareParams = std::unique_ptr<snd_pcm_hw_params_t, HardwareParamsFreer>;
using SoftwareParams = std::unique_ptr<snd_pcm_sw_params_t, SoftwareParamsFreer>;

// The 24-bit case is the packed three-byte format, because BytesPerFrame counts bitsPerSample / 8
// bytes for each channel; the four-byte variant would throw off every step through the data.
snd_pcm_format_t FormatOfWidth(int32_t bits)
{
    switch (bits) {
    case 8: return SND_PCM_FORMAT_U8;
    case 16: return SND_PCM_FORMAT_S16_LE;
    case 24: return SND_PCM_FORMAT_S24_3LE;
    case 32: return SND_PCM_FORMAT_S32_LE;
    default: return SND_PCM_FORMAT_UNKNOWN;
    }
}

std::string Reason(const char* step, int error)
{
    return std::string(step) + ": " + snd_strerror(error);
}

bool SetHardwareParameters(snd_pcm_t* pcm, const StreamRequest& request, std::string& error)
{
    snd_pcm_hw_params_t* raw = nullptr;
    if (int e = snd_pcm_hw_params_malloc(&raw); e < 0) {
        error = Reason("cannot allocate parameters", e);
        return false;
    }
    HardwareParams hw(raw);
    auto failed = [&error](const char* step, int e) {
        error = Reason(step, e);
        return false;
    };
    // Starts from all configurations the device offers. Each call below narrows that set, so a
    // later step can fail because of an earlier choice.
    if (int e = snd_pcm_hw_params_any(pcm, hw.get()); e < 0) return failed("no configuration", e);
    if (int e = snd_pcm_hw_params_set_rate_resample(pcm, hw.get(), 1); e < 0) return failed("no resampling", e);
    if (int e = snd_pcm_hw_params_set_access(pcm, hw.get(), SND_PCM_ACCESS_RW_INTERLEAVED); e < 0) {
        return failed("no interleaved access", e);
    }
    if (int e = snd_pcm_hw_params_set_format(pcm, hw.get(), FormatOfWidth(request.format.bitsPerSample)); e < 0) {
        return failed("sample width not supported", e);
    }
    if (int e = snd_pcm_hw_params_set_channels(pcm, hw.get(), static_cast<unsigned>(request.format.channels)); e < 0) {
        return failed("channel count not supported", e);
    }
    // The rate must match exactly (the last argument allows no deviation); the resampling enabled
    // above is what lets ALSA offer rates the hardware itself lacks.
    if (int e = snd_pcm_hw_params_set_rate(pcm, hw.get(), static_cast<unsigned>(request.format.sampleRate), 0); e < 0) {
        return failed("sample rate not supported", e);
    }
    // Period size and count are wishes: ALSA takes the nearest it can and writes its choice into
    // these locals. They are not handed on, so later code asks the device for the actual sizes.
    snd_pcm_uframes_t period = request.periodFrames;
    int direction = 0;
    if (int e = snd_pcm_hw_params_set_period_size_near(pcm, hw.get(), &period, &direction); e < 0) {
        return failed("period size not supported", e);
    }
    unsigned periods = request.periods;
    if (int e = snd_pcm_hw_params_set_periods_near(pcm, hw.get(), &periods, &direction); e < 0) {
        return failed("period count not supported", e);
    }
    // Installs the configuration and prepares the device. The sizes that snd_pcm_get_params
    // reports exist only after this, which is why the software parameters come second.
    if (int e = snd_pcm_hw_params(pcm, hw.get()); e < 0) return failed("parameters refused", e);
    return true;
}

bool SetSoftwareParameters(snd_pcm_t* pcm, const StreamRequest& request, std::string& error)
{
    snd_pcm_sw_params_t* raw = nullptr;
    if (int e = snd_pcm_sw_params_malloc(&raw); e < 0) {
        error = Reason("cannot allocate parameters", e);
        return false;
    }
    SoftwareParams sw(raw);
    snd_pcm_uframes_t bufferFrames = 0;
    snd_pcm_uframes_t periodFrames = 0;
    snd_pcm_get_params(pcm, &bufferFrames, &periodFrames);
    // Woken when one whole buffer of the caller fits; playing starts with the first one.
    const snd_pcm_uframes_t wanted = std::min<snd_pcm_uframes_t>(request.periodFrames, bufferFrames);
    // Each step runs only if the one before it succeeded, so e ends up holding the first error.
    int e = snd_pcm_sw_params_current(pcm, sw.get());
    if (e >= 0) e = snd_pcm_sw_params_set_avail_min(pcm, sw.get(), wanted);
    // Queued frames could never reach a threshold larger than the buffer, and playing would not
    // start by itself. A request of 2048 frames on a 1024-frame buffer therefore uses 1024.
    if (e >= 0) e = snd_pcm_sw_params_set_start_threshold(pcm, sw.get(), wanted);
    if (e >= 0) e = snd_pcm_sw_params(pcm, sw.get());
    if (e < 0) {
        error = Reason("software parameters refused", e);
        return false;
    }
    return true;
}

PcmHandle OpenConfigured(const std::string& device, const StreamRequest& request, std::string& error)
{
    // The stream depends on these checks: with a period of zero frames, any amount of room would
    // count as enough and the wait would never wait.
    if (!request.format.IsValid() || request.periodFrames == 0 || request.periods == 0) {
        error = "format not supported";
        return {};
    }
    SilenceAlsa();
    snd_pcm_t* raw = nullptr;
    // Non-blocking mode makes a busy device fail at once instead of holding the caller, and makes
    // a write to a full buffer return -EAGAIN, which Write counts on.
    if (int e = snd_pcm_open(&raw, device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK); e < 0) {
        error = Reason("cannot open", e);
        return {};
    }
    // From here the handle closes itself on each early return.
    PcmHandle pcm(raw);
    if (!SetHardwareParameters(pcm.get(), request, error)) return {};
    if (!SetSoftwareParameters(pcm.get(), request, error)) return {};
    return pcm;
}

// Drives one configured device for its feeding thread. Interrupt touches only the atomic flag and
// the wake event, never the PCM handle, so it can run while the feeder is inside a wait or a
// write.
class AlsaStream final : public AudioStream {
public:
    AlsaStream(PcmHandle pcm, const StreamRequest& request)
        : m_pcm(std::move(pcm)),
          m_periodFrames(request.periodFrames),
          m_frameBytes(static_cast<uint32_t>(request.format.BytesPerFrame()))
    {
        // A device whose whole buffer is smaller than one period is woken when it is empty;
        // waiting for more room than it has would never end.
        snd_pcm_uframes_t bufferFrames = 0;
        snd_pcm_uframes_t devicePeriod = 0;
        if (snd_pcm_get_params(m_pcm.get(), &bufferFrames, &devicePeriod) == 0 && bufferFrames > 0) {
            m_periodFrames = std::min<snd_pcm_uframes_t>(m_periodFrames, bufferFrames);
        }
        const int count = snd_pcm_poll_descriptors_count(m_pcm.get());
        m_pcmFds = count > 0 ? static_cast<size_t>(count) : 0;
        // The wake event sits behind the device's descriptors, so ALSA can be given the front of
        // the array unchanged. With two device descriptors the array has three entries and the
        // event is at index 2.
        m_fds.resize(m_pcmFds + 1);
        if (m_pcmFds > 0) snd_pcm_poll_descriptors(m_pcm.get(), m_fds.data(), static_cast<unsigned>(m_pcmFds));
        m_fds[m_pcmFds] = pollfd{m_stop.Fd(), POLLIN, 0};
    }
    ~AlsaStream() override { Close(); }

    WaitResult WaitForRoom() override
    {
        while (true) {
            // Tested first on each turn, so a stop wins over available room. Nothing in the class
            // clears the flag, so later waits stop as well.
            if (m_interrupted.load(std::memory_order_acquire)) return WaitResult::kStopped;
            if (!m_pcm) return WaitResult::kFailed;
            // Brings the count of free frames up to date. A negative value is an error code, such
            // as -EPIPE after an underrun; once recovered, the loop asks again.
            const snd_pcm_sframes_t avail = snd_pcm_avail_update(m_pcm.get());
            if (avail < 0) {
                if (!Recover(static_cast<int>(avail))) return WaitResult::kFailed;
                continue;
            }
            if (static_cast<snd_pcm_uframes_t>(avail) >= m_periodFrames) return WaitResult::kReady;
            // A true result means only that it is worth looking again: a timeout, a signal and a
            // stop all lead back to the checks above.
            if (!PollOnce()) return WaitResult::kFailed;
        }
    }

    // ALSA may take fewer frames than offered, hence the loop: if it takes 1500 of 2048, data
    // moves on by 1500 frames and 548 are offered next.
    WriteResult Write(const uint8_t* data, uint32_t frames) override
    {
        if (!m_pcm) return WriteResult::kFailed;
        int attempts = 0;
        while (frames > 0) {
            const snd_pcm_sframes_t written = snd_pcm_writei(m_pcm.get(), data, frames);
            if (written == -EAGAIN) {
                // The rest of this buffer is dropped rather than waited for without end.
                if (++attempts > kWriteAttempts) return WriteResult::kWritten;
                // Each wait lasts at most 500 / 8 = 62 ms. Eight are allowed and the ninth -EAGAIN
                // gives up, so these waits hold the feeder for about half a second at most.
                // Partial progress does not reset the count.
                snd_pcm_wait(m_pcm.get(), kPollLimitMilliseconds / kWriteAttempts);
                continue;
            }
            if (written < 0) {
                if (!Recover(static_cast<int>(written))) return WriteResult::kFailed;
                // data and frames are unchanged, so the frames not yet taken are offered again to
                // the recovered device.
                continue;
            }
            data += static_cast<size_t>(written) * m_frameBytes;
            frames -= static_cast<uint32_t>(written);
        }
        return WriteResult::kWritten;
    }

    void Interrupt() override
    {
        // The flag is set before the signal, so a feeder woken by the event finds it set when it
        // checks again.
        m_interrupted.store(true, std::memory_order_release);
        m_stop.Signal();
    }

    void Drop() override
    {
        if (m_pcm) snd_pcm_drop(m_pcm.get());
    }

    // Leaves the handle null, so a repeated close, including the destructor's, does nothing, and a
    // later write reports failure.
    void Close() override { m_pcm.reset(); }

private:
    // An underrun or a suspend is recovered; a vanished device (-ENODEV) or anything else that
    // ALSA cannot recover ends the stream.
    bool Recover(int error)
    {
        if (error == -ENODEV) return false;
        // ALSA handles EINTR, EPIPE and ESTRPIPE here and returns other errors unchanged, which
        // ends the stream. The last argument keeps it from printing messages.
        return snd_pcm_recover(m_pcm.get(), error, 1) >= 0;
    }

    // False when the device reports a state it cannot come back from.
    bool PollOnce()
    {
        for (pollfd& fd : m_fds) fd.revents = 0;
        const int ready = ::poll(m_fds.data(), m_fds.size(), kPollLimitMilliseconds);
        // A signal that interrupts the poll is no fault of the device.
        if (ready < 0) return errno == EINTR;
        if (ready == 0 || m_fds[m_pcmFds].revents != 0) return true;
        unsigned short events = 0;
        // The raw poll flags need not mean what they say for a PCM, since a plugin may use
        // descriptors of its own; ALSA translates them into playback events.
        const int e = snd_pcm_poll_descriptors_revents(m_pcm.get(), m_fds.data(), static_cast<unsigned>(m_pcmFds),
                                                       &events);
        if (e < 0) return Recover(e);
        if ((events & (POLLERR | POLLNVAL)) == 0) return true;
        // The poll flags carry no error code, so the state selects the one snd_pcm_recover
        // expects. A prepared or running device that shows only POLLERR gets another look.
        switch (snd_pcm_state(m_pcm.get())) {
        case SND_PCM_STATE_XRUN: return Recover(-EPIPE);
        case SND_PCM_STATE_SUSPENDED: return Recover(-ESTRPIPE);
        case SND_PCM_STATE_PREPARED:
        case SND_PCM_STATE_RUNNING: return (events & POLLNVAL) == 0;
        default: return false;  // disconnected, or a state no write can leave
        }
    }

    PcmHandle m_pcm;
    snd_pcm_uframes_t m_periodFrames;  // the room a wait asks for
    uint32_t m_frameBytes;
    native::WakeEvent m_stop;
    std::atomic<bool> m_interrupted{false};
    std::vector<pollfd> m_fds;
    size_t m_pcmFds = 0;
};

}  // namespace

std::string AlsaAudioOutputBackend::Query(const std::string& device, const StreamRequest& request)
{
    std::string error;
    PcmHandle pcm = OpenConfigured(device, request, error);
    return pcm ? std::string() : error;
}

std::unique_ptr<AudioStream> AlsaAudioOutputBackend::Open(const std::string& device, const StreamRequest& request,
                                                          std::string* error)
{
    // Collected locally because the caller may pass a null error pointer.
    std::string reason;
    PcmHandle pcm = OpenConfigured(device, request, reason);
    if (!pcm) {
        if (error != nullptr) *error = reason;
        return nullptr;
    }
    return std::make_unique<AlsaStream>(std::move(pcm), request);
}

}  // namespace native::audio
