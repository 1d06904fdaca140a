/*
 * Builds device files as byte vectors and passes data objects through real files in a temporary
 * folder. A file is a 512-byte header followed by chunks, and each chunk starts with a 16-byte
 * header and fills whole blocks of 512 bytes. The builders store sizes, counts and checksums just
 * as given, without checking them against the body, so a test can also make files that contradict
 * themselves. Save and Load turn the outcome of a data object's SaveFile and LoadFile into plain
 * values to compare.
 */
#pragma once

#include "device/exceptions/Q4470FileException.h"
#include "platform/VokFile.h"
#include "support/TempDir.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Device files built byte by byte, and helpers that save and load through real files.
namespace fixtures {

using Bytes = std::vector<uint8_t>;

// Big-endian, high byte first: 0x2C00 becomes 00 00 2C 00. The four bytes must already exist, as
// nothing here grows the vector.
inline void Put32(Bytes& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

inline void Put16(Bytes& bytes, size_t offset, uint32_t value)
{
    bytes[offset] = static_cast<uint8_t>(value >> 8);
    bytes[offset + 1] = static_cast<uint8_t>(value);
}

inline uint32_t Get32(const Bytes& bytes, size_t offset)
{
    return static_cast<uint32_t>(bytes[offset]) << 24 | static_cast<uint32_t>(bytes[offset + 1]) << 16 |
           static_cast<uint32_t>(bytes[offset + 2]) << 8 | bytes[offset + 3];
}

// Adds up big-endian 16-bit words and keeps the low 16 bits. An odd last byte counts as a high
// byte: 01 02 03 gives 0x0102 + 0x0300 = 0x0402.
inline uint16_t Sum16(const Bytes& payload)
{
    uint32_t sum = 0;
    for (size_t i = 0; i < payload.size(); i += 2) {
        sum += static_cast<uint32_t>(payload[i]) << 8 | (i + 1 < payload.size() ? payload[i + 1] : 0);
    }
    return static_cast<uint16_t>(sum);
}

inline Bytes FileHeader(const char* magic, uint8_t globals, uint8_t programs, uint8_t samples, uint32_t total)
{
    // Bytes that are not set below, such as byte 7, stay at 0xFF.
    Bytes header(512, 0xFF);
    for (int i = 0; i < 4; ++i) header[static_cast<size_t>(i)] = static_cast<uint8_t>(magic[i]);
    header[4] = globals;
    header[5] = programs;
    header[6] = samples;
    Put32(header, 8, total);
    return header;
}

// A chunk of `blocks` blocks: header, body, then 0xFF.
inline Bytes Chunk(const char* tag, uint32_t size, uint16_t blocks, uint16_t checksum, const Bytes& body)
{
    Bytes chunk(static_cast<size_t>(blocks) * 512, 0xFF);
    // A chunk of zero blocks still needs room for its header, which is written next.
    if (chunk.size() < 16) chunk.resize(16, 0xFF);
    for (int i = 0; i < 4; ++i) chunk[static_cast<size_t>(i)] = static_cast<uint8_t>(tag[i]);
    Put32(chunk, 4, size);
    Put16(chunk, 8, blocks);
    Put16(chunk, 10, checksum);
    // A body too long for the blocks is cut off, while the size field keeps what the caller gave.
    for (size_t i = 0; i < body.size() && 16 + i < chunk.size(); ++i) chunk[16 + i] = body[i];
    return chunk;
}

inline Bytes GlobalChunk(const Bytes& block)
{
    return Chunk("GLOB", 256, 1, Sum16(block), block);
}

inline Bytes ProgramChunk(const Bytes& dump)
{
    // 16 + 702 = 718 bytes do not fit into one block of 512, so a dump takes two.
    return Chunk("PROG", 702, 2, Sum16(dump), dump);
}

// An empty sample's chunk.
inline Bytes EmptySampleChunk()
{
    Bytes parameters(16, 0);
    parameters[14] = 0xFF;
    parameters[15] = 0x7F;
    return Chunk("SMPL", 0, 1, 0xFFFF, parameters);
}

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

inline void Append(Bytes& bytes, const Bytes& part)
{
    bytes.insert(bytes.end(), part.begin(), part.end());
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // Opened at its end, the file tells its size by the position; a missing file gives -1 and so
    // an empty result.
    const std::streamoff size = in.tellg();
    Bytes bytes(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// What a save produced: its result and the file's bytes.
struct Saved {
    bool result = false;
    Bytes bytes;
};

// If the file cannot be opened, the result stays false and the bytes stay empty.
template <typename Data>
Saved Save(Data& data)
{
    TempDir dir;
    const std::string path = dir.File("saved");
    Saved saved;
    {
        // The inner scope ends the file object's life before the path is read back.
        CVokFile file;
        if (!file.Open(path.c_str(), CVokFile::kWrite | CVokFile::kBinary)) return saved;
        saved.result = data.SaveFile(&file);
    }
    saved.bytes = ReadFile(path);
    return saved;
}

// The outcome of a load: -1 when it returned true, -2 when it returned false, else the code
// of the file exception.
constexpr int32_t kLoaded = -1;
constexpr int32_t kReturnedFalse = -2;

// Besides the two constants it returns -3 when the file cannot be opened. Exceptions of other
// types pass through to the test.
template <typename Data>
int32_t Load(Data& data, const Bytes& bytes)
{
    TempDir dir;
    const std::string path = dir.File("load");
    WriteFile(path, bytes);
    CVokFile file;
    if (!file.Open(path.c_str(), CVokFile::kRead | CVokFile::kBinary)) return -3;
    try {
        return data.LoadFile(&file) ? kLoaded : kReturnedFalse;
    } catch (const CQ4470FileException& e) {
        return e.GetCode();
    }
}

}  // namespace fixtures
