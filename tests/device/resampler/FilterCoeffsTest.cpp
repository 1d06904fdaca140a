// The Kaiser window, the windowed sinc and the phase tables of the 44.1 -> 48 kHz converter.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ResamplerTestSupport.h"
#include "device/resampler/DecimationFilterCoeffs.h"
#include "device/resampler/FsConverter.h"
#include "device/resampler/KaiserWindowCoeffs.h"
#include "device/resampler/OversamplingFilterCoeffs.h"

using namespace resampler_test;

namespace {

// A stop-band attenuation in decibels and the window shape parameter expected for it.
struct BetaCase {
    double attenuation;
    double beta;
};

class KaiserBetaTest : public ::testing::TestWithParam<BetaCase> {};

TEST_P(KaiserBetaTest, FollowsTheThreeRangesOfTheFormula)
{
    CKaiserWindowCoeffs window;
    EXPECT_DOUBLE_EQ(window.SetAttenuation(GetParam().attenuation), GetParam().attenuation);
    EXPECT_NEAR(window.GetBeta(), GetParam().beta, 1e-12);
    // The norm is the reciprocal of the window's own series at beta, so it carries the same
    // cut-off error as the coefficients and cancels it at the centre.
    EXPECT_NEAR(window.GetNorm(), 1.0 / window.BesselI0(GetParam().beta), 1e-15);
}

// Both range limits are covered: 21 still gives 0, and 50 already belongs to the linear range,
// where beta is 0.1102 * (50 - 8.7). For 120 that is 0.1102 * 111.3 = 12.26526.
INSTANTIATE_TEST_SUITE_P(
    Attenuations, KaiserBetaTest,
    ::testing::Values(BetaCase{10.0, 0.0}, BetaCase{21.0, 0.0},
                      BetaCase{30.0, 0.5842 * std::pow(9.0, 0.4) + 0.07886 * 9.0},
                      BetaCase{50.0, 0.1102 * 41.3}, BetaCase{80.0, 0.1102 * 71.3},
                      BetaCase{120.0, 12.26526}));

TEST(KaiserWindowTest, DefaultsAreFortyEightPointsAtEightyDecibels)
{
    CKaiserWindowCoeffs window;
    EXPECT_EQ(window.GetLength(), 48);
    // The centre is (length - 1) / 2, so an even length puts it between two points, here 23 and
    // 24.
    EXPECT_DOUBLE_EQ(window.GetCenter(), 23.5);
    EXPECT_EQ(window.GetTerms(), 15);
    EXPECT_DOUBLE_EQ(window.GetAttenuation(), 80.0);
    EXPECT_DOUBLE_EQ(window.GetBeta(), 0.1102 * (80.0 - 8.7));
}

TEST(KaiserWindowTest, BesselSeriesStopsAtTheConfiguredTerms)
{
    CKaiserWindowCoeffs window;
    window.SetTerms(1);
    EXPECT_DOUBLE_EQ(window.BesselI0(2.0), 2.0);  // 1 + (2/2)^2
    window.SetTerms(2);
    EXPECT_DOUBLE_EQ(window.BesselI0(2.0), 2.25);  // + ((2/2)^2 / 2!)^2
    window.SetTerms(15);
    EXPECT_DOUBLE_EQ(window.BesselI0(0.0), 1.0);
    // Where fifteen terms suffice, the series is the true I0.
    EXPECT_NEAR(window.BesselI0(3.0), std::cyl_bessel_i(0.0, 3.0), 1e-12);
    // At beta = 12.27 they do not: the cut series is measurably smaller, and used throughout.
    EXPECT_LT(window.BesselI0(12.26526), std::cyl_bessel_i(0.0, 12.26526) * (1.0 - 1e-7));
}

TEST(KaiserWindowTest, IsSymmetricWithUnityAtTheCentreAndZeroOutside)
{
    CKaiserWindowCoeffs window;
    window.SetAttenuation(120.0);
    window.SetLength(kTaps);
    // An odd length has a tap exactly at its centre: (15361 - 1) / 2 = 7680.
    EXPECT_DOUBLE_EQ(window.GetCenter(), 7680.0);
    EXPECT_NEAR(window.GetCoefficient(kCenter), 1.0, 1e-15);
    // At the edge the Bessel argument is 0 and the series gives 1, so just the norm is left.
    EXPECT_DOUBLE_EQ(window.GetCoefficient(0), window.GetNorm());
    for (int32_t i : {1, 100, 3000, 7679})
        EXPECT_DOUBLE_EQ(window.GetCoefficient(i), window.GetCoefficient(kTaps - 1 - i)) << i;
    // Indices outside the window give 0 rather than an error, so a caller may run past the last
    // tap.
    EXPECT_EQ(window.GetCoefficient(-1), 0.0);
    EXPECT_EQ(window.GetCoefficient(kTaps), 0.0);
}

TEST(DecimationFilterTest, DefaultsMatchTheirDerivedValues)
{
    CDecimationFilterCoeffs filter;
    EXPECT_EQ(filter.GetLength(), 48);
    EXPECT_EQ(filter.GetSampleRate(), 2822400);
    EXPECT_EQ(filter.GetCutoff(), 158000);
    EXPECT_DOUBLE_EQ(filter.GetCenter(), 23.5);
    // The gain is twice the cut-off over the sample rate, 316000 / 2822400, and omega is pi times
    // that.
    EXPECT_DOUBLE_EQ(filter.GetGain(), 0.11196145124716553);
    EXPECT_DOUBLE_EQ(filter.GetOmega(), 0.35173727272334704);
    EXPECT_EQ(filter.GetDelaySamples(), 24);
}

TEST(OversamplingFilterTest, BankFilterHasUnityCentreAndSincZeros)
{
    COversamplingFilterCoeffs filter;
    filter.SetAttenuation(120.0);
    filter.SetGain(kUp);
    filter.SetLength(kTaps);
    filter.SetSampleRate(44100 * kUp);
    filter.SetCutoff(22050);
    // `GetGain` gives twice the cut-off over the up-sampled rate, 44100 / 7056000 = 1/160, without
    // the factor passed to `SetGain`. That factor of 160 shows in the coefficients and brings the
    // centre tap to 1.
    EXPECT_DOUBLE_EQ(filter.GetGain(), 1.0 / 160.0);
    EXPECT_DOUBLE_EQ(filter.GetOmega(), 2.0 * std::numbers::pi / 320.0);
    EXPECT_NEAR(filter.GetCoefficient(kCenter), 1.0, 1e-15);
    // The sinc crosses zero every 160 taps from the centre, where the input samples fall.
    for (int32_t k : {1, 2, 47, 48})
        EXPECT_NEAR(filter.GetCoefficient(kCenter + 160 * k), 0.0, 1e-14) << k;
    // Halfway to the first zero the sinc is 2 / pi, about 0.637, and the window is still close to
    // 1 there.
    EXPECT_GT(filter.GetCoefficient(kCenter + 80), 0.6);
    EXPECT_DOUBLE_EQ(filter.GetCoefficient(100), filter.GetCoefficient(kTaps - 101));
    EXPECT_EQ(filter.GetCoefficient(kTaps), 0.0);
    EXPECT_EQ(filter.GetDelaySamples(), kCenter);
    EXPECT_DOUBLE_EQ(filter.GetDelaySeconds(), kCenter / kUpsampledRate);
}

TEST(PhaseTablesTest, BankSetupGivesOneHundredTapsInOneHundredSixtyOneTables)
{
    CFsConverter converter(2, CFsConverter::kModeScalar);
    SetUpBankConverter(converter);
    ASSERT_TRUE(converter.IsSetUp());
    // 15361 taps over 160 phases need 97 each, rounded up to 100 as a multiple of 4.
    EXPECT_EQ(converter.GetTapsPerPhase(), 100);
    EXPECT_EQ(converter.GetUpFactor(), kUp);
    EXPECT_EQ(converter.GetDownFactor(), kDown);
    // There is one table more than there are phases, so 160 is the last valid index.
    EXPECT_NE(converter.GetPhaseTable(160), nullptr);
    EXPECT_EQ(converter.GetPhaseTable(161), nullptr);
    EXPECT_EQ(converter.GetPhaseTable(-1), nullptr);
    EXPECT_EQ(converter.GetDelaySamples(), kCenter);

    const COversamplingFilterCoeffs& filter = converter.GetCoefficients();
    const float* table0 = converter.GetPhaseTable(0);
    // Table p holds the coefficients p, p + 160, p + 320 and so on. They are computed as doubles
    // and stored as floats, so the same cast allows an exact comparison.
    EXPECT_EQ(table0[0], static_cast<float>(filter.GetCoefficient(0)));
    EXPECT_EQ(table0[1], static_cast<float>(filter.GetCoefficient(160)));
    EXPECT_EQ(table0[2], static_cast<float>(filter.GetCoefficient(320)));
    // Entry 48 of table 0 is tap 48 * 160 = 7680, the centre of the filter.
    EXPECT_EQ(table0[48], 1.0f);
    // Table 0 reaches the last tap (15,360); table 1 ends after 96 taps, the rest is padding.
    EXPECT_EQ(table0[96], static_cast<float>(filter.GetCoefficient(15360)));
    const float* table1 = converter.GetPhaseTable(1);
    // This is tap 15201. The next in the row would be 15361, one past the end, so the padding
    // starts at entry 96.
    EXPECT_EQ(table1[95], static_cast<float>(filter.GetCoefficient(1 + 95 * 160)));
    for (int k = 96; k < 100; ++k)
        EXPECT_EQ(table1[k], 0.0f) << k;
    // The extra table starts at tap 160, which makes it table 0 moved on by one entry.
    EXPECT_EQ(converter.GetPhaseTable(160)[0], static_cast<float>(filter.GetCoefficient(160)));
}

// One set of arguments for `Setup`; `what` only names the case in a failure message.
struct SetupCase {
    const char* what;
    int32_t taps, rate, cutoff, up, down;
};

class SetupRefusalTest : public ::testing::TestWithParam<SetupCase> {};

TEST_P(SetupRefusalTest, LeavesNoFilterAndConvertsNothing)
{
    const SetupCase& c = GetParam();
    CFsConverter converter(1, CFsConverter::kModeSimd);
    // The converter gets a working filter first, so the test also shows that a refused `Setup`
    // discards the old one instead of leaving it in use.
    SetUpBankConverter(converter);
    EXPECT_FALSE(converter.Setup(c.taps, c.rate, c.cutoff, c.up, c.down)) << c.what;
    EXPECT_FALSE(converter.IsSetUp());
    EXPECT_EQ(converter.GetPhaseTable(0), nullptr);
    std::vector<float> input(1000, 0.5f), output(2000);
    const float* in[1] = {input.data()};
    float* out[1] = {output.data()};
    EXPECT_EQ(converter.Process(in, out, input.size()), 0u);
    EXPECT_EQ(converter.GetOutputCount(1000), 0u);
    EXPECT_EQ(converter.Flush(out), 0u);
}

// Each case breaks one limit. With an up factor of 1, all 5000 taps fall into one phase, above
// 1024; and 48000000 * 160 = 7680000000 does not fit in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, SetupRefusalTest,
    ::testing::Values(SetupCase{"no taps", 0, 44100, 22050, 160, 147},
                      SetupCase{"no rate", 15361, 0, 22050, 160, 147},
                      SetupCase{"negative cut-off", 15361, 44100, -1, 160, 147},
                      SetupCase{"no up-sampling", 15361, 44100, 22050, 0, 147},
                      SetupCase{"no down-sampling", 15361, 44100, 22050, 160, 0},
                      SetupCase{"more than 1024 taps a phase", 5000, 44100, 22050, 1, 1},
                      SetupCase{"up-sampled rate beyond 32 bits", 15361, 48000000, 22050, 160, 147}));

TEST(PhaseTablesTest, UpFactorIsLimitedTo511)
{
    CFsConverter converter(1, CFsConverter::kModeScalar);
    // Unlike the refused cases, an up factor that is too large is reduced, here from 600 to 511,
    // and the setup succeeds.
    ASSERT_TRUE(converter.Setup(2048, 1000, 400, 600, 1));
    EXPECT_EQ(converter.GetUpFactor(), 511);
    EXPECT_EQ(converter.GetTapsPerPhase(), 8);  // (2048 + 510) / 511 + 3 = 8, a multiple of 4
}

TEST(ConverterChannelsTest, AreClampedToOneToEight)
{
    // Channel counts outside the range are moved to the nearest limit instead of being refused: 10
    // becomes 8 and 0 becomes 1.
    EXPECT_EQ(CFsConverter(10, CFsConverter::kModeScalar).GetChannels(), 8);
    EXPECT_EQ(CFsConverter(0, CFsConverter::kModeScalar).GetChannels(), 1);
    EXPECT_EQ(CFsConverter(3, CFsConverter::kModeSimd).GetChannels(), 3);
}

}  // namespace
