// The processor features that choose the converter's kernel.

#include <gtest/gtest.h>

#include "device/resampler/FsConverter.h"
#include "platform/VokCpuFeatures.h"

namespace {

TEST(CpuFeaturesTest, AreStableAndNeverSetTheUnusedFlag)
{
    const uint32_t features = VokGetCpuFeatures();
    // A second call must give the same bits, since the choice of kernel depends on them.
    EXPECT_EQ(VokGetCpuFeatures(), features);
    EXPECT_EQ(features & 0x02u, 0u);
}

#if defined(__x86_64__)
TEST(CpuFeaturesTest, MatchTheProcessor)
{
    const uint32_t features = VokGetCpuFeatures();
    // Every x86-64 processor has these.
    EXPECT_TRUE(features & kVokCpuMmx);
    EXPECT_TRUE(features & kVokCpuSse);
    EXPECT_TRUE(features & kVokCpuSse2);
    __builtin_cpu_init();
    // The compiler's own detection serves as the independent reference. Both sides are reduced to
    // a bool, because one gives a masked bit and the other may give any non-zero value.
    EXPECT_EQ((features & kVokCpuAvx2) != 0, __builtin_cpu_supports("avx2") != 0);
    EXPECT_EQ((features & kVokCpuFma) != 0, __builtin_cpu_supports("fma") != 0);
    EXPECT_EQ((features & kVokCpuAvx) != 0, __builtin_cpu_supports("avx") != 0);
}
#endif

TEST(CpuFeaturesTest, ChooseTheConvertersKernel)
{
    const uint32_t features = VokGetCpuFeatures();
    // The fastest kernel needs both flags. A processor with AVX2 but without FMA must fall back to
    // SSE2.
    const bool avx2 = (features & kVokCpuAvx2) && (features & kVokCpuFma);
    EXPECT_EQ(CFsConverter::IsKernelAvailable(FsKernel::kAvx2Fma), avx2);
    EXPECT_EQ(CFsConverter::IsKernelAvailable(FsKernel::kSse2), (features & kVokCpuSse2) != 0);
    // The portable kernel needs no processor feature, so there is a usable kernel whatever the
    // flags say.
    EXPECT_TRUE(CFsConverter::IsKernelAvailable(FsKernel::kPortable));
    // The order of preference is AVX2 with FMA, then SSE2, then portable, each taken only if its
    // flags are present.
    const FsKernel expected = avx2 ? FsKernel::kAvx2Fma
                              : (features & kVokCpuSse2) ? FsKernel::kSse2
                                                         : FsKernel::kPortable;
    EXPECT_EQ(CFsConverter::GetBestKernel(), expected);
}

}  // namespace
