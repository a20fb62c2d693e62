// Level set-up, layout, lives check, game start and clue-row shuffle of the board.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "board_fixture.h"
#include "play/level_table.h"
#include "record/date_time_text.h"

namespace zk {
namespace {

// ---------------------------------------------------------------- layouts

struct LayoutCase {
    const char* setUp;
    int codeLength;
    // Per screen row: y, then x of columns 1..4 (columns not used are 0).
    std::array<std::array<float, 5>, 5> rows;
    Vec2 hintSize;
    std::array<Vec2, 5> hints;
    float slotY;
    std::array<float, 4> slotX;
};

const LayoutCase kA{"BeginnerLevel",
                    2,
                    {{{-120, -285, -200, 0, 0},
                      {-120, -40, 45, 0, 0},
                      {-120, 205, 290, 0, 0},
                      {-360, -165, -80, 0, 0},
                      {-360, 80, 165, 0, 0}}},
                    {215, 100},
                    {{{-244, -215}, {0, -215}, {244, -215}, {-124, -460}, {121, -460}}},
                    340,
                    {80, 215, 0, 0}};
const LayoutCase kB{"EasyLevel",
                    3,
                    {{{-15, -270, -190, -110, 0},
                      {-15, 110, 190, 270, 0},
                      {-215, -270, -190, -110, 0},
                      {-215, 110, 190, 270, 0},
                      {-410, -80, 0, 80, 0}}},
                    {300, 75},
                    {{{-190, -100}, {190, -100}, {-190, -305}, {190, -305}, {0, -500}}},
                    340,
                    {45, 150, 255, 0}};
LayoutCase WithSetUp(LayoutCase c, const char* setUp) {
    c.setUp = setUp;
    return c;
}
const LayoutCase kC{"InsaneLevel",
                    4,
                    {{{-15, -310, -230, -150, -70},
                      {-15, 70, 150, 230, 310},
                      {-215, -310, -230, -150, -70},
                      {-215, 70, 150, 230, 310},
                      {-410, -120, -40, 40, 120}}},
                    {300, 75},
                    {{{-190, -100}, {190, -100}, {-190, -305}, {190, -305}, {0, -500}}},
                    340,
                    {-2, 103, 208, 313}};

class Layouts : public BoardFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    void Expect(const LayoutCase& c) {
        for (int r = 0; r < 5; ++r) {
            for (int col = 0; col < 4; ++col) {
                SceneObject& cell = Cell(4 * r + col + 1);
                EXPECT_EQ(cell.localPosition, (Vec3{c.rows[r][col + 1], c.rows[r][0], 0}))
                    << cell.name;
                EXPECT_EQ(cell.shown, col < c.codeLength) << cell.name;
            }
            SceneObject& hint = Object("HintText" + std::to_string(r + 1));
            EXPECT_EQ(hint.sizeDelta, c.hintSize) << hint.name;
            EXPECT_EQ(hint.localPosition, (Vec3{c.hints[r].x, c.hints[r].y, 0})) << hint.name;
        }
        for (int s = 0; s < 4; ++s) {
            SceneObject& slot = Object("ImageA" + std::to_string(s + 1));
            EXPECT_EQ(slot.localPosition, (Vec3{c.slotX[s], c.slotY, 0})) << slot.name;
            EXPECT_EQ(slot.shown, s < c.codeLength) << slot.name;
        }
    }
};

TEST_P(Layouts, PlaceEveryCellHintAndSlotAndHideTheUnusedColumns) {
    ASSERT_TRUE(Call(GetParam().setUp));
    Expect(GetParam());
}

TEST_P(Layouts, AfterEveryOtherDifficulty) {
    for (const char* before : {"BeginnerLevel", "EasyLevel", "DifficultLevel", "InsaneLevel"}) {
        ASSERT_TRUE(Call(before));
        ASSERT_TRUE(Call(GetParam().setUp));
        SCOPED_TRACE(std::string("after ") + before);
        Expect(GetParam());
    }
}

// Pick-up boxes reach 1/1.538 of a cell's size from its centre; no touch point may lie in two.
TEST_P(Layouts, PickUpAndDropBoxesNeverOverlap) {
    ASSERT_TRUE(Call(GetParam().setUp));
    struct Box {
        std::string name;
        float x0, x1, y0, y1;
    };
    auto boxes = [&](const std::string& prefix, int count, bool twoDigits, float reach) {
        std::vector<Box> out;
        for (int n = 1; n <= count; ++n) {
            const std::string name = twoDigits ? CellName(n) : prefix + std::to_string(n);
            SceneObject& o = Object(name);
            if (!o.ShownInHierarchy() && o.parent->ShownInHierarchy()) continue;
            if (!o.shown) continue;
            const Vec3 c = o.ScreenCenter();
            const float hw = o.sizeDelta.x * reach, hh = o.sizeDelta.y * reach;
            out.push_back({name, c.x - hw, c.x + hw, c.y - hh, c.y + hh});
        }
        return out;
    };
    for (const auto& list : {boxes("", 20, true, 1.0f / 1.538f), boxes("ImageA", 4, false, 0.5f)}) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (std::size_t j = i + 1; j < list.size(); ++j) {
                const Box& a = list[i];
                const Box& b = list[j];
                const bool overlap = a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
                EXPECT_FALSE(overlap) << a.name << " and " << b.name;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllDifficulties, Layouts,
                         ::testing::Values(kA, kB, WithSetUp(kB, "DifficultLevel"), kC),
                         [](const auto& info) { return std::string(info.param.setUp); });

// ---------------------------------------------------------------- the set-up

TEST_F(BoardFixture, SetUpLoadsTheCounterLevelAndStartsTheGame) {
    platform.memoryRecord.SetInt(EasyLevelKey, 57);
    ASSERT_TRUE(Call("EasyLevel"));
    EXPECT_EQ(probe->LevelOpt(), 2);
    EXPECT_EQ(probe->Lvl1(), 57);
    EXPECT_EQ(Text("LevelText"), "Level : 57");
    EXPECT_EQ(Text("CodeLengthText"), "3-Digit Code");
    EXPECT_TRUE(probe->HasGameStarted());
    EXPECT_EQ(Text("CoinsText"), "100");
    EXPECT_EQ(Text("HintResultText"), "Code is " + probe->CodeText(3));
    EXPECT_EQ(platform.memoryRecord.GetInt(EasyLevelKey), 57)
        << "the set-up never moves the counter";

    // The clue digits are those of level 57's row, in some row order.
    const std::optional<std::string> value =
        levels::LookUp(platform.resources, levels::LevelKey(57), "q2hm0w5ws03rY9Ct");
    ASSERT_TRUE(value);
    std::multiset<std::string> stored, shown;
    const levels::TokenTable rows[] = {levels::TokenTable::Q1, levels::TokenTable::Q2,
                                       levels::TokenTable::Q3, levels::TokenTable::Q4,
                                       levels::TokenTable::Q5};
    for (int r = 0; r < 5; ++r) {
        std::string row, screen;
        for (int c = 0; c < 3; ++c) {
            const int token = 3 + 3 * r + c;
            row += *levels::TokenToDigit(rows[r],
                                         value->substr(4 * static_cast<std::size_t>(token), 4));
            screen += Text(CellName(4 * r + c + 1));
        }
        stored.insert(row);
        shown.insert(screen);
    }
    EXPECT_EQ(stored, shown);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(probe->Code(i),
                  levels::TokenToDigit(levels::TokenTable::Ans,
                                       value->substr(4 * static_cast<std::size_t>(i - 1), 4)));
    }
}

TEST_F(BoardFixture, AMissingCounterLoadsLevelZero) {
    ASSERT_TRUE(Call("InsaneLevel"));
    EXPECT_EQ(probe->Lvl1(), 0);
    EXPECT_EQ(Text("LevelText"), "Level : 0");
}

TEST_F(BoardFixture, AChallengeLoadsTheLevelBeforeTheCounter) {
    platform.memoryRecord.SetInt(EasyLevelKey, 56);
    ASSERT_TRUE(Call("EasyLevel"));
    const std::string code56 = probe->CodeText(3);

    platform.memoryRecord.SetInt(EasyLevelKey, 57);
    probe->SetChallengeFriends(true);
    ASSERT_TRUE(Call("EasyLevel"));
    EXPECT_EQ(probe->Lvl1(), 56);
    EXPECT_EQ(Text("LevelText"), "Level : 56");
    EXPECT_EQ(probe->CodeText(3), code56);
    EXPECT_FALSE(probe->ChallengeFriends()) << "the game start clears it";

    platform.memoryRecord.SetInt(BeginnerLevelKey, 1);
    probe->SetChallengeFriends(true);
    ASSERT_TRUE(Call("BeginnerLevel"));
    EXPECT_EQ(Text("LevelText"), "Level : 0") << "right after the counter wrapped";
}

TEST_F(BoardFixture, TheLevelCountsAreSetAtConstruction) {
    EXPECT_EQ(probe->MaxLevel(1), 1227);
    EXPECT_EQ(probe->MaxLevel(2), 894);
    EXPECT_EQ(probe->MaxLevel(3), 856);
    EXPECT_EQ(probe->MaxLevel(4), 617);
    EXPECT_EQ(probe->LevelOpt(), 0);
}

// ---------------------------------------------------------------- lives check

struct LivesCase {
    const char* name;
    int lives;
    double secondsSinceLoss;  // NaN: no moment stored
    const char* storedText;   // used when not null
    bool refilled;
    bool screensShown;
};

class LivesCheck : public BoardFixture, public ::testing::WithParamInterface<LivesCase> {};

TEST_P(LivesCheck, RefillsOnlyMoreThanTenMinutesAfterTheLastLoss) {
    const LivesCase& c = GetParam();
    platform.memoryRecord.SetInt(LivesKey, c.lives);
    if (c.storedText != nullptr) {
        platform.memoryRecord.SetString(LivesOutTimeKey, c.storedText);
    } else {
        platform.clock.Set(LocalTime{2026, 12, 27, 12, 0, 0.0});  // on a whole second
        const std::string lostAt = FormatDateTime(platform.clock.Now());
        platform.memoryRecord.SetString(LivesOutTimeKey, lostAt);
        platform.clock.Advance(c.secondsSinceLoss);
    }
    ASSERT_TRUE(Call("BeginnerLevel"));
    EXPECT_EQ(platform.memoryRecord.GetInt(LivesKey), c.refilled ? 3 : c.lives);
    EXPECT_EQ(probe->LivesLeft(), c.refilled ? 3 : c.lives);
    EXPECT_EQ(Object("GameScreen").shown, c.screensShown);
    EXPECT_EQ(Object("GameHud").shown, c.screensShown);
    EXPECT_EQ(Object("NoLives").shown, !c.screensShown);
    EXPECT_TRUE(probe->HasGameStarted()) << "the level is set up behind the panel too";
    EXPECT_EQ(Text("LevelText"), "Level : 0");
    EXPECT_FALSE(platform.memoryRecord.GetString(LivesOutTimeKey).empty() &&
                 c.storedText == nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LivesCheck,
    ::testing::Values(LivesCase{"At601Seconds", 0, 601, nullptr, true, true},
                      LivesCase{"At600Seconds", 0, 600, nullptr, false, false},
                      LivesCase{"At599Seconds", 0, 599, nullptr, false, false},
                      LivesCase{"InTheFuture", 0, -3600, nullptr, false, false},
                      LivesCase{"EmptyMoment", 0, 0, "", true, true},
                      LivesCase{"UnreadableMoment", 0, 0, "yesterday", true, true},
                      LivesCase{"OneLifeLeft", 1, 0, nullptr, false, true},
                      LivesCase{"ThreeLivesLeft", 3, 0, nullptr, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- game start

TEST_F(BoardFixture, LifeIconsFollowTheStoredLives) {
    struct Row {
        int lives;
        bool shown[3];
    };
    // Icons start all shown; 0 and values above 3 leave them as the previous game left them.
    const Row rows[] = {{2, {true, true, false}},
                        {1, {true, false, false}},
                        {0, {true, false, false}},
                        {3, {true, true, true}},
                        {7, {true, true, true}}};
    for (const Row& r : rows) {
        platform.memoryRecord.SetInt(LivesKey, r.lives);
        platform.memoryRecord.SetString(LivesOutTimeKey, FormatDateTime(platform.clock.Now()));
        ASSERT_TRUE(Call("EasyLevel"));
        EXPECT_EQ(probe->LivesLeft(), r.lives);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Object("Life" + std::to_string(i + 1)).shown, r.shown[i])
                << "lives " << r.lives << ", icon " << i + 1;
        }
    }
}

TEST(TestTouchStart, AMissingCoinKeyShowsZero) {
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    HeadlessPlatform platform;
    HeadlessGame game(platform, registry);
    game.engine().LoadSceneNow("GameScreens");
    game.engine().CallHandler("TestTouch.BeginnerLevel");
    EXPECT_EQ(game.TextOf("CoinsText"), "0");
    EXPECT_EQ(platform.memoryRecord.GetInt(LivesKey), 3) << "no lives and no moment: refilled";
}

TEST_F(BoardFixture, HintTextJoinsTheCodeOfTheDifficulty) {
    ASSERT_TRUE(Call("InsaneLevel"));
    probe->SetCode("0", "1", "2", "3");
    EXPECT_EQ(board->HintText(), "Code is 0123");
    probe->SetLevelOpt(1);
    probe->SetCode("4", "7", "9", "9");
    EXPECT_EQ(board->HintText(), "Code is 47");
    probe->SetLevelOpt(3);
    probe->SetCode("4", std::nullopt, "5", "9");
    EXPECT_EQ(board->HintText(), "Code is 45") << "a digit that decoded to nothing adds nothing";
    probe->SetLevelOpt(0);
    EXPECT_EQ(board->HintText(), "Code is ");
}

// ---------------------------------------------------------------- shuffle

const std::array<std::array<int, 5>, 10> kArrangements{{{1, 5, 4, 2, 3},
                                                        {1, 5, 2, 3, 4},
                                                        {2, 4, 1, 5, 3},
                                                        {2, 3, 1, 4, 5},
                                                        {3, 5, 2, 4, 1},
                                                        {3, 2, 1, 4, 5},
                                                        {4, 5, 1, 2, 3},
                                                        {4, 2, 3, 5, 1},
                                                        {5, 2, 1, 4, 3},
                                                        {5, 1, 4, 3, 2}}};

const std::array<std::array<std::string, 5>, 5> kWordings{{
    {"One number is correct and correctly placed", "Contains one valid number, rightly placed",
     "Has one correct number, at right place", "One number is correct, also at right place",
     "One number is valid, correctly placed"},
    {"One number is correct but wrongly placed", "Contains one valid number, at wrong place",
     "Has one correct number, but at wrong place", "One number is correct, wrongly placed",
     "One number is valid and at wrong place"},
    {"Two numbers are correct but wrongly placed",
     "Contains two correct numbers, but wrongly placed",
     "Has two correct numbers, both at wrong place", "Two numbers are correct, at wrong place",
     "Two numbers are correct and both at wrong place"},
    {"Nothing is correct", "No number is correct", "Contains no correct number",
     "Does not have any correct number", "All numbers are incorrect"},
    {"Two numbers are correct and at correct place",
     "Contains two correct numbers, correctly placed", "Has two correct numbers, at correct place",
     "Two numbers are correct, both correctly placed",
     "Contains two valid numbers, both at right place"},
}};

// Kind (1..5) of each stored clue row, per difficulty.
const int kKinds[4][5] = {{1, 1, 2, 4, 2}, {5, 2, 3, 4, 3}, {1, 2, 3, 4, 2}, {5, 5, 2, 4, 3}};

int KindOf(const std::string& wording) {
    for (int k = 0; k < 5; ++k) {
        for (const std::string& w : kWordings[k]) {
            if (w == wording) return k + 1;
        }
    }
    return 0;
}

TEST_F(BoardFixture, EveryArrangementMovesWholeRowsAndWordsEachRowByItsKind) {
    for (int difficulty = 1; difficulty <= 4; ++difficulty) {
        probe->SetLevelOpt(difficulty);
        for (int a = 1; a <= 10; ++a) {
            for (int n = 1; n <= 20; ++n) {
                board->HintText();  // no draw
                game->scene().FindAny(CellName(n))->label->text =
                    std::to_string((n - 1) / 4 + 1) + "." + std::to_string((n - 1) % 4 + 1);
            }
            platform.random.Force(a);
            for (int k = 1; k <= 5; ++k) platform.random.Force((a + k) % 5 + 1);
            probe->ReshuffleQuestion();
            SCOPED_TRACE("difficulty " + std::to_string(difficulty) + ", arrangement " +
                         std::to_string(a));
            for (int row = 1; row <= 5; ++row) {
                const int from = kArrangements[a - 1][row - 1];
                for (int c = 1; c <= 4; ++c) {
                    EXPECT_EQ(Text(CellName(4 * (row - 1) + c)),
                              std::to_string(from) + "." + std::to_string(c));
                }
                const std::string hint = Text("HintText" + std::to_string(row));
                EXPECT_EQ(KindOf(hint), kKinds[difficulty - 1][from - 1]) << hint;
                EXPECT_EQ(hint, kWordings[kKinds[difficulty - 1][from - 1] - 1][(a + row) % 5]);
            }
        }
    }
}

TEST_F(BoardFixture, BeginnerUnderArrangementOneReadsItsKindsInOrder) {
    probe->SetLevelOpt(1);
    platform.random.Force(1);
    probe->ReshuffleQuestion();
    const int expected[] = {1, 2, 4, 1, 2};
    for (int row = 1; row <= 5; ++row) {
        EXPECT_EQ(KindOf(Text("HintText" + std::to_string(row))), expected[row - 1]);
    }
}

TEST_F(BoardFixture, WithoutADifficultyRowsMoveButNoHintIsWritten) {
    for (int k = 1; k <= 5; ++k)
        game->scene().FindAny("HintText" + std::to_string(k))->label->text = "kept";
    Cell(1).label->text = "x";
    platform.random.Force(6);  // swaps screen rows 1 and 3
    platform.random.Force(4);  // would be a wording if one were drawn
    probe->ReshuffleQuestion();
    EXPECT_EQ(Text(CellName(9)), "x");
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(Text("HintText" + std::to_string(k)), "kept");
    // The forced 4 is still waiting: the next draw takes it.
    EXPECT_EQ(platform.random.Range(1, 11), 4);
}

TEST_F(BoardFixture, OverManyGameStartsEveryArrangementAndWordingOccurs) {
    std::set<std::string> firstRows;
    std::set<std::string> wordings;
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(Call("InsaneLevel"));
        std::string row1;
        for (int c = 1; c <= 4; ++c) row1 += Text(CellName(c));
        firstRows.insert(row1);
        for (int k = 1; k <= 5; ++k) wordings.insert(Text("HintText" + std::to_string(k)));
    }
    EXPECT_EQ(firstRows.size(), 5u) << "each stored row reaches screen row 1";
    // Insane rows use four of the five kinds: 20 wordings.
    EXPECT_EQ(wordings.size(), 20u);
}

// ---------------------------------------------------------------- bad level tables

class BadTables : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        dir = std::filesystem::path(platform.cacheFolder) / "res";
        std::filesystem::create_directories(dir / "levels");
        platform.resources = DirTextResources(dir.string());
    }
    void WriteBeginnerTable(const std::string& text) {
        std::ofstream(dir / "levels" / "2pI6RudZrRsq9Ev3.xml") << text;
    }
    static std::string Token(levels::TokenTable t, int digit) {
        return *levels::DigitToToken(t, std::to_string(digit));
    }
    // A Beginner value: code 1 2, clue rows r1..r5 of two digits each.
    static std::string Value(int groups) {
        std::string v = Token(levels::TokenTable::Ans, 1) + Token(levels::TokenTable::Ans, 2);
        const levels::TokenTable rows[] = {levels::TokenTable::Q1, levels::TokenTable::Q2,
                                           levels::TokenTable::Q3, levels::TokenTable::Q4,
                                           levels::TokenTable::Q5};
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 2; ++c) v += Token(rows[r], (r + c + 3) % 10);
        }
        return v.substr(0, 4 * static_cast<std::size_t>(groups));
    }
    static std::string Row(int level, const std::string& value) {
        return "<row><string>" + levels::LevelKey(level) + "</string><string>" + value +
               "</string></row>";
    }
    // Counter 1, one set-up that fails, and what it left.
    void ExpectFailedSetUp(const std::string& label) {
        platform.memoryRecord.SetInt(BeginnerLevelKey, 1);
        for (int n = 1; n <= 20; ++n) Cell(n).label->text = "-";
        Object("LevelText").label->text = "untouched";
        const std::size_t before = platform.log.lines.size();
        game->engine().CallHandler("TestTouch.BeginnerLevel");
        EXPECT_EQ(platform.log.lines.size(), before + 1) << "one diagnostic line";
        EXPECT_EQ(probe->LevelOpt(), 1);
        EXPECT_EQ(Text("CodeLengthText"), "2-Digit Code");
        EXPECT_EQ(Text("LevelText"), label);
        EXPECT_FALSE(probe->HasGameStarted()) << "the game start did not run";
        const double t = game->engine().GameTime();
        game->Frames(3);
        EXPECT_GT(game->engine().GameTime(), t) << "the game goes on";
    }
    std::filesystem::path dir;
};

TEST_F(BadTables, AMissingTableStopsBeforeTheLevelLabel) {
    ExpectFailedSetUp("untouched");
    EXPECT_EQ(Text(CellName(1)), "-");
}

TEST_F(BadTables, AMalformedTableStopsBeforeTheLevelLabel) {
    WriteBeginnerTable("<document><row><string>x</string>");
    ExpectFailedSetUp("untouched");
}

TEST_F(BadTables, ARowWithOneStringFailsEveryLookup) {
    WriteBeginnerTable("<document>" + Row(1, Value(12)) +
                       "<row><string>a</string></row></document>");
    ExpectFailedSetUp("untouched");
}

TEST_F(BadTables, NoRowForTheKeyStopsAfterTheLevelLabel) {
    WriteBeginnerTable("<document>" + Row(2, Value(12)) + "</document>");
    ExpectFailedSetUp("Level : 1");
    EXPECT_EQ(Text(CellName(1)), "-");
}

TEST_F(BadTables, AShortValueKeepsTheGroupsBeforeItsEnd) {
    // Code, rows 1 and 2 and the first cell of row 3: seven whole groups and half the eighth.
    WriteBeginnerTable("<document>" + Row(1, Value(8).substr(0, 30)) + "</document>");
    ExpectFailedSetUp("Level : 1");
    EXPECT_EQ(probe->CodeText(2), "12");
    EXPECT_EQ(Text(CellName(1)), "3");
    EXPECT_EQ(Text(CellName(2)), "4");
    EXPECT_EQ(Text(CellName(5)), "4");
    EXPECT_EQ(Text(CellName(6)), "5");
    EXPECT_EQ(Text(CellName(9)), "5");
    EXPECT_EQ(Text(CellName(10)), "-");
}

TEST_F(BadTables, ALongerValueAndUnknownTokensStillSetUp) {
    std::string value = Value(12) + "trailing";
    value.replace(std::size_t{4} * 2, 4, std::string(levels::FillerToken()));  // cell 1 of row 1
    value.replace(0, 4, Token(levels::TokenTable::Q1, 1));  // code digit 1: another table's
    WriteBeginnerTable("<document>" + Row(1, value) + "</document>");
    platform.memoryRecord.SetInt(BeginnerLevelKey, 1);
    platform.random.Force(6);  // rows 1 and 3 swap: row 1 lands in screen row 3
    ASSERT_TRUE(Call("BeginnerLevel"));
    EXPECT_EQ(probe->Code(1), std::nullopt);
    EXPECT_EQ(probe->Code(2), "2");
    EXPECT_EQ(Text(CellName(9)), "");
    EXPECT_EQ(Text(CellName(10)), "4");
    EXPECT_EQ(board->HintText(), "Code is 2");
}

TEST_F(BadTables, AFailedChallengeSetUpClearsTheChallenge) {
    // Rows for levels 1 and 2 only: a challenge right after the counter wrapped to 1 asks for 0.
    WriteBeginnerTable("<document>" + Row(1, Value(12)) + Row(2, Value(12)) + "</document>");
    platform.memoryRecord.SetInt(BeginnerLevelKey, 1);
    probe->SetChallengeFriends(true);
    EXPECT_FALSE(Call("BeginnerLevel"));
    EXPECT_EQ(Text("LevelText"), "Level : 0");
    EXPECT_FALSE(probe->ChallengeFriends());

    ASSERT_TRUE(Call("BeginnerLevel"));
    EXPECT_EQ(probe->Lvl1(), 1) << "the next set-up loads the counter's level again";
    EXPECT_EQ(Text("LevelText"), "Level : 1");
}

// ---------------------------------------------------------------- fields

TEST(TestTouchFields, EveryFieldAndHandlerIsRegisteredUnderItsName) {
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    const ComponentType* type = registry.Get("TestTouch");
    ASSERT_NE(type, nullptr);
    std::vector<std::string> names;
    for (int n = 1; n <= 20; ++n) {
        const std::string nn = (n < 10 ? "0" : "") + std::to_string(n);
        names.push_back("tQ" + nn);
        names.push_back("iQ" + nn);
    }
    for (int s = 1; s <= 4; ++s) {
        names.push_back("tA" + std::to_string(s));
        names.push_back("iA" + std::to_string(s));
    }
    for (int k = 1; k <= 5; ++k) names.push_back("gQuestText" + std::to_string(k));
    for (const char* n :
         {"gDigitText",     "gLevels",         "gTimer",         "gCoins",
          "gSucText",       "messageScn2Text", "gameScreen",     "gameScreen1",
          "noLives",        "dnldTxt",         "lives1",         "lives2",
          "lives3",         "errTxt",          "succTxt",        "HintButton",
          "BackButton",     "ResetButton",     "goldCoin",       "play1",
          "star1",          "star2",           "star3",          "endScreenTxt",
          "gTime",          "gScores",         "GoldCoinEarned", "endScreenTxt1",
          "gTime1",         "gScores1",        "tranNo",         "endGameSuccess",
          "endGameFailure", "hintScreen",      "messageScreen",  "message2Screen",
          "msg2Screen",     "hintGoldCoin",    "hintLevelText",  "messageScnText"}) {
        names.push_back(n);
    }
    for (const std::string& n : names) EXPECT_TRUE(type->fields.contains(n)) << n;
    for (const char* h :
         {"BeginnerLevel", "EasyLevel", "DifficultLevel", "InsaneLevel", "SetGame", "ResetBtn",
          "QuitBtn", "PlayNext", "CloseBannerAds", "BuyGoldLife", "HintScreen", "BuyGoldHint",
          "HintMoveAhead", "HintChallenge", "ChallengeFreinds"}) {
        EXPECT_TRUE(type->handlers.contains(h)) << h;
    }
}

// A press runs each board handler once: a second binding of the same button would run it again.
TEST_F(BoardFixture, EachButtonCallsABoardHandlerAtMostOnce) {
    for (const auto& object : game->scene().objects) {
        if (!object->isButton) continue;
        std::map<std::string, int> calls;
        for (const ActionStep& step : object->actions) {
            if (step.kind == ActionStep::Kind::Call && step.target.starts_with("TestTouch.")) {
                EXPECT_EQ(++calls[step.target], 1) << object->name << " calls " << step.target;
            }
        }
    }
}

}  // namespace
}  // namespace zk
