// The quality of the 44.1 -> 48 kHz converter: its filter is flat to 20 kHz within 0.001 dB and at
// least 119 dB down from 23.84 kHz, measured on the float coefficients the converter uses, and
// through the converter itself.
//
// The stop band of a Kaiser design begins half its transition width above the cut-off:
// (A - 7.95) / (14.36 (N - 1)) * fs = 3,584 Hz wide for 120 dB and 15,361 taps at 7.056 MHz, so at
// 22,050 + 1,792 = 23,842 Hz, which is 23.84 kHz to four figures. Two hertz below it the response
// is still climbing out of the transition band (-118.3 dB at 23,840 Hz).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

#include "ResamplerTestSupport.h"
#include "device/resampler/FsConverter.h"

using namespace resampler_test;

namespace {

constexpr double kPassbandEdge = 20000.0;
constexpr double kStopbandEdge = 23843.0;
constexpr double kPassbandRippleDb = 0.001;
constexpr double kStopbandDb = -119.0;

// The prototype filter as stored: h(j + k L) = table j, tap k.
std::vector<double> StoredFilter(const CFsConverter& converter)
{
    std::vector<double> filter(kTaps, 0.0);
    for (int32_t j = 0; j < kUp; ++j) {
        const float* table = converter.GetPhaseTable(j);
        for (int32_t k = 0; j + k * kUp < kTaps; ++k)
            filter[j + k * kUp] = table[k];
    }
    return filter;
}

TEST(FilterResponseTest, EveryPhaseHasUnityGainAtDc)
{
    CFsConverter converter(1, CFsConverter::kModeScalar);
    SetUpBankConverter(converter);
    for (int32_t j = 0; j < kUp; ++j) {
        const float* table = converter.GetPhaseTable(j);
        double sum = 0.0;
        for (int32_t k = 0; k < converter.GetTapsPerPhase(); ++k)
            sum += table[k];
        EXPECT_NEAR(sum, 1.0, 1e-6) << "phase " << j;
    }
}

TEST(FilterResponseTest, FlatTo20kHzAndAtLeast119DbDownFrom23840Hz)
{
    CFsConverter converter(1, CFsConverter::kModeScalar);
    SetUpBankConverter(converter);
    const std::vector<double> filter = StoredFilter(converter);

    // 2^20 points resolve the response every 6.7 Hz, 68 times finer than its side lobes.
    std::vector<std::complex<double>> spectrum(size_t{1} << 20);
    for (size_t i = 0; i < filter.size(); ++i)
        spectrum[i] = filter[i] / kUp;
    Fft(spectrum);

    const double binHz = kUpsampledRate / static_cast<double>(spectrum.size());
    double worstRipple = 0.0, worstRippleHz = 0.0;
    double worstStop = -400.0, worstStopHz = 0.0;
    for (size_t bin = 0; bin <= spectrum.size() / 2; ++bin) {
        const double hz = static_cast<double>(bin) * binHz;
        const double db = Decibels(std::abs(spectrum[bin]) + 1e-30);
        if (hz <= kPassbandEdge && std::fabs(db) > worstRipple) {
            worstRipple = std::fabs(db);
            worstRippleHz = hz;
        }
        if (hz >= kStopbandEdge && db > worstStop) {
            worstStop = db;
            worstStopHz = hz;
        }
    }
    EXPECT_LE(worstRipple, kPassbandRippleDb) << "at " << worstRippleHz << " Hz";
    EXPECT_LE(worstStop, kStopbandDb) << "at " << worstStopHz << " Hz";
    // Half way through the transition band the response is down by 6 dB.
    const size_t cutoffBin = static_cast<size_t>(std::lround(22050.0 / binHz));
    EXPECT_NEAR(Decibels(std::abs(spectrum[cutoffBin])), -6.02, 0.05);
}

struct ToneCase {
    double frequency;
};

class ConverterToneTest : public ::testing::TestWithParam<ToneCase> {};

// A sine through the converter keeps its amplitude within 0.001 dB; the image of the up-sampling
// (at 44.1 kHz - f, which decimation folds to 48 kHz - (44.1 kHz - f)) stays 119 dB down.
TEST_P(ConverterToneTest, KeepsTheToneAndRejectsItsImage)
{
    const double frequency = GetParam().frequency;
    const double image = 48000.0 - (44100.0 - frequency);
    const size_t frames = 32768;
    for (int32_t mode : {CFsConverter::kModeScalar, CFsConverter::kModeSimdDenormalsAreZero}) {
        CFsConverter converter(1, mode);
        SetUpBankConverter(converter);
        const std::vector<std::vector<float>> output =
            ConvertStream(converter, {Sine(frequency, 0.5, frames)}, 8192);
        // Leave out the ends, where the filter runs into the silence before and after.
        const std::vector<double> amplitudes =
            FitAmplitudes(output[0], 200, output[0].size() - 200, {frequency, image}, 48000.0);
        EXPECT_NEAR(Decibels(amplitudes[0] / 0.5), 0.0, kPassbandRippleDb)
            << frequency << " Hz, mode " << mode;
        EXPECT_LE(Decibels(amplitudes[1] / 0.5), kStopbandDb)
            << "image at " << image << " Hz, mode " << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Tones, ConverterToneTest,
                         ::testing::Values(ToneCase{100.0}, ToneCase{1000.0}, ToneCase{10000.0},
                                           ToneCase{19000.0}, ToneCase{20000.0}));

}  // namespace
