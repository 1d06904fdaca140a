/*
 * Steps through a file's chunks by absolute position, so that reading a chunk's data between two
 * calls of Next does not disturb the walk. ReadFormHeader has to come first, because it sets both
 * the start and the end of the walk.
 */
#include "device/audiofiles/AudioChunkReader.h"

#include "device/bytes/ByteOrder.h"
#include "platform/VokFile.h"

size_t AudioChunkReader::ReadFormHeader(uint8_t (&header)[12])
{
    int64_t start = 0;
    // The end is found by seeking there, so the position must be restored before the header is
    // read.
    if (!m_file.Tell64(start) || !m_file.Seek(0, CVokFile::kFromEnd) || !m_file.Tell64(m_end) ||
        !m_file.Seek(start, CVokFile::kFromStart)) {
        return 0;
    }
    const size_t got = m_file.Read(header, sizeof header);
    m_next = start + 12;
    return got;
}

bool AudioChunkReader::Next(Chunk& chunk)
{
    if (m_end - m_next < 8) return false;
    uint8_t header[8];
    if (ReadAt(m_next, header, sizeof header) != sizeof header) return false;
    chunk.id = ReadChunkId(header);
    chunk.size = m_order == ByteOrder::kLittle ? ReadLittleEndian32(header + 4) : ReadBigEndian32(header + 4);
    // With m_next at 12 and a size of 5, the data starts at 20 and the next header at 26, after
    // one pad byte.
    chunk.dataStart = m_next + 8;
    // At least 8 bytes further each time; a chunk that reaches past the end ends the walk.
    m_next = chunk.dataStart + static_cast<int64_t>(chunk.size) + (chunk.size & 1);
    return true;
}

size_t AudioChunkReader::ReadAt(int64_t position, void* buffer, size_t count)
{
    if (count == 0) return 0;
    if (!m_file.Seek(position, CVokFile::kFromStart)) return 0;
    return m_file.Read(buffer, count);
}

size_t AudioChunkReader::ReadOn(void* buffer, size_t count)
{
    return count == 0 ? 0 : m_file.Read(buffer, count);
}
