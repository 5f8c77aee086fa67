// Nick Rypock trailing reverse: a stop a fixed percentage from the most
// favourable close since the last flip.
#include "core/indicators/bands/bands.hpp"
#include "core/indicators/bands/flipping_stop.hpp"

namespace zentak::core::bands {
namespace {

class Nrtr {
  public:
    static constexpr auto fields = STOP_OUTPUTS;

    explicit Nrtr(double percentage)
        : below_(1.0 - percentage / 100.0), above_(1.0 + percentage / 100.0) {}

    // The stop is the percentage off the extreme, which only moves toward the
    // price, so the stop's own only-toward-the-price rule changes nothing.
    std::optional<std::array<double, 2>> step(const Candle& bar) {
        const double close = bar.close;
        if (!stop_.started()) {
            stop_.start(true, below_ * close);
            extreme_.reset(close);
        } else {
            const bool long_side = stop_.long_side();
            const double e = extreme_.extend(long_side, close);
            const double keep = (long_side ? below_ : above_) * e;
            const double flip = (long_side ? above_ : below_) * close;
            if (stop_.update(close, keep, flip)) extreme_.reset(close);
        }
        return stop_.value();
    }
    std::size_t warmup() const { return 1; }

  private:
    double below_;
    double above_;
    FlippingStop stop_;
    SideExtreme extreme_;
};

}  // namespace

BuildResult make_nrtr(double percentage) {
    if (!(percentage > 0.0 && percentage < 100.0)) {
        return std::unexpected(CoreError::invalid_parameter("NRTR percentage must be in (0, 100)"));
    }
    return make_bar<Nrtr>(percentage);
}

}  // namespace zentak::core::bands
