#include "platform/VokFile.h"

#include "native/core/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct OpenMode {
    int flags = -1;  // open(2) flags; -1 for a mode with neither read nor write
    const char* stream = nullptr;
};

OpenMode OpenModeOf(uint32_t mode)
{
    // Text and binary streams are the same here.
    switch (mode & CVokFile::kReadWrite) {
    case CVokFile::kRead: return {O_RDONLY, "rb"};
    case CVokFile::kWrite: return {O_WRONLY | O_CREAT | O_TRUNC, "wb"};
    case CVokFile::kReadWrite: return {O_RDWR, "r+b"};
    default: return {};
    }
}

// Only a regular file opens: a folder opens on Linux but every read fails, and a named pipe or
// a device would hold its reader until something is written into it.
bool IsRegularFile(int fd)
{
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

bool ClearNonBlocking(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

}  // namespace

CVokFile::~CVokFile()
{
    if (m_stream != nullptr) std::fclose(m_stream);
}

bool CVokFile::Open(const char* path, uint32_t mode)
{
    if (m_stream != nullptr || path == nullptr) return false;
    const OpenMode open = OpenModeOf(mode);
    if (open.flags < 0) return false;
    // Opened without blocking, so that the type is known before anything waits on the path;
    // a regular file then reads and writes as usual.
    native::UniqueFd fd(::open(path, open.flags | O_NONBLOCK | O_CLOEXEC, 0666));
    if (!fd.IsValid() || !IsRegularFile(fd.Get()) || !ClearNonBlocking(fd.Get())) return false;
    m_stream = fdopen(fd.Get(), open.stream);
    if (m_stream == nullptr) return false;
    fd.Release();  // the stream owns it now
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
