#pragma once

// Writing and checking the four level tables. levelgen and the tests of the shipped tables
// use these, over the same token tables, lookup and solver as the board.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services.h"
#include "play/difficulty.h"

namespace zk::levels {

// The seed of the shipped tables.
inline constexpr std::uint64_t kLevelSeed = 0x5a45524b414d4f31ULL;

// A level as digit texts: the code and the five clue rows in stored order.
struct Puzzle {
    std::string code;
    std::array<std::string, 5> rows;
    friend auto operator<=>(const Puzzle&, const Puzzle&) = default;
};

// The level value of a puzzle: the code by the code's tokens, row k by row k's tokens.
// None when a digit has no token.
std::optional<std::string> EncodeValue(const Puzzle& puzzle);

// The puzzle in a level value of 6L groups exactly; none when it is of another length or a
// group is not a token of its place.
std::optional<Puzzle> DecodeValue(std::string_view value, int codeLength);

// The level whose row a level plays: levels of four digits share the row of their first three.
std::int32_t RowLevel(std::int32_t level);

// The highest level that has a row of its own: the level count, or 999.
std::int32_t LastRowLevel(const DifficultyInfo& info);

// Clue rows a puzzle needs against its difficulty's hint kinds (see ClueUse).
int NeededRows(const Puzzle& puzzle, const DifficultyInfo& info);

// The puzzles of levels 0..LastRowLevel; level 0 is a copy of the last level as it is played.
// Each level needs the number of clue rows a rising plan gives it, within LimitsOf.
std::vector<Puzzle> GeneratePuzzles(const DifficultyInfo& info, std::uint64_t seed = kLevelSeed);

// The XML text of a table, one row per level of GeneratePuzzles, in level order.
std::string TableText(const std::vector<Puzzle>& puzzles, int codeLength);

// GeneratePuzzles and TableText together: the bytes levelgen writes.
std::string GenerateTable(const DifficultyInfo& info, std::uint64_t seed = kLevelSeed);

// How the levels of a table must rise: every level needs at least `floor` clue rows, the
// first `kRampSpan` levels need at most `firstMeanAtMost` on average, the last ones at least
// `lastMeanAtLeast`, and no span of levels needs less on average than the span before it by
// more than kRampGreatestDrop. Measured over levels 1..LastRowLevel, the levels with rows of
// their own; the means and drops only in a table of two spans or more.
struct RampLimits {
    int floor = 0;
    double firstMeanAtMost = 5;
    double lastMeanAtLeast = 0;
};
inline constexpr int kRampSpan = 100;
inline constexpr double kRampGreatestDrop = 0.3;

RampLimits LimitsOf(Difficulty difficulty);

// Clue rows needed by each of levels 1..LastRowLevel (index 0 unused), and what they add up to.
struct RampReport {
    std::array<int, 6> levelsNeeding{};  // [k]: levels that need k rows
    double firstMean = 0;                // over the first kRampSpan levels (or all, if fewer)
    double lastMean = 0;                 // over the last kRampSpan levels (or all, if fewer)
    std::vector<std::string> problems;   // floor and ramp faults, one line each
};

// `needed[n]` is what level n needs, n = 1..size-1; -1 where a level could not be read.
RampReport CheckRamp(const std::vector<int>& needed, const RampLimits& limits);

// What CheckTable found in one table.
struct TableReport {
    int rows = 0;             // "row" elements in the file
    int distinctPuzzles = 0;  // among levels 0..count
    // Number of fitting codes -> number of levels 0..count with that many.
    std::map<int, int> fittingCodes;
    // Levels 0..count as decoded through the lookup; none where that failed.
    std::vector<std::optional<Puzzle>> levels;
    // Clue rows needed by levels 0..LastRowLevel (-1 where a level could not be read), and
    // the floor and ramp over levels 1..LastRowLevel.
    std::vector<int> neededRows;
    RampReport ramp;
    // One line per fault; empty for a good table.
    std::vector<std::string> problems;
};

// Reads the table of a difficulty through `resources` and the board's lookup, level by level,
// and checks that every level 0..count is a good puzzle of its difficulty, and that the
// levels rise as LimitsOf the difficulty asks.
TableReport CheckTable(TextResources& resources, const DifficultyInfo& info);

}  // namespace zk::levels
