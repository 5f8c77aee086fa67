// Single prints: the number of bins of the last n bars' time-at-price
// histogram that exactly one bar reached.
#include "core/indicators/profiles/profile_window.hpp"
#include "core/indicators/profiles/profiles.hpp"

namespace zentak::core::profiles {
namespace {

class SinglePrints {
  public:
    SinglePrints(std::size_t n, std::size_t bins) : window_(n), bins_(bins) {}

    std::optional<double> step(const Candle& bar) {
        window_.push(bar);
        if (!window_.full()) return std::nullopt;
        // A flat window (every high equal to every low) counts all its bars
        // in bin 0.
        histogram_.start(PriceGrid(window_.lo(), window_.hi(), bins_));
        window_.bars().for_each([this](const ProfileBar& b) { histogram_.add(b.high, b.low); });
        return double(histogram_.single_prints());
    }
    std::size_t warmup() const { return window_.period(); }

  private:
    ProfileWindow window_;
    TpoHistogram histogram_;
    std::size_t bins_;
};

}  // namespace

BuildResult make_single_prints(std::size_t period, std::size_t bins) {
    if (const auto error = check_profile(period, bins)) return std::unexpected(*error);
    return make_bar<SinglePrints>(period, bins);
}

}  // namespace zentak::core::profiles
