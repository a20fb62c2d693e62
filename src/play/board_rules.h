#pragma once

// The board's play rules that need no scene: which cells a touch may pick up and which slots
// it may drop on, the pick-up and drop boxes, the answer check, the price of a wrong answer
// and the error message's time. The frame step (board_frame.cpp) applies them to the scene.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/math.h"
#include "play/difficulty.h"

namespace zk {

// The clue cells (1..20, row by row) tested at a touch start, in test order, and the number
// of answer slots tested at a touch end, for a difficulty. Before the first set-up (0) those
// of the smallest code; any value above 4 those of the largest.
std::span<const int> CellsTestedAtTouch(std::int32_t levelOpt);
int SlotsTestedAtDrop(std::int32_t levelOpt);

// Whether a touch at `touch` picks up a clue cell, or drops on an answer slot, whose centre is
// at `centre` on screen and whose rectangle is width x height: all edges included, a
// comparison with a value that is not a number a miss.
bool InPickUpBox(Vec2 touch, Vec2 centre, float width, float height);
bool InDropBox(Vec2 touch, Vec2 centre, float width, float height);

enum class AnswerVerdict { NotComplete, Wrong, Right };

// The answer check of a difficulty: complete when each of its slots holds a digit; then the
// slots' texts are compared with the code's digits in slot order, as exact text, and the first
// difference makes it wrong. `answerAt(i)` is read only as far as the comparison goes. A code
// digit that is none matches no answer; a difficulty outside 1..4 checks nothing.
template <class AnswerAt>
AnswerVerdict JudgeAnswer(std::int32_t levelOpt, const std::array<bool, 4>& filled,
                          const std::array<const std::optional<std::string>*, 4>& code,
                          AnswerAt&& answerAt) {
    const DifficultyInfo* info = InfoOf(levelOpt);
    if (info == nullptr) return AnswerVerdict::NotComplete;
    const auto used = static_cast<std::size_t>(info->codeLength);
    for (std::size_t s = 0; s < used; ++s) {
        if (!filled[s]) return AnswerVerdict::NotComplete;
    }
    for (std::size_t s = 0; s < used; ++s) {
        if (!code[s]->has_value() || answerAt(s) != **code[s]) return AnswerVerdict::Wrong;
    }
    return AnswerVerdict::Right;
}

// A wrong answer costs one life (saturating); the life icon (1..3, 0 for none) that the new
// count hides, and whether the game is lost.
struct LifeCharge {
    std::int32_t livesLeft = 0;
    int iconToHide = 0;
    bool lost = false;
};
LifeCharge ChargeLife(std::int32_t livesLeft);

// Whether the error message shown at game time `shownAt` (0: none is timed) is due to hide at
// game time `now`.
bool ErrorTimedOut(float shownAt, float now);

}  // namespace zk
