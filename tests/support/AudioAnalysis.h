// Measurements the sound tests take from rendered samples: the level (RMS)
// of a stretch and its fundamental frequency.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace audiotest {

inline float Rms(const float* x, size_t count) {
    if (count == 0) return 0.f;
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) sum += static_cast<double>(x[i]) * x[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(count)));
}

inline float Rms(const std::vector<float>& x) { return Rms(x.data(), x.size()); }

// The fundamental of a periodic stretch from its normalised autocorrelation:
// the shortest lag whose correlation comes within 10 % of the best one (so a
// multiple of the period never wins), refined by a parabola through the
// peak. 0 when the stretch is too short for minHz or no peak is found.
inline float FundamentalHz(const float* x, size_t count, int rate, float minHz, float maxHz) {
    const size_t minLag = static_cast<size_t>(static_cast<float>(rate) / maxHz);
    const size_t maxLag = static_cast<size_t>(static_cast<float>(rate) / minHz);
    if (count < 2 * maxLag + 2) return 0.f;
    const size_t n = count - maxLag - 2;
    std::vector<double> r(maxLag + 2, 0.0);
    double best = 0.0;
    for (size_t lag = minLag; lag <= maxLag + 1; ++lag) {
        double xy = 0.0, xx = 0.0, yy = 0.0;
        for (size_t i = 0; i < n; ++i) {
            xy += static_cast<double>(x[i]) * x[i + lag];
            xx += static_cast<double>(x[i]) * x[i];
            yy += static_cast<double>(x[i + lag]) * x[i + lag];
        }
        r[lag] = xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
        best = std::max(best, r[lag]);
    }
    for (size_t lag = minLag + 1; lag <= maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            const double denom = a - 2.0 * b + c;
            const double shift = denom != 0.0 ? 0.5 * (a - c) / denom : 0.0;
            return static_cast<float>(rate / (static_cast<double>(lag) + shift));
        }
    }
    return 0.f;
}

inline float FundamentalHz(const std::vector<float>& x, int rate, float minHz = 20.f, float maxHz = 1000.f) {
    return FundamentalHz(x.data(), x.size(), rate, minHz, maxHz);
}

}  // namespace audiotest
