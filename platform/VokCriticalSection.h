#pragma once

#include <mutex>

// A lock that the same thread may enter again (nested main loops re-enter code that holds it).
class CVokCriticalSection {
public:
    CVokCriticalSection() = default;
    CVokCriticalSection(const CVokCriticalSection&) = delete;
    CVokCriticalSection& operator=(const CVokCriticalSection&) = delete;
    virtual ~CVokCriticalSection() = default;

    void Enter() { m_mutex.lock(); }
    void Leave() { m_mutex.unlock(); }

private:
    std::recursive_mutex m_mutex;
};

// Owns a critical section of its own; Lock and Unlock enter and leave it.
class CVokGuard {
public:
    bool Lock()
    {
        m_section.Enter();
        return true;
    }
    void Unlock() { m_section.Leave(); }

private:
    CVokCriticalSection m_section;
};

// A scoped lock of the user interface. Everything that touches the interface runs on one
// thread here, so it serialises nothing; the places that take it mark user-interface work.
class CVokUiLock {
public:
    CVokUiLock() = default;
    CVokUiLock(const CVokUiLock&) = delete;
    CVokUiLock& operator=(const CVokUiLock&) = delete;
};
