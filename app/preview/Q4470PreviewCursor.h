#pragma once

#include <array>
#include <cstdint>

class CQ4470SampleData;

// The play position of a preview walking one sample's play range, output frame by output
// frame: in loop mode it skips the slices that are off (tested once per output frame) and wraps
// at the end frame back to the start frame; in one-shot mode it stops at the end frame and
// every further frame is silent.
//
// Step moves on by one output frame. StraightRun tells how many output frames from here play
// consecutive frames of the sample with nothing in between, so that a renderer can copy them
// as one run and call Step only at slice boundaries and the loop's end.
class CQ4470PreviewCursor {
public:
    static constexpr int32_t kSilent = -1;
    static constexpr int32_t kSliceCount = 8;

    CQ4470PreviewCursor(const CQ4470SampleData& sample, int32_t position);

    // No slice switch is exactly 1.
    static bool AreAllSlicesOff(const CQ4470SampleData& sample);

    // The frame of the sample that the next output frame plays, or kSilent.
    int32_t Step();
    // 0 when the next output frame needs Step.
    int32_t StraightRun() const;
    // Moves past a straight run of at most StraightRun() frames.
    void Advance(int32_t frames) { m_position += frames; }
    // A one-shot that has reached its end: every further output frame is silent.
    bool IsSilentFromHere() const { return !m_loop && m_position >= m_end; }

    int32_t Position() const { return m_position; }
    bool Looped() const { return m_looped; }
    bool Finished() const { return m_finished; }

private:
    bool HasSlices() const { return m_loop && m_playLength >= kSliceCount; }

    bool m_loop;
    int32_t m_start;
    int32_t m_end;
    int32_t m_playLength;
    std::array<bool, kSliceCount> m_sliceOn{};
    int32_t m_position;
    bool m_looped = false;
    bool m_finished = false;
};
