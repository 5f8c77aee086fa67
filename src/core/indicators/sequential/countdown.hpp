#pragma once

// The countdown that follows a completed setup, and the counting member that
// runs a setup count and a countdown over one ring of bars. TdSequential and
// TdCountdown count with the reference close of the final bar; TdCombo with
// its own stricter bars and no reference.

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>

#include "core/candle.hpp"
#include "core/indicators/sequential/sequential.hpp"
#include "core/indicators/sequential/setup_count.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::sequential {

// What the counts read of a bar.
struct CountBar {
    double high;
    double low;
    double close;
};

// The countdown bars of TdSequential: a close at or beyond the extreme of
// the bar b bars earlier; the final count also needs the bar to reach the
// close of countdown bar M − 5.
struct SequentialRule {
    static constexpr bool uses_reference = true;
    static bool buy(const CountBar& bar, const CountBar&, const CountBar& back) {
        return bar.close <= back.low;
    }
    static bool sell(const CountBar& bar, const CountBar&, const CountBar& back) {
        return bar.close >= back.high;
    }
};

// The countdown bars of TdCombo: also a close beyond the previous close and
// an extreme at or beyond the previous one; no reference close.
struct ComboRule {
    static constexpr bool uses_reference = false;
    static bool buy(const CountBar& bar, const CountBar& previous, const CountBar& back) {
        return (bar.close < previous.close) & (bar.close <= back.low) & (bar.low <= previous.low);
    }
    static bool sell(const CountBar& bar, const CountBar& previous, const CountBar& back) {
        return (bar.close > previous.close) & (bar.close >= back.high) &
               (bar.high >= previous.high);
    }
};

// A buy and a sell countdown, each up to the countdown length M, in the
// direction of the last completed setup. The direction turns only when the
// opposite setup completes; both counts and the reference then restart.
template <class Rule>
class Countdown {
  public:
    explicit Countdown(std::size_t length) : length_(count_length(length)) {}

    // Called after the setup has counted this bar.
    void follow(const SetupCount& setup) {
        if (setup.buy_complete()) {
            turn(1.0);
        } else if (setup.sell_complete()) {
            turn(-1.0);
        }
    }

    void step(const CountBar& bar, const CountBar& previous, const CountBar& back) {
        if (direction_ > 0.0) {
            // An unset (NaN) reference lets the final bar pass.
            const bool reaches = !(bar.low > reference_);
            advance(buy_, Rule::buy(bar, previous, back), reaches, bar.close);
        } else if (direction_ < 0.0) {
            const bool reaches = !(bar.high < reference_);
            advance(sell_, Rule::sell(bar, previous, back), reaches, bar.close);
        }
    }

    // +buy count, −sell count or 0.0: the count against the direction is 0.
    double signed_count() const { return double(buy_ - sell_); }
    double direction() const { return direction_; }

  private:
    static constexpr double UNSET = std::numeric_limits<double>::quiet_NaN();

    void turn(double direction) {
        if (direction_ == direction) return;
        direction_ = direction;
        buy_ = 0;
        sell_ = 0;
        reference_ = UNSET;
    }

    // Without branches, as the setup count: whether a bar qualifies is as
    // unpredictable as the setup's comparisons.
    void advance(Count& count, bool qualifies, bool reaches_reference, double close) {
        const bool final_bar = count + 1 == length_;
        const bool counted = qualifies & (count < length_) & (!final_bar | reaches_reference);
        count += counted;
        // Count M − 5 is the count c with c + 5 = M: for M below 5 none is,
        // where M − 5 in unsigned arithmetic would wrap to a huge count.
        if constexpr (Rule::uses_reference) {
            reference_ = counted & (count + 5 == length_) ? close : reference_;
        }
    }

    Count length_;
    Count buy_ = 0;
    Count sell_ = 0;
    double direction_ = 0.0;
    double reference_ = UNSET;
};

// The setup count (lookback a, length L) and the countdown (lookback b,
// length M) over a ring of the last max(a, b) bars: setup, countdown and
// direction on every bar from bar max(a, b) + 1.
template <class Rule>
class CountSequence {
  public:
    static constexpr auto fields = TD_SEQUENTIAL_OUTPUTS;

    CountSequence(std::size_t a, std::size_t setup_length, std::size_t b,
                  std::size_t countdown_length)
        : bars_(std::max(a, b)), a_(a), b_(b), setup_(setup_length), countdown_(countdown_length) {}

    std::optional<std::array<double, 3>> step(const Candle& candle) {
        const CountBar bar{candle.high, candle.low, candle.close};
        if (!bars_.full()) {
            bars_.push(bar);
            return std::nullopt;
        }
        // Bar k bars back sits k places from the end of the ring.
        const std::size_t m = bars_.capacity();
        setup_.step(bar.close, bars_[m - a_].close);
        countdown_.follow(setup_);
        countdown_.step(bar, bars_[m - 1], bars_[m - b_]);
        bars_.push(bar);
        return std::array{setup_.signed_count(), countdown_.signed_count(), countdown_.direction()};
    }
    std::size_t warmup() const { return bars_.capacity() + 1; }

  private:
    CappedDeque<CountBar> bars_;
    std::size_t a_;
    std::size_t b_;
    SetupCount setup_;
    Countdown<Rule> countdown_;
};

// A counting member that answers the signed countdown alone.
template <class Rule>
class CountdownOnly {
  public:
    CountdownOnly(std::size_t a, std::size_t setup_length, std::size_t b,
                  std::size_t countdown_length)
        : counts_(a, setup_length, b, countdown_length) {}

    std::optional<double> step(const Candle& candle) {
        const auto counts = counts_.step(candle);
        if (!counts) return std::nullopt;
        return (*counts)[1];
    }
    std::size_t warmup() const { return counts_.warmup(); }

  private:
    CountSequence<Rule> counts_;
};

// TdSequential, TdCountdown and TdCombo take the same four parameters.
template <class Member>
BuildResult make_count_member(std::size_t a, std::size_t setup_length, std::size_t b,
                              std::size_t countdown_length) {
    if (const auto error = check_counts({a, setup_length, b, countdown_length}, {a, b})) {
        return std::unexpected(*error);
    }
    return make_bar<Member>(a, setup_length, b, countdown_length);
}

}  // namespace zentak::core::sequential
