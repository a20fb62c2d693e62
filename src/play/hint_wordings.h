#pragma once

// The five wordings of each hint kind, in the order of HintKind. One is drawn at random for
// each clue row at every game start.

#include <array>

namespace zk {

inline constexpr std::array<std::array<const char*, 5>, 5> kHintWordings{{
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

}  // namespace zk
