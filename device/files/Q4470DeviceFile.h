#pragma once

#include "device/model/YmTypeTag.h"

#include <cstddef>
#include <cstdint>

class CVokFile;

// The container of the unit's files: a 512-byte header with the magic "ZT5F" and the chunk
// counts, then chunks aligned to 512-byte blocks. Numbers are big-endian; bytes without a field
// and padding are 0xFF. Read failures throw CQ4470FileException.
namespace Q4470DeviceFile {

constexpr size_t kHeaderSize = 512;
constexpr size_t kBlockSize = 512;
constexpr size_t kChunkHeaderSize = 16;
constexpr uint8_t kFill = 0xFF;

constexpr uint32_t kMagic = MakeTypeTag("ZT5F");
constexpr uint32_t kEarlierMagic = MakeTypeTag("ZT5+");
constexpr uint32_t kGlobalTag = MakeTypeTag("GLOB");
constexpr uint32_t kProgramTag = MakeTypeTag("PROG");
constexpr uint32_t kSampleTag = MakeTypeTag("SMPL");

// The kinds of file and what their headers must say.
enum class Kind { kAllData, kGlobalData, kProgramMemories, kSample };

struct FileHeader {
    uint8_t globalCount = 0;
    uint8_t programCount = 0;
    uint8_t sampleCount = 0;
    uint32_t totalSize = 0;
};

struct ChunkHeader {
    uint32_t tag = 0;
    uint32_t size = 0;      // payload bytes ("SMPL": PCM bytes only)
    uint16_t blocks = 0;    // 512-byte blocks, header and padding included
    uint16_t checksum = 0;  // 0xFFFF in "SMPL"
};

// The payload summed as big-endian 16-bit words modulo 65536; an odd last byte counts as that
// byte x 256.
uint16_t Checksum(const uint8_t* bytes, size_t count);

// The blocks a chunk takes: ceil((16 + bytes after the chunk header) / 512).
uint64_t BlocksFor(uint64_t bytesAfterHeader);

// The header counts of a file kind.
FileHeader HeaderFor(Kind kind, uint32_t totalSize);

// Writes a 512-byte file header; false when it cannot be written whole.
bool WriteFileHeader(CVokFile& file, const FileHeader& header);
// Reads and checks the file header for a kind: code 2 when short, 4 for a wrong magic or counts.
FileHeader ReadFileHeader(CVokFile& file, Kind kind);

// Writes a chunk: its header, the payload pieces in order, and 0xFF up to the block boundary.
// Code 3 when any write is short. sizeField goes into the header as the payload size.
void WriteChunk(CVokFile& file, uint32_t tag, uint32_t sizeField, uint16_t checksum, const uint8_t* first,
                size_t firstCount, const uint8_t* second = nullptr, size_t secondCount = 0);

// Writes a "GLOB" or "PROG" chunk: the payload with its checksum (code 3 when a write is short).
void WriteChecksummedChunk(CVokFile& file, uint32_t tag, const uint8_t* payload, size_t size);
// Reads a "GLOB" or "PROG" chunk at the file's position into payload (size bytes) and leaves the
// file at the next chunk. Bytes a shorter payload field does not supply are zero; the checksum
// covers all size bytes. Code 2 when short, 4 for another tag or too few blocks, 6 for a
// checksum mismatch; payload is written only on success.
void ReadChecksummedChunk(CVokFile& file, uint32_t tag, uint8_t* payload, size_t size);

// Reads a chunk header at the file's position; false when fewer than 16 bytes remain.
bool TryReadChunkHeader(CVokFile& file, ChunkHeader& header);
// Reads a chunk header, which must carry the tag (code 2 when short, 4 for another tag).
ChunkHeader ReadChunkHeader(CVokFile& file, uint32_t tag);
// Code 4 unless the stored block count covers at least the chunk header and bytesAfterHeader.
void CheckChunkBlocks(const ChunkHeader& header, uint64_t bytesAfterHeader);
// Reads exactly count bytes (code 2 when short).
void ReadExactly(CVokFile& file, uint8_t* buffer, size_t count);

// The position of the file (code 2 when it cannot be told).
int64_t Position(CVokFile& file);
// The bytes from the position to the end of the file (code 2 when they cannot be told).
uint64_t BytesRemaining(CVokFile& file);
// Moves to the chunk's start plus its block count x 512 (code 2 when the seek fails).
void SkipChunk(CVokFile& file, int64_t chunkStart, const ChunkHeader& header);

}  // namespace Q4470DeviceFile
