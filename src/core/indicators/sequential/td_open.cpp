// TD Open: an open beyond the previous bar's extreme that the bar trades
// back through; p is the previous bar, k the new one.
#include "core/indicators/candlesticks/pattern.hpp"
#include "core/indicators/sequential/sequential.hpp"

namespace zentak::core::sequential {
namespace {

using candlesticks::all;
using candlesticks::Bar;
using candlesticks::sign;

double td_open(const Bar& p, const Bar& k) {
    return sign(all(k.o<p.l, k.h> p.l), all(k.o > p.h, k.l < p.h));
}

}  // namespace

BuildResult make_td_open() {
    return candlesticks::make_pattern<td_open>();
}

}  // namespace zentak::core::sequential
