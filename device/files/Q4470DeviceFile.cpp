/*
 * Turns headers and payloads into block-aligned bytes and back, keeping no state but the position
 * of the file it is given. On writing, WriteChunk derives the block count from the payload and
 * pads up to it. On reading, a caller notes Position at the chunk's start, reads the chunk header,
 * checks its block count against the bytes it is about to use, and ends with SkipChunk from the
 * noted start. Failures throw through Fail, except in WriteFileHeader and TryReadChunkHeader,
 * which return false for a short transfer.
 */
#include "device/files/Q4470DeviceFile.h"

#include "device/bytes/ByteOrder.h"
#include "device/exceptions/Q4470FileException.h"
#include "platform/VokFile.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Q4470DeviceFile {

namespace {

[[noreturn]] void Fail(int32_t code)
{
    throw CQ4470FileException(code);
}

// A count of zero succeeds without touching the pointer, which WriteChunk relies on for its
// optional second piece and for empty padding.
bool WriteAll(CVokFile& file, const uint8_t* bytes, size_t count)
{
    return count == 0 || file.Write(bytes, count) == count;
}

}  // namespace

// The bytes 01 02 03 give 0x0102 + 0x0300 = 0x0402. Overflow of the 32-bit sum is harmless,
// because only its low 16 bits are returned.
uint16_t Checksum(const uint8_t* bytes, size_t count)
{
    uint32_t sum = 0;
    size_t i = 0;
    // Written as i + 1 < count because count - 1 would wrap around for an empty payload.
    for (; i + 1 < count; i += 2) sum += (static_cast<uint32_t>(bytes[i]) << 8) | bytes[i + 1];
    if (i < count) sum += static_cast<uint32_t>(bytes[i]) << 8;
    return static_cast<uint16_t>(sum);
}

// Adding 511 before the division rounds up: 496 bytes give 1023 / 512 = 1 block, 497 give 1024 /
// 512 = 2.
uint64_t BlocksFor(uint64_t bytesAfterHeader)
{
    return (kChunkHeaderSize + bytesAfterHeader + kBlockSize - 1) / kBlockSize;
}

FileHeader HeaderFor(Kind kind, uint32_t totalSize)
{
    FileHeader header;
    header.totalSize = totalSize;
    switch (kind) {
    case Kind::kAllData:
        header.globalCount = 1;
        header.programCount = 8;
        header.sampleCount = 4;
        break;
    case Kind::kGlobalData: header.globalCount = 1; break;
    case Kind::kProgramMemories: header.programCount = 8; break;
    case Kind::kSample: header.sampleCount = 1; break;
    }
    return header;
}

bool WriteFileHeader(CVokFile& file, const FileHeader& header)
{
    std::array<uint8_t, kHeaderSize> bytes;
    // Filled first, so that byte 7 and everything from byte 12 on keep the fill value.
    bytes.fill(kFill);
    WriteBigEndian32(bytes.data(), kMagic);
    bytes[4] = header.globalCount;
    bytes[5] = header.programCount;
    bytes[6] = header.sampleCount;
    WriteBigEndian32(bytes.data() + 8, header.totalSize);
    return WriteAll(file, bytes.data(), bytes.size());
}

// Consumes the whole header, so on success the file stands at the first chunk. The total size is
// handed back as read, without being compared with the file's length.
FileHeader ReadFileHeader(CVokFile& file, Kind kind)
{
    std::array<uint8_t, kHeaderSize> bytes{};
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) Fail(CQ4470FileException::kReadFailed);
    const uint32_t magic = ReadBigEndian32(bytes.data());
    if (magic != kMagic && magic != kEarlierMagic) Fail(CQ4470FileException::kWrongFormat);
    FileHeader header;
    header.globalCount = bytes[4];
    header.programCount = bytes[5];
    header.sampleCount = bytes[6];
    header.totalSize = ReadBigEndian32(bytes.data() + 8);
    bool countsFit = true;
    switch (kind) {
    // Any counts pass here; the all-data loader counts the chunks it finds instead.
    case Kind::kAllData: break;
    case Kind::kGlobalData: countsFit = header.globalCount != 0; break;
    // Exactly 8, because the program set then reads its chunks one after another without
    // consulting the count.
    case Kind::kProgramMemories: countsFit = header.programCount == 8; break;
    case Kind::kSample: countsFit = header.sampleCount != 0; break;
    }
    if (!countsFit) Fail(CQ4470FileException::kWrongFormat);
    return header;
}

// sizeField is separate from the piece lengths because a "SMPL" chunk states only its PCM bytes,
// although its parameters are written too.
void WriteChunk(CVokFile& file, uint32_t tag, uint32_t sizeField, uint16_t checksum, const uint8_t* first,
                size_t firstCount, const uint8_t* second, size_t secondCount)
{
    const uint64_t afterHeader = uint64_t{firstCount} + secondCount;
    const uint64_t blocks = BlocksFor(afterHeader);
    // The block field has 16 bits, so a chunk can take at most 65535 x 512 = 33553920 bytes.
    // Tested before the first write, so an oversized chunk leaves nothing in the file.
    if (blocks > UINT16_MAX) Fail(CQ4470FileException::kWriteFailed);
    std::array<uint8_t, kChunkHeaderSize> header;
    header.fill(kFill);
    WriteBigEndian32(header.data(), tag);
    WriteBigEndian32(header.data() + 4, sizeField);
    WriteBigEndian16(header.data() + 8, static_cast<uint32_t>(blocks));
    WriteBigEndian16(header.data() + 10, checksum);
    // A 100-byte payload takes one block and gets 512 - 16 - 100 = 396 fill bytes; a 496-byte one
    // gets none.
    const size_t padding = static_cast<size_t>(blocks * kBlockSize - kChunkHeaderSize - afterHeader);
    const std::vector<uint8_t> fill(padding, kFill);
    if (!WriteAll(file, header.data(), header.size()) || !WriteAll(file, first, firstCount) ||
        !WriteAll(file, second, secondCount) || !WriteAll(file, fill.data(), fill.size())) {
        Fail(CQ4470FileException::kWriteFailed);
    }
}

void WriteChecksummedChunk(CVokFile& file, uint32_t tag, const uint8_t* payload, size_t size)
{
    WriteChunk(file, tag, static_cast<uint32_t>(size), Checksum(payload, size), payload, size);
}

void ReadChecksummedChunk(CVokFile& file, uint32_t tag, uint8_t* payload, size_t size)
{
    const int64_t start = Position(file);
    const ChunkHeader header = ReadChunkHeader(file, tag);
    // With size 600 and a stored size of 400, 400 bytes are read and 200 stay zero. When the
    // stored size is larger, the excess is left unread and passed over by SkipChunk.
    const size_t stored = std::min<size_t>(header.size, size);
    CheckChunkBlocks(header, stored);
    std::vector<uint8_t> read(size, 0);
    ReadExactly(file, read.data(), stored);
    if (Checksum(read.data(), size) != header.checksum) Fail(CQ4470FileException::kChecksumMismatch);
    // Comes before the copy, so that a failing seek also leaves payload untouched.
    SkipChunk(file, start, header);
    std::copy(read.begin(), read.end(), payload);
}

bool TryReadChunkHeader(CVokFile& file, ChunkHeader& header)
{
    std::array<uint8_t, kChunkHeaderSize> bytes{};
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return false;
    header.tag = ReadBigEndian32(bytes.data());
    header.size = ReadBigEndian32(bytes.data() + 4);
    header.blocks = ReadBigEndian16(bytes.data() + 8);
    header.checksum = ReadBigEndian16(bytes.data() + 10);
    return true;
}

ChunkHeader ReadChunkHeader(CVokFile& file, uint32_t tag)
{
    ChunkHeader header;
    if (!TryReadChunkHeader(file, header)) Fail(CQ4470FileException::kReadFailed);
    if (header.tag != tag) Fail(CQ4470FileException::kWrongFormat);
    return header;
}

// Keeps a reader from taking bytes of the next chunk as payload, and SkipChunk from landing inside
// the payload just read.
void CheckChunkBlocks(const ChunkHeader& header, uint64_t bytesAfterHeader)
{
    if (header.blocks < BlocksFor(bytesAfterHeader)) Fail(CQ4470FileException::kWrongFormat);
}

void ReadExactly(CVokFile& file, uint8_t* buffer, size_t count)
{
    if (count > 0 && file.Read(buffer, count) != count) Fail(CQ4470FileException::kReadFailed);
}

int64_t Position(CVokFile& file)
{
    int64_t position = 0;
    if (!file.Tell64(position)) Fail(CQ4470FileException::kReadFailed);
    return position;
}

// Measures by seeking to the end and back, so the position is unchanged on success. A position at
// or beyond the end gives 0.
uint64_t BytesRemaining(CVokFile& file)
{
    const int64_t here = Position(file);
    if (!file.Seek(0, CVokFile::kFromEnd)) Fail(CQ4470FileException::kReadFailed);
    const int64_t end = Position(file);
    if (!file.Seek(here, CVokFile::kFromStart)) Fail(CQ4470FileException::kReadFailed);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}

// Counts from the chunk's start, so it does not matter how much was read: a start of 512 and 3
// blocks lead to 512 + 1536 = 2048.
void SkipChunk(CVokFile& file, int64_t chunkStart, const ChunkHeader& header)
{
    const int64_t next = chunkStart + static_cast<int64_t>(header.blocks) * static_cast<int64_t>(kBlockSize);
    if (!file.Seek(next, CVokFile::kFromStart)) Fail(CQ4470FileException::kReadFailed);
}

}  // namespace Q4470DeviceFile
