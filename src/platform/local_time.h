#pragma once

#include <compare>
#include <cstdint>

namespace zk {

// A local wall-clock moment (no zone attached): what the player's clock shows.
// Fields compare lexicographically, which is the order of wall-clock moments.
struct LocalTime {
    int year = 1;         // 1..9999
    int month = 1;        // 1..12
    int day = 1;          // 1..days in month
    int hour = 0;         // 0..23
    int minute = 0;       // 0..59
    double second = 0.0;  // 0 <= second < 60, may carry a fraction

    friend auto operator<=>(const LocalTime&, const LocalTime&) = default;

    // 1 January of year 1, 00:00:00: what an empty or unreadable moment reads as.
    static LocalTime Earliest() { return LocalTime{}; }

    // True when every field lies in its range and the day exists in its month.
    bool IsValid() const;
};

// 00:00:00 of the moment's own date.
LocalTime DateOf(const LocalTime& t);

// The same wall-clock time, days later (or earlier for a negative count).
LocalTime AddDays(const LocalTime& t, int days);

// Elapsed seconds from `from` to `to` (negative when `to` is earlier), with fractions.
// Both are read as local times under the machine's time-zone rules, so a daylight-saving
// change between them is counted as the real time that passed.
double SecondsBetween(const LocalTime& from, const LocalTime& to);

}  // namespace zk
