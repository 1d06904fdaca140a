#include "device/audiofiles/TempoGuess.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(TempoGuess, FirstBeatCountInTheWindowWins)
{
    struct Case {
        uint32_t frames;
        int32_t rate;
        bool found;
        float bpm;
        int32_t beats;
    };
    const Case cases[] = {
        {96000, 48000, true, 120.0f, 4},    // 2 s
        {48000, 48000, true, 120.0f, 2},    // 1 s
        {88200, 44100, true, 120.0f, 4},    // 2 s at 44.1 kHz
        {24000, 48000, true, 120.0f, 1},    // 0.5 s
        {12000, 48000, true, 240.0f, 1},    // 0.25 s: only the faster window holds it
        {960000, 48000, true, 96.0f, 16},   // 20 s: 48 BPM, then half the length
        {192000, 48000, true, 120.0f, 8},   // 4 s
        {144000, 48000, true, 160.0f, 8},   // 3 s
        {4800, 48000, false, 0.0f, 0},      // 0.1 s: 600 BPM at one beat, too fast for either
        {0, 48000, false, 0.0f, 0},
        {96000, 0, false, 0.0f, 0},
    };
    for (const Case& c : cases) {
        const TempoGuess guess = GuessTempo(c.frames, c.rate);
        EXPECT_EQ(guess.found, c.found) << c.frames << " at " << c.rate;
        if (!c.found) continue;
        EXPECT_FLOAT_EQ(guess.bpm, c.bpm) << c.frames << " at " << c.rate;
        EXPECT_EQ(guess.beats, c.beats) << c.frames << " at " << c.rate;
    }
}

// However long the file, the guess ends inside the usual window.
TEST(TempoGuess, EndsForEveryLength)
{
    for (const uint32_t frames : {UINT32_MAX, UINT32_MAX / 3, 1u << 31, 123456789u, 671744u, 2u, 1u}) {
        const TempoGuess guess = GuessTempo(frames, 44100);
        if (!guess.found) continue;
        EXPECT_GE(guess.bpm, 90.0f) << frames;
        EXPECT_LT(guess.bpm, 300.0f) << frames;
    }
    EXPECT_TRUE(GuessTempo(UINT32_MAX, 48000).found);
}

TEST(TempoGuess, TempoFromAKnownBeatCount)
{
    EXPECT_FLOAT_EQ(TempoFromBeats(8, 192000, 48000).bpm, 120.0f);
    EXPECT_FLOAT_EQ(TempoFromBeats(16, 617164, 44100).bpm, 16 * 60.0f / (617164.0f / 44100.0f));
    // No frames, no tempo (rather than an infinite one).
    EXPECT_FALSE(TempoFromBeats(8, 0, 48000).found);
    EXPECT_FALSE(TempoFromBeats(8, 1000, 0).found);
}

}  // namespace
