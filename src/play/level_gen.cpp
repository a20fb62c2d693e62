#include "play/level_gen.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/xml_tree.h"
#include "play/level_table.h"
#include "play/solver.h"
#include "play/split_mix.h"

namespace zk::levels {

namespace {

constexpr std::array<TokenTable, 5> kRowTables{TokenTable::Q1, TokenTable::Q2, TokenTable::Q3,
                                               TokenTable::Q4, TokenTable::Q5};

using SplitMix = SplitMix64;

bool SameDigits(const PackedDigits& a, const PackedDigits& b) {
    return a.length == b.length && a.digits == b.digits;
}

// A random row of distinct digits that scores `want` against the code and is none of the
// rows already chosen; drawn until one fits (every kind has a few percent of all rows).
const PackedDigits* DrawRow(SplitMix& rng, const std::vector<PackedDigits>& distinctRows,
                            const PackedDigits& code, RowScore want,
                            const std::array<PackedDigits, 5>& chosen, std::size_t chosenCount) {
    for (int draw = 0; draw < 100000; ++draw) {
        const PackedDigits& row =
            distinctRows[static_cast<std::size_t>(rng.Below(distinctRows.size()))];
        if (!(ScorePacked(row, code) == want)) continue;
        bool repeat = false;
        for (std::size_t j = 0; j < chosenCount; ++j) repeat = repeat || SameDigits(chosen[j], row);
        if (!repeat) return &row;
    }
    return nullptr;
}

// One attempt at a level: a random code and, for each stored row, a random row of its kind.
// Nothing steers the rows; the caller keeps the attempt when it needs the rows it should.
std::optional<Puzzle> TryPuzzle(const DifficultyInfo& info, SplitMix& rng,
                                const std::vector<PackedDigits>& distinctRows, int wantNeeded) {
    const PackedDigits code =
        distinctRows[static_cast<std::size_t>(rng.Below(distinctRows.size()))];
    std::array<PackedDigits, 5> chosen{};
    std::array<RowScore, 5> scores{};
    for (std::size_t k = 0; k < 5; ++k) {
        scores[k] = ScoreOfKind(info.rowKinds[k]);
        const PackedDigits* row = DrawRow(rng, distinctRows, code, scores[k], chosen, k);
        if (!row) return std::nullopt;
        chosen[k] = *row;
    }
    const ClueUse use = UseOfPackedClues(chosen.data(), scores.data(), 5, true);
    if (use.fittingCodes != 1 || use.NeededCount() != wantNeeded) return std::nullopt;

    Puzzle puzzle;
    puzzle.code = Unpack(code);
    for (std::size_t k = 0; k < 5; ++k) puzzle.rows[k] = Unpack(chosen[k]);
    return puzzle;
}

// Where a table's levels aim: from `first` rows needed on average at level 1 straight up to
// `last` at the last level, in thousandths of a row, each level between `floor` and `most`.
// Inside LimitsOf with room to spare, so the rounding below never takes a span across a limit.
struct RampPlan {
    std::int64_t first;
    std::int64_t last;
    int floor;
    int most;
};

RampPlan PlanOf(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Beginner:
            // A two-digit level never needs more than two rows: one of the in-place rows and
            // one of the wrong-place rows.
            return {300, 1800, 0, 2};
        case Difficulty::Easy:
            return {1100, 3400, 1, 5};
        case Difficulty::Difficult:
            return {3050, 4750, 3, 5};
        case Difficulty::Insane:
            return {3150, 4900, 3, 5};
        default:
            return {0, 0, 0, 5};
    }
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

// Rows needed by each of levels 1..last (index 0 unused). Each level rounds its share of the
// straight line at random and carries the rounding over, so every span of levels stays within
// a couple of rows of the line while neighbouring levels still vary. Whole numbers only, in
// units of 1/unit row, so the plan comes out the same on every machine.
std::vector<int> NeededPlan(const RampPlan& plan, std::int32_t last, SplitMix& rng) {
    std::vector<int> needed(static_cast<std::size_t>(last) + 1, 0);
    const std::int64_t steps = last > 1 ? last - 1 : 1;
    const std::int64_t unit = 1000 * steps;
    std::int64_t carried = 0;
    for (std::int32_t n = 1; n <= last; ++n) {
        const std::int64_t aim = plan.first * steps + (plan.last - plan.first) * (n - 1);
        const auto u = static_cast<std::int64_t>(rng.Below(static_cast<std::uint64_t>(unit)));
        const auto want = static_cast<int>(
            std::clamp<std::int64_t>(FloorDiv(aim + carried + u, unit), plan.floor, plan.most));
        carried += aim - want * unit;
        needed[static_cast<std::size_t>(n)] = want;
    }
    return needed;
}

std::vector<ClueRow> CluesOf(const Puzzle& puzzle, const DifficultyInfo& info) {
    std::vector<ClueRow> clues;
    for (std::size_t k = 0; k < 5; ++k) clues.push_back(ClueRow{puzzle.rows[k], info.rowKinds[k]});
    return clues;
}

bool DistinctDigits(std::string_view digits, int length) {
    const auto packed = Pack(digits);
    return packed && packed->length == length && packed->distinct;
}

std::string KeyText(const XmlElement& element) {
    std::string text = element.MarkupText();
    for (const std::string_view tag :
         {std::string_view("<string>"), std::string_view("</string>")}) {
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) {
            text.erase(at, tag.size());
        }
    }
    return text;
}

std::string DigitsLine(const Puzzle& p) {
    std::string line = p.code;
    for (const std::string& row : p.rows) line += " " + row;
    return line;
}

}  // namespace

std::optional<std::string> EncodeValue(const Puzzle& puzzle) {
    std::string value;
    auto append = [&](TokenTable table, const std::string& digits) {
        for (const char c : digits) {
            const auto token = DigitToToken(table, std::string_view(&c, 1));
            if (!token) return false;
            value += *token;
        }
        return true;
    };
    if (!append(TokenTable::Ans, puzzle.code)) return std::nullopt;
    for (std::size_t k = 0; k < 5; ++k) {
        if (puzzle.rows[k].size() != puzzle.code.size()) return std::nullopt;
        if (!append(kRowTables[k], puzzle.rows[k])) return std::nullopt;
    }
    return value;
}

std::optional<Puzzle> DecodeValue(std::string_view value, int codeLength) {
    if (codeLength < 1) return std::nullopt;
    const auto length = static_cast<std::size_t>(codeLength);
    if (value.size() != 6 * length * kTokenLength) return std::nullopt;
    Puzzle p;
    bool whole = true;
    DecodeLevelValue(value, length,
                     [&](std::size_t row, std::size_t, const std::optional<std::string>& digit) {
                         if (!digit)
                             whole = false;
                         else
                             (row == 0 ? p.code : p.rows[row - 1]) += *digit;
                     });
    if (!whole) return std::nullopt;
    return p;
}

int NeededRows(const Puzzle& puzzle, const DifficultyInfo& info) {
    return UseOfClues(CluesOf(puzzle, info)).NeededCount();
}

RampLimits LimitsOf(Difficulty difficulty) {
    switch (difficulty) {
        case Difficulty::Beginner:
            return {0, 0.6, 1.5};
        case Difficulty::Easy:
            return {1, 1.5, 3.0};
        case Difficulty::Difficult:
            return {3, 3.5, 4.5};
        case Difficulty::Insane:
            return {3, 3.5, 4.6};
        default:
            return {};
    }
}

RampReport CheckRamp(const std::vector<int>& needed, const RampLimits& limits) {
    RampReport report;
    const std::size_t count = needed.empty() ? 0 : needed.size() - 1;
    const auto span = static_cast<std::size_t>(kRampSpan);
    // Mean of levels [from, from + length); an unread level counts 0.
    auto mean = [&](std::size_t from, std::size_t length) {
        double sum = 0;
        for (std::size_t n = from; n < from + length; ++n) sum += std::max(needed[n], 0);
        return length ? sum / static_cast<double>(length) : 0.0;
    };
    auto fixed = [](double value) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", value);
        return std::string(text);
    };
    for (std::size_t n = 1; n <= count; ++n) {
        const int k = needed[n];
        if (k < 0) continue;  // unreadable; the table's check says why
        ++report.levelsNeeding[static_cast<std::size_t>(std::min(k, 5))];
        if (k < limits.floor) {
            report.problems.push_back("level " + std::to_string(n) + ": needs " +
                                      std::to_string(k) + " clue rows, fewer than " +
                                      std::to_string(limits.floor));
        }
    }
    const std::size_t ends = std::min(span, count);
    report.firstMean = mean(1, ends);
    report.lastMean = mean(count + 1 - ends, ends);
    if (count < 2 * span) return report;

    if (report.firstMean > limits.firstMeanAtMost + 1e-9) {
        report.problems.push_back("the first " + std::to_string(span) + " levels need " +
                                  fixed(report.firstMean) + " clue rows on average, more than " +
                                  fixed(limits.firstMeanAtMost));
    }
    if (report.lastMean < limits.lastMeanAtLeast - 1e-9) {
        report.problems.push_back("the last " + std::to_string(span) + " levels need " +
                                  fixed(report.lastMean) + " clue rows on average, fewer than " +
                                  fixed(limits.lastMeanAtLeast));
    }
    // Every span against the span just before it; the worst drop is told.
    double worst = 0;
    std::size_t worstAt = 0;
    for (std::size_t from = 1 + span; from + span <= count + 1; ++from) {
        const double drop = mean(from - span, span) - mean(from, span);
        if (drop > worst) {
            worst = drop;
            worstAt = from;
        }
    }
    if (worst > kRampGreatestDrop + 1e-9) {
        report.problems.push_back(
            "levels " + std::to_string(worstAt) + ".." + std::to_string(worstAt + span - 1) +
            " need " + fixed(worst) + " clue rows fewer on average than levels " +
            std::to_string(worstAt - span) + ".." + std::to_string(worstAt - 1));
    }
    return report;
}

std::int32_t RowLevel(std::int32_t level) {
    std::int32_t n = level;
    while (n >= 1000) n /= 10;
    return n;
}

std::int32_t LastRowLevel(const DifficultyInfo& info) {
    return info.levelCount >= 1000 ? 999 : info.levelCount;
}

std::vector<Puzzle> GeneratePuzzles(const DifficultyInfo& info, std::uint64_t seed) {
    // Each table has its own stream, so changing one difficulty leaves the others alone.
    SplitMix rng(seed ^ (0x9e3779b97f4a7c15ULL * static_cast<std::uint64_t>(info.difficulty)));

    std::vector<PackedDigits> distinctRows;
    for (const PackedDigits& c : AllCodes(info.codeLength)) {
        if (c.distinct) distinctRows.push_back(c);
    }

    const std::int32_t last = LastRowLevel(info);
    const std::vector<int> plan = NeededPlan(PlanOf(info.difficulty), last, rng);
    std::vector<Puzzle> puzzles(static_cast<std::size_t>(last) + 1);
    std::set<Puzzle> seen;
    for (std::int32_t n = 1; n <= last; ++n) {
        const int want = plan[static_cast<std::size_t>(n)];
        for (int attempt = 0;; ++attempt) {
            if (attempt > 1000000) throw std::runtime_error("levelgen: no puzzle found");
            auto p = TryPuzzle(info, rng, distinctRows, want);
            if (!p || seen.contains(*p)) continue;
            // The attempt was judged on packed rows; count again from the digit texts, over
            // every code, repeated digits included, before the level is taken.
            if (CountFittingCodes(CluesOf(*p, info)) != 1 || NeededRows(*p, info) != want) {
                throw std::logic_error("levelgen: search and solver disagree");
            }
            seen.insert(*p);
            puzzles[static_cast<std::size_t>(n)] = std::move(*p);
            break;
        }
    }
    // A challenge right after the counter wraps to 1 rebuilds level 0: it shows the last
    // level as it was played.
    puzzles[0] = puzzles[static_cast<std::size_t>(RowLevel(info.levelCount))];
    return puzzles;
}

std::string TableText(const std::vector<Puzzle>& puzzles, int codeLength) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<document>\n";
    out.reserve(puzzles.size() * (60 + 24 * static_cast<std::size_t>(codeLength)));
    for (std::size_t n = 0; n < puzzles.size(); ++n) {
        const auto value = EncodeValue(puzzles[n]);
        if (!value)
            throw std::logic_error("levelgen: a puzzle holds a character that is not a digit");
        out += "  <row><string>";
        out += LevelKey(static_cast<std::int32_t>(n));
        out += "</string><string>";
        out += *value;
        out += "</string></row>\n";
    }
    out += "</document>\n";
    return out;
}

std::string GenerateTable(const DifficultyInfo& info, std::uint64_t seed) {
    return TableText(GeneratePuzzles(info, seed), info.codeLength);
}

namespace {

// A table's fault lines, each led by the table's name and put together from its pieces.
class Faults {
public:
    Faults(TableReport& report, std::string_view table) : report_(report), table_(table) {}

    template <typename... Pieces>
    void operator()(const Pieces&... pieces) const {
        std::string line(table_);
        line += ": ";
        (line += ... += pieces);
        report_.problems.push_back(std::move(line));
    }

private:
    TableReport& report_;
    std::string_view table_;
};

// The file as a whole: one row per key, and no row that no level reads. False when the file
// cannot be read as a table at all.
bool CheckRowKeys(const std::string& text, const DifficultyInfo& info, TableReport& report,
                  const Faults& problem) {
    std::map<std::string, std::int32_t> levelOfKey;
    for (std::int32_t n = info.levelCount; n >= 0; --n) levelOfKey[LevelKey(n)] = RowLevel(n);
    try {
        const XmlDocument doc = XmlDocument::Parse(text);
        std::set<std::string> keys;
        for (const XmlElement& row : doc.Root("document").Children("row")) {
            ++report.rows;
            const std::vector<XmlElement> strings = row.Children("string");
            if (strings.empty()) continue;  // the lookups of the levels report it
            const std::string key = KeyText(strings[0]);
            const std::string at = "row " + std::to_string(report.rows);
            if (!keys.insert(key).second) {
                problem(at, " repeats the key of an earlier row");
            } else if (!levelOfKey.contains(key)) {
                problem(at, " has a key that no level uses");
            }
        }
    } catch (const ResourceError& e) {
        problem(e.what());
        return false;
    }
    return true;
}

// One level's code and clue rows against the rules: distinct digits, each row fitting its
// hint kind, no row twice.
void CheckPuzzle(const Puzzle& p, const DifficultyInfo& info, const std::string& level,
                 const std::string& digits, const Faults& problem) {
    if (!DistinctDigits(p.code, info.codeLength)) problem(level, "code digits repeat", digits);
    for (std::size_t k = 0; k < 5; ++k) {
        const std::string row = "row " + std::to_string(k + 1);
        if (!DistinctDigits(p.rows[k], info.codeLength)) {
            problem(level, row, " repeats a digit", digits);
        }
        if (!FitsKind(p.rows[k], p.code, info.rowKinds[k])) {
            problem(level, row, " does not fit its hint kind", digits);
        }
        for (std::size_t j = 0; j < k; ++j) {
            if (p.rows[j] == p.rows[k]) {
                problem(level, row, " is the same as row ", std::to_string(j + 1), digits);
            }
        }
    }
}

// Level by level, the way the board reads them. False when a lookup fails outright.
bool CheckLevels(TextResources& resources, const DifficultyInfo& info, TableReport& report,
                 const Faults& problem) {
    report.levels.resize(static_cast<std::size_t>(info.levelCount) + 1);
    report.neededRows.assign(static_cast<std::size_t>(LastRowLevel(info)) + 1, -1);
    const std::size_t length = static_cast<std::size_t>(info.codeLength);
    std::map<Puzzle, std::int32_t> rowLevelOfPuzzle;
    for (std::int32_t n = 0; n <= info.levelCount; ++n) {
        const std::string level = "level " + std::to_string(n) + ": ";
        std::optional<std::string> value;
        try {
            value = LookUp(resources, LevelKey(n), info.tableResource);
        } catch (const ResourceError& e) {
            problem(level, e.what());
            return false;
        }
        if (!value) {
            problem(level, "no row");
            continue;
        }
        const std::optional<Puzzle> p = DecodeValue(*value, info.codeLength);
        if (!p) {
            problem(level, "the value is not ", std::to_string(6 * length),
                    " tokens of their places");
            continue;
        }
        report.levels[static_cast<std::size_t>(n)] = p;
        const std::string digits = " (" + DigitsLine(*p) + ")";
        CheckPuzzle(*p, info, level, digits, problem);
        const ClueUse use = UseOfClues(CluesOf(*p, info));
        const int fits = use.fittingCodes;
        if (n < static_cast<std::int32_t>(report.neededRows.size())) {
            report.neededRows[static_cast<std::size_t>(n)] = use.NeededCount();
        }
        ++report.fittingCodes[fits];
        if (fits != 1) problem(level, std::to_string(fits), " codes fit", digits);

        if (n == 0) continue;  // level 0 repeats the last level, checked after
        const auto [it, added] = rowLevelOfPuzzle.emplace(*p, RowLevel(n));
        if (!added && it->second != RowLevel(n)) {
            problem(level, "the same puzzle as level ", std::to_string(it->second), digits);
        }
    }
    return true;
}

}  // namespace

TableReport CheckTable(TextResources& resources, const DifficultyInfo& info) {
    TableReport report;
    const Faults problem(report, info.tableResource);
    const std::optional<std::string> text = resources.Load(info.tableResource);
    if (!text) {
        problem("missing");
        return report;
    }
    if (!CheckRowKeys(*text, info, report, problem)) return report;
    if (!CheckLevels(resources, info, report, problem)) return report;

    std::set<Puzzle> distinct;
    for (const auto& p : report.levels) {
        if (p) distinct.insert(*p);
    }
    report.distinctPuzzles = static_cast<int>(distinct.size());
    report.ramp = CheckRamp(report.neededRows, LimitsOf(info.difficulty));
    for (const std::string& line : report.ramp.problems) problem(line);
    const auto& first = report.levels.front();
    const auto& last = report.levels.back();
    if (first && last && *first != *last) {
        problem("level 0 is not the last level as it is played");
    }
    return report;
}

}  // namespace zk::levels
