#pragma once

#include "framework/audio/YmAudioEngine.h"
#include "framework/core/YmSemaphore.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class CQ4470PreviewCursor;
class CQ4470PreviewHost;
class CQ4470SampleData;

// Plays one sample bank as the unit would: in loop mode the play range repeats and the slices
// that are off are skipped, in one-shot mode the range plays once. It keeps its own copy of the
// bank, so the page edits the document while it plays, and measures the peak of each channel
// for the level meters.
//
// Render runs on the output's worker; everything else on the user-interface thread. The lock
// "AudioEngine" guards the copy, the position, the playing flag and the peaks, and is held for
// one whole buffer. The worker never calls the host: it notes "finished" or "looped" in an
// atomic word per kind and posts one task when the word was clear; on the user-interface thread
// the task takes the words and calls the host, dropping word of a play since stopped or
// restarted.
class CQ4470AudioEngine : public CYmAudioEngine {
public:
    static constexpr const char* kLockName = "AudioEngine";

    explicit CQ4470AudioEngine(CQ4470PreviewHost* host, std::string device = kDefaultDevice);
    ~CQ4470AudioEngine() override;

    // Null: no notifications. The host must outlive the renderer or be replaced first.
    void SetHost(CQ4470PreviewHost* host);

    // The copy becomes the sample, audio and parameters, and the position 0. A sample of another
    // rate than the output's reopens the output at that rate (when it ran). False, with nothing
    // changed, when the copy cannot be allocated. Copies outside the lock and exchanges under it.
    bool SetSampleData(const CQ4470SampleData* sample);
    // The copy takes the sample's parameters, not its audio.
    void SetSampleParameters(const CQ4470SampleData* sample);

    // Starts the preview; when the output was started and is down (its device refused to open
    // or went), the output is started again, and the preview plays once the device is open.
    void Play();
    // Stops the preview (the output keeps running with silence); the output's own stop is
    // CYmAudioEngine::Stop.
    void Stop();
    // Playing and heard: the output is open. A play whose output does not open ends unheard.
    bool IsPlaying() const;
    // The peak of channel 0 or 1 over the last buffer played, which is then reset to 0; any
    // other channel gives 0.
    int32_t GetPeakLevel(int32_t channel);

    bool Render(int32_t frames, uint8_t* buffer) override;

protected:
    // On the worker: the output did not open or its device went, so the play ends.
    void OnOutputLost() override;

private:
    struct Notices;
    struct Outcome {
        bool rendered = false;
        bool looped = false;
        bool finished = false;
    };

    // Notes the word for the user-interface thread; posts its task when the word was clear.
    static void Raise(const std::shared_ptr<Notices>& notices, std::atomic<uint64_t>& word, uint64_t generation);
    // On the user-interface thread: takes both words and calls the host for the current play.
    static void Deliver(Notices& notices);

    Outcome RenderHeld(int32_t frames, uint8_t* buffer);
    // 16-bit stereo in and out: whole runs between slice boundaries and the loop's end.
    void RenderRuns(CQ4470PreviewCursor& cursor, int32_t frames, uint8_t* buffer, int32_t peaks[2]) const;
    // Any other format: frame by frame through GetSample and WriteSample.
    void RenderFrames(CQ4470PreviewCursor& cursor, int32_t frames, uint8_t* buffer, int32_t peaks[2]) const;
    bool FitsRuns() const;

    mutable CYmSemaphore m_lock{0, 1, kLockName};
    std::unique_ptr<CQ4470SampleData> m_preview;
    std::unique_ptr<CQ4470SampleData> m_spare;  // user-interface thread only
    int32_t m_position = 0;
    bool m_playing = false;
    int32_t m_leftPeak = 0;
    int32_t m_rightPeak = 0;
    std::shared_ptr<Notices> m_notices;
};
