/*
 * Scores clue rows against codes and counts how many codes fit a level's clues. Digits are turned
 * into text for the shared ScoreRow, and FittingCodes tries the candidates from DistinctCodes one
 * by one.
 */
#include "fixedboard/fixed_level_rules.h"

#include <string>

#include "fixedboard/game_scene.h"

namespace zk::fixed {

namespace {

std::string Text(const Triple& t) {
    return std::string{static_cast<char>('0' + t[0]), static_cast<char>('0' + t[1]),
                       static_cast<char>('0' + t[2])};
}

}  // namespace

// ScoreRow takes the row first, the reverse of this function's order.
levels::RowScore Score(const Triple& code, const Triple& row) {
    return levels::ScoreRow(Text(row), Text(code));
}

bool Distinct(const Triple& t) { return t[0] != t[1] && t[1] != t[2] && t[0] != t[2]; }

const std::vector<Triple>& DistinctCodes() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::vector<Triple> codes = [] {
        std::vector<Triple> all;
        for (int a = 0; a < 10; ++a)
            for (int b = 0; b < 10; ++b)
                for (int c = 0; c < 10; ++c)
                    if (Distinct({a, b, c})) all.push_back({a, b, c});
        return all;
    }();
    return codes;
}

int FittingCodes(const FixedLevel& level) {
    std::array<levels::RowScore, 5> want;
    for (std::size_t r = 0; r < 5; ++r) want[r] = Score(level.code, level.rows[r]);
    int n = 0;
    for (const Triple& c : DistinctCodes()) {
        bool fits = true;
        // Stops at the first row that differs. A level whose own code has distinct digits counts
        // at least itself.
        for (std::size_t r = 0; r < 5 && fits; ++r) fits = Score(c, level.rows[r]) == want[r];
        n += fits ? 1 : 0;
    }
    return n;
}

FixedLevel TableLevel(int level) {
    // Level 1 is entry 0. A level outside the table makes at() throw.
    const char* s = GameScene::kLevelTable.at(static_cast<std::size_t>(level - 1));
    auto t = [&](int at) { return Triple{s[at] - '0', s[at + 1] - '0', s[at + 2] - '0'}; };
    return FixedLevel{t(0), {t(3), t(6), t(9), t(12), t(15)}};
}

}  // namespace zk::fixed
