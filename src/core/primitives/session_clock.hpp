#pragma once

#include <cstdint>
#include <optional>

namespace zentak::core {

// Days and hours of a bar's timestamp (milliseconds since 1970-01-01 UTC),
// moved by a fixed offset in minutes, by integer arithmetic alone. Every
// step fits in 64 bits for any timestamp and any 32-bit offset: the second
// count is at most about 9.3e15 in magnitude.
class SessionClock {
  public:
    explicit SessionClock(std::int32_t offset_minutes)
        : offset_seconds_(std::int64_t{offset_minutes} * 60) {}

    // Seconds since 1970-01-01 on the offset clock; earlier times are negative.
    std::int64_t seconds(std::int64_t timestamp_ms) const {
        return floor_div(timestamp_ms, 1000) + offset_seconds_;
    }
    // Days since 1970-01-01, the key of the bar's calendar day.
    std::int64_t day(std::int64_t timestamp_ms) const {
        return floor_div(seconds(timestamp_ms), SECONDS_PER_DAY);
    }
    // 0 to 23.
    int hour(std::int64_t timestamp_ms) const {
        const std::int64_t s = seconds(timestamp_ms);
        return int((s - floor_div(s, SECONDS_PER_DAY) * SECONDS_PER_DAY) / 3600);
    }

  private:
    static constexpr std::int64_t SECONDS_PER_DAY = 86'400;

    static std::int64_t floor_div(std::int64_t a, std::int64_t b) {
        const std::int64_t q = a / b;
        return (a % b != 0 && a < 0) ? q - 1 : q;
    }

    std::int64_t offset_seconds_;
};

// Whether each bar opens a new day: the first bar does, and so does every bar
// whose day differs from the one before it.
class DayBoundary {
  public:
    bool crossed(std::int64_t day) {
        if (day_ && *day_ == day) return false;
        day_ = day;
        return true;
    }
    // The day of the last bar; nothing before the first bar.
    std::optional<std::int64_t> current() const { return day_; }

  private:
    std::optional<std::int64_t> day_;
};

struct CivilDate {
    std::int64_t year;
    unsigned month;  // 1 to 12
    unsigned day;    // 1 to 31
};

// The proleptic Gregorian date of a day number (days since 1970-01-01): years
// counted from March inside 400-year eras of 146,097 days, so that February,
// the only irregular month, comes last.
constexpr CivilDate civil_date(std::int64_t days) {
    const std::int64_t z = days + 719'468;  // days since 0000-03-01
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const auto day_of_era = static_cast<std::uint32_t>(z - era * 146'097);
    const std::uint32_t year_of_era =
        (day_of_era - day_of_era / 1'460 + day_of_era / 36'524 - day_of_era / 146'096) / 365;
    const std::uint32_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::uint32_t shifted_month = (5 * day_of_year + 2) / 153;  // 0 = March
    const std::uint32_t day = day_of_year - (153 * shifted_month + 2) / 5 + 1;
    const std::uint32_t month = shifted_month < 10 ? shifted_month + 3 : shifted_month - 9;
    const std::int64_t year = std::int64_t{year_of_era} + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

constexpr bool leap_year(std::int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

constexpr unsigned days_in_month(std::int64_t year, unsigned month) {
    constexpr unsigned lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year(year) ? 29 : lengths[month - 1];
}

static_assert(civil_date(0).year == 1970 && civil_date(0).month == 1 && civil_date(0).day == 1);
static_assert(civil_date(-1).year == 1969 && civil_date(-1).month == 12 &&
              civil_date(-1).day == 31);
static_assert(civil_date(11'016).year == 2000 && civil_date(11'016).month == 2 &&
              civil_date(11'016).day == 29);

}  // namespace zentak::core
