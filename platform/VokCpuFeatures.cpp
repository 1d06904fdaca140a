#include "platform/VokCpuFeatures.h"

#include <atomic>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace {

std::atomic<uint32_t> g_cpuFeatures{0};

#if defined(__x86_64__) || defined(__i386__)

constexpr uint32_t kEdxMmx = 1u << 23;
constexpr uint32_t kEdxSse = 1u << 25;
constexpr uint32_t kEdxSse2 = 1u << 26;
constexpr uint32_t kEdxFxsr = 1u << 24;
constexpr uint32_t kMxcsrDenormalsAreZero = 1u << 6;
constexpr size_t kFxsaveMxcsrMaskOffset = 28;

// FXSAVE stores the MXCSR mask at byte 28 of its 512-byte area; bit 6 of it tells whether the
// denormals-are-zero bit may be set. A mask of 0 means the processor predates the field.
__attribute__((target("fxsr"))) bool SupportsDenormalsAreZero()
{
    alignas(16) unsigned char area[512];
    std::memset(area, 0, sizeof area);
    _fxsave(area);
    uint32_t mask = 0;
    std::memcpy(&mask, area + kFxsaveMxcsrMaskOffset, sizeof mask);
    return (mask & kMxcsrDenormalsAreZero) != 0;
}

uint32_t DetectFeatures()
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return 0;
    uint32_t features = 0;
    if (edx & kEdxMmx)
        features |= kVokCpuMmx;
    if (edx & kEdxSse)
        features |= kVokCpuSse;
    if (edx & kEdxSse2)
        features |= kVokCpuSse2;
    if ((edx & kEdxFxsr) && (edx & kEdxSse) && SupportsDenormalsAreZero())
        features |= kVokCpuDenormalsAreZero;
    // The run-time library checks the operating system's register saving (XGETBV) as well.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx"))
        features |= kVokCpuAvx;
    if (__builtin_cpu_supports("avx2"))
        features |= kVokCpuAvx2;
    if (__builtin_cpu_supports("fma"))
        features |= kVokCpuFma;
    return features;
}

#else

uint32_t DetectFeatures()
{
    return 0;
}

#endif

}  // namespace

uint32_t VokGetCpuFeatures()
{
    // Several threads may detect at once; every one computes the same set.
    uint32_t features = g_cpuFeatures.load(std::memory_order_relaxed);
    if (features != 0)
        return features;
    features = DetectFeatures();
    g_cpuFeatures.store(features, std::memory_order_relaxed);
    return features;
}
