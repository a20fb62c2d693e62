#include "play/time_band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/fakes/fakes.h"
#include "platform/text_number.h"
#include "play/level_skip.h"
#include "record/saved_record.h"

namespace zk {
namespace {

struct BandCase {
    float t;
    TimeBand band;
    int stars;
    std::array<std::int32_t, 4> score;
    std::array<std::int32_t, 4> coins;
};

// Each edge from both sides, with every difficulty's score and coins.
const BandCase kBandCases[] = {
    {0.0f, TimeBand::Under60, 3, {50, 80, 200, 300}, {10, 20, 30, 50}},
    {59.6f, TimeBand::Under60, 3, {50, 80, 200, 300}, {10, 20, 30, 50}},
    {std::nextafter(60.0f, 0.0f), TimeBand::Under60, 3, {50, 80, 200, 300}, {10, 20, 30, 50}},
    {60.0f, TimeBand::Under120, 2, {40, 70, 150, 250}, {10, 20, 30, 50}},
    {std::nextafter(120.0f, 0.0f), TimeBand::Under120, 2, {40, 70, 150, 250}, {10, 20, 30, 50}},
    {120.0f, TimeBand::Under180, 2, {30, 50, 120, 200}, {5, 10, 20, 30}},
    {std::nextafter(180.0f, 0.0f), TimeBand::Under180, 2, {30, 50, 120, 200}, {5, 10, 20, 30}},
    {180.0f, TimeBand::Under300, 1, {20, 40, 80, 150}, {5, 10, 20, 30}},
    {std::nextafter(300.0f, 0.0f), TimeBand::Under300, 1, {20, 40, 80, 150}, {5, 10, 20, 30}},
    {300.0f, TimeBand::Over300, 0, {10, 20, 50, 100}, {0, 0, 10, 20}},
    {100000.0f, TimeBand::Over300, 0, {10, 20, 50, 100}, {0, 0, 10, 20}},
    {std::numeric_limits<float>::infinity(),
     TimeBand::Over300,
     0,
     {10, 20, 50, 100},
     {0, 0, 10, 20}},
};

TEST(TimeBandTest, EveryEdgeWithEachDifficulty) {
    for (const BandCase& c : kBandCases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        // A band includes its lower edge and excludes its upper one: 60.0f gives Under120 with 2
        // stars, while the float just below it is still Under60 with 3.
        const TimeBandRow& row = BandOf(c.t);
        EXPECT_EQ(row.band, c.band);
        EXPECT_EQ(row.stars, c.stars);
        for (std::int32_t d = 1; d <= 4; ++d) {
            // Difficulties count from 1 but the arrays from 0, so at 120 seconds difficulty 3 is
            // checked against score[2], which is 120.
            EXPECT_EQ(BandScore(row, d), c.score[static_cast<std::size_t>(d - 1)])
                << "difficulty " << d;
            EXPECT_EQ(BandCoins(row, d), c.coins[static_cast<std::size_t>(d - 1)])
                << "difficulty " << d;
        }
    }
}

TEST(TimeBandTest, NoDifficultyEarnsNothing) {
    // 0 and 5 sit just outside the range 1 to 4, and -1 would index before the row if it were used
    // unchecked.
    for (std::int32_t d : {0, 5, -1}) {
        EXPECT_EQ(BandScore(BandOf(10.0f), d), 0);
        EXPECT_EQ(BandCoins(BandOf(10.0f), d), 0);
        EXPECT_EQ(HintPrice(d), 0);
    }
}

TEST(TimeBandTest, NotANumberCountsAsTheSlowestBand) {
    // NaN compares false with any edge, so it must not slip into a fast band and earn stars.
    EXPECT_EQ(BandOf(std::numeric_limits<float>::quiet_NaN()).band, TimeBand::Over300);
}

TEST(LevelCounterTest, WrapsAfterTheLastLevel) {
    struct Case {
        std::int32_t stored, count, next;
    };
    // The result is stored + 1 until stored reaches count, then 1: 1226 of 1227 gives 1227, and
    // 1227 gives 1. The largest integer must wrap without adding one first, since signed overflow
    // is undefined.
    const Case cases[] = {
        {0, 1227, 1},       {1, 1227, 2},
        {1226, 1227, 1227}, {1227, 1227, 1},
        {893, 894, 894},    {894, 894, 1},
        {5000, 617, 1},     {std::numeric_limits<std::int32_t>::max(), 856, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NextLevelCounter(c.stored, c.count), c.next) << c.stored << " of " << c.count;
    }
}

TEST(HintPriceTest, ByDifficulty) {
    EXPECT_EQ(HintPrice(1), 50);
    EXPECT_EQ(HintPrice(2), 100);
    EXPECT_EQ(HintPrice(3), 150);
    EXPECT_EQ(HintPrice(4), 200);
}

TEST(LevelSkipTest, ParsesTheHintLevelLabel) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Surrounding blanks and a plus sign are accepted, but the rest must be one whole integer that
    // fits. Failures give 0, which is no difficulty; "-1" parses as itself, so callers still need
    // a range check.
    const Case cases[] = {{"3", 3},  {" 2 ", 2}, {"+4", 4},  {"", 0},           {"x", 0},
                          {"3a", 0}, {"-1", -1}, {"1.0", 0}, {"99999999999", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseLabelNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(LevelSkipTest, MovesTheNamedCounterAndWraps) {
    struct Case {
        const char* label;
        std::string_view key;
        std::int32_t stored, after;
    };
    const Case cases[] = {
        {"1", BeginnerLevelKey, 1227, 1}, {"2", EasyLevelKey, 893, 894},
        {"2", EasyLevelKey, 894, 1},      {"3", DifficultLevelKey, 10, 11},
        {"4", InsaneLevelKey, 617, 1},    {"4", InsaneLevelKey, 700, 1},
    };
    for (const Case& c : cases) {
        MemoryRecord s;
        s.SetInt(c.key, c.stored);
        EXPECT_TRUE(SkipLevel(s, c.label));
        EXPECT_EQ(s.GetInt(c.key), c.after) << c.label << " from " << c.stored;
    }
}

TEST(LevelSkipTest, AMissingCounterMovesToLevelOne) {
    MemoryRecord s;
    EXPECT_TRUE(SkipLevel(s, "3"));
    EXPECT_EQ(s.GetInt(DifficultLevelKey), 1);
}

TEST(LevelSkipTest, NoDifficultyChangesNothing) {
    for (const char* label : {"", "0", "5", "abc"}) {
        MemoryRecord s;
        EXPECT_FALSE(SkipLevel(s, label));
        EXPECT_EQ(s.writes, 0) << '"' << label << '"';
    }
}

}  // namespace
}  // namespace zk
