/*
 * Checks both directions of the conversion between LocalTime values and texts such as "12/27/2026
 * 12:00:00". FormatDateTime is held against literal texts, its output is read back by
 * ParseDateTimeLenient, and tables of good and bad texts fix what the lenient and the exact reader
 * accept. The lenient reader turns a text it cannot read into LocalTime::Earliest(), while
 * ParseDateTimeExact returns an empty optional. The last test carries an unreadable text on into
 * SecondsBetween, where the earliest moment has to give a usable number. The tests share no state
 * and can run in any order.
 */
#include "record/date_time_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace zk {
namespace {

// The fraction of a second is cut off, not rounded: 59.9999 is written as "59". Rounding up would
// write ":60", which the reader refuses, as the "23:59:60" row of the lenient table shows.
TEST(DateTimeTextTest, FormatIsFixedWithZeroPaddingAndTruncatedSeconds) {
    struct Case {
        LocalTime t;
        const char* text;
    };
    const Case cases[] = {
        {{2026, 12, 27, 12, 0, 0.0}, "12/27/2026 12:00:00"},
        {{2026, 1, 2, 3, 4, 5.0}, "01/02/2026 03:04:05"},
        {{2026, 1, 2, 3, 4, 5.999}, "01/02/2026 03:04:05"},
        {{2026, 1, 2, 23, 59, 59.9999}, "01/02/2026 23:59:59"},
        {{1, 1, 1, 0, 0, 0.0}, "01/01/0001 00:00:00"},
        {{9999, 12, 31, 23, 59, 59.0}, "12/31/9999 23:59:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.t), c.text);
}

TEST(DateTimeTextTest, FormatOfHandMadeBadFieldsDoesNotOverflow) {
    // Each field is far outside its range. Negating the smallest int or adding to the largest one
    // overflows, and converting a NaN to int is undefined, so the formatter has to deal with such
    // values before doing arithmetic on them.
    const LocalTime bad{std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max(),
                        -1,
                        std::numeric_limits<int>::min(),
                        99999,
                        std::numeric_limits<double>::quiet_NaN()};
    // Only a non-empty result is required; the exact text for such fields is left open.
    EXPECT_FALSE(FormatDateTime(bad).empty());
}

TEST(DateTimeTextTest, WrittenMomentsReadBackToTheWholeSecond) {
    const LocalTime moments[] = {
        {2026, 12, 27, 12, 0, 0.0},   {2024, 2, 29, 23, 59, 59.75}, {1, 1, 1, 0, 0, 0.0},
        {9999, 12, 31, 23, 59, 59.0}, {2099, 1, 1, 0, 0, 0.0},
    };
    for (const LocalTime& t : moments) {
        // The text carries whole seconds only, so the expected moment loses its fraction before
        // the comparison: 59.75 becomes 59.0.
        LocalTime whole = t;
        whole.second = std::floor(t.second);
        EXPECT_EQ(ParseDateTimeLenient(FormatDateTime(t)), whole) << FormatDateTime(t);
    }
}

TEST(DateTimeTextTest, LenientParseTable) {
    // This is also the value of the valid text "01/01/0001 00:00:00", so a lenient result alone
    // cannot tell that moment from an unreadable text.
    const LocalTime earliest = LocalTime::Earliest();
    struct Case {
        const char* text;
        LocalTime expected;
    };
    // The good rows allow one-digit fields, blanks, tabs and line ends around the parts, an absent
    // time (midnight) and absent seconds (zero). The bad rows cover days the calendar does not
    // have, such as 02/29/2023, fields one past their range, numbers too large for an int,
    // three-digit months, signs, cut-off times and trailing characters.
    const Case cases[] = {
        // Good.
        {"12/27/2026 12:00:00", {2026, 12, 27, 12, 0, 0.0}},
        {"01/01/2099", {2099, 1, 1, 0, 0, 0.0}},
        {"1/1/2099", {2099, 1, 1, 0, 0, 0.0}},
        {"1/2/2026 3:4:5", {2026, 1, 2, 3, 4, 5.0}},
        {"01/02/2026 03:04", {2026, 1, 2, 3, 4, 0.0}},
        {"  12/27/2026 12:00:00  ", {2026, 12, 27, 12, 0, 0.0}},
        {"\t12/27/2026\t \t12:00:00\r\n", {2026, 12, 27, 12, 0, 0.0}},
        {" 01/01/2099 ", {2099, 1, 1, 0, 0, 0.0}},
        {"02/29/2024 23:59:59", {2024, 2, 29, 23, 59, 59.0}},
        {"01/01/0001 00:00:00", earliest},
        {"12/31/9999 23:59:59", {9999, 12, 31, 23, 59, 59.0}},
        // Bad: each reads as the earliest moment.
        {"", earliest},
        {"   ", earliest},
        {"02/30/2026", earliest},
        {"02/29/2023 00:00:00", earliest},
        {"04/31/2026", earliest},
        {"13/01/2026", earliest},
        {"00/10/2026", earliest},
        {"01/00/2026", earliest},
        {"01/01/2026 24:00:00", earliest},
        {"01/01/2026 23:60:00", earliest},
        {"01/01/2026 23:59:60", earliest},
        {"01/01/0000", earliest},
        {"01/01/0000 12:00:00", earliest},
        {"01/01/10000", earliest},
        {"01/01/99", earliest},
        {"001/01/2026", earliest},
        {"99999999999999999999/01/2026", earliest},
        {"01/01/2026 99999999999999999999:00:00", earliest},
        {"ab/cd/efgh", earliest},
        {"12/27/2026 12:00:00 PM", earliest},
        {"12/27/2026T12:00:00", earliest},
        {"12/27/2026 12:00:00.5", earliest},
        {"12/27/2026 12", earliest},
        {"12/27/2026 12:", earliest},
        {"12/27/2026 12:00:", earliest},
        {"12-27-2026", earliest},
        {"2026-12-27 12:00:00", earliest},
        {"12/27/2026 12:00:00x", earliest},
        {"x12/27/2026", earliest},
        {"-1/01/2026", earliest},
        {"+1/01/2026", earliest},
        {"12 / 27 / 2026", earliest},
        {"12/27/2026 -1:00:00", earliest},
        {"\xef\xbc\x91/01/2026", earliest},  // a full-width digit one
    };
    for (const Case& c : cases) {
        // The quotes in the failure message make blank and empty texts visible.
        EXPECT_EQ(ParseDateTimeLenient(c.text), c.expected) << '"' << c.text << '"';
    }
}

// One reader for both: the record's texts read leniently, a typed moment exactly.
TEST(DateTimeTextTest, RecordTextsAndTheExactFormTable) {
    const LocalTime earliest = LocalTime::Earliest();
    // An empty optional equals only another empty one, so a refusal stays distinct from the
    // earliest moment: "" expects this value, "01/01/0001 00:00:00" expects a real LocalTime.
    const std::optional<LocalTime> refused;
    struct Case {
        const char* text;
        LocalTime lenient;
        std::optional<LocalTime> exact;
    };
    // The exact form still takes one-digit fields, as in "1/2/2026 3:4:5", but it wants the
    // seconds, a single space between date and time, and nothing around them. Wherever it accepts
    // a text, it gives the same moment as the lenient read.
    const Case cases[] = {
        // What the record writes: moments, the fallback colour's expiry, the empty lives-out.
        {"12/27/2026 12:00:00", {2026, 12, 27, 12, 0, 0.0}, LocalTime{2026, 12, 27, 12, 0, 0.0}},
        {"01/02/2026 03:04:05", {2026, 1, 2, 3, 4, 5.0}, LocalTime{2026, 1, 2, 3, 4, 5.0}},
        {"02/29/2024 23:59:59", {2024, 2, 29, 23, 59, 59.0}, LocalTime{2024, 2, 29, 23, 59, 59.0}},
        {"01/03/2027 00:00:00", {2027, 1, 3, 0, 0, 0.0}, LocalTime{2027, 1, 3, 0, 0, 0.0}},
        {"12/31/9999 23:59:59",
         {9999, 12, 31, 23, 59, 59.0},
         LocalTime{9999, 12, 31, 23, 59, 59.0}},
        {"01/01/0001 00:00:00", earliest, earliest},
        {"01/01/2099", {2099, 1, 1, 0, 0, 0.0}, refused},
        {"", earliest, refused},
        // What the lenient read takes besides.
        {"1/2/2026 3:4:5", {2026, 1, 2, 3, 4, 5.0}, LocalTime{2026, 1, 2, 3, 4, 5.0}},
        {"1/1/2099", {2099, 1, 1, 0, 0, 0.0}, refused},
        {"01/02/2026 03:04", {2026, 1, 2, 3, 4, 0.0}, refused},
        {" 12/27/2026 12:00:00\n", {2026, 12, 27, 12, 0, 0.0}, refused},
        {"12/27/2026\t12:00:00", {2026, 12, 27, 12, 0, 0.0}, refused},
        {"12/27/2026  12:00:00", {2026, 12, 27, 12, 0, 0.0}, refused},
        // Neither.
        {"02/30/2026 00:00:00", earliest, refused},
        {"12/27/2026 12:00:00 PM", earliest, refused},
        {"12/27/2026 12:00:", earliest, refused},
        {"001/02/2026 03:04:05", earliest, refused},
        {"01/01/10000 00:00:00", earliest, refused},
        {"+1/02/2026 03:04:05", earliest, refused},
        // The year has four digits, as "yyyy" says, leading zeros and all.
        {"12/27/26 12:00:00", earliest, refused},
        {"12/27/026 12:00:00", earliest, refused},
        {"12/27/6 12:00:00", earliest, refused},
        {"12/27/26", earliest, refused},
        {"12/27/0026 12:00:00", {26, 12, 27, 12, 0, 0.0}, LocalTime{26, 12, 27, 12, 0, 0.0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDateTimeLenient(c.text), c.lenient) << '"' << c.text << '"';
        EXPECT_EQ(ParseDateTimeExact(c.text), c.exact) << '"' << c.text << '"';
    }
}

TEST(DateTimeTextTest, ANulInsideTheTextIsUnreadable) {
    // The length is passed because the constructor without it would stop at the NUL and leave
    // "01/01/2099", which reads well. The count is 10 characters of date, 1 NUL and 9 for "
    // 12:00:00", 20 in all.
    const std::string text("01/01/2099\0 12:00:00", 20);
    EXPECT_EQ(ParseDateTimeLenient(text), LocalTime::Earliest());
}

TEST(DateTimeTextTest, NowMinusAnUnreadableTextIsAHugeFiniteCount) {
    // The earlier moment goes first, which makes the result positive. From year 1 to the end of
    // 2026 is nearly 2026 years of about 31.56 million seconds, roughly 6.39e10, just above the
    // bound below.
    const double seconds =
        SecondsBetween(ParseDateTimeLenient("garbage"), LocalTime{2026, 12, 27, 12, 0, 0.0});
    EXPECT_TRUE(std::isfinite(seconds));
    EXPECT_GT(seconds, 6.0e10);
}

}  // namespace
}  // namespace zk
