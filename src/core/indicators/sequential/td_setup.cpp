// TD Setup: the signed setup count, +buy or −sell.
#include "core/indicators/sequential/sequential.hpp"
#include "core/indicators/sequential/setup_count.hpp"
#include "core/primitives/capped_deque.hpp"

namespace zentak::core::sequential {
namespace {

class TdSetup {
  public:
    TdSetup(std::size_t a, std::size_t cap) : closes_(a), setup_(cap) {}

    std::optional<double> step(const Candle& bar) {
        // A full ring hands back the close a bars before this one.
        const auto earlier = closes_.push(bar.close);
        if (!earlier) return std::nullopt;
        setup_.step(bar.close, *earlier);
        return setup_.signed_count();
    }
    std::size_t warmup() const { return closes_.capacity() + 1; }

  private:
    CappedDeque<double> closes_;
    SetupCount setup_;
};

}  // namespace

BuildResult make_td_setup(std::size_t lookback, std::size_t cap) {
    if (const auto error = check_counts({lookback, cap}, {lookback})) {
        return std::unexpected(*error);
    }
    return make_bar<TdSetup>(lookback, cap);
}

}  // namespace zentak::core::sequential
