#pragma once

#include <cstdint>

// Processor features as one process-wide set of flags, detected once and cached. The first three
// flags keep their historic values (2 is never set); the later ones tell the vector units that the
// sample-rate converter chooses its kernel by. A processor without any of them yields 0, and the
// detection then runs again on every call.
enum VokCpuFeature : uint32_t {
    kVokCpuMmx = 0x01,
    kVokCpuSse = 0x04,
    kVokCpuDenormalsAreZero = 0x08,  // the MXCSR accepts the denormals-are-zero bit
    kVokCpuSse2 = 0x10,
    kVokCpuAvx = 0x20,
    kVokCpuAvx2 = 0x40,
    kVokCpuFma = 0x80,  // fused multiply-add (FMA3)
};

// The flag set; the AVX flags are set only when the operating system saves the vector registers.
uint32_t VokGetCpuFeatures();
