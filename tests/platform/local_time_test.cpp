/*
 * Checks calendar arithmetic on local times: which field values are valid, how adding days moves
 * through months and stops at years 1 and 9999, and how many real seconds lie between two moments.
 * Tables of cases are run through a loop that prints the failing row. Where the result depends on
 * the time zone, ScopedTimeZone changes TZ for the whole process, so such tests must not run on
 * parallel threads.
 */
#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

namespace zk {
namespace {

// Sets TZ for one test and puts the old value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned. If TZ was not set, old_ stays empty and the destructor removes the
        // variable again.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; without it the former zone could stay in effect.
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) {
            setenv("TZ", old_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    // A copy would restore TZ a second time, possibly while another zone is meant to hold.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> old_;
};

// NaN compares false with everything, so a check that only rejects values below or above a range
// would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(LocalTimeTest, IsValidChecksEveryFieldAndTheMonthLength) {
    struct Case {
        LocalTime t;
        bool valid;
    };
    // The leap-year rows cover the century rule: 2000 divides by 400 and has a 29 February, 1900
    // divides by 100 only and has none. A second of 59.999 is valid and 60.0 is not, so leap
    // seconds have no place here.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0.0}, true},       {{9999, 12, 31, 23, 59, 59.999}, true},
        {{2024, 2, 29, 12, 0, 0.0}, true},  {{2000, 2, 29, 12, 0, 0.0}, true},
        {{2023, 2, 29, 12, 0, 0.0}, false}, {{1900, 2, 29, 12, 0, 0.0}, false},
        {{2024, 4, 31, 0, 0, 0.0}, false},  {{0, 1, 1, 0, 0, 0.0}, false},
        {{10000, 1, 1, 0, 0, 0.0}, false},  {{2024, 0, 1, 0, 0, 0.0}, false},
        {{2024, 13, 1, 0, 0, 0.0}, false},  {{2024, 1, 0, 0, 0, 0.0}, false},
        {{2024, 1, 32, 0, 0, 0.0}, false},  {{2024, 1, 1, 24, 0, 0.0}, false},
        {{2024, 1, 1, -1, 0, 0.0}, false},  {{2024, 1, 1, 0, 60, 0.0}, false},
        {{2024, 1, 1, 0, 0, 60.0}, false},  {{2024, 1, 1, 0, 0, -0.5}, false},
        {{2024, 1, 1, 0, 0, kNaN}, false},  {{2024, 1, 1, 0, 0, kInf}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.t.IsValid(), c.valid) << c.t.year << "-" << c.t.month << "-" << c.t.day << " "
                                          << c.t.hour << ":" << c.t.minute << ":" << c.t.second;
    }
}

TEST(LocalTimeTest, DateOfIsMidnightOfTheSameDay) {
    EXPECT_EQ(DateOf(LocalTime{2026, 12, 27, 13, 45, 12.5}), (LocalTime{2026, 12, 27, 0, 0, 0.0}));
}

TEST(LocalTimeTest, AddDaysWalksTheCalendarAndKeepsTheTimeOfDay) {
    struct Case {
        LocalTime from;
        int days;
        LocalTime to;
    };
    // 27 December plus 7 is day 34, and 34 - 31 gives 3 January. The year 2000 has 366 days, so
    // that many days from its first lead to 1 January 2001. The INT_MAX and INT_MIN rows must stop
    // at the calendar's ends without integer overflow on the way.
    const Case cases[] = {
        {{2024, 2, 28, 10, 30, 5.5}, 1, {2024, 2, 29, 10, 30, 5.5}},
        {{2023, 2, 28, 0, 0, 0.0}, 1, {2023, 3, 1, 0, 0, 0.0}},
        {{2024, 12, 31, 23, 59, 59.0}, 1, {2025, 1, 1, 23, 59, 59.0}},
        {{2026, 12, 27, 0, 0, 0.0}, 7, {2027, 1, 3, 0, 0, 0.0}},
        {{2025, 3, 1, 8, 0, 0.0}, -1, {2025, 2, 28, 8, 0, 0.0}},
        {{2000, 1, 1, 0, 0, 0.0}, 366, {2001, 1, 1, 0, 0, 0.0}},
        {{2026, 6, 15, 0, 0, 0.0}, 0, {2026, 6, 15, 0, 0, 0.0}},
        // The calendar's ends hold.
        {{1, 1, 1, 0, 0, 0.0}, -1, {1, 1, 1, 0, 0, 0.0}},
        {{9999, 12, 31, 12, 0, 0.0}, 1, {9999, 12, 31, 12, 0, 0.0}},
        {{2026, 1, 1, 0, 0, 0.0}, INT_MAX, {9999, 12, 31, 0, 0, 0.0}},
        {{2026, 1, 1, 0, 0, 0.0}, INT_MIN, {1, 1, 1, 0, 0, 0.0}},
    };
    for (const Case& c : cases) {
        const LocalTime got = AddDays(c.from, c.days);
        EXPECT_EQ(got, c.to) << c.from.year << "-" << c.from.month << "-" << c.from.day << " + "
                             << c.days << " gave " << got.year << "-" << got.month << "-"
                             << got.day;
        EXPECT_TRUE(got.IsValid());
    }
}

TEST(LocalTimeTest, SecondsBetweenCountsWholeAndFractionalSeconds) {
    const LocalTime a{2026, 12, 27, 12, 0, 0.25};
    const LocalTime b{2026, 12, 28, 12, 0, 0.75};
    // One day is 86400 seconds, and the step from 0.25 to 0.75 adds the half. Swapping the
    // arguments flips the sign.
    EXPECT_DOUBLE_EQ(SecondsBetween(a, b), 86400.5);
    EXPECT_DOUBLE_EQ(SecondsBetween(b, a), -86400.5);
    EXPECT_DOUBLE_EQ(SecondsBetween(a, a), 0.0);
    EXPECT_DOUBLE_EQ(
        SecondsBetween(LocalTime{2026, 1, 1, 0, 10, 0.0}, LocalTime{2026, 1, 1, 0, 20, 1.0}),
        601.0);
}

TEST(LocalTimeTest, TheEarliestMomentIsFarInThePastWithoutOverflow) {
    // 719162 days from 1 January of year 1 to 1 January 1970.
    EXPECT_DOUBLE_EQ(SecondsBetween(LocalTime::Earliest(), LocalTime{1970, 1, 1, 0, 0, 0.0}),
                     62135596800.0);
    const double span =
        SecondsBetween(LocalTime::Earliest(), LocalTime{9999, 12, 31, 23, 59, 59.0});
    // The span covers 3652059 whole days, or 315537897600 seconds, less the one second missing
    // before midnight. That is far beyond 32 bits, yet a double holds it exactly.
    EXPECT_DOUBLE_EQ(span, 315537897599.0);
    EXPECT_DOUBLE_EQ(SecondsBetween(LocalTime{9999, 12, 31, 23, 59, 59.0}, LocalTime::Earliest()),
                     -span);
}

TEST(LocalTimeTest, DaylightSavingChangesCountAsRealTime) {
    struct Case {
        const char* zone;
        LocalTime from;
        LocalTime to;
        double seconds;
    };
    // In the cool-down row the clock shows 70 minutes from 01:55 to 03:05, but 60 of them were
    // skipped, which leaves 10 real minutes, or 600 seconds. The London rows run from midnight to
    // midnight over days of 23 and 25 hours.
    const Case cases[] = {
        // Clocks jump from 02:00 to 03:00: four wall-clock hours are three real ones.
        {"America/New_York", {2021, 3, 14, 0, 0, 0.0}, {2021, 3, 14, 4, 0, 0.0}, 3 * 3600.0},
        // Clocks fall back from 02:00 to 01:00: four wall-clock hours are five real ones.
        {"America/New_York", {2021, 11, 7, 0, 0, 0.0}, {2021, 11, 7, 4, 0, 0.0}, 5 * 3600.0},
        // A lives cool-down across the change: 600 real seconds.
        {"America/New_York", {2021, 3, 14, 1, 55, 0.0}, {2021, 3, 14, 3, 5, 0.0}, 600.0},
        {"Europe/London", {2021, 3, 28, 0, 0, 0.0}, {2021, 3, 29, 0, 0, 0.0}, 23 * 3600.0},
        {"Europe/London", {2021, 10, 31, 0, 0, 0.0}, {2021, 11, 1, 0, 0, 0.0}, 25 * 3600.0},
        {"UTC", {2021, 3, 14, 0, 0, 0.0}, {2021, 3, 14, 4, 0, 0.0}, 4 * 3600.0},
        // Half-hour zone: no change, plain arithmetic.
        {"Asia/Kolkata", {2021, 3, 14, 0, 0, 0.0}, {2021, 3, 15, 0, 0, 0.0}, 86400.0},
    };
    for (const Case& c : cases) {
        // Made inside the loop, so one row's zone is put back before the next row sets its own.
        ScopedTimeZone zone(c.zone);
        EXPECT_DOUBLE_EQ(SecondsBetween(c.from, c.to), c.seconds) << c.zone;
        EXPECT_DOUBLE_EQ(SecondsBetween(c.to, c.from), -c.seconds) << c.zone;
    }
}

TEST(LocalTimeTest, MomentsOutsideTheZoneDatabaseUseTheNearestOffset) {
    ScopedTimeZone zone("America/New_York");
    // Before 1900 the offset of 1900 holds, so whole days stay whole.
    EXPECT_DOUBLE_EQ(SecondsBetween(LocalTime{1, 1, 1, 0, 0, 0.0}, LocalTime{1, 1, 2, 0, 0, 0.0}),
                     86400.0);
    // A hundred years from June 1800 hold 24 leap days, as 1900 has none, which gives 36524 days;
    // taking off the 151 days from January to June 1900 leaves 36373.
    EXPECT_DOUBLE_EQ(
        SecondsBetween(LocalTime{1800, 6, 1, 0, 0, 0.0}, LocalTime{1900, 1, 1, 0, 0, 0.0}),
        36373.0 * 86400.0);
    // Far future: finite and in step with the calendar.
    const double far =
        SecondsBetween(LocalTime{2026, 1, 1, 0, 0, 0.0}, LocalTime{9999, 1, 1, 0, 0, 0.0});
    EXPECT_TRUE(std::isfinite(far));
    // Both ends are 1 January, so both are on standard time and no hour is gained or lost.
    EXPECT_DOUBLE_EQ(far, 2912078.0 * 86400.0);
    // Now minus the earliest moment, as the lives check does it.
    const double sinceEarliest =
        SecondsBetween(LocalTime::Earliest(), LocalTime{2026, 12, 27, 12, 0, 0.0});
    // 600 seconds is the length of the cool-down in the daylight-saving table, so a stamp of
    // Earliest counts as long expired.
    EXPECT_GT(sinceEarliest, 600.0);
    EXPECT_TRUE(std::isfinite(sinceEarliest));
}

TEST(LocalTimeTest, HandMadeBadFieldsGiveAFiniteResult) {
    // Fields that IsValid would refuse. No particular answer is expected, just a finite number of
    // seconds and a valid date. 1e300 is finite but fits no integer type, so converting it
    // unchecked would be undefined behaviour.
    const LocalTime bad[] = {
        {2026, 13, 40, 25, 61, kNaN}, {2026, 0, 0, -5, -5, -kInf}, {INT_MAX, 1, 1, 0, 0, 0.0},
        {INT_MIN, 1, 1, 0, 0, 0.0},   {2026, 1, 1, 0, 0, 1e300},
    };
    for (const LocalTime& t : bad) {
        EXPECT_TRUE(std::isfinite(SecondsBetween(t, LocalTime{2026, 1, 1, 0, 0, 0.0})));
        EXPECT_TRUE(AddDays(t, 1).IsValid());
    }
}

}  // namespace
}  // namespace zk
