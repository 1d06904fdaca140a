#include "platform/VokFile.h"

#include <sys/stat.h>
#include <unistd.h>

CVokFile::~CVokFile()
{
    if (m_stream != nullptr) std::fclose(m_stream);
}

bool CVokFile::Open(const char* path, uint32_t mode)
{
    if (m_stream != nullptr || path == nullptr) return false;
    const char* streamMode = nullptr;
    switch (mode & kReadWrite) {
    case kRead: streamMode = "rb"; break;
    case kWrite: streamMode = "wb"; break;
    case kReadWrite: streamMode = "r+b"; break;
    default: return false;
    }
    // Text and binary streams are the same here.
    m_stream = std::fopen(path, streamMode);
    if (m_stream == nullptr) return false;
    // A folder opens as a stream on Linux but every read fails: it is not a file that opens.
    struct stat status {};
    if (fstat(fileno(m_stream), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(m_stream);
        m_stream = nullptr;
        return false;
    }
    return true;
}

bool CVokFile::Close()
{
    if (m_stream == nullptr) return false;
    const int result = std::fclose(m_stream);
    m_stream = nullptr;
    return result == 0;
}

size_t CVokFile::Read(void* buffer, size_t count)
{
    if (m_stream == nullptr || buffer == nullptr) return 0;
    return std::fread(buffer, 1, count, m_stream);
}

size_t CVokFile::Write(const void* bytes, size_t count)
{
    if (m_stream == nullptr || bytes == nullptr) return 0;
    return std::fwrite(bytes, 1, count, m_stream);
}

bool CVokFile::Seek(int64_t offset, int origin)
{
    if (m_stream == nullptr) return false;
    const int whence = origin == kFromCurrent ? SEEK_CUR : (origin == kFromEnd ? SEEK_END : SEEK_SET);
    return fseeko(m_stream, static_cast<off_t>(offset), whence) == 0;
}

bool CVokFile::Tell(uint32_t& position)
{
    int64_t wide = 0;
    if (!Tell64(wide) || wide > UINT32_MAX) return false;
    position = static_cast<uint32_t>(wide);
    return true;
}

bool CVokFile::Tell64(int64_t& position)
{
    if (m_stream == nullptr) return false;
    const off_t where = ftello(m_stream);
    if (where < 0) return false;
    position = where;
    return true;
}

bool CVokFile::IsOpen() const
{
    return m_stream != nullptr;
}

bool CVokFile::Flush()
{
    if (m_stream == nullptr) return false;
    return std::fflush(m_stream) == 0 && fsync(fileno(m_stream)) == 0;
}

bool VokGetFileSize(const char* path, uint64_t& size)
{
    struct stat info {};
    if (path == nullptr || stat(path, &info) != 0 || S_ISDIR(info.st_mode)) return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}
