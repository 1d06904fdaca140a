#pragma once

#include <cstdint>

// Addresses one parameter of a data object: the row of its parameter table (group), a sub-field
// of that row (item, -1 where there is none) and three further fields that callers set to -1.
struct ParameterAddress {
    int32_t group = -1;
    int32_t item = -1;
    int32_t extra1 = -1;
    int32_t extra2 = -1;
    int32_t extra3 = -1;
};

inline ParameterAddress MakeParameterAddress(int32_t group, int32_t item, int32_t extra1 = -1, int32_t extra2 = -1,
                                             int32_t extra3 = -1)
{
    return ParameterAddress{group, item, extra1, extra2, extra3};
}
