#pragma once

// The recursive filters the cycle members are made of. Each keeps only the
// few previous inputs and outputs its recursion reads; coefficients are fixed
// at construction.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/primitives/smoothers.hpp"

namespace zentak::core::cycles {

inline constexpr double TWO_PI = 6.283185307179586;

// Two-pole smoother: out = c3·out(t−2) + (c2·out(t−1) + c1·mid(v, v(t−1)));
// its first two outputs are the inputs themselves.
class SuperSmootherFilter {
  public:
    SuperSmootherFilter(double c1, double c2, double c3) : c1_(c1), c2_(c2), c3_(c3) {}

    // The coefficients of a period: a = √2·π/period.
    static SuperSmootherFilter of_period(double period) {
        const double a = 4.442882938158366 / period;
        const double e1 = std::exp(-a);
        const double c2 = 2.0 * e1 * std::cos(a);
        const double c3 = -(e1 * e1);
        return {1.0 - c2 - c3, c2, c3};
    }

    double update(double v) {
        const double out =
            seen_ >= 2 ? c3_ * out2_ + (c2_ * out1_ + c1_ * midpoint(v, previous_)) : v;
        if (seen_ < 2) ++seen_;
        previous_ = v;
        out2_ = out1_;
        out1_ = out;
        return out;
    }

  private:
    double c1_;
    double c2_;
    double c3_;
    double previous_ = 0.0;
    double out1_ = 0.0;
    double out2_ = 0.0;
    unsigned seen_ = 0;
};

// First-order high-pass: hp = decay·hp(t−1) + (x − x(t−1))·gain, 0 on the
// first input.
class FirstOrderHighpass {
  public:
    FirstOrderHighpass(double decay, double gain) : decay_(decay), gain_(gain) {}

    // From the pole's α: decay 1 − α, gain 1 − α/2.
    static FirstOrderHighpass of_alpha(double alpha) { return {1.0 - alpha, 1.0 - alpha / 2.0}; }

    // α = (sin θ + cos θ − 1)/cos θ with θ = 2π/period.
    static FirstOrderHighpass of_period(double period) {
        const double theta = TWO_PI / period;
        return of_alpha((std::sin(theta) + std::cos(theta) - 1.0) / std::cos(theta));
    }

    double update(double x) {
        hp_ = started_ ? decay_ * hp_ + (x - previous_) * gain_ : 0.0;
        started_ = true;
        previous_ = x;
        return hp_;
    }

  private:
    double decay_;
    double gain_;
    double previous_ = 0.0;
    double hp_ = 0.0;
    bool started_ = false;
};

// Second-order recursion on the last three inputs: out = k1·out(t−1) +
// k2·(three-input difference) − k3·out(t−2), once two previous inputs exist;
// 0 before. `Difference` says which difference of x, x(t−1), x(t−2) feeds it.
template <class Difference>
class SecondOrderFilter {
  public:
    SecondOrderFilter(double k1, double k2, double k3) : k1_(k1), k2_(k2), k3_(k3) {}

    double update(double x) {
        double out = 0.0;
        if (seen_ >= 2) {
            out = k1_ * out1_ + Difference::weighted(x, x1_, x2_, k2_) - k3_ * out2_;
        } else {
            ++seen_;
        }
        x2_ = x1_;
        x1_ = x;
        out2_ = out1_;
        out1_ = out;
        return out;
    }

  private:
    double k1_;
    double k2_;
    double k3_;
    double x1_ = 0.0;
    double x2_ = 0.0;
    double out1_ = 0.0;
    double out2_ = 0.0;
    unsigned seen_ = 0;
};

// (x − 2·x(t−1) + x(t−2))·k, the high-pass's second difference.
struct SecondDifference {
    static double weighted(double x, double x1, double x2, double k) {
        return (x - 2.0 * x1 + x2) * k;
    }
};

// k·(x − x(t−2)), the band-pass's two-step difference.
struct TwoStepDifference {
    static double weighted(double x, double, double x2, double k) { return k * (x - x2); }
};

// Two-pole high-pass of a period: θ = 0.707·2π/period,
// α = (cos θ + sin θ − 1)/cos θ;
// hp = 2·(1 − α)·hp(t−1) + (x − 2·x(t−1) + x(t−2))·(1 − α/2)² − (1 − α)²·hp(t−2).
class TwoPoleHighpass : public SecondOrderFilter<SecondDifference> {
  public:
    explicit TwoPoleHighpass(double period) : SecondOrderFilter(coefficients(period)) {}

  private:
    static SecondOrderFilter coefficients(double period) {
        const double theta = 4.442212012175967 / period;
        const double alpha = (std::cos(theta) + std::sin(theta) - 1.0) / std::cos(theta);
        const double half = 1.0 - alpha / 2.0;
        const double one_minus = 1.0 - alpha;
        return {2.0 * one_minus, half * half, one_minus * one_minus};
    }
};

// Band-pass around a period: β = cos(2π/period), γ = 1/cos(angle/period)
// with angle = 4π·bandwidth, α = γ − √(γ² − 1);
// bp = β·(1 + α)·bp(t−1) + 0.5·(1 − α)·(x − x(t−2)) − α·bp(t−2).
class Bandpass : public SecondOrderFilter<TwoStepDifference> {
  public:
    Bandpass(double period, double angle) : SecondOrderFilter(coefficients(period, angle)) {}

  private:
    static SecondOrderFilter coefficients(double period, double angle) {
        const double beta = std::cos(TWO_PI / period);
        const double gamma = 1.0 / std::cos(angle / period);
        const double alpha = gamma - std::sqrt(gamma * gamma - 1.0);
        return {beta * (1.0 + alpha), 0.5 * (1.0 - alpha), alpha};
    }
};

// The last N inputs before the current one; one that has not arrived yet
// reads as the current input.
template <std::size_t N>
class PreviousInputs {
  public:
    // x(t − i) for i = 1 … N.
    double at(std::size_t i, double current) const { return i <= held_ ? values_[i - 1] : current; }
    bool full() const { return held_ == N; }

    void push(double x) {
        for (std::size_t i = N - 1; i > 0; --i) values_[i] = values_[i - 1];
        values_[0] = x;
        if (held_ < N) ++held_;
    }

  private:
    std::array<double, N> values_{};
    std::size_t held_ = 0;
};

// A member that is one filter: a value on every input.
template <class Filter>
class FilterMember {
  public:
    explicit FilterMember(Filter filter) : filter_(std::move(filter)) {}
    std::optional<double> step(double x) { return filter_.update(x); }
    std::size_t warmup() const { return 1; }

  private:
    Filter filter_;
};

}  // namespace zentak::core::cycles
