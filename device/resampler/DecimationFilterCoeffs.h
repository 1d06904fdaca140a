#pragma once

#include <cstdint>

#include "device/resampler/KaiserWindowCoeffs.h"

// A Kaiser-windowed sinc low-pass of N taps at sampling rate fs with cut-off fc:
// h(i) = sin(d w) / (d w) * g * window(i), d = i - c, g = 2 fc / fs, w = 2 pi fc / fs.
class CDecimationFilterCoeffs {
public:
    // 48 taps, fs 2,822,400 Hz, fc 158,000 Hz; every user sets its own values afterwards.
    CDecimationFilterCoeffs();
    virtual ~CDecimationFilterCoeffs() = default;

    virtual double SetAttenuation(double decibels);
    virtual int32_t SetTerms(int32_t terms);
    // The window's length and this filter's; the centre follows.
    virtual void SetLength(int32_t length);
    virtual void SetSampleRate(int32_t rate);
    virtual void SetCutoff(int32_t cutoff);
    // h(i); 0 outside 0 .. N - 1.
    virtual double GetCoefficient(int32_t index) const;
    // Half the filter (N / 2, whole samples) in seconds and in samples of the filter's rate.
    virtual double GetDelaySeconds() const;
    virtual int32_t GetDelaySamples() const;
    // g and w from the rate and the cut-off.
    virtual void Recompute();

    double GetGain() const { return m_gain; }
    double GetOmega() const { return m_omega; }
    double GetCenter() const { return m_center; }
    int32_t GetLength() const { return m_length; }
    int32_t GetSampleRate() const { return m_sampleRate; }
    int32_t GetCutoff() const { return m_cutoff; }
    const CKaiserWindowCoeffs& GetWindow() const { return m_window; }

private:
    double m_center = 23.5;
    double m_gain = 0.0;
    double m_omega = 0.0;
    int32_t m_length = 48;
    int32_t m_sampleRate = 2822400;
    double m_inverseRate = 1.0 / 2822400.0;
    int32_t m_cutoff = 158000;
    CKaiserWindowCoeffs m_window;
};
