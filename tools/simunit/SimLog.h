#pragma once

#include <cstdio>
#include <string>

namespace simunit {

// Lines a person can read on standard error, when asked for.
class Log {
public:
    explicit Log(bool enabled) : m_enabled(enabled) {}
    void Line(const std::string& text) const
    {
        if (!m_enabled) return;
        std::fprintf(stderr, "simunit: %s\n", text.c_str());
        std::fflush(stderr);
    }

private:
    bool m_enabled;
};

}  // namespace simunit
