/*
 * Turns the times of taps into a tempo. Tap times are kept newest first, with m_count saying how
 * many of them count; a tap too soon or too late starts a new series with itself as first entry.
 * GetBpm averages the intervals between counted taps and answers 120 until there are two.
 */
#include "device/taptempo/Q4470TapTempoQueue.h"

#include "native/core/Clock.h"

#include <algorithm>
#include <cmath>

bool CQ4470TapTempoQueue::Tap()
{
    return Tap(native::NowMilliseconds());
}

bool CQ4470TapTempoQueue::Tap(uint32_t nowMs)
{
    if (m_count == 0) {
        StartSeries(nowMs);
        return false;
    }
    // Once two taps count, the series is measured against the tap two taps before this one.
    const uint32_t reference = m_count == 1 ? m_history[0] : m_history[1];
    // Unsigned subtraction stays right when the millisecond counter wraps: 5 - 4294967290 gives
    // 11.
    const uint32_t elapsed = nowMs - reference;
    if (elapsed < kMinIntervalMs || elapsed > kMaxIntervalMs) {
        StartSeries(nowMs);
        return false;
    }
    // Shifts the used entries one place older, dropping the last. The ranges overlap towards the
    // end, so the copy must run backwards.
    std::copy_backward(m_history.begin(), m_history.begin() + m_size - 1, m_history.begin() + m_size);
    m_history[0] = nowMs;
    m_count = std::min(m_count + 1, m_size - 1);
    return true;
}

void CQ4470TapTempoQueue::StartSeries(uint32_t nowMs)
{
    std::fill(m_history.begin(), m_history.end(), 0u);
    m_history[0] = nowMs;
    m_count = std::min(1, m_size - 1);
}

float CQ4470TapTempoQueue::GetBpm() const
{
    const int32_t taps = m_count;
    if (taps < 2) return 120.0f;
    const int32_t intervals = taps - 1;
    auto interval = [this](int32_t i) {
        return static_cast<double>(m_history[static_cast<size_t>(i)] - m_history[static_cast<size_t>(i) + 1]);
    };
    auto mean = static_cast<float>(static_cast<double>(m_history[0] - m_history[static_cast<size_t>(intervals)]) /
                                   intervals);
    // Intervals far from the mean are left out.
    const double low = std::trunc(static_cast<double>(mean) * 0.75);
    // For a mean of 500 the limits are 375 and 699, as 1.4f lies just below 1.4; both are
    // exclusive, so 376 .. 698 count.
    const double high = std::trunc(static_cast<double>(mean) * static_cast<double>(1.4f));
    double sum = 0.0;
    int32_t accepted = 0;
    for (int32_t i = 0; i < intervals; ++i) {
        const double value = interval(i);
        if (low < value && value < high) {
            sum += value;
            ++accepted;
        }
    }
    // If no interval passes, the plain mean stands.
    if (accepted > 0) mean = static_cast<float>(sum / accepted);
    // Two taps at the same millisecond: as fast as the tempo goes.
    if (mean <= 0.0f) return 300.0f;
    const float bpm = 60000.0f / mean;
    if (bpm <= 20.0f) return 20.0f;
    if (bpm >= 300.0f) return 300.0f;
    return bpm;
}

void CQ4470TapTempoQueue::SetSize(int32_t n)
{
    // The size is half of n, within the limits; old taps are dropped with it.
    m_size = std::clamp(n / 2, kMinSize, kMaxSize);
    std::fill(m_history.begin(), m_history.end(), 0u);
    m_count = 0;
}

void CQ4470TapTempoQueue::Clear()
{
    std::fill(m_history.begin(), m_history.begin() + m_size, 0u);
    m_count = 0;
}
