#pragma once

#include <cstdint>

#include "device/resampler/FsConverterKernels.h"

// Walks the outputs of a block: the newest input index and the phase of each output, the outputs
// being M up-sampled samples apart. Replaces a division per output by a carry.
class CFsPhaseStepper {
public:
    CFsPhaseStepper(const FsPolyphaseBank& bank, uint64_t position)
        : m_input(position / bank.up),
          m_phase(static_cast<uint32_t>(position % bank.up)),
          m_up(bank.up),
          m_whole(bank.down / bank.up),
          m_rest(bank.down % bank.up)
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
    uint32_t m_whole;
    uint32_t m_rest;
};
