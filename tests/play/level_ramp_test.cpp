// How many clue rows a level needs, and the tables rising from loose first levels to levels
// that need every row.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "play/difficulty.h"
#include "play/level_gen.h"
#include "play/solver.h"

namespace zk::levels {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr std::array<HintKind, 5> kBeginnerKinds = kDifficulties[0].rowKinds;
constexpr std::array<HintKind, 5> kEasyKinds = kDifficulties[1].rowKinds;

std::vector<ClueRow> Clues(const std::array<const char*, 5>& rows,
                           const std::array<HintKind, 5>& kinds) {
    std::vector<ClueRow> clues;
    for (std::size_t k = 0; k < 5; ++k) clues.push_back({rows[k], kinds[k]});
    return clues;
}

TEST(UseOfClues, ARowIsNeededWhenACodeFailsOnlyIt) {
    const struct {
        const char* what;
        std::vector<ClueRow> clues;
        int fitting;
        std::uint32_t needed;
    } cases[] = {
        // Code 01. Only "13" tells that the 1 stands second: without it 00 fits the rest too.
        {"one needed row", Clues({"02", "03", "13", "45", "40"}, kBeginnerKinds), 1, 0b00100},
        {"every row can go", Clues({"03", "21", "13", "45", "20"}, kBeginnerKinds), 1, 0},
        // Code 012.
        {"four of five", Clues({"312", "430", "291", "647", "521"}, kEasyKinds), 1, 0b10111},
        {"all five", Clues({"019", "750", "160", "486", "301"}, kEasyKinds), 1, 0b11111},
        {"none of five", Clues({"412", "830", "901", "749", "207"}, kEasyKinds), 1, 0},
        // Codes that fail one row still count where several codes fit them all.
        {"a loose level", Clues({"13", "14", "31", "56", "71"}, kBeginnerKinds), 4, 0b11010},
        {"rows that no code fits",
         {{"12", HintKind::TwoRightPlace}, {"12", HintKind::NoneRight}},
         0,
         0},
        {"no rows", {}, 0, 0},
        {"rows of two lengths", {{"12", HintKind::NoneRight}, {"123", HintKind::NoneRight}}, 0, 0},
    };
    for (const auto& c : cases) {
        const ClueUse use = UseOfClues(c.clues);
        EXPECT_EQ(use.fittingCodes, c.fitting) << c.what;
        EXPECT_EQ(use.neededRows, c.needed) << c.what;
        EXPECT_EQ(use.fittingCodes, CountFittingCodes(c.clues)) << c.what;
    }
}

TEST(UseOfClues, PackedRowsCanStopAtTheSecondFit) {
    std::vector<PackedDigits> rows;
    std::vector<RowScore> scores;
    for (const ClueRow& clue : Clues({"13", "14", "31", "56", "71"}, kBeginnerKinds)) {
        rows.push_back(*Pack(clue.digits));
        scores.push_back(ScoreOfKind(clue.kind));
    }
    EXPECT_EQ(UseOfPackedClues(rows.data(), scores.data(), 5, true).fittingCodes, 2);
    EXPECT_EQ(UseOfPackedClues(rows.data(), scores.data(), 5, false).fittingCodes, 4);
}

TEST(NeededRows, ReadsAPuzzleByItsDifficultysKinds) {
    const Puzzle p{"012", {"019", "750", "160", "486", "301"}};
    EXPECT_EQ(NeededRows(p, kDifficulties[1]), 5);
    // The same digits against the Difficult kinds are no puzzle of that table.
    EXPECT_EQ(NeededRows(p, kDifficulties[2]), 0);
}

// --- the floor and the ramp over a list of levels --------------------------------------------

// needed[1..] from runs of (levels, rows needed).
std::vector<int> Levels(std::initializer_list<std::pair<int, int>> runs) {
    std::vector<int> needed{-1};
    for (const auto& [count, rows] : runs) needed.insert(needed.end(), count, rows);
    return needed;
}

TEST(CheckRamp, FindsEachFaultOfTheFloorAndTheRamp) {
    constexpr RampLimits easy{1, 1.5, 3.0};
    constexpr RampLimits loose{0, 5, 0};
    std::vector<int> belowFloor = Levels({{125, 1}, {125, 3}});
    belowFloor[7] = 0;
    std::vector<int> unread = Levels({{125, 1}, {125, 3}});
    unread[7] = -1;
    const struct {
        const char* what;
        std::vector<int> needed;
        RampLimits limits;
        std::vector<std::string> problems;
    } cases[] = {
        {"a good ramp", Levels({{125, 1}, {125, 3}}), easy, {}},
        {"a level below the floor", belowFloor, easy, {"level 7: needs 0 clue rows, fewer than 1"}},
        {"an unread level is the table's fault, not the ramp's", unread, easy, {}},
        {"hard from the start",
         Levels({{250, 3}}),
         easy,
         {"the first 100 levels need 3.00 clue rows on average, more than 1.50"}},
        {"never harder",
         Levels({{250, 1}}),
         easy,
         {"the last 100 levels need 1.00 clue rows on average, fewer than 3.00"}},
        {"a dip on the way",
         Levels({{100, 1}, {100, 4}, {50, 2}, {50, 4}}),
         easy,
         {"levels 201..300 need 1.00 clue rows fewer on average than levels 101..200"}},
        {"a drop of 0.3 is allowed", Levels({{70, 0}, {30, 1}, {100, 0}}), loose, {}},
        {"a drop of 0.31 is not",
         Levels({{69, 0}, {31, 1}, {100, 0}}),
         loose,
         {"levels 101..200 need 0.31 clue rows fewer on average than levels 1..100"}},
        // Fewer than two hundreds have no first and last hundred to compare; the floor holds.
        {"a short table", Levels({{150, 0}}), RampLimits{0, 0.6, 1.5}, {}},
        {"a short table below the floor",
         Levels({{2, 1}, {1, 0}}),
         easy,
         {"level 3: needs 0 clue rows, fewer than 1"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckRamp(c.needed, c.limits).problems, c.problems) << c.what;
    }
}

TEST(CheckRamp, CountsLevelsByRowsNeededAndAveragesBothEnds) {
    std::vector<int> needed = Levels({{100, 0}, {50, 1}, {48, 2}, {1, 4}, {1, 5}});
    needed[3] = -1;
    const RampReport report = CheckRamp(needed, RampLimits{});
    EXPECT_THAT(report.levelsNeeding, ElementsAre(99, 50, 48, 0, 1, 1));
    EXPECT_DOUBLE_EQ(report.firstMean, 0);
    EXPECT_DOUBLE_EQ(report.lastMean, (50 + 96 + 4 + 5) / 100.0);

    const RampReport few = CheckRamp(Levels({{3, 1}, {1, 5}}), RampLimits{});
    EXPECT_DOUBLE_EQ(few.firstMean, 2);
    EXPECT_DOUBLE_EQ(few.lastMean, 2);
}

// --- the shipped tables ----------------------------------------------------------------------

struct RampCase {
    Difficulty difficulty;
    int floor;
    double firstMeanAtMost;
    double lastMeanAtLeast;
};

const char* NameOf(Difficulty d) {
    static constexpr const char* kNames[] = {"None", "Beginner", "Easy", "Difficult", "Insane"};
    return kNames[static_cast<std::size_t>(d)];
}

void PrintTo(const RampCase& c, std::ostream* os) { *os << NameOf(c.difficulty); }

std::string NameOfCase(const ::testing::TestParamInfo<RampCase>& info) {
    return NameOf(info.param.difficulty);
}

class ShippedRamp : public ::testing::TestWithParam<RampCase> {
protected:
    DirTextResources resources{ZK_RESOURCE_DIR};
};

// Over the levels with rows of their own, counted through the board's lookup: each hundred
// levels from level 1 on, and the last hundred.
TEST_P(ShippedRamp, EveryLevelMeetsTheFloorAndTheHundredsRise) {
    const RampCase& want = GetParam();
    const DifficultyInfo& info = kDifficulties[static_cast<std::size_t>(want.difficulty) - 1];
    const TableReport report = CheckTable(resources, info);
    ASSERT_THAT(report.problems, IsEmpty());

    const std::int32_t last = LastRowLevel(info);
    std::vector<int> needed;
    for (std::int32_t n = 1; n <= last; ++n) {
        const auto& p = report.levels[static_cast<std::size_t>(n)];
        ASSERT_TRUE(p.has_value()) << "level " << n;
        needed.push_back(NeededRows(*p, info));
        EXPECT_GE(needed.back(), want.floor) << "level " << n;
    }
    auto mean = [&](std::size_t from) {
        return std::accumulate(needed.begin() + static_cast<std::ptrdiff_t>(from),
                               needed.begin() + static_cast<std::ptrdiff_t>(from + 100), 0.0) /
               100;
    };
    ASSERT_GE(needed.size(), 200u);
    EXPECT_LE(mean(0), want.firstMeanAtMost);
    EXPECT_GE(mean(needed.size() - 100), want.lastMeanAtLeast);
    std::vector<std::size_t> starts;
    for (std::size_t from = 0; from + 100 <= needed.size(); from += 100) starts.push_back(from);
    if (starts.back() + 100 != needed.size()) starts.push_back(needed.size() - 100);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(mean(starts[i]), mean(starts[i - 1]) - 0.3 - 1e-9)
            << "levels " << starts[i] + 1 << ".." << starts[i] + 100;
    }
    // The checker agrees, over every hundred and not only these.
    EXPECT_EQ(report.ramp.firstMean, mean(0));
    EXPECT_EQ(report.ramp.lastMean, mean(needed.size() - 100));
}

INSTANTIATE_TEST_SUITE_P(Tables, ShippedRamp,
                         ::testing::Values(RampCase{Difficulty::Beginner, 0, 0.6, 1.5},
                                           RampCase{Difficulty::Easy, 1, 1.5, 3.0},
                                           RampCase{Difficulty::Difficult, 3, 3.5, 4.5},
                                           RampCase{Difficulty::Insane, 3, 3.5, 4.6}),
                         NameOfCase);

// The plan keeps its limits with room to spare, not by the luck of one seed.
TEST(Generator, AnotherSeedAlsoRisesWithinTheLimits) {
    for (const DifficultyInfo& info : {kDifficulties[0], kDifficulties[2]}) {
        const std::vector<Puzzle> puzzles = GeneratePuzzles(info, 8);
        std::vector<int> needed(puzzles.size(), -1);
        for (std::size_t n = 1; n < puzzles.size(); ++n) needed[n] = NeededRows(puzzles[n], info);
        EXPECT_THAT(CheckRamp(needed, LimitsOf(info.difficulty)).problems, IsEmpty())
            << info.tableResource;
    }
}

}  // namespace
}  // namespace zk::levels
