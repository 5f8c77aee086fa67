// Batch runs in the middle of a stream, where Python cannot reach: for each line "NAME P1 P2 ..."
// on standard input, one instance takes a walk of closes row by row, another takes the same
// closes as rows, a column, rows and a column again, carrying its state across. Every answer
// (the first component of a multi-output member) must be the same bit for bit. Prints
// "ok NAME" or "FAIL NAME: why" per line and exits non-zero when any check failed.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/batch.hpp"
#include "core/registry.hpp"

using namespace zentak::core;

namespace {

std::optional<double> step(Indicator& indicator, double close) {
    IndicatorInput input;
    input.bar = Candle{0, close, close, close, close, 0.0};
    return indicator.update(input);
}

// The closes from `begin` to `end` as one column; answers of the first component.
void run_column(Indicator& indicator, const std::vector<double>& closes, std::size_t begin,
                std::size_t end, std::vector<double>& answers) {
    const std::size_t n = end - begin;
    std::vector<std::vector<double>> columns(output_count(indicator), std::vector<double>(n));
    std::vector<std::span<double>> out(columns.begin(), columns.end());
    BarColumns bars;
    bars.close = std::span<const double>(closes).subspan(begin, n);
    indicator.update_columns(bars, out);
    for (std::size_t i = 0; i < n; ++i) answers[begin + i] = columns[0][i];
}

std::string check(const std::string& name, const std::vector<double>& params) {
    auto streamed = build(name, params);
    auto mixed = build(name, params);
    if (!streamed || !mixed) return "not built";
    // A walk with repeats, both zeros and a long flat run among its closes.
    std::mt19937_64 random(std::hash<std::string>{}(name));
    std::vector<double> closes;
    double x = 100.0;
    for (int i = 0; i < 600; ++i) {
        x += std::normal_distribution<double>(0.0, 1.0)(random);
        closes.push_back(i % 97 == 5 ? 0.0 : i % 89 == 7 ? -0.0 : i / 50 == 4 ? 100.0 : x);
    }
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> want(closes.size()), got(closes.size());
    for (std::size_t i = 0; i < closes.size(); ++i) {
        want[i] = step(**streamed, closes[i]).value_or(none);
    }
    const std::size_t cuts[] = {0, 40, 330, 345, closes.size()};
    for (std::size_t part = 0; part + 1 < std::size(cuts); ++part) {
        if (part % 2 == 1) {
            run_column(**mixed, closes, cuts[part], cuts[part + 1], got);
            continue;
        }
        for (std::size_t i = cuts[part]; i < cuts[part + 1]; ++i) {
            got[i] = step(**mixed, closes[i]).value_or(none);
        }
    }
    for (std::size_t i = 0; i < closes.size(); ++i) {
        const bool same = std::isnan(want[i]) ? std::isnan(got[i])
                                              : std::bit_cast<std::uint64_t>(want[i]) ==
                                                    std::bit_cast<std::uint64_t>(got[i]);
        if (!same) return "row " + std::to_string(i) + " differs";
    }
    return "";
}

}  // namespace

int main() {
    bool failed = false;
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string name;
        words >> name;
        std::vector<double> params;
        for (double p; words >> p;) params.push_back(p);
        const std::string why = check(name, params);
        if (why.empty()) {
            std::printf("ok %s\n", name.c_str());
        } else {
            std::printf("FAIL %s: %s\n", name.c_str(), why.c_str());
            failed = true;
        }
    }
    return failed ? 1 : 0;
}
