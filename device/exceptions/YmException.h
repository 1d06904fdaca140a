#pragma once

#include <cstdint>

// A failure inside file or MIDI work, carrying one integer code. Thrown by value and caught by
// reference at the command that started the work, which asks it to show itself.
class CYmException {
public:
    explicit CYmException(int32_t code) : m_code(code) {}
    CYmException(const CYmException&) = default;
    CYmException& operator=(const CYmException&) = default;
    virtual ~CYmException() = default;

    virtual int32_t GetCode() const { return m_code; }
    // A text describing the failure; none of the editor's exceptions has one.
    virtual const char* GetText() const { return nullptr; }
    // Shows the failure to the user. The base shows nothing and returns -1 (nothing shown).
    virtual int ShowAlert() { return -1; }

private:
    int32_t m_code;
};
