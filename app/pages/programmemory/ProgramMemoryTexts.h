#pragma once

#include <cstdint>
#include <string>

class CYmStringTable;

// The texts of a program-memory row, formatted without the locale.
namespace programmemory {

// The highest program number a memory may hold.
inline constexpr int32_t kLastProgram = 149;

// A program number brought into 0..149.
int32_t ClampProgram(int32_t program);
// "[<category>-<number in category>]  <program name>", the names from the lists
// "ProgramCategory" and "ProgramName" (indices clamped to the lists; empty without them), at
// most 256 characters.
std::string FormatMemoryName(int32_t program, const CYmStringTable* strings);
// The recorded motion in seconds with one decimal and " sec": 3000 ms is "3.0 sec".
std::string FormatMotionLength(int64_t milliseconds);

}  // namespace programmemory
