#include "native/core/WakeEvent.h"

#include <sys/eventfd.h>

#include <cstdint>

namespace native {

WakeEvent::WakeEvent() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void WakeEvent::Signal()
{
    const uint64_t one = 1;
    // A full counter still leaves the descriptor readable, so a failed write loses nothing.
    [[maybe_unused]] ssize_t written = ::write(m_fd.Get(), &one, sizeof one);
}

void WakeEvent::Clear()
{
    uint64_t count = 0;
    [[maybe_unused]] ssize_t got = ::read(m_fd.Get(), &count, sizeof count);
}

}  // namespace native
