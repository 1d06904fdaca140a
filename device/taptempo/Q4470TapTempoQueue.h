#pragma once

#include "framework/core/YmObject.h"

#include <array>
#include <cstdint>

// Turns a series of taps into a tempo: keeps the times of the last taps, decides whether a tap
// continues the series or starts a new one, and averages the intervals without the outliers.
class CQ4470TapTempoQueue : public CYmObject {
public:
    static constexpr int32_t kMaxSize = 16;
    static constexpr int32_t kMinSize = 3;
    static constexpr int32_t kDefaultSize = 5;
    // A tap continues the series when it comes this long after the reference tap.
    static constexpr uint32_t kMinIntervalMs = 151;
    static constexpr uint32_t kMaxIntervalMs = 3499;

    // Records a tap now (the process clock); true when it continues the series.
    bool Tap();
    // Records a tap at the given time in milliseconds.
    bool Tap(uint32_t nowMs);
    // The tempo of the series in 20..300 BPM; 120 while fewer than 2 taps count.
    float GetBpm() const;
    // size = n / 2 clamped to 3..16; clears the history.
    void SetSize(int32_t n);
    void Clear();

    int32_t GetCount() const { return m_count; }
    int32_t GetSize() const { return m_size; }

private:
    void StartSeries(uint32_t nowMs);

    int32_t m_count = 0;
    int32_t m_size = kDefaultSize;
    std::array<uint32_t, kMaxSize> m_history{};
};
