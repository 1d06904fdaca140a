#pragma once

#include <cstdint>
#include <vector>

// The Kaiser window of a windowed-sinc filter: w(i) = I0(beta * sqrt(1 - t^2)) / I0(beta) with
// t = 2 (i - c) / (N - 1), beta chosen from the stop-band attenuation in dB. I0 is summed from a
// fixed number of series terms; window and normaliser use the same cut series.
class CKaiserWindowCoeffs {
public:
    // 48 points, 80 dB, 15 series terms.
    CKaiserWindowCoeffs();
    virtual ~CKaiserWindowCoeffs() = default;

    // Stores the attenuation and recomputes beta and the normaliser; returns the attenuation.
    virtual double SetAttenuation(double decibels);
    // Stores the number of series terms and recomputes the normaliser; returns it.
    virtual int32_t SetTerms(int32_t terms);
    // Stores the length with its centre; the normaliser depends on beta only and stays.
    virtual void SetLength(int32_t length);
    // w(i); 0 outside 0 .. N - 1.
    virtual double GetCoefficient(int32_t index) const;
    virtual double ComputeBeta() const;
    virtual double ComputeNorm() const;
    // 1 + sum over k = 1 .. terms of ((x / 2)^k / k!)^2, in extended precision.
    virtual double BesselI0(double x) const;

    double GetBeta() const { return m_beta; }
    double GetNorm() const { return m_norm; }
    double GetAttenuation() const { return m_attenuation; }
    double GetCenter() const { return m_center; }
    int32_t GetTerms() const { return m_terms; }
    int32_t GetLength() const { return m_length; }

private:
    void ComputeSeries();

    // 1 / (k!)^2 for k = 1 .. terms: I0(x) = 1 + sum of ((x / 2)^2)^k / (k!)^2.
    std::vector<long double> m_series;
    double m_center;
    double m_beta = 0.0;
    double m_norm = 1.0;
    double m_inverseSpan;
    double m_attenuation;
    int32_t m_terms;
    int32_t m_length;
};
