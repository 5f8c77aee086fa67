// TD Camouflage: a close against the previous close that the bar's own body
// contradicts, with a low (high) beyond the previous one; p is the previous
// bar, k the bar just received.
#include "core/indicators/candlesticks/pattern.hpp"
#include "core/indicators/sequential/sequential.hpp"

namespace zentak::core::sequential {
namespace {

using candlesticks::all;
using candlesticks::Bar;
using candlesticks::sign;

double td_camouflage(const Bar& p, const Bar& k) {
    return sign(all(k.c<p.c, k.c> k.o, k.l < p.l), all(k.c > p.c, k.c<k.o, k.h> p.h));
}

}  // namespace

BuildResult make_td_camouflage() {
    return candlesticks::make_pattern<td_camouflage>();
}

}  // namespace zentak::core::sequential
