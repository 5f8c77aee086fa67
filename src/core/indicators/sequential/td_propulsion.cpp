// TD Propulsion: an open at or beyond the previous close and a close beyond
// the previous extreme; the down form counts only where the up form fails.
// p is the previous bar, k the new one.
#include "core/indicators/candlesticks/pattern.hpp"
#include "core/indicators/sequential/sequential.hpp"

namespace zentak::core::sequential {
namespace {

using candlesticks::all;
using candlesticks::Bar;
using candlesticks::sign;

double td_propulsion(const Bar& p, const Bar& k) {
    return sign(all(k.o >= p.c, k.c > p.h), all(k.o <= p.c, k.c < p.l));
}

}  // namespace

BuildResult make_td_propulsion() {
    return candlesticks::make_pattern<td_propulsion>();
}

}  // namespace zentak::core::sequential
