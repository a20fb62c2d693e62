#pragma once

// Scoring clue rows against codes, and counting the codes that fit a level's clue rows. The
// level generator and the checker of the shipped tables share it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/difficulty.h"

namespace zk::levels {

// How a clue row reads against a code: digits in their place, and further digits that the
// code holds at another place (repeated digits counted with multiplicity).
struct RowScore {
    int inPlace = 0;
    int elsewhere = 0;
    friend bool operator==(const RowScore&, const RowScore&) = default;
};

// Row and code are digit texts ("305") of the same length; anything else scores nothing.
RowScore ScoreRow(std::string_view row, std::string_view code);

// The score a row must have for its hint sentence to be true.
RowScore ScoreOfKind(HintKind kind);

bool FitsKind(std::string_view row, std::string_view code, HintKind kind);

struct ClueRow {
    std::string_view digits;
    HintKind kind;
};

// A row or code of up to four digits, packed for scoring in the generator's inner loops.
struct PackedDigits {
    std::array<std::uint8_t, 4> digits{};
    int length = 0;
    std::uint16_t mask = 0;  // bit d set when digit d occurs
    bool distinct = true;
};

// None for a text of another length than 1..4 or with a character that is not a digit.
std::optional<PackedDigits> Pack(std::string_view digits);
std::string Unpack(const PackedDigits& packed);

// Both of the same length.
RowScore ScorePacked(const PackedDigits& row, const PackedDigits& code);

// All 10^length codes in increasing order, "00".."99" for length 2; length 1..4.
const std::vector<PackedDigits>& AllCodes(int length);

// Number of codes among all 10^L (L = length of the rows, 1..4; repeated digits included)
// that every row fits. 0 when there are no rows, or rows of different lengths or with a
// character that is not a digit.
int CountFittingCodes(const std::vector<ClueRow>& rows);

// The same, listing the codes (as digit texts) instead.
std::vector<std::string> FittingCodes(const std::vector<ClueRow>& rows);

// How much of its clue rows a level makes the player use. Row k is needed when a code that
// fails row k fits all the other rows: dropping row k would let that code through as well.
struct ClueUse {
    int fittingCodes = 0;          // codes among all 10^L that every row fits
    std::uint32_t neededRows = 0;  // bit k set when row k is needed
    int NeededCount() const;
};

// Over all 10^L codes, as CountFittingCodes; where no code fits, no row counts as needed.
ClueUse UseOfClues(const std::vector<ClueRow>& rows);

// The same over packed rows of one length 1..4 and the score each must have, for the
// generator's inner loop. With `stopAtSecondFit` it stops once two codes fit: fittingCodes
// is then 2 and neededRows incomplete.
ClueUse UseOfPackedClues(const PackedDigits* rows, const RowScore* scores, std::size_t count,
                         bool stopAtSecondFit);

}  // namespace zk::levels
