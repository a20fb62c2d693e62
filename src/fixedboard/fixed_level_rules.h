#pragma once

// The rule the fixed board's built-in levels obey, shared by the table's generator and its
// checks: a code and five clue rows of three digits, told by the main board's scoring.

#include <array>
#include <vector>

#include "play/solver.h"

namespace zk::fixed {

using Triple = std::array<int, 3>;

struct FixedLevel {
    Triple code;
    std::array<Triple, 5> rows;
};

// A clue row against a code: digits in place, digits the code holds elsewhere.
levels::RowScore Score(const Triple& code, const Triple& row);

bool Distinct(const Triple& t);

// The 720 codes of three distinct digits, in increasing order.
const std::vector<Triple>& DistinctCodes();

// How many codes of three distinct digits give every clue row the counts the level's own code
// gives it.
int FittingCodes(const FixedLevel& level);

// Level 1..530 of the built-in table.
FixedLevel TableLevel(int level);

}  // namespace zk::fixed
