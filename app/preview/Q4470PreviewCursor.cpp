/*
 * Turns a bank's mode, range and slice switches into the sample frame each output frame plays. The
 * constructor copies these settings, so a cursor does not see later edits. Step decides one frame
 * and moves on, while StraightRun answers from the same slice arithmetic without moving; the two
 * must stay in agreement.
 */
#include "app/preview/Q4470PreviewCursor.h"

#include "device/data/Q4470SampleData.h"

#include <algorithm>

CQ4470PreviewCursor::CQ4470PreviewCursor(const CQ4470SampleData& sample, int32_t position)
    : m_loop(sample.GetTempoMode() == 1),
      m_start(sample.GetStartFrame()),
      m_end(sample.GetEndFrame()),
      m_playLength(sample.GetPlayLength()),
      m_position(position)
{
    for (int32_t i = 0; i < kSliceCount; ++i) m_sliceOn[static_cast<size_t>(i)] = sample.IsSliceEnabled(i) == 1;
}

bool CQ4470PreviewCursor::AreAllSlicesOff(const CQ4470SampleData& sample)
{
    for (int32_t i = 0; i < kSliceCount; ++i) {
        if (sample.IsSliceEnabled(i) == 1) return false;
    }
    return true;
}

int32_t CQ4470PreviewCursor::Step()
{
    if (HasSlices()) {
        // Rounded down: a play length of 1003 gives slices of 125 frames. The last 3 frames then
        // count as slice 8, which has no switch, and are played.
        const int32_t sliceLength = m_playLength / kSliceCount;
        // Truncates toward zero: a position just before the start frame counts as slice 0.
        const int32_t slice = (m_position - m_start) / sliceLength;
        if (slice >= 0 && slice < kSliceCount && !m_sliceOn[static_cast<size_t>(slice)]) {
            m_position = slice + 1 == kSliceCount ? m_start : m_start + sliceLength * (slice + 1);
        }
    }
    if (m_position < m_end) {
        m_position = std::max(m_position, m_start);
        return m_position++;
    }
    if (m_loop) {
        m_looped = true;
        m_position = m_start;
        return m_position++;
    }
    m_finished = true;
    return kSilent;
}

int32_t CQ4470PreviewCursor::StraightRun() const
{
    // Before the start or at the end, Step has to move the position first.
    if (m_position < m_start || m_position >= m_end) return 0;
    int32_t limit = m_end;
    if (HasSlices()) {
        const int32_t sliceLength = m_playLength / kSliceCount;
        const int32_t slice = (m_position - m_start) / sliceLength;
        if (slice < kSliceCount) {
            if (!m_sliceOn[static_cast<size_t>(slice)]) return 0;
            // Stops at the slice's end even if the next slice is on, since its switch is tested
            // there.
            limit = std::min(limit, m_start + sliceLength * (slice + 1));
        }
    }
    return limit - m_position;
}
