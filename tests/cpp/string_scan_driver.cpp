// Checks the vectorised string scans against a byte-by-byte reading: every
// run length up to past two AVX2 blocks, every byte that ends a run at every
// offset, non-ASCII bytes before and after it, each scan started at every
// offset of a text that ends at every length. Then reads the same strings
// as JSON: a bad UTF-8 sequence anywhere in a long string is refused.
// Prints "ok", or the first disagreement.

#include <iostream>
#include <string>
#include <string_view>

#include "json/reader.hpp"
#include "json/string_scan.hpp"

namespace {

using zentak::json::PlainRun;

PlainRun by_bytes(std::string_view s, std::size_t i) {
    bool non_ascii = false;
    for (; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '"' || c == '\\' || c < 0x20) break;
        non_ascii |= c >= 0x80;
    }
    return {i, non_ascii};
}

std::size_t ascii_by_bytes(std::string_view s, std::size_t i) {
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80) ++i;
    return i;
}

bool same(PlainRun a, PlainRun b) {
    return a.end == b.end && a.non_ascii == b.non_ascii;
}

int failures = 0;

void report(std::string_view what, const std::string& text, std::size_t from) {
    if (++failures > 5) return;
    std::cout << what << " differs on a text of " << text.size() << " bytes from " << from << ':';
    for (unsigned char c : text) std::cout << ' ' << static_cast<unsigned>(c);
    std::cout << '\n';
}

void check(const std::string& text) {
    namespace d = zentak::json::scan_detail;
    for (std::size_t from = 0; from <= text.size(); ++from) {
        const PlainRun want = by_bytes(text, from);
        if (!same(zentak::json::scan_plain_run(text, from), want))
            report("scan_plain_run", text, from);
        if (!same(d::scan_words(text, from, false), want)) report("scan_words", text, from);
#if defined(__SSE2__)
        if (!same(d::scan_sse2(text, from, false), want)) report("scan_sse2", text, from);
        if (d::has_avx2() && !same(d::scan_avx2(text, from, false), want)) {
            report("scan_avx2", text, from);
        }
#endif
        if (zentak::json::skip_ascii(text, from) != ascii_by_bytes(text, from)) {
            report("skip_ascii", text, from);
        }
    }
}

// A JSON string of `length` plain bytes with `bad` (a byte sequence that is
// not UTF-8) at `at`: it must be refused, and read whole without it.
void check_utf8(std::size_t length, std::size_t at, std::string_view bad) {
    std::string body(length, 'a');
    const std::string good = "\"" + body + "\"";
    body.replace(at, bad.size(), bad);
    const std::string refused = "\"" + body + "\"";
    std::string_view value;
    zentak::json::Reader ok(good);
    if (!ok.read_string(value) || value.size() != length) report("a plain string", good, 0);
    zentak::json::Reader bad_reader(refused);
    if (bad_reader.read_string(value) ||
        bad_reader.error().message != "invalid unicode code point") {
        report("a string with bad UTF-8", refused, 0);
    }
}

}  // namespace

int main() {
    constexpr std::size_t kLongest = 70;  // past two blocks of 32
    const std::string enders = std::string("\"\\\x1f\x01", 4) + std::string(1, '\0');
    const std::string plain = "a~ \x7f";  // the bytes either side of the limits
    for (std::size_t length = 0; length <= kLongest; ++length) {
        for (char filler : plain) {
            check(std::string(length, filler));
            for (std::size_t at = 0; at < length; ++at) {
                for (char ender : enders) {
                    std::string text(length, filler);
                    text[at] = ender;
                    check(text);
                    // A byte above 0x7F before the end of the run, and after it.
                    if (at > 0) {
                        std::string high = text;
                        high[at - 1] = '\x80';
                        check(high);
                        high[at - 1] = filler;
                        if (at + 1 < length) {
                            high[at + 1] = '\xff';
                            check(high);
                        }
                    }
                }
            }
        }
    }
    for (std::size_t length :
         {std::size_t{15}, std::size_t{16}, std::size_t{40}, std::size_t{70}}) {
        for (std::size_t at = 0; at + 2 <= length; ++at) {
            check_utf8(length, at, "\xc3\x28");  // a lead byte without its continuation
            check_utf8(length, at, "\xed\xa0");  // the start of a surrogate
        }
    }
    std::cout << (failures == 0 ? "ok" : "failed") << '\n';
    return failures == 0 ? 0 : 1;
}
