#pragma once

#include <cstdint>

// 7-in-8 packing of 8-bit data into MIDI data bytes. Every group of up to seven bytes becomes a
// head byte holding their top bits (bit j for byte j) followed by the bytes with bit 7 cleared.
// SevenBitPackedSize (framework/core/YmUtilities.h) gives the packed length.

// Writes SevenBitPackedSize(n) bytes.
void SevenBitPack(uint8_t* destination, const uint8_t* source, int32_t n);
// Reads SevenBitPackedSize(n) packed bytes and writes n data bytes.
void SevenBitUnpack(uint8_t* destination, const uint8_t* source, int32_t n);
