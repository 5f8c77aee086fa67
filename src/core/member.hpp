#pragma once

// The shared update rules, written once. A member is a plain class with
// `step(...)` and `warmup()`; its adapter filters each input the way the
// member's reading needs, hands the member only what it may use, keeps the
// last components of a multi-output member, and runs whole columns in one
// loop with the member's state in registers. Members compose by value
// without virtual calls, and every member is copyable, so every instance is.
//
// A single-output member's step answers std::optional<double>. A
// multi-output member's step answers std::optional<std::array<double, K>>,
// all its components at once, and the member names them in
//     static constexpr std::array<std::string_view, K> fields;
// `update` answers the first component.

#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <expected>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/candle.hpp"
#include "core/columns.hpp"
#include "core/error.hpp"
#include "core/indicator.hpp"

namespace zentak::core {

using BuildResult = std::expected<std::unique_ptr<Indicator>, CoreError>;

// Whether this processor has fused multiply-add instructions.
inline bool has_fma() {
    static const bool fma = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("fma") != 0;
    }();
    return fma;
}

// A member of one series: reads the close; a non-finite close is answered
// with nothing and never reaches the member.
struct ReadsClose {
    template <class Member>
    using Result = decltype(std::declval<Member&>().step(0.0));

    template <class Member>
    static Result<Member> step(Member& member, const IndicatorInput& input) {
        return step_close(member, input.bar.close);
    }
    template <class Member>
    static Result<Member> step_row(Member& member, const BarRows& rows, std::size_t i) {
        return step_close(member, rows.close(i));
    }

  private:
    template <class Member>
    static Result<Member> step_close(Member& member, double x) {
        if (!std::isfinite(x)) return std::nullopt;
        return member.step(x);
    }
};

// A member of whole bars: a bar that fails validation is answered with
// nothing and never reaches the member.
struct ReadsBar {
    template <class Member>
    using Result = decltype(std::declval<Member&>().step(std::declval<const Candle&>()));

    template <class Member>
    static Result<Member> step(Member& member, const IndicatorInput& input) {
        return step_bar(member, input.bar);
    }
    template <class Member>
    static Result<Member> step_row(Member& member, const BarRows& rows, std::size_t i) {
        return step_bar(member, rows.bar(i));
    }

  private:
    template <class Member>
    static Result<Member> step_bar(Member& member, const Candle& bar) {
        if (!is_valid(bar)) return std::nullopt;
        return member.step(bar);
    }
};

// A member that reads the close together with the reference series; it is
// answered with nothing unless both are present and finite.
struct ReadsCloseAndReference {
    template <class Member>
    using Result = decltype(std::declval<Member&>().step(0.0, 0.0));

    template <class Member>
    static Result<Member> step(Member& member, const IndicatorInput& input) {
        if (!input.reference) return std::nullopt;
        return step_pair(member, input.bar.close, *input.reference);
    }
    template <class Member>
    static Result<Member> step_row(Member& member, const BarRows& rows, std::size_t i) {
        if (!rows.reference()) return std::nullopt;
        return step_pair(member, rows.close(i), rows.reference()[i]);
    }

  private:
    template <class Member>
    static Result<Member> step_pair(Member& member, double x, double reference) {
        if (!std::isfinite(x) || !std::isfinite(reference)) return std::nullopt;
        return member.step(x, reference);
    }
};

// The number of components a step result carries: 1 for a single value, K
// for an array of K.
template <class Result>
struct Components : std::integral_constant<std::size_t, 1> {};
template <std::size_t K>
struct Components<std::optional<std::array<double, K>>> : std::integral_constant<std::size_t, K> {};

// A single-series member may also offer
//     std::optional<std::size_t> run_closes(std::span<const double> x, double* out);
// writing to out[i] what step(x[i]) answers in turn (NaN for nothing) and
// answering the last row answered. The batch loop hands it columns whose
// closes are all finite, so it can read its window from the column itself
// instead of its own ring.
template <class Member>
concept RunsCloses = requires(Member& member, std::span<const double> x, double* out) {
    { member.run_closes(x, out) } -> std::same_as<std::optional<std::size_t>>;
};

// run_closes built for processors with fused multiply-add, as run_rows_fma
// below: a member whose run_closes uses fma marks it always_inline so that it
// compiles into this build.
template <class Member>
__attribute__((target("fma"))) std::optional<std::size_t> run_closes_fma(Member& member,
                                                                         std::span<const double> x,
                                                                         double* out) {
    return member.run_closes(x, out);
}

// Whether no value is NaN or infinite (x - x is 0 for finite x only).
inline bool all_finite(std::span<const double> x) {
    constexpr std::size_t kBlock = 1024;
    for (std::size_t start = 0; start < x.size(); start += kBlock) {
        const std::size_t end = std::min(x.size(), start + kBlock);
        bool finite = true;
        for (std::size_t i = start; i < end; ++i) finite &= x[i] - x[i] == 0.0;
        if (!finite) return false;
    }
    return true;
}

template <class Member>
struct RowsRun {
    Member member;
    std::optional<std::size_t> last_row;  // the last row that was answered
};

// One step per row, its components written to `out`, NaN where nothing was
// answered. The member comes in and goes out by value: writes to `out`
// cannot touch it, so its running state stays in registers across the loop.
template <class Reads, class Member, std::size_t K>
[[gnu::always_inline]] inline RowsRun<Member> run_rows(Member member, const BarColumns& columns,
                                                       std::array<double*, K> out) {
    constexpr double none = std::numeric_limits<double>::quiet_NaN();
    const BarRows rows(columns);
    std::optional<std::size_t> last_row;
    for (std::size_t i = 0; i < rows.rows(); ++i) {
        const auto answer = Reads::step_row(member, rows, i);
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(answer)>,
                                     std::optional<double>>) {
            out[0][i] = answer ? *answer : none;
        } else {
            for (std::size_t k = 0; k < K; ++k) out[k][i] = answer ? (*answer)[k] : none;
        }
        if (answer) last_row = i;
    }
    return {std::move(member), last_row};
}

// The same loop built for processors with fused multiply-add: where a
// member's formula says fma, it is one instruction here instead of a library
// call. The result is the same exactly rounded value. The loop is always
// inlined into this build of it: a call would compile it without fma.
template <class Reads, class Member, std::size_t K>
__attribute__((target("fma"))) RowsRun<Member> run_rows_fma(Member member,
                                                            const BarColumns& columns,
                                                            std::array<double*, K> out) {
    return run_rows<Reads>(std::move(member), columns, out);
}

// The one adapter: `Reads` is what the member reads (ReadsClose, ReadsBar or
// ReadsCloseAndReference).
template <class Member, class Reads>
class MemberIndicator final : public Indicator {
    using Result = typename Reads::template Result<Member>;
    static constexpr std::size_t K = Components<Result>::value;
    static constexpr bool multi = !std::is_same_v<Result, std::optional<double>>;
    using Last = std::conditional_t<multi, std::optional<std::array<double, K>>, std::nullopt_t>;

  public:
    template <class... Args>
    explicit MemberIndicator(Args&&... args) : member_(std::forward<Args>(args)...) {}

    std::optional<double> update(const IndicatorInput& input) override {
        return answer(Reads::step(member_, input));
    }

    OutputList outputs() const override {
        if constexpr (multi) {
            if (!last_) return {};
            OutputList list;
            list.reserve(K);
            for (std::size_t k = 0; k < K; ++k) list.emplace_back(Member::fields[k], (*last_)[k]);
            return list;
        } else {
            return {};
        }
    }

    std::size_t warmup_period() const override { return member_.warmup(); }

    std::span<const std::string_view> output_names() const override {
        if constexpr (multi) {
            return Member::fields;
        } else {
            return {};
        }
    }

    std::unique_ptr<Indicator> clone() const override {
        return std::make_unique<MemberIndicator>(*this);
    }

    void update_columns(const BarColumns& columns, OutputColumns out) override {
        if (out.size() != K) internal_fault("update_columns: wrong number of output columns");
        std::array<double*, K> columns_out;
        for (std::size_t k = 0; k < K; ++k) {
            if (out[k].size() != columns.rows()) {
                internal_fault("update_columns: output length differs from the close");
            }
            columns_out[k] = out[k].data();
        }
        if constexpr (!multi && std::is_same_v<Reads, ReadsClose> && RunsCloses<Member>) {
            const std::size_t start = run_finite_closes(columns.close, columns_out[0]);
            if (start == columns.rows()) return;
            // From the first chunk with a non-finite close on, row by row.
            BarColumns rest;
            rest.close = columns.close.subspan(start);
            run_member_rows(rest, {columns_out[0] + start});
            return;
        }
        run_member_rows(columns, columns_out);
    }

  private:
    void run_member_rows(const BarColumns& columns, std::array<double*, K> columns_out) {
        // Moved, so the member's buffers are not copied.
        auto run = has_fma() ? run_rows_fma<Reads>(std::move(member_), columns, columns_out)
                             : run_rows<Reads>(std::move(member_), columns, columns_out);
        member_ = std::move(run.member);
        if constexpr (multi) {
            if (run.last_row) {
                std::array<double, K> last;
                for (std::size_t k = 0; k < K; ++k) last[k] = columns_out[k][*run.last_row];
                last_ = last;
            }
        }
    }

    // The member's column run over the closes a chunk at a time, each chunk
    // checked for finite closes just before it runs, so that the run finds
    // it in cache. Answers the first row not run: the end, or the start of
    // the first chunk with a non-finite close. Each run starts by stepping
    // through the member's first window, so a member with a long one is
    // checked and run whole.
    std::size_t run_finite_closes(std::span<const double> close, double* out) {
        constexpr std::size_t kChunk = std::size_t{1} << 15;
        const std::size_t chunk = member_.warmup() <= kChunk / 32 ? kChunk : close.size();
        std::size_t start = 0;
        while (start < close.size()) {
            const auto closes = close.subspan(start, std::min(chunk, close.size() - start));
            if (!all_finite(closes)) break;
            if (has_fma()) {
                run_closes_fma(member_, closes, out + start);
            } else {
                member_.run_closes(closes, out + start);
            }
            start += closes.size();
        }
        return start;
    }

    std::optional<double> answer(const Result& result) {
        if constexpr (multi) {
            if (!result) return std::nullopt;
            last_ = *result;
            return (*result)[0];
        } else {
            return result;
        }
    }

    Member member_;
    [[no_unique_address]] Last last_ = Last(std::nullopt);
};

template <class Member, class... Args>
BuildResult make_scalar(Args&&... args) {
    return std::make_unique<MemberIndicator<Member, ReadsClose>>(std::forward<Args>(args)...);
}

template <class Member, class... Args>
BuildResult make_bar(Args&&... args) {
    return std::make_unique<MemberIndicator<Member, ReadsBar>>(std::forward<Args>(args)...);
}

template <class Member, class... Args>
BuildResult make_with_reference(Args&&... args) {
    return std::make_unique<MemberIndicator<Member, ReadsCloseAndReference>>(
        std::forward<Args>(args)...);
}

}  // namespace zentak::core

#include "core/primitives/period.hpp"

namespace zentak::core {

// A member that is one window primitive used as is: its first value is due
// after `period` inputs.
template <class Primitive>
class PrimitiveMember {
  public:
    explicit PrimitiveMember(std::size_t n) : primitive_(n) {}
    std::optional<double> step(double x) { return primitive_.update(x); }
    std::size_t warmup() const { return primitive_.period(); }
    std::optional<std::size_t> run_closes(std::span<const double> x, double* out)
        requires requires(Primitive& p) { p.run(x, out); }
    {
        return primitive_.run(x, out);
    }

  private:
    Primitive primitive_;
};

// Checks the period, then builds the single-series member on it.
template <class Primitive>
BuildResult make_primitive_member(std::size_t n) {
    if (const auto error = check_period(n)) return std::unexpected(*error);
    return make_scalar<PrimitiveMember<Primitive>>(n);
}

}  // namespace zentak::core
