#pragma once

#include <cstdint>

// A tempo and beat count guessed from a sample's length alone, for files that do not name their
// beat count: the length is taken to hold 1, 2, 4, 8 or 16 beats, and the first count whose
// tempo falls into 90..180 BPM wins. A long sample is halved until one does; a short one is
// tried against 150..300 BPM once more. All arithmetic is single precision.
struct TempoGuess {
    bool found = false;
    float bpm = 0.0f;
    int32_t beats = 0;
};

// frames: the file's whole length in frames (not only what the sample keeps); sampleRate in Hz.
TempoGuess GuessTempo(uint32_t frames, int32_t sampleRate);

// The tempo at which beats beats last frames frames; none for a sample without frames.
TempoGuess TempoFromBeats(int32_t beats, int32_t frames, int32_t sampleRate);
