// A small mutation fuzzer for the readers of hostile input, meant to be built with the address
// and undefined-behaviour sanitizers (-DZENTAK_SANITIZE=ON):
//
//   fuzz_driver TARGET SECONDS SEED_FILE...
//
// TARGET is one reader surface: "spec" (a timeline spec), "command" (a command on a handle with
// a small log loaded), "record" (one record line) or "decimal" (decimal text, with its round
// trip and arithmetic checked). Each execution takes a seed, stacks a few random mutations on it
// (bit flips, byte edits, cuts, copies, splices, tokens that readers find hard) and runs the
// target. Prints "TARGET: N executions in S s" at the end. A sanitizer report or a broken
// property ends the process; the input that did it is written to fuzz-crash-TARGET first.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "decimal/decimal.hpp"
#include "engine/time_machine.hpp"
#include "market/record_reader.hpp"

extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace {

using zentak::Decimal;

std::string current_target;
std::string current_input;

void save_current_input() {
    std::ofstream("fuzz-crash-" + current_target, std::ios::binary) << current_input;
}

[[noreturn]] void broken(const char* what) {
    save_current_input();
    std::fprintf(stderr, "fuzz %s: %s\n", current_target.c_str(), what);
    std::abort();
}

void run_spec(std::string_view input) {
    if (auto machine = zentak::engine::TimeMachine::create(input)) {
        (void)machine->command(R"({"cmd":"version"})");
    }
}

void run_command(std::string_view input) {
    static const std::string log_command = [] {
        std::string log;
        for (int t = 0; t < 6; ++t) {
            log += R"({"ts":)" + std::to_string(t) + R"(,"symbol":")" + (t % 2 ? "A" : "B") +
                   R"(","feed":{"kind":"market","type":"trade","symbol":["B","Q"],"price":"1.5",)"
                   R"("quantity":2,"aggressor":"Sell","timestamp":1}}\n)";
        }
        return R"({"cmd":"load","data":")" + log + "\"}";
    }();
    static auto machine =
        zentak::engine::TimeMachine::create(R"({"indicators":[["Sma",[2]],["MedianMa",[3]]]})");
    // Each input meets the same loaded log: a load among the inputs replaces it.
    (void)machine->command(log_command);
    (void)machine->command(input);
}

void run_record(std::string_view input) {
    zentak::market::MarketTables tables;
    zentak::market::RecordReader reader(tables);
    std::string error;
    if (!reader.read(input, error) && error.empty()) broken("a refused line without a message");
}

void run_decimal(std::string_view input) {
    const auto space = input.find(' ');
    const auto a = Decimal::parse(input.substr(0, space));
    if (!a) return;
    // The canonical text reads back as the same value and scale.
    const auto again = Decimal::parse_plain(a->to_string());
    if (!again || *again != *a || again->scale() != a->scale()) broken("text round trip");
    (void)a->to_double();
    if (space == std::string_view::npos) return;
    const auto b = Decimal::parse(input.substr(space + 1));
    if (!b) return;
    const auto sum = a->checked_add(*b);
    const auto difference = a->checked_sub(*b);
    if (difference && sum && difference->checked_add(*b) && *difference->checked_add(*b) != *a) {
        broken("(a - b) + b != a");
    }
    (void)Decimal::difference_as_double(*a, *b);
}

constexpr std::string_view kTokens[] = {
    "0", "-0", "1e308", "1e-400", "-1e309", "18446744073709551616", "9223372036854775808",
    "79228162514264337593543950335", "79228162514264337593543950336",
    "0.0000000000000000000000000001", "1.5", ".", "e", "E-", "+", "-", "\"", "\\", "\\u0000",
    "\\ud800", "\\udc00", "{", "}", "[", "]",
    ",", ":", "null", "true", "false", " ", "\n", "\xc3\xa9", "\xff", "\xe2\x80\xa8",
    "\"kind\":\"market\"", "\"kind\":\"funding\"", "\"type\":\"trade\"", "\"type\":\"book_delta\"",
    "\"cmd\":\"play\"", "\"cmd\":\"seek\"", "\"cmd\":\"load\"", "\"from\":", "\"to\":", "\"step\":",
    "\"indicators\":", "\"book_depth\":", "\"tape_cap\":", "[\"MedianMa\",[16777216]]",
};

class Mutator {
  public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    std::size_t below(std::size_t n) { return n == 0 ? 0 : random_() % n; }

    void mutate(std::string& s, const std::vector<std::string>& seeds) {
        const std::size_t count = 1 + below(5);
        for (std::size_t m = 0; m < count; ++m) {
            const std::size_t at = below(s.size() + 1);
            switch (below(8)) {
                case 0:
                    if (!s.empty()) s[below(s.size())] ^= static_cast<char>(1u << below(8));
                    break;
                case 1:
                    if (!s.empty()) s[below(s.size())] = static_cast<char>(random_());
                    break;
                case 2: s.insert(at, 1, static_cast<char>(random_())); break;
                case 3: s.erase(at, 1 + below(16)); break;
                case 4: {
                    const std::size_t from = below(s.size());
                    s.insert(at, s.substr(from, 1 + below(32)));
                    break;
                }
                case 5: s.insert(at, kTokens[below(std::size(kTokens))]); break;
                case 6: {
                    const std::string& other = seeds[below(seeds.size())];
                    s = s.substr(0, at) + other.substr(below(other.size()));
                    break;
                }
                default: {
                    // A run of digits replaced by another number.
                    std::size_t end = at;
                    while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
                    s.replace(at, end - at, std::to_string(static_cast<std::int64_t>(random_())));
                    break;
                }
            }
        }
        if (s.size() > 8192) s.resize(8192);
    }

  private:
    std::mt19937_64 random_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: fuzz_driver spec|command|record|decimal SECONDS SEED_FILE...\n");
        return 2;
    }
    current_target = argv[1];
    void (*target)(std::string_view) = current_target == "spec"      ? run_spec
                                       : current_target == "command" ? run_command
                                       : current_target == "record"  ? run_record
                                       : current_target == "decimal" ? run_decimal
                                                                     : nullptr;
    if (target == nullptr) {
        std::fprintf(stderr, "unknown target %s\n", argv[1]);
        return 2;
    }
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(save_current_input);
    // Plays stay small: a long series is refused by the answer budget, not run.
    setenv("ZENTAK_ANSWER_BYTES", "1000000", 1);

    std::vector<std::string> seeds;
    for (int i = 3; i < argc; ++i) {
        std::ifstream file(argv[i], std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const auto seconds = std::chrono::duration<double>(std::atof(argv[2]));
    const auto start = std::chrono::steady_clock::now();
    Mutator mutator(std::random_device{}());
    std::uint64_t executions = 0;
    for (const std::string& seed : seeds) {
        current_input = seed;
        target(current_input);
        ++executions;
    }
    while (std::chrono::steady_clock::now() - start < seconds) {
        for (int batch = 0; batch < 64; ++batch) {
            current_input = seeds[mutator.below(seeds.size())];
            mutator.mutate(current_input, seeds);
            target(current_input);
            ++executions;
        }
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("%s: %llu executions in %.1f s\n", current_target.c_str(),
                static_cast<unsigned long long>(executions), took.count());
    return 0;
}
