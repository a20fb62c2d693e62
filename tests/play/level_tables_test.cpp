// The shipped level tables, read the way the board reads them, and the checker that reads them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>

#include "board_fixture.h"
#include "platform/files.h"
#include "play/difficulty.h"
#include "play/level_gen.h"
#include "play/level_table.h"
#include "play/solver.h"

namespace zk {

// Test names and messages show a table by its difficulty.
static const char* DifficultyName(Difficulty d) {
    switch (d) {
        case Difficulty::Beginner:
            return "Beginner";
        case Difficulty::Easy:
            return "Easy";
        case Difficulty::Difficult:
            return "Difficult";
        case Difficulty::Insane:
            return "Insane";
        default:
            return "None";
    }
}
[[maybe_unused]] static void PrintTo(const DifficultyInfo& info, std::ostream* os) {
    *os << DifficultyName(info.difficulty);
}

namespace levels {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

std::string NameOf(const ::testing::TestParamInfo<DifficultyInfo>& info) {
    return DifficultyName(info.param.difficulty);
}

class ShippedTable : public ::testing::TestWithParam<DifficultyInfo> {
protected:
    DirTextResources resources{ZK_RESOURCE_DIR};
};

TEST_P(ShippedTable, EveryLevelIsAGoodPuzzle) {
    const DifficultyInfo& info = GetParam();
    const TableReport report = CheckTable(resources, info);
    for (const std::string& line : report.problems) ADD_FAILURE() << line;

    EXPECT_EQ(report.rows, LastRowLevel(info) + 1) << "one row per key";
    // Exactly one code fits, for every level 0..count.
    EXPECT_EQ(report.fittingCodes, (std::map<int, int>{{1, info.levelCount + 1}}));
    // Levels with rows of their own are all different; level 0 repeats the last one.
    EXPECT_EQ(report.distinctPuzzles, LastRowLevel(info));

    ASSERT_EQ(report.levels.size(), static_cast<std::size_t>(info.levelCount) + 1);
    EXPECT_EQ(report.levels.front(), report.levels.back());
    if (info.levelCount >= 1000) {
        EXPECT_EQ(report.levels[1000], report.levels[100]);
        EXPECT_EQ(report.levels[1227], report.levels[122]);
        EXPECT_NE(report.levels[1227], report.levels[1219]);
    }
}

TEST_P(ShippedTable, TheGeneratorWritesTheSameBytes) {
    const DifficultyInfo& info = GetParam();
    const std::optional<std::string> shipped = resources.Load(info.tableResource);
    ASSERT_TRUE(shipped.has_value()) << info.tableResource;
    // Compared as a whole; the first differing line makes the failure readable.
    const std::string generated = GenerateTable(info);
    if (generated != *shipped) {
        std::size_t at = 0;
        while (at < generated.size() && at < shipped->size() && generated[at] == (*shipped)[at])
            ++at;
        const std::size_t line =
            generated.rfind('\n', at) == std::string::npos ? 0 : generated.rfind('\n', at) + 1;
        ADD_FAILURE() << info.tableResource << " differs from levelgen's output at byte " << at
                      << ":\n  shipped:   "
                      << shipped->substr(line, shipped->find('\n', line) - line)
                      << "\n  generated: "
                      << generated.substr(line, generated.find('\n', line) - line)
                      << "\n(run levelgen to write the tables again)";
    }
}

INSTANTIATE_TEST_SUITE_P(Tables, ShippedTable, ::testing::ValuesIn(kDifficulties), NameOf);

// The board itself, set up level by level: it shows the checker's code and rows (in the row
// order it draws), and a challenge right after the counter wrapped shows the last level.
class BoardPlaysTable : public BoardFixture, public ::testing::WithParamInterface<DifficultyInfo> {
protected:
    // The code and the clue rows shown, the rows sorted: the board shuffles them.
    std::optional<Puzzle> Shown(int length) {
        Puzzle p;
        p.code = probe->CodeText(length);
        for (int r = 0; r < 5; ++r) {
            for (int c = 1; c <= length; ++c) {
                p.rows[static_cast<std::size_t>(r)] += Text(CellName(4 * r + c));
            }
        }
        std::sort(p.rows.begin(), p.rows.end());
        return p;
    }
    static std::optional<Puzzle> Sorted(std::optional<Puzzle> p) {
        if (p) std::sort(p->rows.begin(), p->rows.end());
        return p;
    }
};

TEST_P(BoardPlaysTable, EveryLevelAsTheCheckerReadsIt) {
    const DifficultyInfo& info = GetParam();
    DirTextResources files(ZK_RESOURCE_DIR);
    const TableReport report = CheckTable(files, info);
    ASSERT_EQ(report.levels.size(), static_cast<std::size_t>(info.levelCount) + 1);
    const std::string handler = std::string(DifficultyName(info.difficulty)) + "Level";
    for (std::int32_t n = 0; n <= info.levelCount; ++n) {
        platform.memoryRecord.SetInt(info.levelCounterKey, n);
        ASSERT_TRUE(Call(handler)) << "level " << n;
        ASSERT_EQ(Shown(info.codeLength), Sorted(report.levels[static_cast<std::size_t>(n)]))
            << "level " << n;
    }

    platform.memoryRecord.SetInt(info.levelCounterKey, 1);
    probe->SetChallengeFriends(true);
    ASSERT_TRUE(Call(handler));
    EXPECT_EQ(probe->Lvl1(), 0);
    EXPECT_EQ(Shown(info.codeLength), Sorted(report.levels.back()))
        << "a challenge after the wrap shows level " << info.levelCount;
}

INSTANTIATE_TEST_SUITE_P(Tables, BoardPlaysTable, ::testing::ValuesIn(kDifficulties), NameOf);

// --- the checker on broken tables ------------------------------------------------------------

class MapResources : public TextResources {
public:
    std::optional<std::string> Load(std::string_view name) override {
        const auto it = tables.find(std::string(name));
        if (it == tables.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::string, std::string> tables;
};

// A small two-digit table of levels 0..4 with the Beginner hint kinds.
constexpr DifficultyInfo kSmall{Difficulty::Beginner,     2, "2-Digit Code", 4, "B66L76", "small",
                                kDifficulties[0].rowKinds};

class CheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        puzzles = GeneratePuzzles(kSmall, 7);
        ASSERT_EQ(puzzles.size(), 5u);
    }
    std::vector<std::string> Problems(const std::string& text) {
        resources.tables["small"] = text;
        return CheckTable(resources, kSmall).problems;
    }
    std::string Text() const { return TableText(puzzles, 2); }
    std::string RowOf(std::int32_t level, const std::string& value) const {
        return "  <row><string>" + LevelKey(level) + "</string><string>" + value +
               "</string></row>\n";
    }
    std::string WithRowReplaced(std::int32_t level, const std::string& row) const {
        std::string text = Text();
        const std::string old =
            RowOf(level, EncodeValue(puzzles[static_cast<std::size_t>(level)]).value());
        const std::size_t at = text.find(old);
        EXPECT_NE(at, std::string::npos);
        return text.replace(at, old.size(), row);
    }

    MapResources resources;
    std::vector<Puzzle> puzzles;
};

TEST_F(CheckerTest, AGeneratedTableIsGood) {
    EXPECT_THAT(Problems(Text()), ::testing::IsEmpty());
    EXPECT_EQ(puzzles[0], puzzles[4]);
}

TEST_F(CheckerTest, EachFaultOfAPuzzleIsFound) {
    // A puzzle whose rows all fit code 12 but leave 10, 18 and 19 open as well.
    const Puzzle loose{"12", {"13", "14", "31", "56", "71"}};
    ASSERT_GT(CountFittingCodes({{"13", HintKind::OneRightPlace},
                                 {"14", HintKind::OneRightPlace},
                                 {"31", HintKind::OneWrongPlace},
                                 {"56", HintKind::NoneRight},
                                 {"71", HintKind::OneWrongPlace}}),
              1);

    const struct {
        const char* what;
        std::function<void(std::vector<Puzzle>&)> spoil;
        const char* found;
    } cases[] = {
        {"a row against its kind",
         [](auto& p) {
             p[2].rows[3] = std::string{p[2].code[1], p[2].code[0]};
         },
         "level 2: row 4 does not fit its hint kind"},
        {"several codes fit", [&](auto& p) { p[2] = loose; }, "level 2: 4 codes fit"},
        {"a puzzle twice", [](auto& p) { p[3] = p[1]; }, "level 3: the same puzzle as level 1"},
        {"level 0 is another level", [](auto& p) { p[0] = p[1]; },
         "level 0 is not the last level as it is played"},
        {"a repeated code digit", [](auto& p) { p[2].code[1] = p[2].code[0]; },
         "level 2: code digits repeat"},
        {"two rows alike", [](auto& p) { p[2].rows[1] = p[2].rows[0]; },
         "level 2: row 2 is the same as row 1"},
        {"a repeated row digit",
         [](auto& p) {
             char d = '0';
             while (p[2].code.find(d) != std::string::npos) ++d;
             p[2].rows[3] = std::string(2, d);
         },
         "level 2: row 4 repeats a digit"},
    };
    for (const auto& c : cases) {
        std::vector<Puzzle> spoilt = puzzles;
        c.spoil(spoilt);
        EXPECT_THAT(Problems(TableText(spoilt, 2)),
                    Contains(HasSubstr(std::string("small: ") + c.found)))
            << c.what;
    }
}

TEST_F(CheckerTest, EachFaultOfTheFileIsFound) {
    const std::string value2 = EncodeValue(puzzles[2]).value();
    std::string otherTable = value2;
    otherTable.replace(0, 4, DigitToToken(TokenTable::Q1, puzzles[2].code.substr(0, 1)).value());
    std::string filler = value2;
    filler.replace(8, 4, FillerToken());
    const std::string ofKey7 = RowOf(7, value2);
    std::string repeated = Text();
    repeated.insert(repeated.find("</document>"), RowOf(2, value2));
    std::string extra = Text();
    extra.insert(extra.find("</document>"), ofKey7);

    const struct {
        const char* what;
        std::string text;
        const char* found;
    } cases[] = {
        {"no row for a level", WithRowReplaced(3, ""), "level 3: no row"},
        {"a token of another table", WithRowReplaced(2, RowOf(2, otherTable)),
         "level 2: the value is not 12 tokens of their places"},
        {"the filler in a value", WithRowReplaced(2, RowOf(2, filler)),
         "level 2: the value is not 12 tokens of their places"},
        {"a value too long", WithRowReplaced(2, RowOf(2, value2 + value2.substr(0, 4))),
         "level 2: the value is not 12 tokens of their places"},
        {"a key twice", repeated, "row 6 repeats the key of an earlier row"},
        {"a key of no level", extra, "row 6 has a key that no level uses"},
        {"a short row", WithRowReplaced(1, "<row><string>x</string></row>"), "fewer than two"},
        {"not XML", "<document>", "not well-formed"},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> problems = Problems(c.text);
        bool seen = false;
        for (const std::string& p : problems) seen = seen || p.find(c.found) != std::string::npos;
        EXPECT_TRUE(seen) << c.what << ": " << ::testing::PrintToString(problems);
    }
}

TEST_F(CheckerTest, AMissingTableIsFound) {
    EXPECT_THAT(CheckTable(resources, kSmall).problems, Contains("small: missing"));
}

// An Easy table, whose levels must each need a clue row at least.
TEST(CheckTable, FindsALevelBelowTheFloor) {
    constexpr DifficultyInfo small{Difficulty::Easy, 3,       "3-Digit Code",           4,
                                   "S69E76",         "small", kDifficulties[1].rowKinds};
    std::vector<Puzzle> puzzles = GeneratePuzzles(small, 7);
    MapResources resources;
    resources.tables["small"] = TableText(puzzles, 3);
    const TableReport good = CheckTable(resources, small);
    EXPECT_THAT(good.problems, ::testing::IsEmpty());
    for (std::int32_t n = 1; n <= 4; ++n) {
        EXPECT_EQ(good.neededRows[static_cast<std::size_t>(n)],
                  NeededRows(puzzles[static_cast<std::size_t>(n)], small))
            << n;
    }

    puzzles[2] = Puzzle{"012", {"412", "830", "901", "749", "207"}};
    resources.tables["small"] = TableText(puzzles, 3);
    EXPECT_THAT(CheckTable(resources, small).problems,
                ::testing::ElementsAre("small: level 2: needs 0 clue rows, fewer than 1"));
}

// --- the generator ---------------------------------------------------------------------------

TEST(Generator, TheSameSeedGivesTheSameTableAndAnotherSeedAnother) {
    EXPECT_EQ(GeneratePuzzles(kSmall, 7), GeneratePuzzles(kSmall, 7));
    EXPECT_NE(GeneratePuzzles(kSmall, 7), GeneratePuzzles(kSmall, 8));
}

TEST(Generator, RowsAreKeptInLevelOrderWithTheirKeys) {
    const std::string text = GenerateTable(kSmall, 7);
    std::size_t at = 0;
    for (std::int32_t n = 0; n <= 4; ++n) {
        const std::size_t next = text.find("<row><string>" + LevelKey(n) + "</string>", at);
        ASSERT_NE(next, std::string::npos) << n;
        at = next + 1;
    }
}

TEST(DecodeValue, GroupsGoToTheCodeAndTheRowsInOrder) {
    const Puzzle p{"305", {"378", "012", "456", "789", "135"}};
    const std::string value = EncodeValue(p).value();
    EXPECT_EQ(value.size(), 72u);
    EXPECT_EQ(value.substr(0, 4), DigitToToken(TokenTable::Ans, "3"));
    EXPECT_EQ(value.substr(12, 4), DigitToToken(TokenTable::Q1, "3"));
    EXPECT_EQ(value.substr(68, 4), DigitToToken(TokenTable::Q5, "5"));
    EXPECT_EQ(DecodeValue(value, 3), p);
    EXPECT_EQ(DecodeValue(value, 2), std::nullopt);
    EXPECT_EQ(DecodeValue(value.substr(4), 3), std::nullopt);
    EXPECT_EQ(EncodeValue(Puzzle{"3a5", p.rows}), std::nullopt);
}

TEST(RowLevel, FourDigitLevelsPlayTheRowOfTheirFirstThree) {
    EXPECT_EQ(RowLevel(0), 0);
    EXPECT_EQ(RowLevel(999), 999);
    EXPECT_EQ(RowLevel(1000), 100);
    EXPECT_EQ(RowLevel(1009), 100);
    EXPECT_EQ(RowLevel(1227), 122);
    for (std::int32_t n : {0, 5, 57, 999, 1000, 1009, 1227}) {
        EXPECT_EQ(LevelKey(RowLevel(n)), LevelKey(n)) << n;
    }
}

}  // namespace
}  // namespace levels
}  // namespace zk
