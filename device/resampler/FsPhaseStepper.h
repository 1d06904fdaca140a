#pragma once

#include <cstdint>

#include "device/resampler/FsConverterKernels.h"

// Walks the outputs of a block: the newest input index and the phase of each output, the outputs
// being M up-sampled samples apart (or `step` apart, for groups of outputs). Replaces a division
// per output by a carry.
class CFsPhaseStepper {
public:
    CFsPhaseStepper(const FsPolyphaseBank& bank, uint64_t position)
        : CFsPhaseStepper(bank.up, bank.down, position)
    {
    }

    CFsPhaseStepper(uint32_t up, uint64_t step, uint64_t position)
        : m_input(position / up),
          m_phase(static_cast<uint32_t>(position % up)),
          m_up(up),
          m_whole(step / up),
          m_rest(static_cast<uint32_t>(step % up))
    {
    }

    uint64_t Input() const { return m_input; }
    uint32_t Phase() const { return m_phase; }

    void Next()
    {
        m_input += m_whole;
        m_phase += m_rest;
        if (m_phase >= m_up) {
            m_phase -= m_up;
            ++m_input;
        }
    }

private:
    uint64_t m_input;
    uint32_t m_phase;
    uint32_t m_up;
    uint64_t m_whole;
    uint32_t m_rest;
};
