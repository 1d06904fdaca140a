#pragma once

#include "app/layers/Q4470LayerBase.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Helpers for filling control descriptors from a page's constant tables.

// A name copied into a descriptor's fixed field, cut to fit and always terminated; a null
// name leaves the field as it is.
template <size_t N>
void CopyDescriptorName(char (&field)[N], const char* name)
{
    if (name == nullptr) return;
    std::strncpy(field, name, N - 1);
    field[N - 1] = '\0';
}

// One of the page layer's factories, as taken by AddDescriptorTable.
template <typename Record>
using DescriptorFactory = bool (CQ4470LayerBase::*)(const Record*, const ControlBinding*, int, int32_t*, CVokBmp*);

// One descriptor per table row, placed at the row's x and y (the background alike); fill(record,
// row) sets the rest and returns the row's binding. All are then made by the layer's factory on
// the layer's own background, ids continuing nextId. False when a control cannot be made.
template <typename Record, typename Row, size_t N, typename Fill>
bool AddDescriptorTable(CQ4470LayerBase& layer, DescriptorFactory<Record> factory, const std::array<Row, N>& rows,
                        int32_t* nextId, Fill fill)
{
    std::vector<Record> records(N);
    std::vector<ControlBinding> bindings;
    bindings.reserve(N);
    for (size_t i = 0; i < N; ++i) {
        Record& record = records[i];
        record.x = record.backgroundX = rows[i].x;
        record.y = record.backgroundY = rows[i].y;
        bindings.push_back(fill(record, rows[i]));
    }
    return (layer.*factory)(records.data(), bindings.data(), static_cast<int>(N), nextId, nullptr);
}
