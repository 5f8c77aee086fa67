// TD Differential: two falling (rising) closes with buying pressure rising
// and selling pressure falling (and the reverse); q, p and k are the three
// bars, oldest first.
#include <algorithm>

#include "core/indicators/candlesticks/pattern.hpp"
#include "core/indicators/sequential/sequential.hpp"

namespace zentak::core::sequential {
namespace {

using candlesticks::all;
using candlesticks::Bar;
using candlesticks::sign;

// Buying pressure c − min(l, previous close) and selling pressure
// max(h, previous close) − c of bar k against the close before it.
double buying(const Bar& k, double previous_close) {
    return k.c - std::min(k.l, previous_close);
}
double selling(const Bar& k, double previous_close) {
    return std::max(k.h, previous_close) - k.c;
}

double td_differential(const Bar& q, const Bar& p, const Bar& k) {
    const double bp = buying(k, p.c);
    const double sp = selling(k, p.c);
    const double bp_p = buying(p, q.c);
    const double sp_p = selling(p, q.c);
    return sign(all(q.c > p.c, p.c > k.c, bp > bp_p, sp < sp_p),
                all(q.c < p.c, p.c < k.c, bp<bp_p, sp> sp_p));
}

}  // namespace

BuildResult make_td_differential() {
    return candlesticks::make_pattern<td_differential>();
}

}  // namespace zentak::core::sequential
