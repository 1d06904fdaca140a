/*
 * Works out the taps of a windowed sinc on request and stores only the centre, gain and angular
 * step they derive from. SetLength moves the centre and resizes the window, while the rate and
 * cut-off setters refresh gain and step through Recompute.
 */
#include "device/resampler/DecimationFilterCoeffs.h"

#include <cmath>
#include <numbers>

CDecimationFilterCoeffs::CDecimationFilterCoeffs()
{
    m_window.SetLength(m_length);
    m_center = (m_length - 1) / 2.0;
    Recompute();
}

double CDecimationFilterCoeffs::SetAttenuation(double decibels)
{
    return m_window.SetAttenuation(decibels);
}

int32_t CDecimationFilterCoeffs::SetTerms(int32_t terms)
{
    return m_window.SetTerms(terms);
}

void CDecimationFilterCoeffs::SetLength(int32_t length)
{
    // Gain and step do not depend on the length, so no Recompute follows.
    m_window.SetLength(length);
    m_length = length;
    m_center = (length - 1) / 2.0;
}

void CDecimationFilterCoeffs::SetSampleRate(int32_t rate)
{
    m_sampleRate = rate;
    m_inverseRate = rate != 0 ? 1.0 / rate : 0.0;
    Recompute();
}

void CDecimationFilterCoeffs::SetCutoff(int32_t cutoff)
{
    m_cutoff = cutoff;
    Recompute();
}

double CDecimationFilterCoeffs::GetCoefficient(int32_t index) const
{
    if (index < 0 || index >= m_length)
        return 0.0;
    const double d = index - m_center;
    // Only an odd length has a tap at d = 0, where sin(x) / x would be 0 / 0; with 48 taps the
    // centre is 23.5.
    if (d == 0.0)
        return m_gain;
    const double x = d * m_omega;
    return std::sin(x) / x * m_gain * m_window.GetCoefficient(index);
}

double CDecimationFilterCoeffs::GetDelaySeconds() const
{
    return (m_length / 2) * m_inverseRate;
}

int32_t CDecimationFilterCoeffs::GetDelaySamples() const
{
    return m_length / 2;
}

void CDecimationFilterCoeffs::Recompute()
{
    m_gain = 2.0 * m_cutoff * m_inverseRate;
    m_omega = 2.0 * std::numbers::pi * m_cutoff * m_inverseRate;
}
