#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// A named pipe that nothing writes into, for code that must not wait on one. Should a reader
// still be blocked in open() on it when the limit has passed, the guard thread opens the writing
// end once, which lets that reader go on (and read the end of the data): the test then fails on
// ReleasedABlockedReader() instead of hanging.
class UnwrittenFifo {
public:
    explicit UnwrittenFifo(std::string path, std::chrono::milliseconds limit = std::chrono::seconds(5))
        : m_path(std::move(path)), m_created(::mkfifo(m_path.c_str(), 0600) == 0),
          m_guard([this, limit] { Guard(limit); })
    {
    }
    UnwrittenFifo(const UnwrittenFifo&) = delete;
    UnwrittenFifo& operator=(const UnwrittenFifo&) = delete;
    ~UnwrittenFifo()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_guard.join();
        if (m_created) ::unlink(m_path.c_str());
    }

    const std::string& Path() const { return m_path; }
    bool Created() const { return m_created; }
    bool ReleasedABlockedReader() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_released;
    }

private:
    void Guard(std::chrono::milliseconds limit)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_wake.wait_for(lock, limit, [this] { return m_stop; })) return;
        // Past the limit: a writer that opens without blocking finds a reader only when one waits.
        while (!m_stop) {
            const int fd = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                m_released = true;
                return;
            }
            m_wake.wait_for(lock, std::chrono::milliseconds(20), [this] { return m_stop; });
        }
    }

    std::string m_path;
    bool m_created;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    bool m_released = false;
    std::thread m_guard;
};
