/*
 * Evaluates a Kaiser window point by point from cached values. A new attenuation renews beta and
 * then the normaliser, a new term count the series and then the normaliser.
 */
#include "device/resampler/KaiserWindowCoeffs.h"

#include <cmath>

CKaiserWindowCoeffs::CKaiserWindowCoeffs()
    : m_center(23.5), m_inverseSpan(1.0 / 47.0), m_attenuation(80.0), m_terms(15), m_length(48)
{
    // The order matters: ComputeNorm reads both the series and m_beta. Virtual calls in a
    // constructor reach this class's versions, not an override.
    ComputeSeries();
    m_beta = ComputeBeta();
    m_norm = ComputeNorm();
}

double CKaiserWindowCoeffs::SetAttenuation(double decibels)
{
    m_attenuation = decibels;
    m_beta = ComputeBeta();
    m_norm = ComputeNorm();
    return m_attenuation;
}

int32_t CKaiserWindowCoeffs::SetTerms(int32_t terms)
{
    m_terms = terms;
    ComputeSeries();
    m_norm = ComputeNorm();
    return m_terms;
}

void CKaiserWindowCoeffs::SetLength(int32_t length)
{
    m_length = length;
    m_center = (length - 1) / 2.0;
    // A window of one point has no span; its only point is the centre.
    m_inverseSpan = length > 1 ? 1.0 / (length - 1) : 0.0;
}

double CKaiserWindowCoeffs::GetCoefficient(int32_t index) const
{
    if (index < 0 || index >= m_length)
        return 0.0;
    const double t = 2.0 * (index - m_center) * m_inverseSpan;
    // Rounding can push t * t just above 1 at the end points; the limit below keeps the square
    // root from giving NaN.
    const double radicand = 1.0 - t * t;
    return BesselI0(m_beta * std::sqrt(radicand > 0.0 ? radicand : 0.0)) * m_norm;
}

double CKaiserWindowCoeffs::ComputeBeta() const
{
    const double a = m_attenuation;
    if (a <= 21.0)
        return 0.0;
    // 80 dB gives 0.1102 * 71.3, about 7.857.
    if (a >= 50.0)
        return 0.1102 * (a - 8.7);
    return 0.5842 * std::pow(a - 21.0, 0.4) + 0.07886 * (a - 21.0);
}

double CKaiserWindowCoeffs::ComputeNorm() const
{
    return 1.0 / BesselI0(m_beta);
}

void CKaiserWindowCoeffs::ComputeSeries()
{
    m_series.clear();
    long double factorial = 1.0L;
    for (int32_t k = 1; k <= m_terms; ++k) {
        factorial *= static_cast<long double>(k);
        m_series.push_back(1.0L / (factorial * factorial));
    }
}

double CKaiserWindowCoeffs::BesselI0(double x) const
{
    const long double half = static_cast<long double>(x) / 2.0L;
    const long double square = half * half;
    // Horner's scheme over the cut series, highest term first.
    long double sum = 0.0L;
    // Three terms unfold to ((s3 * q + s2) * q + s1) * q with q = square; no terms leave I0 at 1.
    for (auto term = m_series.rbegin(); term != m_series.rend(); ++term)
        sum = (sum + *term) * square;
    return static_cast<double>(1.0L + sum);
}
