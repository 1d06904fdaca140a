#pragma once

#include <cstdint>

// The unit's 150 effect programs fall into 13 categories numbered consecutively over the
// programs; their names are the entries of the text lists "ProgramCategory" and "ProgramName".

constexpr int32_t kQ4470ProgramCount = 150;
constexpr int32_t kQ4470CategoryCount = 13;
constexpr int32_t kQ4470ProgramMemoryCount = 8;

// The number of programs of a category; 0 outside 0..12.
int32_t GetCategorySize(int32_t category);
// The first program of a category; 0 outside 0..12.
int32_t GetCategoryFirstProgram(int32_t category);
// The category holding the program: 0 for negative numbers, 13 for 150 and above.
int32_t GetProgramCategory(int32_t program);
// The program's position in its category; 0 for 150 and above (and for negative numbers).
int32_t GetProgramIndexInCategory(int32_t program);
// The program a memory 0..7 starts with (0, 22, 40, 67, 84, 92, 98, 145); 0 outside the range.
int32_t GetDefaultProgram(int32_t memory);
