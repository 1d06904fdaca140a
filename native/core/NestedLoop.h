#pragma once

#include <atomic>

namespace native {

// A (possibly nested) run of the user-interface thread's main context: Run dispatches events
// until Quit. Every blocking call of the layers above (modal dialogs, message boxes, popups,
// drags) is one of these. Quit may be called from any thread, also before Run, in which case
// the next Run returns at once.
class NestedLoop {
public:
    NestedLoop() = default;
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;

    // User-interface thread only. A loop object runs at most once at a time.
    void Run();
    void Quit();
    bool IsRunning() const { return m_running.load(std::memory_order_acquire); }

    // How many loops are running on the user-interface thread right now.
    static int Depth();

private:
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_running{false};
};

}  // namespace native
