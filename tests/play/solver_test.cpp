/*
 * Checks code-breaking arithmetic from single comparisons up to whole code lists. ScoreRow
 * compares a row with a code and yields two counts, FitsKind asks whether a row agrees with a hint
 * kind for a given code, and FittingCodes and CountFittingCodes find the codes that agree with a
 * whole set of rows. AllCodes lists the codes of one length. The expected counts can be worked out
 * by hand.
 */
#include "play/solver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zk::levels {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The first number of a score counts digits in place, the second counts digits shared at another
// position. A row digit is used once: 1123 against 1111 gives {2, 0}, because both of its ones are
// already in place and none is left to match elsewhere.
TEST(ScoreRow, InPlaceAndElsewhere) {
    const struct {
        const char* row;
        const char* code;
        RowScore score;
    } cases[] = {
        {"12", "12", {2, 0}},
        {"21", "12", {0, 2}},
        {"13", "12", {1, 0}},
        {"31", "12", {0, 1}},
        {"34", "12", {0, 0}},
        {"305", "357", {1, 1}},
        {"0123", "3210", {0, 4}},
        {"0123", "0132", {2, 2}},
        // Repeated digits count with multiplicity: a digit shared twice counts twice.
        {"11", "12", {1, 0}},
        {"12", "11", {1, 0}},
        {"112", "121", {1, 2}},
        {"1122", "2211", {0, 4}},
        {"1123", "1111", {2, 0}},
        {"0000", "0000", {4, 0}},
        // Not comparable: another length, or not digits.
        {"12", "123", {0, 0}},
        {"1a", "12", {0, 0}},
        {"", "", {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScoreRow(c.row, c.code), c.score) << c.row << " against " << c.code;
    }
}

// Row 5386 fits OneWrongPlace against 3210 because its 3 stands second, not first. Row 3586 has
// the same digits with the 3 in front, which puts it in place and breaks the fit.
TEST(FitsKind, EachKindAgainstOneCode) {
    const struct {
        const char* row;
        HintKind kind;
        bool fits;
    } cases[] = {
        {"3856", HintKind::OneRightPlace, true},   // 3 in place
        {"3526", HintKind::OneRightPlace, false},  // and 2 elsewhere
        {"5386", HintKind::OneWrongPlace, true},
        {"3586", HintKind::OneWrongPlace, false},
        {"0386", HintKind::TwoWrongPlace, true},
        {"0286", HintKind::TwoWrongPlace, false},  // 2 is in place
        {"5678", HintKind::NoneRight, true},
        {"5670", HintKind::NoneRight, false},
        {"3296", HintKind::TwoRightPlace, true},
        {"3201", HintKind::TwoRightPlace, false},  // and two elsewhere
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FitsKind(c.row, "3210", c.kind), c.fits)
            << c.row << " kind " << static_cast<int>(c.kind);
    }
}

TEST(CountFittingCodes, CodesWithRepeatedDigitsAreCounted) {
    // "12" with exactly one digit in place and none elsewhere: 1x with x not 2, or x2 with
    // x not 1, "11" and "22" included.
    const std::vector<std::string> fits = FittingCodes({{"12", HintKind::OneRightPlace}});
    // Each form gives nine codes, ten digits less the one that would make "12". The two forms
    // share no other code, so the sum is 18.
    EXPECT_EQ(fits.size(), 18u);
    EXPECT_THAT(fits, ::testing::Contains("11"));
    EXPECT_THAT(fits, ::testing::Contains("22"));
    EXPECT_THAT(fits, ::testing::Not(::testing::Contains("12")));
    EXPECT_EQ(CountFittingCodes({{"12", HintKind::OneRightPlace}}), 18);

    // No digit of "12": both places from the other eight digits.
    EXPECT_EQ(CountFittingCodes({{"12", HintKind::NoneRight}}), 64);
    // One place and ten digits, less the 5 itself.
    EXPECT_EQ(CountFittingCodes({{"5", HintKind::NoneRight}}), 9);
}

TEST(CountFittingCodes, RowsNarrowTheCodesDown) {
    EXPECT_THAT(FittingCodes({{"12", HintKind::TwoRightPlace}}), ElementsAre("12"));
    EXPECT_THAT(FittingCodes({{"12", HintKind::TwoWrongPlace}}), ElementsAre("21"));
    // Two rows that each leave several codes, together one.
    EXPECT_THAT(FittingCodes({{"13", HintKind::OneRightPlace},
                              {"42", HintKind::OneRightPlace},
                              {"56", HintKind::NoneRight}}),
                ElementsAreArray({"12", "43"}));
    // The first two rows alone still allow 12 and 43. The third bars 3 and 5, which removes 43.
    EXPECT_THAT(FittingCodes({{"13", HintKind::OneRightPlace},
                              {"42", HintKind::OneRightPlace},
                              {"35", HintKind::NoneRight}}),
                ElementsAre("12"));
}

TEST(CountFittingCodes, RowsThatCannotBeComparedFitNothing) {
    // No rows means a count of 0, not every code as unconstrained.
    EXPECT_EQ(CountFittingCodes({}), 0);
    // Rows of different lengths cannot both be compared with one code.
    EXPECT_EQ(CountFittingCodes({{"12", HintKind::NoneRight}, {"123", HintKind::NoneRight}}), 0);
    EXPECT_EQ(CountFittingCodes({{"1x", HintKind::NoneRight}}), 0);
    EXPECT_EQ(CountFittingCodes({{"12345", HintKind::NoneRight}}), 0);
}

TEST(AllCodes, EveryCodeOnceInOrder) {
    // Codes are stored packed, and Unpack restores the text with its leading zeros. Ascending
    // order makes the index equal to the numeric value, so entry 305 is "0305". The size is
    // asserted first because front() and back() need a non-empty list.
    const auto& codes = AllCodes(4);
    ASSERT_EQ(codes.size(), 10000u);
    EXPECT_EQ(Unpack(codes.front()), "0000");
    EXPECT_EQ(Unpack(codes[305]), "0305");
    EXPECT_EQ(Unpack(codes.back()), "9999");
    EXPECT_EQ(AllCodes(2).size(), 100u);
    EXPECT_TRUE(AllCodes(0).empty());
    EXPECT_TRUE(AllCodes(5).empty());
}

}  // namespace
}  // namespace zk::levels
