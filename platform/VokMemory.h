#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>

// Thin wrappers of the C allocator for code that hands raw blocks across the platform boundary.
// A block from VokMalloc or VokRealloc is freed only with VokFree. New code holds its buffers in
// std::vector instead.
inline void* VokMalloc(size_t bytes) { return std::malloc(bytes); }
inline void* VokRealloc(void* block, size_t bytes) { return std::realloc(block, bytes); }
inline void VokFree(void* block) { std::free(block); }
inline void* VokMemset(void* block, int byte, size_t count)
{
    return block != nullptr ? std::memset(block, byte, count) : nullptr;
}
