/*
 * Guesses a tempo from a length in frames, or computes it from a known beat count. Both return an
 * empty guess for lengths or rates that are not positive, which also keeps the divisions valid.
 * GuessTempo keeps no state between calls.
 */
#include "device/audiofiles/TempoGuess.h"

namespace {

struct TempoWindow {
    float start;
    float end;  // exclusive
};

constexpr TempoWindow kUsualWindow{90.0f, 180.0f};
constexpr TempoWindow kFastWindow{150.0f, 300.0f};
constexpr int32_t kBeatCounts[] = {1, 2, 4, 8, 16};
// Each pass moves the tempo by an octave; far more passes than a 32-bit length can need.
constexpr int kMaxPasses = 64;

}  // namespace

TempoGuess GuessTempo(uint32_t frames, int32_t sampleRate)
{
    if (frames == 0 || sampleRate <= 0) return {};
    float length = static_cast<float>(frames);
    const float rate = static_cast<float>(sampleRate);
    TempoWindow window = kUsualWindow;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        float bpm = 0.0f;
        for (const int32_t beats : kBeatCounts) {
            const float seconds = length / rate;
            bpm = 60.0f * static_cast<float>(beats) / seconds;
            if (window.start <= bpm && bpm < window.end) return {true, bpm, beats};
        }
        // After the inner loop bpm is the 16-beat tempo. 20 s gives 48 BPM, so the length is
        // halved, and 10 s gives 96 BPM with 16 beats: the count returned belongs to the halved
        // length.
        const float oneBeat = bpm / 16.0f;  // the tempo of one beat over the whole length
        if (oneBeat > window.end) {
            if (window.start == kFastWindow.start) return {};
            window = kFastWindow;
        } else {
            length /= 2.0f;
        }
    }
    return {};
}

TempoGuess TempoFromBeats(int32_t beats, int32_t frames, int32_t sampleRate)
{
    if (frames <= 0 || sampleRate <= 0 || beats <= 0) return {};
    const float seconds = static_cast<float>(frames) / static_cast<float>(sampleRate);
    return {true, static_cast<float>(beats) * 60.0f / seconds, beats};
}
