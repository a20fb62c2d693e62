#include "platform/local_time.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>

namespace zk {
namespace {

namespace chr = std::chrono;

// std::chrono::year holds only years up to 32767 either side of 0, while a hand-made LocalTime
// may carry any int. The Gregorian calendar repeats every 400 years (146097 days), so a date is
// moved by whole cycles into the first one before chrono sees it, and moved back after.
constexpr std::int64_t kCycleYears = 400;
constexpr std::int64_t kCycleDays = 146097;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

chr::year YearInCycle(std::int64_t y) {
    return chr::year{static_cast<int>(y - FloorDiv(y, kCycleYears) * kCycleYears)};
}

int DaysInMonth(std::int64_t year, int month) {
    if (month < 1 || month > 12) return 0;
    const chr::year_month_day_last last =
        YearInCycle(year) / chr::month{static_cast<unsigned>(month)} / chr::last;
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

// Days from 1970-01-01 to a civil date of the proleptic Gregorian calendar; a day past the
// month's end counts on into the next.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
    const chr::sys_days days{YearInCycle(y) / chr::month{static_cast<unsigned>(m)} /
                             chr::day{static_cast<unsigned>(d)}};
    return days.time_since_epoch().count() + FloorDiv(y, kCycleYears) * kCycleDays;
}

struct CivilDate {
    std::int64_t year;
    int month;
    int day;
};

CivilDate CivilFromDays(std::int64_t z) {
    const std::int64_t cycles = FloorDiv(z, kCycleDays);
    const chr::year_month_day date{chr::sys_days{chr::days{z - cycles * kCycleDays}}};
    return {static_cast<int>(date.year()) + cycles * kCycleYears,
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day()))};
}

// A copy with every field pulled into its range, so the arithmetic below never meets a
// month 13 or a NaN second from a caller's hand-made value.
LocalTime Clamped(const LocalTime& t) {
    LocalTime c = t;
    c.month = std::clamp(c.month, 1, 12);
    c.day = std::clamp(c.day, 1, DaysInMonth(c.year, c.month));
    c.hour = std::clamp(c.hour, 0, 23);
    c.minute = std::clamp(c.minute, 0, 59);
    if (!std::isfinite(c.second) || c.second < 0.0) c.second = 0.0;
    if (c.second >= 60.0) c.second = std::nextafter(60.0, 0.0);
    return c;
}

// Whole seconds of the wall-clock reading counted as if it were UTC.
std::int64_t WallSeconds(const LocalTime& c) {
    return DaysFromCivil(c.year, c.month, c.day) * 86400 + std::int64_t{c.hour} * 3600 +
           std::int64_t{c.minute} * 60 + static_cast<std::int64_t>(std::floor(c.second));
}

// The zone database (and mktime's comfortable range) covers these years; outside them the
// offset of the nearest covered moment is used.
constexpr int kFirstZoneYear = 1900;
constexpr int kLastZoneYear = 2100;

// Offset of local wall-clock time from UTC, in seconds, at a moment within the zone years.
std::int64_t ZoneOffsetAt(const LocalTime& c) {
    std::tm tm{};
    tm.tm_year = c.year - 1900;
    tm.tm_mon = c.month - 1;
    tm.tm_mday = c.day;
    tm.tm_hour = c.hour;
    tm.tm_min = c.minute;
    tm.tm_sec = static_cast<int>(std::floor(c.second));
    tm.tm_isdst = -1;
    errno = 0;
    const std::time_t utc = std::mktime(&tm);
    if (utc == static_cast<std::time_t>(-1) && errno != 0) return 0;
    return WallSeconds(c) - static_cast<std::int64_t>(utc);
}

// Seconds since 1970-01-01 UTC of a local moment, whole part only.
std::int64_t UtcSeconds(const LocalTime& c) {
    LocalTime probe = c;
    if (c.year < kFirstZoneYear) {
        probe = LocalTime{kFirstZoneYear, 1, 1, 0, 0, 0.0};
    } else if (c.year > kLastZoneYear) {
        // Same day of the year in the last covered year, so the season's rule still applies.
        probe.year = kLastZoneYear;
        probe.day = std::min(probe.day, DaysInMonth(kLastZoneYear, probe.month));
    }
    return WallSeconds(c) - ZoneOffsetAt(probe);
}

}  // namespace

bool LocalTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23 && minute >= 0 &&
           minute <= 59 && std::isfinite(second) && second >= 0.0 && second < 60.0;
}

LocalTime DateOf(const LocalTime& t) { return LocalTime{t.year, t.month, t.day, 0, 0, 0.0}; }

LocalTime AddDays(const LocalTime& t, int days) {
    const LocalTime c = Clamped(t);
    const CivilDate d = CivilFromDays(DaysFromCivil(c.year, c.month, c.day) + days);
    // The calendar stops at years 1 and 9999; a step past either end stays at that end.
    if (d.year < 1) return LocalTime{1, 1, 1, c.hour, c.minute, c.second};
    if (d.year > 9999) return LocalTime{9999, 12, 31, c.hour, c.minute, c.second};
    return LocalTime{static_cast<int>(d.year), d.month, d.day, c.hour, c.minute, c.second};
}

double SecondsBetween(const LocalTime& from, const LocalTime& to) {
    const LocalTime a = Clamped(from);
    const LocalTime b = Clamped(to);
    const std::int64_t whole = UtcSeconds(b) - UtcSeconds(a);
    const double fraction = (b.second - std::floor(b.second)) - (a.second - std::floor(a.second));
    return static_cast<double>(whole) + fraction;
}

}  // namespace zk
