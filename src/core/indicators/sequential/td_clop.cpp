// TD Clop: an open beyond both the previous open and close, and a close
// beyond both on the other side; p is the previous bar, k the new one.
#include "core/indicators/candlesticks/pattern.hpp"
#include "core/indicators/sequential/sequential.hpp"

namespace zentak::core::sequential {
namespace {

using candlesticks::all;
using candlesticks::Bar;
using candlesticks::sign;

double td_clop(const Bar& p, const Bar& k) {
    return sign(all(k.o<p.o, k.o<p.c, k.c> p.o, k.c> p.c),
                all(k.o > p.o, k.o > p.c, k.c < p.o, k.c < p.c));
}

}  // namespace

BuildResult make_td_clop() {
    return candlesticks::make_pattern<td_clop>();
}

}  // namespace zentak::core::sequential
