#pragma once

#include <cstddef>
#include <cstring>

// Copies a name field of one layout record into another's: at most the smaller capacity, the
// rest zero, and the last byte always the terminator (a record from elsewhere may lack one).
template <size_t N, size_t M>
void CopyRecordName(char (&to)[N], const char (&from)[M])
{
    std::memset(to, 0, N);
    std::memcpy(to, from, N < M ? N : M);
    to[N - 1] = '\0';
}
