#include "device/midi/SevenBitPacking.h"

void SevenBitPack(uint8_t* destination, const uint8_t* source, int32_t n)
{
    if (destination == nullptr || source == nullptr) return;
    int32_t done = 0;
    for (; done + 7 <= n; done += 7) {
        uint8_t head = 0;
        for (int j = 0; j < 7; ++j) {
            uint8_t byte = source[done + j];
            head |= static_cast<uint8_t>((byte >> 7) << j);
            destination[1 + j] = byte & 0x7F;
        }
        destination[0] = head;
        destination += 8;
    }
    int32_t rest = n - done;
    if (rest <= 0) return;
    uint8_t head = 0;
    for (int j = 0; j < rest; ++j) {
        uint8_t byte = source[done + j];
        head |= static_cast<uint8_t>((byte >> 7) << j);
        destination[1 + j] = byte & 0x7F;
    }
    destination[0] = head;
}

void SevenBitUnpack(uint8_t* destination, const uint8_t* source, int32_t n)
{
    if (destination == nullptr || source == nullptr) return;
    int32_t done = 0;
    for (; done + 7 <= n; done += 7) {
        uint8_t head = source[0];
        for (int j = 0; j < 7; ++j) {
            destination[done + j] = static_cast<uint8_t>(((head >> j) & 1) << 7 | source[1 + j]);
        }
        source += 8;
    }
    int32_t rest = n - done;
    if (rest <= 0) return;
    uint8_t head = source[0];
    for (int j = 0; j < rest; ++j) {
        destination[done + j] = static_cast<uint8_t>(((head >> j) & 1) << 7 | source[1 + j]);
    }
}
