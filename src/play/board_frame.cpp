// The board's frame step: timer, drag and drop of clue digits onto the answer slots, answer
// check, lives, error timeout; and the reset and quit buttons.

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "platform/saturating.h"
#include "play/board.h"
#include "play/difficulty.h"
#include "record/saved_record.h"

namespace zk {

namespace {

// A clue cell's pick-up box reaches its size divided by this from its centre: a little more
// than the cell, so a finger need not land exactly on it.
constexpr float kPickUpDivisor = 1.538f;
// An answer slot's drop box is the slot itself.
constexpr float kDropFactor = 0.5f;
// The dragged digit stays this far above the finger, so the finger does not hide it.
constexpr float kDragLift = 50.0f;
constexpr float kErrorSeconds = 2.0f;

// Cells tested at a touch start, by difficulty: columns 1 and 2 of the first row, column 3 of
// every row, column 4 of every row, then columns 1 and 2 of rows 2 to 5 (cell numbers).
constexpr int kBeginnerCells[] = {1, 2, 5, 6, 9, 10, 13, 14, 17, 18};
constexpr int kThreeDigitCells[] = {1, 2, 3, 7, 11, 15, 19, 5, 6, 9, 10, 13, 14, 17, 18};
constexpr int kInsaneCells[] = {1,  2,  3, 7, 11, 15, 19, 4,  8,  12,
                                16, 20, 5, 6, 9,  10, 13, 14, 17, 18};

const char* const kSlotNames[] = {"ImageA1", "ImageA2", "ImageA3", "ImageA4"};

// The columns a touch may pick up from and the slots it may drop on: the difficulty's code
// length. Before the first set-up (LevelOpt 0) the two of the smallest code.
int TouchColumns(std::int32_t levelOpt) {
    if (const DifficultyInfo* info = InfoOf(levelOpt)) return info->codeLength;
    return levelOpt >= 4 ? 4 : 2;
}

std::string CellName(int n) {
    std::string name = "ImageQ";
    name += static_cast<char>('0' + n / 10);
    name += static_cast<char>('0' + n % 10);
    return name;
}

std::string PointText(const Vec3& p) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f, %.1f)", static_cast<double>(p.x),
                  static_cast<double>(p.y), static_cast<double>(p.z));
    return buffer;
}

// Whole seconds, halves away from zero.
std::string SecondsText(float seconds) {
    return std::to_string(std::lround(static_cast<double>(seconds)));
}

}  // namespace

void TestTouch::OnStart() { cond1 = false; }

void TestTouch::OnFrame() {
    // 1. Timer.
    if (hasGameStarted && !challengeFriends) {
        timeTicker += Frame().DeltaTime();
        gTimer.SetText(SecondsText(timeTicker) + " sec");
    }

    // 2. Touch.
    if (hasGameStarted && Touches().TouchCount() > 0) {
        const Touch touch = Touches().GetTouch(0);
        if (touch.phase != TouchPhase::Stationary) {
            touchPos = Vec3{touch.position.x, touch.position.y, kCanvasDepth};
            switch (touch.phase) {
                case TouchPhase::Began: {
                    Log().Log("Began");
                    const int columns = TouchColumns(LevelOpt);
                    std::span<const int> cells = kBeginnerCells;
                    if (columns == 4)
                        cells = kInsaneCells;
                    else if (columns == 3)
                        cells = kThreeDigitCells;
                    for (int n : cells) {
                        CheckTouch(touchPos, tQ[static_cast<std::size_t>(n - 1)].Text(),
                                   CellName(n));
                    }
                    break;
                }
                case TouchPhase::Moved:
                    if (cond1) {
                        Find(movedObj.value_or(""))
                            .SetWorldPosition(CameraView::ScreenToWorldPoint(Vec3{
                                touch.position.x, touch.position.y + kDragLift, kCanvasDepth}));
                    }
                    break;
                case TouchPhase::Ended:
                    if (cond1) {
                        Log().Log("Ended");
                        const ObjectRef cell = Find(movedObj.value_or(""));
                        const int slots = TouchColumns(LevelOpt);
                        for (int s = 0; s < slots; ++s) CheckTouchEnd(touchPos, kSlotNames[s]);
                        Log().Log(PointText(movedObjVect));
                        cell.SetWorldPosition(CameraView::ScreenToWorldPoint(movedObjVect));
                        movedObjVect = Vec3{};
                        movedObj.reset();
                        movedObjText.reset();
                        cond1 = false;
                    }
                    break;
                case TouchPhase::Canceled:
                case TouchPhase::Stationary:
                    break;
            }
        }
    }

    // 3. Answer check.
    // Only a difficulty's code is checked; any other LevelOpt checks nothing.
    const DifficultyInfo* difficulty = InfoOf(LevelOpt);
    const int used = difficulty != nullptr ? difficulty->codeLength : 0;
    if (used > 0) {
        const std::array<bool, 4> filled{cond11, cond12, cond13, cond14};
        bool complete = true;
        for (int s = 0; s < used; ++s) complete = complete && filled[static_cast<std::size_t>(s)];
        if (complete) {
            const std::array<const std::optional<std::string>*, 4> code{&a11, &a12, &a13, &a14};
            bool right = true;
            for (std::size_t s = 0; s < static_cast<std::size_t>(used); ++s) {
                // An empty code digit (a token that matched nothing) matches no answer.
                if (!code[s]->has_value() || tA[s].Text() != **code[s]) {
                    hasError = true;
                    right = false;
                    break;
                }
            }
            if (right) {
                hasGameEnded = true;
                hasSucceeded = true;
                HintButton.Hide();
                BackButton.Hide();
                ResetButton.Hide();
            }
        }
    }

    // 4. Wrong answer.
    if (hasError) {
        livesLeft = SaturatingAdd(livesLeft, -1);
        Settings().SetInt(LivesKey, livesLeft);
        cond11 = cond12 = cond13 = cond14 = false;
        errStartTime = timeTicker;
        for (const UiText& slot : tA) slot.SetText("");
        hasError = false;
        errTxt.Show();
        if (livesLeft == 2) {
            lives3.Hide();
        } else if (livesLeft == 1) {
            lives2.Hide();
        } else if (livesLeft <= 0) {
            lives1.Hide();
            hasGameEnded = true;
            errTxt.Hide();
        }
    }

    // 5. Error timeout.
    if (errStartTime > 0.0f && timeTicker > errStartTime + kErrorSeconds) {
        errStartTime = 0.0f;
        errTxt.Hide();
    }

    // 6. End of game.
    if (hasGameEnded) EndOfGameStep();
}

void TestTouch::CheckTouch(const Vec3& touch, const std::optional<std::string>& digit,
                           const std::string& objectName) {
    const ObjectRef cell = Find(objectName);
    const Vec3 s = CameraView::WorldToScreenPoint(cell.WorldPosition());
    Log().Log(objectName + " : " + PointText(s));
    const float hw = cell.Width() / kPickUpDivisor;
    const float hh = cell.Height() / kPickUpDivisor;
    const bool hit = InBox(Vec2{touch.x, touch.y}, s.x - hw, s.y - hh, s.x + hw, s.y + hh);
    if (!hit) return;

    Vec3 home = s;
    if (cond1 && movedObj) {
        if (*movedObj == objectName) {
            // Picked up again while its drag is still open: its home is where it started.
            home = movedObjVect;
        } else {
            // Only one cell leaves its place: the one dragged before goes back home.
            Find(*movedObj).SetWorldPosition(CameraView::ScreenToWorldPoint(movedObjVect));
        }
    }
    movedObjVect = home;
    cell.SetWorldPosition(CameraView::ScreenToWorldPoint(Vec3{touch.x, touch.y, kCanvasDepth}));
    movedObj = objectName;
    movedObjText = digit;
    cond1 = true;
}

void TestTouch::CheckTouchEnd(const Vec3& touch, const std::string& slotName) {
    const ObjectRef slot = Find(slotName);
    const Vec3 s = CameraView::WorldToScreenPoint(slot.WorldPosition());
    const float hw = slot.Width() * kDropFactor;
    const float hh = slot.Height() * kDropFactor;

    bool* flag = nullptr;
    std::size_t index = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if (slotName == kSlotNames[i]) index = i;
    }
    if (slotName == kSlotNames[0])
        flag = &cond11;
    else if (slotName == kSlotNames[1])
        flag = &cond12;
    else if (slotName == kSlotNames[2])
        flag = &cond13;
    else if (slotName == kSlotNames[3])
        flag = &cond14;
    const bool filled = flag != nullptr && *flag;

    const bool inside = InBox(Vec2{touch.x, touch.y}, s.x - hw, s.y - hh, s.x + hw, s.y + hh);
    // One drop fills one slot: once the digit has landed, later slots are not touched.
    if (!inside || filled || flag == nullptr || !movedObjText) return;

    tA[index].SetText(*movedObjText);
    *flag = true;
    movedObj.reset();
    movedObjText.reset();
}

void TestTouch::ResetBtn() {
    for (const UiText& slot : tA) slot.SetText("");
    cond11 = cond12 = cond13 = cond14 = false;
}

void TestTouch::QuitBtn() { App().Quit(); }

}  // namespace zk
