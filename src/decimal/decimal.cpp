#include "decimal/decimal.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace zentak {
namespace {

using u128 = uint128;

constexpr u128 kMax = Decimal::kMaxMantissa;
constexpr unsigned kMaxScale = Decimal::kMaxScale;
using decimal_detail::kPow10;

// 10^s as a double by binary exponentiation. For s <= 28 only the last multiplication can be
// inexact (10^16 and every smaller factor are exact), so this is the nearest double to 10^s.
constexpr double pow10_binary(unsigned s) noexcept {
    double result = 1.0;
    double base = 10.0;
    for (; s != 0; s >>= 1) {
        if (s & 1) result *= base;
        base *= base;
    }
    return result;
}

constexpr std::array<double, kMaxScale + 1> make_double_powers() noexcept {
    std::array<double, kMaxScale + 1> powers{};
    for (unsigned s = 0; s <= kMaxScale; ++s) powers[s] = pow10_binary(s);
    return powers;
}

constexpr std::array<double, kMaxScale + 1> kPow10Double = make_double_powers();

// The conversion of the integer 10^s and the binary power agree, so one table serves as both.
constexpr bool double_powers_are_nearest() noexcept {
    for (unsigned s = 0; s <= kMaxScale; ++s) {
        if (kPow10Double[s] != static_cast<double>(kPow10[s])) return false;
    }
    return true;
}
static_assert(double_powers_are_nearest());
static_assert(kPow10Double[23] == 1e23 && kPow10Double[28] == 1e28);

// Correctly rounded; the 64-bit conversion is a single instruction where the value allows.
inline double nearest_double(u128 x) noexcept {
    if ((x >> 64) == 0) return static_cast<double>(static_cast<std::uint64_t>(x));
    return static_cast<double>(x);
}

// A magnitude r at scale s, to be stored at the largest scale not above `target` that holds it
// exactly in 96 bits: trailing zeros are dropped while r is too large, added while the scale is
// below the target and the mantissa still fits.
std::optional<Decimal> fit(u128 r, unsigned s, unsigned target, bool negative) noexcept {
    while (r > kMax) {
        if (s == 0 || r % 10 != 0) return std::nullopt;
        r /= 10;
        --s;
    }
    if (s < target) {
        u128 scaled = 0;
        if (!__builtin_mul_overflow(r, kPow10[target - s], &scaled) && scaled <= kMax) {
            r = scaled;
            s = target;
        } else {
            while (s < target && r <= kMax / 10) {
                r *= 10;
                ++s;
            }
        }
    }
    return Decimal::from_parts(r, s, negative);
}

// Digits of a decimal text gathered as core * 10^zeros, where core has no trailing zero digit:
// trailing zeros are only counted, so a long run of them costs nothing and can later be dropped.
// Fails (returns false) when the core itself leaves 96 bits, since no scale can then hold it.
inline bool push_digit(u128& core, std::int64_t& zeros, unsigned digit) noexcept {
    if (digit == 0) {
        ++zeros;
        return true;
    }
    if (core == 0) {
        core = digit;
    } else if (zeros == 0) {
        core = core * 10 + digit;  // core <= kMax, so no 128-bit overflow
    } else {
        if (zeros + 1 > static_cast<std::int64_t>(kMaxScale)) return false;
        if (__builtin_mul_overflow(core, kPow10[zeros + 1], &core)) return false;
        if (core > kMax) return false;
        core += digit;
    }
    zeros = 0;
    return core <= kMax;
}

// The value core * 10^(zeros - scale0) at the scale closest to scale0 (within 0..28) that holds
// it exactly in 96 bits.
std::optional<Decimal> assemble(u128 core, std::int64_t zeros, std::int64_t scale0,
                                bool negative) noexcept {
    const auto natural = static_cast<unsigned>(std::clamp<std::int64_t>(scale0, 0, kMaxScale));
    if (core == 0) return Decimal::from_parts(0, natural, negative);
    const std::int64_t exponent = zeros - scale0;
    // Fewest fraction digits that keep the value exact; the core has no trailing zero to give.
    const std::int64_t min_scale = std::max<std::int64_t>(0, -exponent);
    if (min_scale > static_cast<std::int64_t>(kMaxScale)) return std::nullopt;
    const std::int64_t shift = exponent + min_scale;
    if (shift > static_cast<std::int64_t>(kMaxScale)) return std::nullopt;
    u128 m = 0;
    if (__builtin_mul_overflow(core, kPow10[shift], &m) || m > kMax) return std::nullopt;
    return fit(m, static_cast<unsigned>(min_scale), natural, negative);
}

enum class Form { Plain, Exponent, Either };

// Skips an optional '+' or '-'; true for '-'.
inline bool take_sign(const char*& p, const char* end) noexcept {
    if (p == end || (*p != '+' && *p != '-')) return false;
    return *p++ == '-';
}

// The common text of a log, such as "-1234.5678": up to 19 digits, so the mantissa is every digit
// in 64 bits and the scale is the fraction's length. Anything else is left to the general path.
std::optional<Decimal> parse_short_plain(std::string_view text) noexcept {
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = take_sign(p, end);
    std::uint64_t m = 0;
    unsigned digits = 0;
    unsigned digits_before_point = 0;
    bool point = false;
    for (; p != end; ++p) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
        if (digit <= 9) {
            if (++digits > 19) return std::nullopt;
            m = m * 10 + digit;
        } else if (*p == '.' && !point) {
            point = true;
            digits_before_point = digits;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    // At most 19 digits, so the scale is at most 19 as well.
    return Decimal::from_parts(m, point ? digits - digits_before_point : 0, negative);
}

std::optional<Decimal> parse_text(std::string_view text, Form form) noexcept {
    if (form != Form::Exponent) {
        if (const auto quick = parse_short_plain(text)) return quick;
    }
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = take_sign(p, end);
    u128 core = 0;
    std::int64_t zeros = 0;
    std::int64_t fraction_digits = 0;
    bool any_digit = false;
    bool point = false;
    for (; p != end; ++p) {
        const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
        if (digit <= 9) {
            any_digit = true;
            fraction_digits += point;
            if (!push_digit(core, zeros, digit)) return std::nullopt;
        } else if (*p == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!any_digit) return std::nullopt;

    std::int64_t exponent = 0;
    if (p != end) {
        if (form == Form::Plain || (*p != 'e' && *p != 'E')) return std::nullopt;
        ++p;
        const bool exponent_negative = take_sign(p, end);
        if (p == end) return std::nullopt;
        // Saturates far beyond any exponent that could still give a representable value, so
        // that huge exponents fail (or give zero) instead of overflowing.
        constexpr std::int64_t kExponentCap = std::int64_t{1} << 48;
        for (; p != end; ++p) {
            const auto digit = static_cast<unsigned>(static_cast<unsigned char>(*p) - '0');
            if (digit > 9) return std::nullopt;
            exponent = std::min(exponent * 10 + digit, kExponentCap);
        }
        if (exponent_negative) exponent = -exponent;
    } else if (form == Form::Exponent) {
        return std::nullopt;
    }
    return assemble(core, zeros, fraction_digits - exponent, negative);
}

}  // namespace

std::optional<Decimal> Decimal::parse_plain(std::string_view text) noexcept {
    return parse_text(text, Form::Plain);
}

std::optional<Decimal> Decimal::parse_exponent(std::string_view text) noexcept {
    return parse_text(text, Form::Exponent);
}

// Plain text never contains 'e' or 'E' and exponent form always does, so trying plain first and
// then exponent form is one pass that accepts an optional exponent.
std::optional<Decimal> Decimal::parse(std::string_view text) noexcept {
    return parse_text(text, Form::Either);
}

// The shortest round-trip digits come from to_chars in scientific form. Its fixed form is no
// substitute: past 2^53 it prints the exact binary value (1e28 as 9999999999999999583119736832)
// instead of the shortest digits padded with zeros. Reading "d.ddde±x" in exponent form gives
// the same value and scale as reading those digits laid out in plain notation, since both keep
// the fraction digits of the plain layout as the preferred scale.
std::optional<Decimal> Decimal::from_double_shortest(double value) noexcept {
    if (!std::isfinite(value)) return std::nullopt;
    char buffer[32];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (error != std::errc{}) return std::nullopt;
    return parse_exponent(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

std::strong_ordering Decimal::compare_slow(const Decimal& a, const Decimal& b) noexcept {
    const bool a_zero = a.is_zero();
    const bool b_zero = b.is_zero();
    if (a.negative_ != b.negative_ || a_zero || b_zero) {
        // The signs decide, a zero (of either sign) counting as neither.
        const int sa = a_zero ? 0 : (a.negative_ ? -1 : 1);
        const int sb = b_zero ? 0 : (b.negative_ ? -1 : 1);
        if (sa != sb || sa == 0) return sa <=> sb;
    }
    // Same sign, both nonzero: compare magnitudes at the larger scale. A product that passes 128
    // bits exceeds every mantissa, so overflow alone decides.
    u128 ma = a.mantissa();
    u128 mb = b.mantissa();
    std::strong_ordering magnitude = std::strong_ordering::equal;
    if (a.scale_ < b.scale_ && __builtin_mul_overflow(ma, kPow10[b.scale_ - a.scale_], &ma)) {
        magnitude = std::strong_ordering::greater;
    } else if (b.scale_ < a.scale_ &&
               __builtin_mul_overflow(mb, kPow10[a.scale_ - b.scale_], &mb)) {
        magnitude = std::strong_ordering::less;
    } else {
        magnitude = ma <=> mb;
    }
    return a.negative_ ? 0 <=> magnitude : magnitude;
}

std::optional<Decimal> Decimal::add_slow(Decimal a, Decimal b) noexcept {
    if (a.scale_ > b.scale_) std::swap(a, b);
    const unsigned low_scale = a.scale_;
    const unsigned target = b.scale_;
    const u128 ma = a.mantissa();
    u128 mb = b.mantissa();

    // Magnitudes ma and mb at one scale, both below 2^127: the exact signed sum.
    const auto combine = [&](u128 x, u128 y, unsigned s) -> std::optional<Decimal> {
        if (a.negative_ == b.negative_) return fit(x + y, s, target, a.negative_);
        if (x >= y) return fit(x - y, s, target, x != y && a.negative_);
        return fit(y - x, s, target, b.negative_);
    };

    constexpr u128 kHalfRange = u128{1} << 127;
    u128 scaled = 0;
    if (!__builtin_mul_overflow(ma, kPow10[target - low_scale], &scaled) && scaled <= kHalfRange) {
        return combine(scaled, mb, target);
    }
    // At the target scale the result would exceed 2^127 - 2^96, far past 96 bits. A smaller scale
    // is possible only through trailing zeros of b: drop them down to a's scale, then retry.
    unsigned s = target;
    while (s > low_scale && mb % 10 == 0) {
        mb /= 10;
        --s;
    }
    // If b kept a nonzero last digit above a's scale, so does the result, which then cannot go
    // below scale s: a product past 2^127 there means failure.
    if (__builtin_mul_overflow(ma, kPow10[s - low_scale], &scaled) || scaled > kHalfRange) {
        return std::nullopt;
    }
    return combine(scaled, mb, s);
}

double Decimal::to_double() const noexcept {
    double v = 0.0;
    if (scale_ == 0) {
        v = nearest_double(mantissa());
    } else {
        u128 integer = 0;
        u128 remainder = 0;
        if (hi_ == 0 && scale_ <= 19) {
            const auto p = static_cast<std::uint64_t>(kPow10[scale_]);
            integer = lo_ / p;
            remainder = lo_ % p;
        } else {
            const u128 m = mantissa();
            integer = m / kPow10[scale_];
            remainder = m % kPow10[scale_];
        }
        if (remainder == 0) {
            v = nearest_double(integer);
        } else {
            const double q = kPow10Double[scale_];
            const double f = nearest_double(remainder) / q;
            v = std::round((nearest_double(integer) + f) * q) / q;
        }
    }
    return negative_ ? -v : v;
}

char* Decimal::format_to(char* out) const noexcept {
    // The mantissa's digits, right-aligned, from two 19-digit halves (the upper half of a 96-bit
    // value is below 10^10).
    constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000ULL;
    char digits[40];
    char* const digits_end = digits + sizeof digits;
    char* d = digits_end;
    const u128 m = mantissa();
    std::uint64_t low = static_cast<std::uint64_t>(m % kChunk);
    std::uint64_t high = static_cast<std::uint64_t>(m / kChunk);
    if (high != 0) {
        for (int i = 0; i < 19; ++i, low /= 10) *--d = static_cast<char>('0' + low % 10);
        for (; high != 0; high /= 10) *--d = static_cast<char>('0' + high % 10);
    } else {
        do {
            *--d = static_cast<char>('0' + low % 10);
            low /= 10;
        } while (low != 0);
    }
    // At least scale + 1 digits, so that a fraction has its leading "0".
    while (digits_end - d < static_cast<std::ptrdiff_t>(scale_) + 1) *--d = '0';

    if (negative_) *out++ = '-';
    const std::ptrdiff_t integer_digits = (digits_end - d) - scale_;
    out = std::copy(d, d + integer_digits, out);
    if (scale_ != 0) {
        *out++ = '.';
        out = std::copy(d + integer_digits, digits_end, out);
    }
    return out;
}

std::string Decimal::to_string() const {
    char buffer[kMaxTextLength];
    return std::string(buffer, format_to(buffer));
}

Decimal Decimal::normalized() const noexcept {
    u128 m = mantissa();
    if (m == 0) return Decimal();
    unsigned s = scale_;
    while (s != 0 && m % 10 == 0) {
        m /= 10;
        --s;
    }
    return Decimal(m, s, negative_);
}

}  // namespace zentak

namespace zentak {
namespace {

// A magnitude of at most 58 decimal digits ((2^96 - 1) * 10^28 and their sums), least
// significant digit first.
struct WideDigits {
    static constexpr std::size_t kWidth = 60;
    std::array<std::uint8_t, kWidth> digit{};

    // mantissa * 10^shift
    static WideDigits of(u128 mantissa, unsigned shift) noexcept {
        WideDigits out;
        for (std::size_t i = shift; mantissa != 0; ++i, mantissa /= 10) {
            out.digit[i] = static_cast<std::uint8_t>(mantissa % 10);
        }
        return out;
    }
    friend bool operator<(const WideDigits& x, const WideDigits& y) noexcept {
        return std::lexicographical_compare(x.digit.rbegin(), x.digit.rend(), y.digit.rbegin(),
                                            y.digit.rend());
    }
    WideDigits plus(const WideDigits& y) const noexcept {
        WideDigits out;
        unsigned carry = 0;
        for (std::size_t i = 0; i < kWidth; ++i) {
            const unsigned s = digit[i] + y.digit[i] + carry;
            out.digit[i] = static_cast<std::uint8_t>(s % 10);
            carry = s / 10;
        }
        return out;
    }
    // Requires y <= *this.
    WideDigits minus(const WideDigits& y) const noexcept {
        WideDigits out;
        int borrow = 0;
        for (std::size_t i = 0; i < kWidth; ++i) {
            int d = digit[i] - y.digit[i] - borrow;
            borrow = d < 0;
            out.digit[i] = static_cast<std::uint8_t>(d + 10 * borrow);
        }
        return out;
    }
};

}  // namespace

double Decimal::difference_as_double(Decimal a, Decimal b) noexcept {
    const unsigned scale = std::max(a.scale_, b.scale_);
    const WideDigits x = WideDigits::of(a.mantissa(), scale - a.scale_);
    const WideDigits y = WideDigits::of(b.mantissa(), scale - b.scale_);
    // a - b = a + (-b): magnitudes add when the signs differ, else the smaller is taken away.
    bool negative = a.negative_;
    WideDigits magnitude;
    if (a.negative_ != b.negative_) {
        magnitude = x.plus(y);
    } else if (y < x) {
        magnitude = x.minus(y);
    } else {
        magnitude = y.minus(x);
        negative = !a.negative_;
    }
    // "digits e-scale", read back by from_chars with correct rounding.
    char text[WideDigits::kWidth + 8];
    char* out = text;
    for (std::size_t i = WideDigits::kWidth; i-- > 0;) {
        *out++ = static_cast<char>('0' + magnitude.digit[i]);
    }
    *out++ = 'e';
    *out++ = '-';
    out = std::to_chars(out, text + sizeof text, scale).ptr;
    double value = 0.0;
    std::from_chars(text, out, value);
    return negative && value != 0.0 ? -value : value;
}

}  // namespace zentak
