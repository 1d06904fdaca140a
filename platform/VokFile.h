#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// A file over a buffered stream. Every failure is a false result or a count of 0; nothing throws.
class CVokFile {
public:
    enum Mode : uint32_t { kRead = 1, kWrite = 2, kReadWrite = 3, kBinary = 8 };
    enum Origin : int { kFromCurrent = 0, kFromEnd = 1, kFromStart = 2 };

    CVokFile() = default;
    CVokFile(const CVokFile&) = delete;
    CVokFile& operator=(const CVokFile&) = delete;
    // Closes a stream its user left open.
    virtual ~CVokFile();

    // Mode bits 1 read, 2 write (truncating), 3 read and write of an existing file, plus 8 binary.
    // Only a regular file opens: a folder, a named pipe or a device is refused without waiting.
    virtual bool Open(const char* path, uint32_t mode);
    virtual bool Close();
    virtual size_t Read(void* buffer, size_t count);
    virtual size_t Write(const void* bytes, size_t count);
    // Origin 0 from the current position, 1 from the end, 2 (or any other value) from the start.
    virtual bool Seek(int64_t offset, int origin);
    // The position as a 32-bit value; false when closed or beyond 4 GiB.
    virtual bool Tell(uint32_t& position);
    virtual bool IsOpen() const;

    // 64-bit position, for readers that walk files larger than 4 GiB.
    virtual bool Tell64(int64_t& position);
    // Forces written data to the disk (fsync): a save is complete only when this succeeds.
    bool Flush();

private:
    std::FILE* m_stream = nullptr;
};

// The size of a regular file; false for a directory or a path that does not exist.
bool VokGetFileSize(const char* path, uint64_t& size);
