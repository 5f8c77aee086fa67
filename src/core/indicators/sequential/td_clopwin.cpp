// TD Clopwin: an open and a close both within the previous bar's body
// (bounds included), up (+1) or down (-1); p is the previous bar, k the new
// one.
#include <algorithm>

#include "core/indicators/candlesticks/pattern.hpp"
#include "core/indicators/sequential/sequential.hpp"

namespace zentak::core::sequential {
namespace {

using candlesticks::all;
using candlesticks::Bar;
using candlesticks::sign;

double td_clopwin(const Bar& p, const Bar& k) {
    const double lo = std::min(p.o, p.c);
    const double hi = std::max(p.o, p.c);
    const bool within = all(lo <= k.o, k.o <= hi, lo <= k.c, k.c <= hi);
    return sign(within & (k.c >= k.o), within & (k.c < k.o));
}

}  // namespace

BuildResult make_td_clopwin() {
    return candlesticks::make_pattern<td_clopwin>();
}

}  // namespace zentak::core::sequential
