#pragma once

// Level tables: a level number becomes a 12-character level key; a key is looked up in a
// difficulty's XML table; the level value holds the code digits and the clue digits, each
// written as a 4-character digit token. Seven token tables pair the digits with tokens, one
// for the key, one for the code and one for each stored clue row. The board, the level
// generator and the checker all go through these functions.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace zk::levels {

inline constexpr std::size_t kTokenLength = 4;

// The token that stands for a digit position a level key does not use.
std::string_view FillerToken();

// Which token table: the key's, the code's, or stored clue row 1..5.
enum class TokenTable { Game, Ans, Q1, Q2, Q3, Q4, Q5 };

// Digit text "0".."9" to its token in the table (the key's table: CdCode1Game).
std::optional<std::string> DigitToToken(TokenTable table, std::string_view digit);
// Token to its one-character digit text; none for anything that is not one of the table's
// ten tokens, compared exactly.
std::optional<std::string> TokenToDigit(TokenTable table, std::string_view token);

// The table of group `group` (from 0) of a level value for code length `length`: the code's
// for the first `length` groups, then stored clue row 1's, row 2's, .. for `length` groups each.
constexpr TokenTable ValueTable(std::size_t group, std::size_t length) {
    constexpr TokenTable kRows[] = {TokenTable::Ans, TokenTable::Q1, TokenTable::Q2,
                                    TokenTable::Q3,  TokenTable::Q4, TokenTable::Q5};
    return kRows[std::min<std::size_t>(group / length, 5)];
}

// Reads a level value written for code length `length` (1 or more): six rows of `length`
// groups, the code's digits (row 0) and then stored clue rows 1..5. Calls
// `use(row, column, digit)` for each whole group of the first 6 x `length`, in order; `digit`
// is none for a token that is not one of its table's ten. Groups past those are ignored.
// Returns how many groups it read: 6 x `length`, or fewer when the value ends early.
template <class Use>
std::size_t DecodeLevelValue(std::string_view value, std::size_t length, Use&& use) {
    const std::size_t groups = 6 * length;
    std::size_t g = 0;
    for (; g < groups && (g + 1) * kTokenLength <= value.size(); ++g) {
        use(g / length, g % length,
            TokenToDigit(ValueTable(g, length), value.substr(g * kTokenLength, kTokenLength)));
    }
    return g;
}

// The level key of a level number.
std::string LevelKey(std::int32_t level);

// The value of the last row whose key equals `key` exactly; none when no row has it.
// Throws ResourceError when the table is missing, not well-formed, has no "document" root,
// or holds a "row" with fewer than two "string" children.
std::optional<std::string> LookUp(TextResources& resources, std::string_view key,
                                  std::string_view resourceName);

// The same over table text already in memory.
std::optional<std::string> LookUpText(std::string_view tableText, std::string_view key);

}  // namespace zk::levels
