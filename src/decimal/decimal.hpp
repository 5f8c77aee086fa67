#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zentak {

// The 128-bit unsigned integer of GCC and Clang (an extension, hence the keyword).
__extension__ typedef unsigned __int128 uint128;

namespace decimal_detail {

constexpr std::array<uint128, 29> make_powers() noexcept {
    std::array<uint128, 29> powers{};
    uint128 p = 1;
    for (auto& entry : powers) {
        entry = p;
        p *= 10;
    }
    return powers;
}

// 10^0 .. 10^28; each fits 94 bits, so a 96-bit mantissa times one of them never needs more than
// 190 bits, and a product that passes 128 bits already exceeds every mantissa.
inline constexpr std::array<uint128, 29> kPow10 = make_powers();

}  // namespace decimal_detail

// Exact fixed-point decimal: value = (-1)^negative * mantissa / 10^scale, with a 96-bit unsigned
// mantissa and a scale of 0 to 28. Every operation is exact or reports failure; nothing rounds,
// wraps or allocates (to_string aside).
//
// The scale is part of the value's text ("1.50" keeps scale 2) but not of its identity:
// comparison is numeric, so 1.5 == 1.50 and -0 == 0, and both are one key of an ordered map.
//
// Stored in 16 bytes (alignment 8) so that books and records of large logs stay compact.
class Decimal {
  public:
    static constexpr unsigned kMaxScale = 28;
    static constexpr uint128 kMaxMantissa = (static_cast<uint128>(1) << 96) - 1;
    // Longest canonical text: sign, "0." and 28 fraction digits, or 29 digits and a point.
    static constexpr std::size_t kMaxTextLength = 31;

    constexpr Decimal() = default;

    static constexpr std::optional<Decimal> from_parts(uint128 mantissa, unsigned scale,
                                                       bool negative) noexcept {
        if (mantissa > kMaxMantissa || scale > kMaxScale) return std::nullopt;
        return Decimal(mantissa, scale, negative);
    }
    static constexpr Decimal from_int(std::int64_t v) noexcept {
        // Negating in unsigned arithmetic keeps INT64_MIN exact.
        const std::uint64_t magnitude = v < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(v)
                                              : static_cast<std::uint64_t>(v);
        return Decimal(magnitude, 0, v < 0);
    }
    static constexpr Decimal from_uint(std::uint64_t v) noexcept { return Decimal(v, 0, false); }

    // Plain decimal text: optional '+'/'-', ASCII digits with at most one '.', at least one digit
    // ("1." and ".5" are accepted). Trailing fraction zeros beyond what the type holds (more than
    // 28 places, or a mantissa past 96 bits) are dropped; any other excess fails.
    static std::optional<Decimal> parse_plain(std::string_view text) noexcept;
    // Exponent form: a plain mantissa, 'e' or 'E', an optionally signed integer exponent.
    // The preferred scale is the mantissa's fraction digits minus the exponent, kept within
    // 0..28 as far as exactness and the mantissa range allow ("1.5e3" is 1500, "1e-7" is
    // 0.0000001, "100e-30" is 1e-28 at scale 28).
    static std::optional<Decimal> parse_exponent(std::string_view text) noexcept;
    // Decimal strings of the record log: plain text, or else exponent form when the text has an
    // 'e' or 'E'.
    static std::optional<Decimal> parse(std::string_view text) noexcept;
    // A binary double as its shortest round-trip decimal digits, laid out without exponent and
    // parsed as plain text: 0.1 becomes exactly 0.1, 1e28 exactly 10^28. Fails for NaN,
    // infinities and values the type cannot hold.
    static std::optional<Decimal> from_double_shortest(double value) noexcept;

    // Exact sum or difference at scale max(s1, s2); when that mantissa needs more than 96 bits,
    // trailing zeros are dropped while the value stays exact; if it still does not fit, nullopt.
    // Same-sign zeros keep their sign (-0 + -0 is -0); an exact cancellation gives +0.
    std::optional<Decimal> checked_add(Decimal other) const noexcept {
        return add_signed(other.mantissa(), other.scale_, other.negative_);
    }
    std::optional<Decimal> checked_sub(Decimal other) const noexcept {
        return add_signed(other.mantissa(), other.scale_, !other.negative_);
    }

    // Same sign and scale (the common case for the prices of one book) is one 128-bit compare;
    // everything else goes out of line.
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) noexcept {
        if (a.negative_ == b.negative_ && a.scale_ == b.scale_) {
            const std::strong_ordering magnitude = a.mantissa() <=> b.mantissa();
            return a.negative_ ? 0 <=> magnitude : magnitude;
        }
        return compare_slow(a, b);
    }
    friend bool operator==(const Decimal& a, const Decimal& b) noexcept {
        if (a.scale_ == b.scale_) {
            return a.lo_ == b.lo_ && a.hi_ == b.hi_ && (a.negative_ == b.negative_ || a.is_zero());
        }
        return compare_slow(a, b) == 0;
    }

    constexpr bool is_zero() const noexcept { return (lo_ | hi_) == 0; }

    // value as a double: for scale 0 the nearest double; otherwise, with i and r the quotient and
    // remainder of the mantissa by 10^scale and q the nearest double to 10^scale,
    // round_half_away((i + r / 10^scale) * q) / q, all in double arithmetic; the sign last.
    double to_double() const noexcept;

    // a - b computed exactly, even where the result needs more than 96 bits, and rounded once
    // to the nearest double.
    static double difference_as_double(Decimal a, Decimal b) noexcept;

    // Canonical text: '-' when negative (also for -0), the integer digits, and when the scale is
    // not zero '.' and exactly `scale` fraction digits ("-1.50", "0.000"). Writes at most
    // kMaxTextLength characters from `out` and returns the end.
    char* format_to(char* out) const noexcept;
    // The same text in a std::string (the one operation that allocates).
    std::string to_string() const;

    constexpr uint128 mantissa() const noexcept { return (static_cast<uint128>(hi_) << 64) | lo_; }
    constexpr unsigned scale() const noexcept { return scale_; }
    constexpr bool negative() const noexcept { return negative_; }

    // The same value with every trailing fraction zero dropped (1.500 -> 1.5, -0.00 -> 0): one
    // representative per numeric value, for hashing or deduplication.
    Decimal normalized() const noexcept;

  private:
    constexpr Decimal(uint128 mantissa, unsigned scale, bool negative) noexcept
        : lo_(static_cast<std::uint64_t>(mantissa)),
          hi_(static_cast<std::uint32_t>(mantissa >> 64)),
          scale_(static_cast<std::uint8_t>(scale)),
          negative_(negative) {}

    static std::strong_ordering compare_slow(const Decimal& a, const Decimal& b) noexcept;

    std::optional<Decimal> add_signed(uint128 m, unsigned scale, bool negative) const noexcept {
        if (scale == scale_) {
            // Same scale: one 128-bit add or subtract of two 96-bit magnitudes.
            const uint128 own = mantissa();
            if (negative == negative_) {
                const uint128 sum = own + m;
                if (sum <= kMaxMantissa) return Decimal(sum, scale, negative);
            } else {
                if (own >= m) return Decimal(own - m, scale, own != m && negative_);
                return Decimal(m - own, scale, negative);
            }
        }
        return add_slow(*this, Decimal(m, scale, negative));
    }
    static std::optional<Decimal> add_slow(Decimal a, Decimal b) noexcept;

    std::uint64_t lo_ = 0;
    std::uint32_t hi_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;
};

static_assert(sizeof(Decimal) == 16);
static_assert(decimal_detail::kPow10.size() == Decimal::kMaxScale + 1);

}  // namespace zentak
