#pragma once

#include <cstddef>
#include <cstdint>

// The setup of one external controller as the clipboard ("ZT5-ExtCtrlData") and drags carry it:
// a 12-byte little-endian record of controller index, kind and the entry's four bytes as one
// integer (block byte 0 in its least significant byte).
struct ExtCtrlEntry {
    static constexpr size_t kRecordSize = 12;

    int32_t index = -1;
    int32_t kind = -1;
    uint32_t value = 0;

    void ToRecord(uint8_t* record) const;
    // Reads a record from outside data: false unless it is exactly 12 bytes with a controller
    // index of 0..16.
    static bool FromRecord(const void* record, size_t size, ExtCtrlEntry& entry);
};
