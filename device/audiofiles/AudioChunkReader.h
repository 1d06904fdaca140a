#pragma once

#include <cstddef>
#include <cstdint>

class CVokFile;

// Walks the chunks of a RIFF or IFF file (4-byte id, 32-bit size, data, a pad byte after data
// of odd size) from the form header at the file's current position. Sizes are unsigned and
// positions 64-bit; every step moves forward, and the walk ends at the end of the file, so a
// hostile size cannot make it loop. A chunk keeps the size its header announces: a file cut
// short inside it reads short, which the readers refuse.
class AudioChunkReader {
public:
    enum class ByteOrder { kLittle, kBig };

    struct Chunk {
        uint32_t id = 0;
        uint32_t size = 0;        // as the header says
        int64_t dataStart = 0;    // position of the chunk's first data byte
    };

    AudioChunkReader(CVokFile& file, ByteOrder order) : m_file(file), m_order(order) {}

    // Reads the form header (up to 12 bytes) at the current position and notes where the file
    // ends. Returns the number of header bytes read; 0 when the position or size is unknown.
    size_t ReadFormHeader(uint8_t (&header)[12]);

    // The next chunk's header; false at the end of the file.
    bool Next(Chunk& chunk);

    // Reads count bytes at a position; returns how many arrived.
    size_t ReadAt(int64_t position, void* buffer, size_t count);
    // Reads on from where the last read ended.
    size_t ReadOn(void* buffer, size_t count);

private:
    CVokFile& m_file;
    ByteOrder m_order;
    int64_t m_next = 0;
    int64_t m_end = 0;
};
