#pragma once

#include "native/core/UniqueFd.h"

namespace native {

// An eventfd that one thread signals to wake another out of poll().
class WakeEvent {
public:
    WakeEvent();

    bool IsValid() const { return m_fd.IsValid(); }
    int Fd() const { return m_fd.Get(); }
    // Makes the descriptor readable until the next Clear.
    void Signal();
    // Consumes every signal so far.
    void Clear();

private:
    UniqueFd m_fd;
};

}  // namespace native
