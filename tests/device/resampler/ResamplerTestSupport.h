/*
 * Drives a converter over whole streams and measures what comes out. A test sets up a converter,
 * passes its input to ConvertStream, and compares the samples directly or gives them to
 * FitAmplitudes; Fft examines filter coefficients instead, and Decibels turns either result into a
 * level. The helpers keep no state of their own, so what carries over between calls lives in the
 * converter. ConvertStream ends by flushing it, so a converter needs a Reset before it takes
 * another stream.
 */
#pragma once

#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "device/resampler/FsConverter.h"

namespace resampler_test {

// Odd, 2 * 7,680 + 1, so the filter has one centre tap. Spread over 160 phases it gives phase 0 97
// taps and the others 96.
constexpr int32_t kTaps = 15361;
constexpr int32_t kUp = 160;
constexpr int32_t kDown = 147;
// (kTaps - 1) / 2, which is also 48 * 160: the filter's delay is a whole number of input frames.
constexpr int32_t kCenter = 7680;
constexpr double kUpsampledRate = 44100.0 * kUp;

// The converter as the sample bank sets it up.
inline void SetUpBankConverter(CFsConverter& converter)
{
    converter.SetAttenuation(120.0);
    converter.Setup(kTaps, 44100, 22050, kUp, kDown);
}

// Runs a whole stream through the converter in blocks of the given size and flushes it.
inline std::vector<std::vector<float>> ConvertStream(CFsConverter& converter,
                                                     const std::vector<std::vector<float>>& input,
                                                     size_t blockFrames)
{
    const size_t channels = input.size();
    // The first channel's length stands for them all, so the others must be at least as long.
    const size_t frames = input.empty() ? 0 : input[0].size();
    std::vector<std::vector<float>> output(channels);
    std::vector<const float*> in(channels);
    std::vector<float*> out(channels);
    // The second condition lets a stream of no frames through once, so Process also meets an empty
    // block; the break below then ends the loop, since `done` would stay 0. 1,030 frames in blocks
    // of 500 run as 500, 500 and 30.
    for (size_t done = 0; done < frames || done == 0;) {
        const size_t block = std::min(blockFrames, frames - done);
        // Must come before Process, which advances the phase that the count is worked out from.
        const size_t expected = static_cast<size_t>(converter.GetOutputCount(block));
        const size_t start = output[0].size();
        for (size_t c = 0; c < channels; ++c) {
            // Growing a vector can move its samples, so the output pointers are taken afresh after
            // each resize.
            output[c].resize(start + expected);
            in[c] = input[c].data() + done;
            out[c] = output[c].data() + start;
        }
        converter.Process(in.data(), out.data(), block);
        done += block;
        if (block == 0)
            break;
    }
    const size_t start = output[0].size();
    // Asked before Flush, after which the count is 0.
    const size_t tail = static_cast<size_t>(converter.GetFlushCount());
    for (size_t c = 0; c < channels; ++c) {
        output[c].resize(start + tail);
        out[c] = output[c].data() + start;
    }
    converter.Flush(out.data());
    return output;
}

// A sine of the given frequency (Hz) at 44.1 kHz.
inline std::vector<float> Sine(double frequency, double amplitude, size_t frames)
{
    std::vector<float> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / 44100.0));
    return samples;
}

// Least-squares amplitudes of sinusoids of the given frequencies (Hz, at `rate`) over
// samples[first, last): the fit of all of them together, so that strong components do not leak
// into the measurement of weak ones.
inline std::vector<double> FitAmplitudes(const std::vector<float>& samples, size_t first, size_t last,
                                         const std::vector<double>& frequencies, double rate)
{
    // Each frequency has two unknowns, a sine and a cosine part, so its phase need not be known.
    // Two frequencies make a 4 by 4 system.
    const size_t n = 2 * frequencies.size();
    std::vector<double> normal(n * n, 0.0), right(n, 0.0), basis(n);
    for (size_t t = first; t < last; ++t) {
        for (size_t f = 0; f < frequencies.size(); ++f) {
            const double phase = 2.0 * std::numbers::pi * frequencies[f] * static_cast<double>(t) / rate;
            basis[2 * f] = std::sin(phase);
            basis[2 * f + 1] = std::cos(phase);
        }
        // Adds this sample to the normal equations, so the basis values of past samples need not
        // be kept. The frequencies must be distinct and above zero: equal ones repeat a column and
        // zero empties the sine column, leaving no usable pivot.
        for (size_t i = 0; i < n; ++i) {
            right[i] += basis[i] * samples[t];
            for (size_t j = 0; j < n; ++j)
                normal[i * n + j] += basis[i] * basis[j];
        }
    }
    // Gaussian elimination with partial pivoting.
    for (size_t col = 0; col < n; ++col) {
        size_t pivot = col;
        for (size_t row = col + 1; row < n; ++row)
            if (std::fabs(normal[row * n + col]) > std::fabs(normal[pivot * n + col]))
                pivot = row;
        for (size_t j = 0; j < n; ++j)
            std::swap(normal[col * n + j], normal[pivot * n + j]);
        std::swap(right[col], right[pivot]);
        for (size_t row = col + 1; row < n; ++row) {
            // Taken before the inner loop, whose first pass overwrites the element it is computed
            // from.
            const double factor = normal[row * n + col] / normal[col * n + col];
            for (size_t j = col; j < n; ++j)
                normal[row * n + j] -= factor * normal[col * n + j];
            right[row] -= factor * right[col];
        }
    }
    std::vector<double> solution(n);
    // Back substitution from the last unknown. The test decrements after comparing, so the
    // unsigned index still reaches 0 and stops there.
    for (size_t col = n; col-- > 0;) {
        double sum = right[col];
        for (size_t j = col + 1; j < n; ++j)
            sum -= normal[col * n + j] * solution[j];
        solution[col] = sum / normal[col * n + col];
    }
    std::vector<double> amplitudes(frequencies.size());
    // a sin + b cos has amplitude sqrt(a^2 + b^2) whatever its phase: parts of 3 and 4 give 5.
    for (size_t f = 0; f < frequencies.size(); ++f)
        amplitudes[f] = std::hypot(solution[2 * f], solution[2 * f + 1]);
    return amplitudes;
}

// In-place radix-2 FFT; the size must be a power of two.
inline void Fft(std::vector<std::complex<double>>& data)
{
    const size_t n = data.size();
    // Puts the data in bit-reversed order, with j counting from the top bit down. For eight points
    // j runs 4, 2, 6, 1, 5, 3, 7; swapping only when i < j exchanges 1 with 4 and 3 with 6 once
    // instead of twice.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(data[i], data[j]);
    }
    // Joins transforms of half the length into longer ones. The result is not scaled, so callers
    // apply their own factor.
    for (size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> unit(std::cos(angle), std::sin(angle));
        for (size_t start = 0; start < n; start += length) {
            std::complex<double> w(1.0, 0.0);
            for (size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> even = data[start + k];
                const std::complex<double> odd = data[start + k + length / 2] * w;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                w *= unit;
            }
        }
    }
}

// For amplitudes, not powers: 0.5 gives -6.02 dB. A ratio of 0 gives minus infinity.
inline double Decibels(double ratio)
{
    return 20.0 * std::log10(ratio);
}

}  // namespace resampler_test
