#pragma once

#include "platform/VokFile.h"

// A read-only file over one of the program's embedded resources.
class CVokResourceFile : public CVokFile {
public:
    // Closes first, then finds the resource by type and name (without regard to case).
    virtual bool OpenResource(const char* type, const char* name, int unusedFlag = 0);

    // Reports whether a resource is open; changes nothing (resource memory is never freed).
    bool Close() override;
    // Copies at most the bytes left before the end.
    size_t Read(void* buffer, size_t count) override;
    size_t Write(const void* bytes, size_t count) override;
    // The new position must lie in [0, size): otherwise it returns to the start and fails, so
    // seeking exactly to the end fails and rewinds. An unknown origin leaves the position.
    bool Seek(int64_t offset, int origin) override;
    bool Tell(uint32_t& position) override;
    bool Tell64(int64_t& position) override;
    bool IsOpen() const override;

    const unsigned char* Data() const { return m_start; }
    uint32_t Size() const { return m_size; }

private:
    const unsigned char* m_start = nullptr;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
    bool m_open = false;
};
