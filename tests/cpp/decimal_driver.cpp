// Reads one operation per line from stdin and prints one result line each, flushed, so that a
// test can keep one driver running and exchange lines with it.
//
//   parse T / plain T / exp T   the three parsers on the rest of the line (canonical text or err)
//   parts M S N                 from_parts(M, S, N != 0)
//   int V / uint V              from_int / from_uint
//   fromdouble D                from_double_shortest of the double read from D
//   add A B / sub A B           checked sum or difference of two parsed values
//   cmp A B                     -1, 0 or 1 (checked against ==, the reversed order and normalized)
//   double A                    to_double, shortest round-trip text
//   zero A                      1 or 0
//   norm A                      normalized
//
// A malformed request line prints "bad request" so that a test cannot mistake it for a result.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "decimal/decimal.hpp"

namespace {

using zentak::Decimal;

std::string text_of(const std::optional<Decimal>& d) {
    return d ? d->to_string() : "err";
}

template <typename T>
std::optional<T> read_integer(std::string_view s) {
    T value{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (error != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<zentak::uint128> read_u128(std::string_view s) {
    if (s.empty()) return std::nullopt;
    zentak::uint128 value = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        if (__builtin_mul_overflow(value, 10, &value) ||
            __builtin_add_overflow(value, static_cast<unsigned>(c - '0'), &value)) {
            return std::nullopt;
        }
    }
    return value;
}

// Splits "A B" at the single space; both operands must parse.
std::optional<std::pair<Decimal, Decimal>> read_pair(std::string_view args) {
    const auto space = args.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const auto a = Decimal::parse(args.substr(0, space));
    const auto b = Decimal::parse(args.substr(space + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

int sign_of(std::strong_ordering o) {
    return o < 0 ? -1 : (o > 0 ? 1 : 0);
}

std::string run(std::string_view op, std::string_view args) {
    if (op == "parse") return text_of(Decimal::parse(args));
    if (op == "plain") return text_of(Decimal::parse_plain(args));
    if (op == "exp") return text_of(Decimal::parse_exponent(args));
    if (op == "parts") {
        const auto first = args.find(' ');
        const auto second = args.rfind(' ');
        if (first == std::string_view::npos || first == second) return "bad request";
        const auto m = read_u128(args.substr(0, first));
        const auto s = read_integer<unsigned>(args.substr(first + 1, second - first - 1));
        const auto n = read_integer<int>(args.substr(second + 1));
        if (!m || !s || !n) return "bad request";
        return text_of(Decimal::from_parts(*m, *s, *n != 0));
    }
    if (op == "int") {
        const auto v = read_integer<std::int64_t>(args);
        return v ? Decimal::from_int(*v).to_string() : "bad request";
    }
    if (op == "uint") {
        const auto v = read_integer<std::uint64_t>(args);
        return v ? Decimal::from_uint(*v).to_string() : "bad request";
    }
    if (op == "fromdouble") {
        double v = 0;
        const auto [end, error] = std::from_chars(args.data(), args.data() + args.size(), v);
        if (error != std::errc{} || end != args.data() + args.size()) return "bad request";
        return text_of(Decimal::from_double_shortest(v));
    }
    if (op == "add" || op == "sub" || op == "cmp") {
        const auto pair = read_pair(args);
        if (!pair) return "bad request";
        const auto [a, b] = *pair;
        if (op == "add") return text_of(a.checked_add(b));
        if (op == "sub") return text_of(a.checked_sub(b));
        const int c = sign_of(a <=> b);
        const bool consistent = sign_of(b <=> a) == -c && (a == b) == (c == 0) &&
                                sign_of(a.normalized() <=> b.normalized()) == c;
        return consistent ? std::to_string(c) : "inconsistent";
    }
    const auto value = Decimal::parse(args);
    if (!value) return "bad request";
    if (op == "double") {
        char buffer[64];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value->to_double());
        if (error != std::errc{}) return "bad request";
        return std::string(buffer, end);
    }
    if (op == "zero") return value->is_zero() ? "1" : "0";
    if (op == "norm") return value->normalized().to_string();
    return "bad request";
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string_view view(line);
        const auto space = view.find(' ');
        const auto op = view.substr(0, space);
        const auto args =
            space == std::string_view::npos ? std::string_view{} : view.substr(space + 1);
        const std::string result = run(op, args);
        std::fwrite(result.data(), 1, result.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return 0;
}
