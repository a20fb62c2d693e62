// Prints the fixed board's table of 530 three-digit levels as C++ source
// (src/fixedboard/game_scene_table.cpp). Deterministic: its own splitmix64 stream from a
// fixed seed, no library distributions, so a rerun prints the same file.
//
// Every row: a code of three distinct digits and five clue rows of three distinct digits.
// Row 1 has at least one digit in place; rows 2 and 5 none in place and one elsewhere; row 3
// none in place and two elsewhere; row 4 no digit of the code. Generated rows are drawn until
// exactly one code of three distinct digits fits the in-place and elsewhere counts of all
// five rows. Levels 1, 2, 15, 26, 423 and 530 are kept as given, 424..432 repeat 423.
//
//   fixedgen > src/fixedboard/game_scene_table.cpp

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fixedboard/fixed_level_rules.h"
#include "play/split_mix.h"

namespace {

using zk::fixed::FittingCodes;
using zk::fixed::Score;
using zk::fixed::Triple;
using Counts = zk::levels::RowScore;
using Level = zk::fixed::FixedLevel;

Triple Parse(const char* s) { return {s[0] - '0', s[1] - '0', s[2] - '0'}; }

Level Given(const char* code, const char* r1, const char* r2, const char* r3, const char* r4,
            const char* r5) {
    return Level{Parse(code), {Parse(r1), Parse(r2), Parse(r3), Parse(r4), Parse(r5)}};
}

// Kinds of clue row 1 (in place, elsewhere), weighted as the kept rows' kinds are common.
struct Kind {
    Counts counts;
    std::uint64_t weight;
};
constexpr std::array<Kind, 4> kFirstKinds{
    {{{1, 0}, 338}, {{1, 1}, 107}, {{1, 2}, 21}, {{2, 0}, 62}}};
constexpr std::array<Counts, 4> kLaterKinds{{{0, 1}, {0, 2}, {0, 0}, {0, 1}}};  // rows 2..5

Counts DrawFirstKind(zk::SplitMix64& rng) {
    std::uint64_t total = 0;
    for (const Kind& k : kFirstKinds) total += k.weight;
    std::uint64_t pick = rng.Below(total);
    for (const Kind& k : kFirstKinds) {
        if (pick < k.weight) return k.counts;
        pick -= k.weight;
    }
    return Counts{3, 0};
}

Triple DrawRow(const std::vector<Triple>& codes, zk::SplitMix64& rng, const Triple& code,
               Counts want) {
    for (;;) {
        const Triple& t = codes[rng.Below(codes.size())];
        if (Score(code, t) == want) return t;
    }
}

// A level with its first clue row of kind `first` that exactly one code fits; none when
// 100000 draws found none.
std::optional<Level> DrawLevel(const std::vector<Triple>& codes, zk::SplitMix64& rng,
                               Counts first) {
    Level level;
    for (int attempt = 0;; ++attempt) {
        level.code = codes[rng.Below(codes.size())];
        level.rows[0] = DrawRow(codes, rng, level.code, first);
        for (int r = 1; r < 5; ++r) {
            level.rows[r] = DrawRow(codes, rng, level.code, kLaterKinds[r - 1]);
        }
        if (FittingCodes(level) == 1) return level;
        if (attempt > 100000) return std::nullopt;
    }
}

void PrintTable(const std::vector<Level>& table) {
    std::printf(
        "// The fixed board's 530 levels: code, then clue rows 1 to 5, three digits each.\n"
        "// Printed by tools/levelgen/fixedgen; edit the generator, not this file.\n\n"
        "#include \"fixedboard/game_scene.h\"\n\n"
        "namespace zk {\n\n"
        "const std::array<const char*, GameScene::kLevelCount> GameScene::kLevelTable{{\n");
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::string digits;
        auto put = [&](const Triple& t) {
            for (int d : t) digits += static_cast<char>('0' + d);
        };
        put(table[i].code);
        for (const Triple& r : table[i].rows) put(r);
        std::printf("    \"%s\",  // %zu\n", digits.c_str(), i + 1);
    }
    std::printf("}};\n\n}  // namespace zk\n");
}

}  // namespace

int main() {
    const std::vector<Triple>& codes = zk::fixed::DistinctCodes();
    zk::SplitMix64 rng(0x5A4B3C2D1E0F1234ull);

    std::map<int, Level> kept{
        {1, Given("261", "237", "706", "102", "503", "352")},
        {2, Given("089", "038", "497", "918", "724", "391")},
        {15, Given("631", "631", "325", "196", "079", "517")},
        {26, Given("452", "498", "127", "204", "931", "539")},
        {423, Given("628", "629", "542", "892", "194", "052")},
        {530, Given("531", "135", "104", "385", "082", "243")},
    };
    for (int l = 424; l <= 432; ++l) kept[l] = kept[423];

    std::vector<Level> table;
    for (int l = 1; l <= 530; ++l) {
        if (auto it = kept.find(l); it != kept.end()) {
            table.push_back(it->second);
            continue;
        }
        // One more level with the code itself as its first clue, besides level 15.
        const Counts first = l == 124 ? Counts{3, 0} : DrawFirstKind(rng);
        const std::optional<Level> level = DrawLevel(codes, rng, first);
        if (!level) {
            std::fprintf(stderr, "level %d: no single-code puzzle found\n", l);
            return 1;
        }
        table.push_back(*level);
    }
    PrintTable(table);

    int unique = 0;
    for (const Level& level : table) unique += FittingCodes(level) == 1;
    std::fprintf(stderr, "%d of %zu levels have exactly one fitting code\n", unique, table.size());
    return 0;
}
