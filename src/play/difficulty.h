#pragma once

// The four difficulties of the board and what belongs to each. One table, read by the board,
// the level generator and the checker.

#include <array>
#include <cstdint>
#include <string_view>

#include "record/saved_record.h"

namespace zk {

enum class Difficulty : std::int32_t {
    None = 0,
    Beginner = 1,
    Easy = 2,
    Difficult = 3,
    Insane = 4
};

// The kind of a clue row's hint sentence, told against the level's code.
enum class HintKind : int {
    OneRightPlace = 1,  // exactly one digit of the code, in its place
    OneWrongPlace = 2,  // exactly one digit of the code, in a wrong place
    TwoWrongPlace = 3,  // exactly two digits of the code, both in wrong places
    NoneRight = 4,      // no digit of the code
    TwoRightPlace = 5,  // exactly two digits of the code, both in their places
};

struct DifficultyInfo {
    Difficulty difficulty;
    int codeLength;
    std::string_view codeLengthLabel;
    std::int32_t levelCount;
    std::string_view levelCounterKey;  // from the saved record's list of each difficulty's keys
    std::string_view tableResource;
    // Hint kind of each stored clue row 1..5, in table order.
    std::array<HintKind, 5> rowKinds;
};

inline constexpr std::array<DifficultyInfo, 4> kDifficulties{{
    {Difficulty::Beginner,
     2,
     "2-Digit Code",
     1227,
     kDifficultyKeys[0].level,
     "2pI6RudZrRsq9Ev3",
     {HintKind::OneRightPlace, HintKind::OneRightPlace, HintKind::OneWrongPlace,
      HintKind::NoneRight, HintKind::OneWrongPlace}},
    {Difficulty::Easy,
     3,
     "3-Digit Code",
     894,
     kDifficultyKeys[1].level,
     "q2hm0w5ws03rY9Ct",
     {HintKind::TwoRightPlace, HintKind::OneWrongPlace, HintKind::TwoWrongPlace,
      HintKind::NoneRight, HintKind::TwoWrongPlace}},
    {Difficulty::Difficult,
     3,
     "3-Digit Code",
     856,
     kDifficultyKeys[2].level,
     "W7LEdZ0WabtY7iri",
     {HintKind::OneRightPlace, HintKind::OneWrongPlace, HintKind::TwoWrongPlace,
      HintKind::NoneRight, HintKind::OneWrongPlace}},
    {Difficulty::Insane,
     4,
     "4-Digit Code",
     617,
     kDifficultyKeys[3].level,
     "76QvUBPwclU2L7mE",
     {HintKind::TwoRightPlace, HintKind::TwoRightPlace, HintKind::OneWrongPlace,
      HintKind::NoneRight, HintKind::TwoWrongPlace}},
}};

// The row of a difficulty value 1..4; null for any other value.
constexpr const DifficultyInfo* InfoOf(std::int32_t levelOpt) {
    return levelOpt >= 1 && levelOpt <= 4 ? &kDifficulties[static_cast<std::size_t>(levelOpt - 1)]
                                          : nullptr;
}

}  // namespace zk
