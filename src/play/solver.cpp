/*
 * Scores clue rows against codes and finds which codes fit a set of rows, by trying every code of
 * the rows' length. Digit texts are first packed into digit values plus a mask of the digits
 * present, so that scoring needs no text work. The fit counts and lists share one search loop,
 * while the clue-use check has its own, because it must also know which row a code fails. Both
 * walk the code list that AllCodes builds once and keeps.
 */
#include "play/solver.h"

#include <algorithm>
#include <bit>
#include <mutex>

namespace zk::levels {

// Leading zeros count as digits, so "007" has length 3. Empty text, more than four characters or
// any non-digit gives none.
std::optional<PackedDigits> Pack(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    PackedDigits p;
    p.length = static_cast<int>(digits.size());
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        if (c < '0' || c > '9') return std::nullopt;
        const auto d = static_cast<std::uint8_t>(c - '0');
        const auto bit = static_cast<std::uint16_t>(1u << d);
        // The bit is tested before it is set, so only a repeated digit clears the flag: "121" ends
        // with bits 1 and 2 set and distinct false.
        if (p.mask & bit) p.distinct = false;
        p.mask = static_cast<std::uint16_t>(p.mask | bit);
        p.digits[i] = d;
    }
    return p;
}

std::string Unpack(const PackedDigits& packed) {
    std::string out;
    for (int i = 0; i < packed.length; ++i) {
        out += static_cast<char>('0' + packed.digits[static_cast<std::size_t>(i)]);
    }
    return out;
}

// Both sides must have the same length, since the row's length bounds the reads of both; the
// callers here check that first.
RowScore ScorePacked(const PackedDigits& row, const PackedDigits& code) {
    int inPlace = 0;
    for (int i = 0; i < row.length; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (row.digits[at] == code.digits[at]) ++inPlace;
    }
    int shared = 0;
    if (row.distinct || code.distinct) {
        // With one side free of repeats, a shared digit counts once.
        shared = std::popcount(static_cast<unsigned>(row.mask & code.mask));
    } else {
        // Both sides repeat a digit, so a mask would undercount. Row 112 against code 211 shares
        // two 1s and one 2, three in all; the middle 1 is in place, giving {1, 2}.
        std::array<int, 10> rowCount{};
        std::array<int, 10> codeCount{};
        for (int i = 0; i < row.length; ++i) {
            const auto at = static_cast<std::size_t>(i);
            ++rowCount[row.digits[at]];
            ++codeCount[code.digits[at]];
        }
        for (std::size_t d = 0; d < 10; ++d) shared += std::min(rowCount[d], codeCount[d]);
    }
    // Every digit in place is also counted in shared, so the difference is the misplaced ones and
    // is never negative.
    return RowScore{inPlace, shared - inPlace};
}

RowScore ScoreRow(std::string_view row, std::string_view code) {
    const auto r = Pack(row);
    const auto c = Pack(code);
    if (!r || !c || r->length != c->length) return RowScore{};
    return ScorePacked(*r, *c);
}

RowScore ScoreOfKind(HintKind kind) {
    switch (kind) {
        case HintKind::OneRightPlace:
            return RowScore{1, 0};
        case HintKind::OneWrongPlace:
            return RowScore{0, 1};
        case HintKind::TwoWrongPlace:
            return RowScore{0, 2};
        case HintKind::NoneRight:
            return RowScore{0, 0};
        case HintKind::TwoRightPlace:
            return RowScore{2, 0};
    }
    return RowScore{-1, -1};  // no row scores this
}

bool FitsKind(std::string_view row, std::string_view code, HintKind kind) {
    const auto r = Pack(row);
    const auto c = Pack(code);
    if (!r || !c || r->length != c->length) return false;
    return ScorePacked(*r, *c) == ScoreOfKind(kind);
}

// Entry n is the number n padded with zeros to the length, so entry 42 of length 3 is "042". The
// reference stays valid between calls, and call_once lets several threads make the first call.
const std::vector<PackedDigits>& AllCodes(int length) {
    static std::array<std::vector<PackedDigits>, 5> codes;
    static std::once_flag once;
    std::call_once(once, [] {
        for (int len = 1; len <= 4; ++len) {
            int count = 1;
            for (int i = 0; i < len; ++i) count *= 10;
            auto& list = codes[static_cast<std::size_t>(len)];
            list.reserve(static_cast<std::size_t>(count));
            for (int n = 0; n < count; ++n) {
                std::string text(static_cast<std::size_t>(len), '0');
                for (int i = len - 1, v = n; i >= 0; --i, v /= 10) {
                    text[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
                }
                list.push_back(*Pack(text));
            }
        }
    });
    static const std::vector<PackedDigits> none;
    return length >= 1 && length <= 4 ? codes[static_cast<std::size_t>(length)] : none;
}

namespace {

struct PackedClue {
    PackedDigits row;
    RowScore score;
};

// Packs the rows when they are all digit texts of one length 1..4; empty otherwise.
std::vector<PackedClue> PackRows(const std::vector<ClueRow>& rows) {
    std::vector<PackedClue> packed;
    for (const ClueRow& clue : rows) {
        const auto p = Pack(clue.digits);
        if (!p || (!packed.empty() && p->length != packed.front().row.length)) return {};
        packed.push_back(PackedClue{*p, ScoreOfKind(clue.kind)});
    }
    return packed;
}

template <typename OnFit>
void ForEachFit(const std::vector<ClueRow>& rows, OnFit onFit) {
    // No rows, or rows that cannot be packed together, mean no calls at all, not a fit for every
    // code. Otherwise fits arrive in ascending order.
    const std::vector<PackedClue> packed = PackRows(rows);
    if (packed.empty()) return;
    for (const PackedDigits& code : AllCodes(packed.front().row.length)) {
        bool fits = true;
        for (const PackedClue& clue : packed) {
            if (!(ScorePacked(clue.row, code) == clue.score)) {
                fits = false;
                break;
            }
        }
        if (fits) onFit(code);
    }
}

}  // namespace

int CountFittingCodes(const std::vector<ClueRow>& rows) {
    int count = 0;
    ForEachFit(rows, [&](const PackedDigits&) { ++count; });
    return count;
}

std::vector<std::string> FittingCodes(const std::vector<ClueRow>& rows) {
    std::vector<std::string> out;
    ForEachFit(rows, [&](const PackedDigits& code) { out.push_back(Unpack(code)); });
    return out;
}

int ClueUse::NeededCount() const { return std::popcount(neededRows); }

// A row is needed when some code fails that row and no other, since dropping it would let that
// code fit. With stopAtSecondFit the search ends at the second fit, so neededRows may then be
// incomplete.
ClueUse UseOfPackedClues(const PackedDigits* rows, const RowScore* scores, std::size_t count,
                         bool stopAtSecondFit) {
    ClueUse use;
    // Row k is recorded as bit k of a 32-bit mask, which limits the count.
    if (count == 0 || count > 32) return use;
    for (std::size_t k = 1; k < count; ++k) {
        if (rows[k].length != rows[0].length) return use;
    }
    for (const PackedDigits& code : AllCodes(rows[0].length)) {
        // Only a code that fails no row or exactly one matters; stop at its second failure.
        std::uint32_t failed = 0;
        bool twice = false;
        for (std::size_t k = 0; k < count && !twice; ++k) {
            if (ScorePacked(rows[k], code) == scores[k]) continue;
            // Set before the new bit is added: a first failure at row 0 leaves it false, and one
            // at row 2 then makes it true and ends the loop.
            twice = failed != 0;
            failed |= std::uint32_t{1} << k;
        }
        if (twice) continue;
        if (failed == 0) {
            ++use.fittingCodes;
            if (stopAtSecondFit && use.fittingCodes > 1) return use;
        } else {
            use.neededRows |= failed;
        }
    }
    // Rows that no code satisfies have no solution to protect, so none is reported as needed.
    if (use.fittingCodes == 0) use.neededRows = 0;
    return use;
}

ClueUse UseOfClues(const std::vector<ClueRow>& rows) {
    const std::vector<PackedClue> packed = PackRows(rows);
    std::vector<PackedDigits> digits;
    std::vector<RowScore> scores;
    for (const PackedClue& clue : packed) {
        digits.push_back(clue.row);
        scores.push_back(clue.score);
    }
    // Rows that could not be packed arrive as count 0, which returns before either pointer is
    // read.
    return UseOfPackedClues(digits.data(), scores.data(), digits.size(), false);
}

}  // namespace zk::levels
