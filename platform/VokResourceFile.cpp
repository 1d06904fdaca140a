/*
 * Serves reads straight from the memory of an embedded resource, with a start, a size and a
 * position in place of a stream. OpenResource resets all state before it looks anything up, so a
 * failed call leaves the object closed and empty.
 */
#include "platform/VokResourceFile.h"

#include "native/Resources.h"

#include <cstring>

bool CVokResourceFile::OpenResource(const char* type, const char* name, int)
{
    m_open = false;
    m_start = nullptr;
    m_size = 0;
    m_position = 0;
    // Existence is asked separately, so a resource of 0 bytes still opens; every Seek in it then
    // fails.
    if (type == nullptr || name == nullptr || !native::HasResource(type, name)) return false;
    const auto bytes = native::FindResource(type, name);
    if (bytes.size() > UINT32_MAX) return false;
    m_start = bytes.data();
    m_size = static_cast<uint32_t>(bytes.size());
    m_open = true;
    return true;
}

bool CVokResourceFile::Close()
{
    return m_open;
}

size_t CVokResourceFile::Read(void* buffer, size_t count)
{
    if (!m_open || buffer == nullptr) return 0;
    // Cannot wrap: Read and Seek never leave m_position above m_size.
    const size_t left = m_size - m_position;
    if (count > left) count = left;
    if (count > 0) std::memcpy(buffer, m_start + m_position, count);
    m_position += static_cast<uint32_t>(count);
    return count;
}

size_t CVokResourceFile::Write(const void*, size_t)
{
    return 0;
}

bool CVokResourceFile::Seek(int64_t offset, int origin)
{
    if (!m_open) return false;
    int64_t target = 0;
    switch (origin) {
    case kFromCurrent: target = static_cast<int64_t>(m_position) + offset; break;
    case kFromEnd: target = static_cast<int64_t>(m_size) + offset; break;
    case kFromStart: target = offset; break;
    default: target = m_position; break;
    }
    // With size 100, offset -10 from the end gives 90. Reading everything leaves the position at
    // 100, where even a seek by 0 from the current position fails and rewinds.
    if (target < 0 || target >= static_cast<int64_t>(m_size)) {
        m_position = 0;
        return false;
    }
    m_position = static_cast<uint32_t>(target);
    return true;
}

bool CVokResourceFile::Tell(uint32_t& position)
{
    position = m_position;
    return true;
}

bool CVokResourceFile::Tell64(int64_t& position)
{
    position = m_position;
    return true;
}

bool CVokResourceFile::IsOpen() const
{
    return m_open;
}
