// TD Trap: a bar inside the one before it, broken out of by the next close;
// q, p and k are the three bars, oldest first.
#include "core/indicators/candlesticks/pattern.hpp"
#include "core/indicators/sequential/sequential.hpp"

namespace zentak::core::sequential {
namespace {

using candlesticks::Bar;
using candlesticks::sign;

double td_trap(const Bar& q, const Bar& p, const Bar& k) {
    const bool inside = p.inside(q);
    return sign(inside & (k.c > p.h), inside & (k.c < p.l));
}

}  // namespace

BuildResult make_td_trap() {
    return candlesticks::make_pattern<td_trap>();
}

}  // namespace zentak::core::sequential
