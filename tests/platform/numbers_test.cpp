/*
 * Covers 32-bit sums that stop at the ends of their range and two ways of reading numbers from
 * text. Label reading skips surrounding blanks and gives 0 for what it cannot read, while the
 * strict readers give no value unless the whole text is a finite number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "platform/saturating.h"
#include "platform/text_number.h"

namespace zk {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

TEST(Numbers, SumsStopAtTheEndsOfTheRange) {
    struct Case {
        std::int32_t a, b, sum;
    };
    // kMax - 50 plus 100 would pass the end by 50, so the sum is held at kMax.
    const Case cases[] = {
        {5, -1, 4}, {kMax, 100, kMax}, {kMax - 50, 100, kMax}, {kMin, -1, kMin}, {0, -1, -1}};
    for (const Case& c : cases) EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(Numbers, LabelsReadAsNumbersOrZero) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // A number too large for 32 bits reads as 0; it is not held at the maximum.
    const Case cases[] = {{"3", 3},  {" 4 ", 4}, {"+2", 2},          {"-1", -1},  {"", 0},
                          {"ab", 0}, {"1a", 0},  {"99999999999", 0}, {"\t7\n", 7}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseLabelNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(Numbers, WrittenNumbersAreTheWholeTextAndFinite) {
    struct Case {
        const char* text;
        bool decimal, integer;
    };
    // "1e3" is a decimal but not an integer, although its value is whole. "1e999" is well formed
    // but too large for a double.
    const Case cases[] = {{"12", true, true},      {"-3.5", true, false},  {"1e3", true, false},
                          {"", false, false},      {" 1", false, false},   {"1 ", false, false},
                          {"+1", false, false},    {"nan", false, false},  {"inf", false, false},
                          {"1e999", false, false}, {"0x10", false, false}, {"2a", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDecimal(c.text).has_value(), c.decimal) << '"' << c.text << '"';
        EXPECT_EQ(ParseInteger(c.text).has_value(), c.integer) << '"' << c.text << '"';
    }
    EXPECT_EQ(ParseDecimal("0.25"), 0.25);
    EXPECT_EQ(ParseInteger("-42"), -42);
}

}  // namespace
}  // namespace zk
