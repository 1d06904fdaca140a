/*
 * Fills the output's buffers from a held bank and carries news of the play's end or wrap to
 * another thread. Render takes the lock and calls RenderHeld, which sets a cursor at m_position,
 * lets RenderRuns copy stretches or RenderFrames convert frame by frame, and stores position and
 * peaks back. With the lock released, Render notes the outcome in Notices, and Deliver later
 * checks it against the current generation. Play and Stop switch m_playing under the same lock, so
 * a change is heard from the next buffer rendered.
 */
#include "app/preview/Q4470AudioEngine.h"

#include "app/preview/Q4470PreviewCursor.h"
#include "app/preview/Q4470PreviewHost.h"
#include "device/data/Q4470SampleData.h"
#include "native/core/EventLoop.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Shared with the tasks posted to the user-interface thread, which may run after the renderer
// has gone. A pending word is (generation << 1) | 1.
struct CQ4470AudioEngine::Notices {
    std::atomic<CQ4470PreviewHost*> host{nullptr};
    std::atomic<uint64_t> generation{0};  // moves on whenever playing starts or stops
    // Bit 0 tells a pending word from an empty one even for generation 0, whose word is 1.
    // Generation 3 gives 7.
    std::atomic<uint64_t> finished{0};
    std::atomic<uint64_t> looped{0};
};

namespace {

constexpr int32_t kStereoFrameBytes = 4;

// Holds the lock to the end of the scope, so a value computed in a return statement, as in
// GetPeakLevel, is still read under it.
class LockHold {
public:
    explicit LockHold(CYmSemaphore& lock) : m_lock(lock) { m_lock.Wait(); }
    LockHold(const LockHold&) = delete;
    LockHold& operator=(const LockHold&) = delete;
    ~LockHold() { m_lock.Release(); }

private:
    CYmSemaphore& m_lock;
};

// Joins two little-endian bytes whatever the machine's order: FF 7F gives 32767 and 00 80 gives
// -32768.
int16_t ReadSample16(const uint8_t* bytes)
{
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// Copies whole 16-bit stereo frames and raises each channel's peak (the largest signed value).
void CopyFramesWithPeaks(const uint8_t* in, uint8_t* out, int32_t frames, int32_t peaks[2])
{
    // Shared by both loops: the plain loop goes on where the vector loop stopped.
    int32_t frame = 0;
#if defined(__SSE2__)
    // The vector lanes are read in the machine's byte order, which has to match the little-endian
    // order ReadSample16 decodes.
    if constexpr (std::endian::native == std::endian::little) {
        // Even lanes hold the left channel, odd lanes the right one.
        __m128i highest = _mm_setzero_si128();
        // Eight frames are 32 bytes, two registers. Of 21 frames this loop takes 16 and leaves 5
        // to the plain loop.
        for (; frame + 8 <= frames; frame += 8) {
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + frame * kStereoFrameBytes));
            const __m128i second =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + frame * kStereoFrameBytes + 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + frame * kStereoFrameBytes), first);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + frame * kStereoFrameBytes + 16), second);
            highest = _mm_max_epi16(highest, _mm_max_epi16(first, second));
        }
        alignas(16) int16_t lanes[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes), highest);
        // Folds the eight lanes into two peaks. The lanes began at zero, so a stretch of negative
        // samples raises nothing.
        for (int lane = 0; lane < 8; ++lane) peaks[lane & 1] = std::max<int32_t>(peaks[lane & 1], lanes[lane]);
    }
#endif
    for (; frame < frames; ++frame) {
        const uint8_t* source = in + frame * kStereoFrameBytes;
        std::memcpy(out + frame * kStereoFrameBytes, source, kStereoFrameBytes);
        peaks[0] = std::max<int32_t>(peaks[0], ReadSample16(source));
        peaks[1] = std::max<int32_t>(peaks[1], ReadSample16(source + 2));
    }
}

// Plays frames first.. of a buffer of held frames; frames outside it are silent.
void PlayFrames(const uint8_t* data, int32_t held, int32_t first, int32_t frames, uint8_t* out, int32_t peaks[2])
{
    // Splits the request into silence before the data, frames inside it and silence after. With
    // first -3, 10 frames wanted and 5 held, that is 3 silent, 5 copied and 2 silent.
    const int32_t before = std::clamp(-first, 0, frames);
    std::memset(out, 0, static_cast<size_t>(before) * kStereoFrameBytes);
    // Negative when the request starts past the held frames; the clamp makes it 0 and all of the
    // request falls to the silence after. With nothing held, data is not touched, so it may be
    // null.
    const int32_t inside = std::clamp(held - (first + before), 0, frames - before);
    if (inside > 0) {
        CopyFramesWithPeaks(data + static_cast<int64_t>(first + before) * kStereoFrameBytes,
                            out + before * kStereoFrameBytes, inside, peaks);
    }
    const int32_t after = frames - before - inside;
    std::memset(out + (before + inside) * kStereoFrameBytes, 0, static_cast<size_t>(after) * kStereoFrameBytes);
}

}  // namespace

void CQ4470AudioEngine::Deliver(Notices& notices)
{
    // Both words are taken before the host is looked at. A word left set would make Raise believe
    // that a task is still on its way and post no more.
    const uint64_t finished = notices.finished.exchange(0, std::memory_order_acq_rel);
    const uint64_t looped = notices.looped.exchange(0, std::memory_order_acq_rel);
    CQ4470PreviewHost* host = notices.host.load(std::memory_order_acquire);
    if (host == nullptr) return;
    const uint64_t current = notices.generation.load(std::memory_order_acquire);
    // The shift drops the pending bit and leaves the generation the word was noted for; a play
    // stopped or restarted since then has another number.
    if ((finished & 1) != 0 && finished >> 1 == current) host->NotifyPreviewFinished();
    // The finished listener may stop the preview: the looped word is then stale as well.
    if ((looped & 1) != 0 && looped >> 1 == notices.generation.load(std::memory_order_acquire)) {
        host->NotifyPreviewLooped();
    }
}

void CQ4470AudioEngine::Raise(const std::shared_ptr<Notices>& notices, std::atomic<uint64_t>& word,
                              uint64_t generation)
{
    // The new word replaces one not yet delivered, so the waiting task reports the newer
    // generation.
    const uint64_t previous = word.exchange((generation << 1) | 1, std::memory_order_acq_rel);
    if ((previous & 1) != 0) return;  // a task is already on its way
    // The task holds its own reference to the notices and does not touch the engine, which may be
    // gone by then.
    native::EventLoop::Instance().PostTask([notices] { Deliver(*notices); });
}

CQ4470AudioEngine::CQ4470AudioEngine(CQ4470PreviewHost* host, std::string device)
    : CYmAudioEngine(std::move(device)),
      m_preview(std::make_unique<CQ4470SampleData>()),
      m_notices(std::make_shared<Notices>())
{
    SetName("CQ4470AudioEngine");
    m_notices->host.store(host, std::memory_order_release);
    // The notices are delivered on the thread that made the event loop: it must be this one,
    // never the worker.
    native::EventLoop::Instance();
}

CQ4470AudioEngine::~CQ4470AudioEngine()
{
    // The worker may be inside Render: it ends before the copy goes.
    Shutdown();
    // Tasks still queued keep the notices alive; finding no host, they return without a call.
    m_notices->host.store(nullptr, std::memory_order_release);
}

void CQ4470AudioEngine::SetHost(CQ4470PreviewHost* host)
{
    m_notices->host.store(host, std::memory_order_release);
}

bool CQ4470AudioEngine::SetSampleData(const CQ4470SampleData* sample)
{
    if (sample == nullptr) return false;
    if (!m_spare) m_spare = std::make_unique<CQ4470SampleData>();
    // The copy is made before anything changes: a failed allocation keeps the old preview.
    if (!m_spare->Copy(sample)) return false;

    YmAudioFormat format;
    GetFormat(&format);
    // Only a different rate disturbs the output; at the same rate the new sample is swapped in
    // while the output runs.
    const bool newRate = sample->GetSampleRate() != format.sampleRate;
    bool wasRunning = false;
    if (newRate) {
        wasRunning = IsOutputRunning();
        // Never under the lock: the stop waits for the worker, which may wait for the lock.
        if (wasRunning) CYmAudioEngine::Stop();
        format.sampleRate = sample->GetSampleRate();
        SetFormat(format);
    }
    {
        LockHold hold(m_lock);
        m_preview->TakeFrom(*m_spare);
        // This may lie before the start frame; the cursor's Step raises it to the start.
        m_position = 0;
    }
    // Restarted after the exchange, so the reopened output does not play the old sample at the new
    // rate.
    if (wasRunning) Start();
    return true;
}

// The position is kept. RenderHeld reads the parameters afresh for each buffer, so an edit of the
// range or the slices is heard from the next one.
void CQ4470AudioEngine::SetSampleParameters(const CQ4470SampleData* sample)
{
    if (sample == nullptr) return;
    LockHold hold(m_lock);
    m_preview->CopyParameters(sample);
}

void CQ4470AudioEngine::Play()
{
    {
        LockHold hold(m_lock);
        // Pressing play during a play keeps the generation, so a notice already under way for it
        // still counts. The position is not touched here: a buffer rendered while stopped has put
        // it back to 0.
        if (!m_playing) m_notices->generation.fetch_add(1, std::memory_order_acq_rel);
        m_playing = true;
    }
    // Only asks the worker to open the device: nothing here waits on it.
    if (IsOutputDown()) Start();
}

void CQ4470AudioEngine::Stop()
{
    LockHold hold(m_lock);
    // Notices of the play that ends here no longer match and are dropped by Deliver.
    if (m_playing) m_notices->generation.fetch_add(1, std::memory_order_acq_rel);
    m_playing = false;
}

void CQ4470AudioEngine::OnOutputLost()
{
    Stop();  // the preview's: the output is already stopped
}

bool CQ4470AudioEngine::IsPlaying() const
{
    LockHold hold(m_lock);
    return m_playing && IsOutputOpen();
}

int32_t CQ4470AudioEngine::GetPeakLevel(int32_t channel)
{
    LockHold hold(m_lock);
    // The silent branch of RenderHeld leaves the peaks alone, so it is this reset that brings a
    // meter down to 0 after a stop.
    if (channel == 0) return std::exchange(m_leftPeak, 0);
    if (channel == 1) return std::exchange(m_rightPeak, 0);
    return 0;
}

bool CQ4470AudioEngine::Render(int32_t frames, uint8_t* buffer)
{
    if (frames <= 0 || buffer == nullptr) return false;
    Outcome outcome;
    uint64_t generation = 0;
    {
        LockHold hold(m_lock);
        // Read under the lock that Play and Stop hold when they move it, so the number belongs to
        // the very play this buffer renders.
        generation = m_notices->generation.load(std::memory_order_acquire);
        outcome = RenderHeld(frames, buffer);
    }
    // At most one word per buffer, and never the host itself on this thread.
    if (outcome.finished) {
        // Posted after the lock is released. The cursor notes an end in one-shot mode and a wrap
        // in loop mode, so one buffer cannot have both and the else loses nothing.
        Raise(m_notices, m_notices->finished, generation);
    } else if (outcome.looped) {
        Raise(m_notices, m_notices->looped, generation);
    }
    return outcome.rendered;
}

CQ4470AudioEngine::Outcome CQ4470AudioEngine::RenderHeld(int32_t frames, uint8_t* buffer)
{
    const CQ4470SampleData& preview = *m_preview;
    // All slices off silences a one-shot preview too, although the cursor ignores the slices in
    // that mode.
    if (!m_playing || CQ4470PreviewCursor::AreAllSlicesOff(preview) || preview.GetPlayLength() == 0) {
        // A negative frame size would become a huge count once cast to size_t; the clamp turns it
        // into 0.
        const int32_t frameBytes = std::max(StoredFormat().bytesPerFrame, 0);
        std::memset(buffer, 0, static_cast<size_t>(frames) * static_cast<size_t>(frameBytes));
        m_position = 0;
        return Outcome{true, false, false};
    }
    // Made anew for each buffer: only the position carries over, and the looped and finished flags
    // speak of this buffer alone.
    CQ4470PreviewCursor cursor(preview, m_position);
    int32_t peaks[2] = {0, 0};
    if (FitsRuns()) {
        RenderRuns(cursor, frames, buffer, peaks);
    } else {
        RenderFrames(cursor, frames, buffer, peaks);
    }
    m_position = cursor.Position();
    // Replaced, not raised, so a loud earlier buffer does not linger in the meters.
    m_leftPeak = peaks[0];
    m_rightPeak = peaks[1];
    return Outcome{true, cursor.Looped(), cursor.Finished()};
}

// RenderRuns copies bytes without conversion, so both sides must agree on channels, bits and frame
// size.
bool CQ4470AudioEngine::FitsRuns() const
{
    const YmAudioFormat output = StoredFormat();
    return output.channels == 2 && output.bitsPerSample == 16 && output.bytesPerFrame == kStereoFrameBytes &&
           m_preview->GetChannels() == 2 && m_preview->GetBitsPerSample() == 16 &&
           m_preview->GetFrameSize() == kStereoFrameBytes;
}

void CQ4470AudioEngine::RenderRuns(CQ4470PreviewCursor& cursor, int32_t frames, uint8_t* buffer,
                                   int32_t peaks[2]) const
{
    const uint8_t* data = m_preview->GetData();
    // Without audio data no frame counts as held, and PlayFrames writes silence.
    const int32_t held = data != nullptr ? m_preview->GetFrameCount() : 0;
    int32_t frame = 0;
    while (frame < frames) {
        uint8_t* out = buffer + static_cast<int64_t>(frame) * kStereoFrameBytes;
        // At position 950 with a slice ending at 1000 and 200 frames still to fill, the run is 50;
        // the next pass then deals with the boundary.
        const int32_t run = std::min(cursor.StraightRun(), frames - frame);
        if (run > 0) {
            PlayFrames(data, held, cursor.Position(), run, out, peaks);
            cursor.Advance(run);
            frame += run;
            continue;
        }
        // Nothing more can sound in a one-shot, so the rest of the buffer is cleared at once
        // instead of stepping through it.
        if (cursor.IsSilentFromHere()) {
            cursor.Step();  // notes the end
            std::memset(out, 0, static_cast<size_t>(frames - frame) * kStereoFrameBytes);
            return;
        }
        // At a boundary one frame is played through Step, which skips or wraps as needed; from
        // there StraightRun can offer a run again.
        const int32_t played = cursor.Step();
        if (played == CQ4470PreviewCursor::kSilent) {
            std::memset(out, 0, kStereoFrameBytes);
        } else {
            PlayFrames(data, held, played, 1, out, peaks);
        }
        ++frame;
    }
}

void CQ4470AudioEngine::RenderFrames(CQ4470PreviewCursor& cursor, int32_t frames, uint8_t* buffer,
                                     int32_t peaks[2]) const
{
    const YmAudioFormat output = StoredFormat();
    // Cleared first, so that frames skipped below as silent, and output channels the loop does not
    // write, stay at zero.
    std::memset(buffer, 0, static_cast<size_t>(frames) * static_cast<size_t>(std::max(output.bytesPerFrame, 0)));
    for (int32_t frame = 0; frame < frames; ++frame) {
        const int32_t played = cursor.Step();
        if (played == CQ4470PreviewCursor::kSilent) continue;
        for (int32_t channel = 0; channel < 2; ++channel) {
            const int32_t value = m_preview->GetSample(played, channel);
            WriteSample(buffer, frame, channel, value);
            peaks[channel] = std::max(peaks[channel], value);
        }
    }
}
