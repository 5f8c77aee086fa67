// Checks the window primitives where Python cannot reach them, printing one line per check
// ("ok NAME" or "FAIL NAME: why") and exiting non-zero when any check failed.
//
//   sorted N DISTINCT COUNT  the sorted window of length N against a plain sorted vector over
//                            COUNT values drawn from 2·DISTINCT + 1 (repeats, both zeros and
//                            negative values among them)
//   faults                every primitive that allocates, with the allocation failing in turn
//                         at each update: a failed update must leave the instance as it was
//
// The global operator new is replaced so that a check can make the k-th allocation from now
// throw std::bad_alloc.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/primitives/capped_deque.hpp"
#include "core/primitives/max_queue.hpp"
#include "core/primitives/shifted_sums.hpp"
#include "core/primitives/sorted_window.hpp"
#include "core/primitives/weighted_ring.hpp"
#include "core/primitives/window_sum.hpp"

namespace {

long allocations_until_failure = -1;  // -1: never fail

}  // namespace

// The replaced operators pair malloc with free; the compiler cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (allocations_until_failure > 0 && --allocations_until_failure == 0) {
        allocations_until_failure = -1;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace zentak::core;

int failures = 0;

void report(const std::string& name, const std::string& why) {
    if (why.empty()) {
        std::printf("ok %s\n", name.c_str());
    } else {
        ++failures;
        std::printf("FAIL %s: %s\n", name.c_str(), why.c_str());
    }
}

bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

std::int64_t total_order_key(double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits ^ ((bits >> 63) & INT64_MAX);
}

// Values with many repeats, both zeros and negative values.
std::vector<double> draw(std::size_t count, unsigned seed, int distinct) {
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<int> pick(-distinct, distinct);
    std::vector<double> values(count);
    for (double& v : values) {
        const int k = pick(random);
        v = k == 0 ? (random() % 2 ? 0.0 : -0.0) : k * 0.25;
    }
    return values;
}

// The window kept as a deque and a vector sorted by the total order, new values before equal
// ones: the plain O(n) form every answer is checked against.
std::string check_sorted(std::size_t n, int distinct, std::size_t count) {
    SortedWindow window(n);
    std::deque<double> arrival;
    std::vector<double> sorted;
    const auto less = [](double a, double b) { return total_order_key(a) < total_order_key(b); };
    const auto values = draw(count, static_cast<unsigned>(n) + distinct, distinct);
    for (std::size_t step = 0; step < values.size(); ++step) {
        const double x = values[step];
        window.update(x);
        if (arrival.size() == n) {
            sorted.erase(std::lower_bound(sorted.begin(), sorted.end(), arrival.front(), less));
            arrival.pop_front();
        }
        arrival.push_back(x);
        sorted.insert(std::lower_bound(sorted.begin(), sorted.end(), x, less), x);

        const std::string at = " at update " + std::to_string(step);
        if (window.size() != sorted.size() || window.full() != (sorted.size() == n)) {
            return "size" + at;
        }
        // Every rank on small windows, a sample on large ones.
        const std::size_t stride = sorted.size() < 64 ? 1 : sorted.size() / 16 + 1;
        for (std::size_t k = 0; k < sorted.size(); k += stride) {
            if (!same_bits(window.kth_smallest(k), sorted[k])) {
                return "rank " + std::to_string(k) + at;
            }
        }
        if (!same_bits(window.kth_smallest(sorted.size() - 1), sorted.back())) {
            return "largest" + at;
        }
        for (const double q : {0.0, 0.25, 0.5, 0.9, 1.0}) {
            const std::size_t m = sorted.size();
            const double h = double(m - 1) * q;
            const auto i = static_cast<std::size_t>(std::floor(h));
            const double expected = m == 1 || i >= m - 1
                                        ? sorted[m == 1 ? 0 : m - 1]
                                        : sorted[i] + (sorted[i + 1] - sorted[i]) * (h - double(i));
            if (!same_bits(window.quantile(q), expected)) return "quantile" + at;
        }
        for (const double probe : {x, -0.0, 0.0, 0.125, -1e300}) {
            const auto below = std::lower_bound(sorted.begin(), sorted.end(), probe, less);
            const auto at_most = std::upper_bound(sorted.begin(), sorted.end(), probe, less);
            if (window.count_below(probe) != std::size_t(below - sorted.begin()) ||
                window.count_at_most(probe) != std::size_t(at_most - sorted.begin())) {
                return "counts" + at;
            }
        }
    }
    return "";
}

// What a primitive answers to one update, held without allocating so that only the update
// itself meets the failing allocation.
using Answer = std::array<double, 3>;

// Feeds `values` from `start` on to two instances and compares what they answer.
template <class Primitive, class Step>
bool answer_alike(Primitive a, Primitive b, const std::vector<double>& values, std::size_t start,
                  Step step) {
    for (std::size_t i = start; i < values.size(); ++i) {
        const Answer x = step(a, values[i]);
        const Answer y = step(b, values[i]);
        for (std::size_t k = 0; k < x.size(); ++k) {
            if (!same_bits(x[k], y[k])) return false;
        }
    }
    return true;
}

// At every update, lets the first, then the second, ... allocation of the update fail until
// one succeeds; after each failure the instance must answer the rest of the values exactly as
// a copy taken before the update does.
template <class Primitive, class Step>
std::string check_strong(Primitive primitive, const std::vector<double>& values, Step step) {
    std::size_t failed = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        for (long k = 1;; ++k) {
            const Primitive before = primitive;
            allocations_until_failure = k;
            try {
                step(primitive, values[i]);
                allocations_until_failure = -1;
                break;
            } catch (const std::bad_alloc&) {
                allocations_until_failure = -1;
                ++failed;
                if (!answer_alike(primitive, before, values, i, step)) {
                    return "changed by a failed update " + std::to_string(i);
                }
            }
        }
    }
    return failed == 0 ? "no allocation failed" : "";
}

Answer answer(std::optional<double> v) {
    return {v ? *v : NAN, 0.0, 0.0};
}

void check_faults() {
    const auto values = draw(400, 7, 20);
    // Falling values keep every entry of a maximum queue, so it grows to its period.
    std::vector<double> falling(values.size());
    for (std::size_t i = 0; i < falling.size(); ++i) falling[i] = 1000.0 - double(i % 150);

    const auto sorted = [](SortedWindow& w, double x) {
        w.update(x);
        return Answer{w.quantile(0.5), w.quantile(0.1), double(w.size())};
    };
    const auto maximum = [](MaxQueue& q, double x) { return Answer{q.update(x)}; };
    const auto deque = [](CappedDeque<double>& d, double x) {
        const auto evicted = d.push(x);
        return Answer{evicted ? *evicted : NAN, double(d.size())};
    };
    const auto weighted = [](WeightedRing& r, double x) { return answer(r.update(x)); };
    const auto mean = [](RingSma& r, double x) { return answer(r.update(x)); };
    const auto moments = [](MomentWindow& m, double x) {
        return Answer{double(m.update(x)), m.variance()};
    };
    const auto regression = [](RegressionWindow& r, double x) {
        const bool full = r.update(x);
        return Answer{double(full), full ? r.slope() : 0.0, full ? r.intercept() : 0.0};
    };
    report("faults SortedWindow", check_strong(SortedWindow(150), values, sorted));
    report("faults MaxQueue", check_strong(MaxQueue(100), falling, maximum));
    report("faults CappedDeque", check_strong(CappedDeque<double>(100), values, deque));
    report("faults WeightedRing", check_strong(WeightedRing(100), values, weighted));
    report("faults RingSma", check_strong(RingSma(100), values, mean));
    report("faults MomentWindow", check_strong(MomentWindow(100), values, moments));
    report("faults RegressionWindow", check_strong(RegressionWindow(100), values, regression));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "sorted" && argc == 5) {
        const auto n = std::strtoull(argv[2], nullptr, 10);
        const auto distinct = std::atoi(argv[3]);
        const auto count = std::strtoull(argv[4], nullptr, 10);
        report("sorted " + std::to_string(n), check_sorted(n, distinct, count));
    } else if (mode == "faults") {
        check_faults();
    } else {
        std::fprintf(stderr, "usage: primitives_driver sorted N DISTINCT COUNT | faults\n");
        return 2;
    }
    return failures == 0 ? 0 : 1;
}
