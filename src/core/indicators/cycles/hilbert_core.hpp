#pragma once

// The homodyne cycle core: a Hilbert transform of the smoothed price into its
// in-phase and quadrature parts, and the dominant cycle period measured from
// their rotation. Shared by every Hilbert cycle member.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/indicators/cycles/filters.hpp"

namespace zentak::core::cycles {

// Radians per degree.
inline constexpr double DEGREE = 0.017453292519943295;

// The last N values, newest first (index 0); N is a power of two. Slots not
// written yet read 0.
template <std::size_t N>
class Recent {
    static_assert((N & (N - 1)) == 0);

  public:
    void push(double x) {
        head_ = (head_ + 1) & (N - 1);
        values_[head_] = x;
    }
    double operator[](std::size_t i) const { return values_[(head_ - i) & (N - 1)]; }

  private:
    std::array<double, N> values_{};
    std::size_t head_ = 0;
};

class HilbertCore {
  public:
    // The input (counted from 1) from which each stage exists: the smoothed
    // price, the detrended price, the in-phase and quadrature parts, and the
    // measured period.
    static constexpr std::uint64_t SMOOTH_FROM = 4;
    static constexpr std::uint64_t DETRENDER_FROM = 10;
    static constexpr std::uint64_t PHASOR_FROM = 16;
    static constexpr std::uint64_t PERIOD_FROM = 22;
    // The input from which the members that read the period report.
    static constexpr std::uint64_t REPORT_FROM = 50;
    // How many smoothed prices and raw inputs the phase members look back on.
    static constexpr std::size_t LOOKBACK = 50;

    void update(double x) {
        ++count_;
        raw_.push(x);
        if (count_ < SMOOTH_FROM) return;
        const double smooth = (4.0 * x + 3.0 * raw_[1] + 2.0 * raw_[2] + raw_[3]) / 10.0;
        smooth_.push(smooth);
        if (count_ < DETRENDER_FROM) return;
        // The transform's gain follows the period measured so far.
        const double adj = 0.075 * clamp(period_, 6.0, 50.0) + 0.54;
        const double detrender = transform(smooth, smooth_) * adj;
        detrender_.push(detrender);
        if (count_ < PHASOR_FROM) return;
        q1_ = transform(detrender, detrender_) * adj;
        i1_ = detrender_[3];
        q1s_.push(q1_);
        i1s_.push(i1_);
        if (count_ < PERIOD_FROM) return;
        const double ji = transform(i1_, i1s_) * adj;
        const double jq = transform(q1_, q1s_) * adj;
        const double i2 = 0.2 * (i1_ - jq) + 0.8 * i2_;
        const double q2 = 0.2 * (q1_ + ji) + 0.8 * q2_;
        const double re = i2 * i2_ + q2 * q2_;
        const double im = i2 * q2_ - q2 * i2_;
        i2_ = i2;
        q2_ = q2;
        re_ = 0.2 * re + 0.8 * re_;
        im_ = 0.2 * im + 0.8 * im_;
        constexpr double eps = 2.220446049250313e-16;
        double p =
            std::fabs(re_) > eps && std::fabs(im_) > eps ? TWO_PI / std::atan2(im_, re_) : period_;
        if (p > 1.5 * period_) p = 1.5 * period_;
        if (p < 0.67 * period_) p = 0.67 * period_;
        p = clamp(p, 6.0, 50.0);
        period_ = 0.2 * p + 0.8 * period_;
        smooth_period_ = 0.33 * period_ + 0.67 * smooth_period_;
    }

    std::uint64_t count() const { return count_; }
    double in_phase() const { return i1_; }
    double quadrature() const { return q1_; }
    double period() const { return period_; }
    double smooth_period() const { return smooth_period_; }

    // Smoothed prices and raw inputs, newest first (j = 0 is the current one).
    double smooth(std::size_t j) const { return smooth_[j]; }
    double raw(std::size_t j) const { return raw_[j]; }
    std::size_t smooth_held() const {
        if (count_ < SMOOTH_FROM) return 0;
        const std::uint64_t held = count_ - (SMOOTH_FROM - 1);
        return held < LOOKBACK ? std::size_t(held) : LOOKBACK;
    }

  private:
    static double clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

    // The Hilbert transform of the last seven values, before the gain. The
    // newest comes in a register (it is also h[0]) so that the loop's serial
    // chain does not wait for it to be stored and read back.
    template <class History>
    static double transform(double newest, const History& h) {
        return 0.0962 * newest + 0.5769 * h[2] - 0.5769 * h[4] - 0.0962 * h[6];
    }

    std::uint64_t count_ = 0;
    Recent<64> raw_;
    Recent<64> smooth_;
    Recent<8> detrender_;
    Recent<8> i1s_;
    Recent<8> q1s_;
    double i1_ = 0.0;
    double q1_ = 0.0;
    double i2_ = 0.0;
    double q2_ = 0.0;
    double re_ = 0.0;
    double im_ = 0.0;
    double period_ = 0.0;
    double smooth_period_ = 0.0;
};

// The phase of the dominant cycle, in degrees, from a core whose period
// exists: a one-cycle discrete Fourier sum over the newest smoothed prices.
struct CyclePhase {
    double degrees;
    std::size_t cycle;  // k, the number of smoothed prices summed
};
CyclePhase cycle_phase(const HilbertCore& core);

// A member that reports a function of the core from the 50th input on.
template <class Value>
class HilbertReader {
  public:
    std::optional<double> step(double x) {
        core_.update(x);
        if (core_.count() < HilbertCore::REPORT_FROM) return std::nullopt;
        return Value{}(core_);
    }
    std::size_t warmup() const { return HilbertCore::REPORT_FROM; }

  private:
    HilbertCore core_;
};

}  // namespace zentak::core::cycles
