#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace native {
class KeyFile;
}

// The user's preferences in a private key file, one key per value. The caller passes the
// file's path; every value keeps its name; every write reaches the disk at
// once and atomically. A file that cannot be read is kept aside as "<name>.bak" and a fresh
// one started. While nothing is open, reads give their defaults and writes do nothing.
class CVokPreferences {
public:
    CVokPreferences();
    CVokPreferences(const CVokPreferences&) = delete;
    CVokPreferences& operator=(const CVokPreferences&) = delete;
    virtual ~CVokPreferences();

    // Opens the file, creating it (and its folders) when missing. True when a file is held.
    bool Open(const char* path);
    void Close();
    bool IsOpen() const;

    // The stored 32-bit value, or the default when it is missing, is no integer or nothing is
    // open.
    int32_t ReadInt(const char* name, int32_t defaultValue);
    // Copies the stored text when it fits into size bytes with its terminator, else the
    // default (cut to fit); the buffer always ends up terminated (when size is at least 1).
    void ReadString(const char* name, char* buffer, uint32_t size, const char* defaultText);
    void WriteInt(const char* name, int32_t value);
    void WriteString(const char* name, const char* text);

    // The path of the set-aside copy when Open found an unreadable file; empty otherwise.
    std::string SetAsidePath() const;

private:
    std::unique_ptr<native::KeyFile> m_key;
};
