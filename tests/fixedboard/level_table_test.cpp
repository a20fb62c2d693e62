/*
 * Checks the fixed level table itself, without a scene. The raw strings are tested first for
 * count, length and digits, and a few known levels are compared text by text. Rows are then parsed
 * into a code and five clues, and the clues are scored against the code. The last test counts the
 * codes that fit the clues.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fixedboard/fixed_level_rules.h"
#include "fixedboard/game_scene.h"

namespace zk {
namespace {

using fixed::Distinct;
using fixed::Score;
using fixed::Triple;
using Counts = levels::RowScore;
using Level = fixed::FixedLevel;

Level Row(int level) { return fixed::TableLevel(level); }
int Fitting(const Level& level) { return fixed::FittingCodes(level); }

const std::map<int, std::string> kListed = {
    {1, "261237706102503352"},  {2, "089038497918724391"},   {15, "631631325196079517"},
    {26, "452498127204931539"}, {423, "628629542892194052"}, {530, "531135104385082243"},
};

// Levels 424 to 432 count as listed because they repeat row 423. Listed levels are excused from
// the single-code test at the end.
bool Listed(int level) { return kListed.contains(level) || (level >= 424 && level <= 432); }

TEST(LevelTableTest, EveryRowIsEighteenDigits) {
    ASSERT_EQ(GameScene::kLevelTable.size(), 530u);
    for (std::size_t i = 0; i < GameScene::kLevelTable.size(); ++i) {
        const char* s = GameScene::kLevelTable[i];
        ASSERT_NE(s, nullptr);
        // ASSERT stops the test here, since the loop below reads s[0] to s[17] and needs a string
        // that long.
        ASSERT_EQ(std::strlen(s), 18u) << "level " << i + 1;
        for (int k = 0; k < 18; ++k) ASSERT_TRUE(s[k] >= '0' && s[k] <= '9') << "level " << i + 1;
    }
}

TEST(LevelTableTest, ListedLevelsStandAsGiven) {
    for (const auto& [level, digits] : kListed) {
        EXPECT_EQ(GameScene::kLevelTable[static_cast<std::size_t>(level - 1)], digits) << level;
    }
    for (int level = 424; level <= 432; ++level) {
        // Index 422 is level 423, as levels count from 1 and the array from 0.
        EXPECT_STREQ(GameScene::kLevelTable[static_cast<std::size_t>(level - 1)],
                     GameScene::kLevelTable[422])
            << level;
    }
}

// Level 1 has code 261 and clues 237, 706, 102, 503, 352. Against the code, 237 has its 2 in
// place; 706 has one right digit in a wrong place, 102 has two, 503 has none and 352 has one.
TEST(LevelTableTest, EveryRowObeysTheClueRules) {
    for (int level = 1; level <= 530; ++level) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        const Level l = Row(level);
        EXPECT_TRUE(Distinct(l.code));
        for (const Triple& r : l.rows) EXPECT_TRUE(Distinct(r));
        // A lower bound, not an exact score: the first clue of level 15 is the code itself and has
        // all three digits in place.
        EXPECT_GE(Score(l.code, l.rows[0]).inPlace, 1);
        EXPECT_EQ(Score(l.code, l.rows[1]), (Counts{0, 1}));
        EXPECT_EQ(Score(l.code, l.rows[2]), (Counts{0, 2}));
        EXPECT_EQ(Score(l.code, l.rows[3]), (Counts{0, 0}));
        EXPECT_EQ(Score(l.code, l.rows[4]), (Counts{0, 1}));
    }
}

TEST(LevelTableTest, MadeLevelsHaveExactlyOneFittingCode) {
    for (int level = 1; level <= 530; ++level) {
        if (Listed(level)) continue;
        // Zero would mean clues that contradict each other, and more than one would leave the
        // player to guess.
        EXPECT_EQ(Fitting(Row(level)), 1) << "level " << level;
    }
}

}  // namespace
}  // namespace zk
