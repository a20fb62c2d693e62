// The board's play rules that need no scene.

#include "play/board_rules.h"

#include "platform/saturating.h"
#include "platform/scene.h"

namespace zk {

namespace {

// A clue cell's pick-up box reaches its size divided by this from its centre: a little more
// than the cell, so a finger need not land exactly on it.
constexpr float kPickUpDivisor = 1.538f;
// An answer slot's drop box is the slot itself.
constexpr float kDropFactor = 0.5f;
constexpr float kErrorSeconds = 2.0f;

// Cells tested at a touch start, by difficulty: columns 1 and 2 of the first row, column 3 of
// every row, column 4 of every row, then columns 1 and 2 of rows 2 to 5 (cell numbers).
constexpr int kBeginnerCells[] = {1, 2, 5, 6, 9, 10, 13, 14, 17, 18};
constexpr int kThreeDigitCells[] = {1, 2, 3, 7, 11, 15, 19, 5, 6, 9, 10, 13, 14, 17, 18};
constexpr int kInsaneCells[] = {1,  2,  3, 7, 11, 15, 19, 4,  8,  12,
                                16, 20, 5, 6, 9,  10, 13, 14, 17, 18};

// The columns a touch may pick up from and the slots it may drop on: the difficulty's code
// length. Before the first set-up (LevelOpt 0) the two of the smallest code.
int TouchColumns(std::int32_t levelOpt) {
    if (const DifficultyInfo* info = InfoOf(levelOpt)) return info->codeLength;
    return levelOpt >= 4 ? 4 : 2;
}

bool InBoxAround(Vec2 touch, Vec2 centre, float halfWidth, float halfHeight) {
    return InBox(touch, centre.x - halfWidth, centre.y - halfHeight, centre.x + halfWidth,
                 centre.y + halfHeight);
}

}  // namespace

std::span<const int> CellsTestedAtTouch(std::int32_t levelOpt) {
    switch (TouchColumns(levelOpt)) {
        case 4:
            return kInsaneCells;
        case 3:
            return kThreeDigitCells;
        default:
            return kBeginnerCells;
    }
}

int SlotsTestedAtDrop(std::int32_t levelOpt) { return TouchColumns(levelOpt); }

bool InPickUpBox(Vec2 touch, Vec2 centre, float width, float height) {
    return InBoxAround(touch, centre, width / kPickUpDivisor, height / kPickUpDivisor);
}

bool InDropBox(Vec2 touch, Vec2 centre, float width, float height) {
    return InBoxAround(touch, centre, width * kDropFactor, height * kDropFactor);
}

LifeCharge ChargeLife(std::int32_t livesLeft) {
    LifeCharge charge;
    charge.livesLeft = SaturatingAdd(livesLeft, -1);
    if (charge.livesLeft == 2) {
        charge.iconToHide = 3;
    } else if (charge.livesLeft == 1) {
        charge.iconToHide = 2;
    } else if (charge.livesLeft <= 0) {
        charge.iconToHide = 1;
        charge.lost = true;
    }
    return charge;
}

bool ErrorTimedOut(float shownAt, float now) {
    return shownAt > 0.0f && now > shownAt + kErrorSeconds;
}

}  // namespace zk
