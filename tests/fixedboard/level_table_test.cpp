#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fixedboard/game_scene.h"

#include "play/solver.h"

namespace zk {
namespace {

using Triple = std::array<int, 3>;

using Counts = zk::levels::RowScore;

// The same scoring as the main board's level tables.
Counts Score(const Triple& code, const Triple& row) {
    auto text = [](const Triple& t) {
        return std::string{static_cast<char>('0' + t[0]), static_cast<char>('0' + t[1]),
                           static_cast<char>('0' + t[2])};
    };
    return zk::levels::ScoreRow(text(row), text(code));
}

bool Distinct(const Triple& t) { return t[0] != t[1] && t[1] != t[2] && t[0] != t[2]; }

struct Level {
    Triple code;
    std::array<Triple, 5> rows;
};

Level Row(int level) {
    const char* s = GameScene::kLevelTable.at(static_cast<std::size_t>(level - 1));
    auto t = [&](int at) { return Triple{s[at] - '0', s[at + 1] - '0', s[at + 2] - '0'}; };
    return Level{t(0), {t(3), t(6), t(9), t(12), t(15)}};
}

// Codes of three distinct digits that give every clue row the same two counts as the code.
int Fitting(const Level& level) {
    int n = 0;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
            for (int c = 0; c < 10; ++c) {
                const Triple code{a, b, c};
                if (!Distinct(code)) continue;
                bool fits = true;
                for (const Triple& r : level.rows) fits = fits && Score(code, r) == Score(level.code, r);
                n += fits;
            }
    return n;
}

const std::map<int, std::string> kListed = {
    {1, "261237706102503352"},  {2, "089038497918724391"},   {15, "631631325196079517"},
    {26, "452498127204931539"}, {423, "628629542892194052"}, {530, "531135104385082243"},
};

bool Listed(int level) { return kListed.contains(level) || (level >= 424 && level <= 432); }

TEST(LevelTableTest, EveryRowIsEighteenDigits) {
    ASSERT_EQ(GameScene::kLevelTable.size(), 530u);
    for (std::size_t i = 0; i < GameScene::kLevelTable.size(); ++i) {
        const char* s = GameScene::kLevelTable[i];
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(std::strlen(s), 18u) << "level " << i + 1;
        for (int k = 0; k < 18; ++k) ASSERT_TRUE(s[k] >= '0' && s[k] <= '9') << "level " << i + 1;
    }
}

TEST(LevelTableTest, ListedLevelsStandAsGiven) {
    for (const auto& [level, digits] : kListed) {
        EXPECT_EQ(GameScene::kLevelTable[static_cast<std::size_t>(level - 1)], digits) << level;
    }
    for (int level = 424; level <= 432; ++level) {
        EXPECT_STREQ(GameScene::kLevelTable[static_cast<std::size_t>(level - 1)],
                     GameScene::kLevelTable[422])
            << level;
    }
}

TEST(LevelTableTest, EveryRowObeysTheClueRules) {
    for (int level = 1; level <= 530; ++level) {
        SCOPED_TRACE(::testing::Message() << "level " << level);
        const Level l = Row(level);
        EXPECT_TRUE(Distinct(l.code));
        for (const Triple& r : l.rows) EXPECT_TRUE(Distinct(r));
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
        EXPECT_EQ(Fitting(Row(level)), 1) << "level " << level;
    }
}

}  // namespace
}  // namespace zk
