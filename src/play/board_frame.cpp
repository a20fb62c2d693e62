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
#include "play/board_rules.h"
#include "record/saved_record.h"

namespace zk {

namespace {

// The dragged digit stays this far above the finger, so the finger does not hide it.
constexpr float kDragLift = 50.0f;

constexpr std::array<const char*, 4> kSlotNames{"ImageA1", "ImageA2", "ImageA3", "ImageA4"};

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

Vec2 OnScreen(const Vec3& p) { return Vec2{p.x, p.y}; }

// Slot 0..3 of an answer slot's object name; none for any other name.
std::optional<std::size_t> SlotIndex(const std::string& slotName) {
    for (std::size_t i = 0; i < kSlotNames.size(); ++i) {
        if (slotName == kSlotNames[i]) return i;
    }
    return std::nullopt;
}

}  // namespace

void TestTouch::OnStart() { cond1 = false; }

void TestTouch::OnFrame() {
    TimerStep();
    TouchStep();
    AnswerCheckStep();
    if (hasError) WrongAnswerStep();
    ErrorTimeoutStep();
    // Last: the end of game sees everything the steps before changed in this frame.
    if (hasGameEnded) EndOfGameStep();
}

void TestTouch::TimerStep() {
    if (!hasGameStarted || challengeFriends) return;
    timeTicker += Frame().DeltaTime();
    gTimer.SetText(SecondsText(timeTicker) + " sec");
}

void TestTouch::TouchStep() {
    if (!hasGameStarted || Touches().TouchCount() <= 0) return;
    const Touch touch = Touches().GetTouch(0);
    if (touch.phase == TouchPhase::Stationary) return;
    touchPos = Vec3{touch.position.x, touch.position.y, kCanvasDepth};
    switch (touch.phase) {
        case TouchPhase::Began:
            PickUpStep();
            break;
        case TouchPhase::Moved:
            if (cond1) FollowFingerStep(touch.position);
            break;
        case TouchPhase::Ended:
            if (cond1) DropStep();
            break;
        case TouchPhase::Canceled:
        case TouchPhase::Stationary:
            break;
    }
}

void TestTouch::PickUpStep() {
    Log().Log("Began");
    for (int n : CellsTestedAtTouch(LevelOpt)) {
        CheckTouch(touchPos, tQ[static_cast<std::size_t>(n - 1)].Text(), CellName(n));
    }
}

void TestTouch::FollowFingerStep(Vec2 finger) {
    Find(movedObj.value_or(""))
        .SetWorldPosition(
            CameraView::ScreenToWorldPoint(Vec3{finger.x, finger.y + kDragLift, kCanvasDepth}));
}

void TestTouch::DropStep() {
    Log().Log("Ended");
    const ObjectRef cell = Find(movedObj.value_or(""));
    const int slots = SlotsTestedAtDrop(LevelOpt);
    for (int s = 0; s < slots; ++s)
        CheckTouchEnd(touchPos, kSlotNames[static_cast<std::size_t>(s)]);
    Log().Log(PointText(movedObjVect));
    cell.SetWorldPosition(CameraView::ScreenToWorldPoint(movedObjVect));
    movedObjVect = Vec3{};
    movedObj.reset();
    movedObjText.reset();
    cond1 = false;
}

void TestTouch::AnswerCheckStep() {
    const AnswerVerdict verdict =
        JudgeAnswer(LevelOpt, {cond11, cond12, cond13, cond14}, {&a11, &a12, &a13, &a14},
                    [this](std::size_t s) { return tA[s].Text(); });
    if (verdict == AnswerVerdict::Wrong) {
        hasError = true;
    } else if (verdict == AnswerVerdict::Right) {
        hasGameEnded = true;
        hasSucceeded = true;
        HintButton.Hide();
        BackButton.Hide();
        ResetButton.Hide();
    }
}

void TestTouch::WrongAnswerStep() {
    const LifeCharge charge = ChargeLife(livesLeft);
    livesLeft = charge.livesLeft;
    Record().SetInt(LivesKey, livesLeft);
    cond11 = cond12 = cond13 = cond14 = false;
    errStartTime = timeTicker;
    for (const UiText& slot : tA) slot.SetText("");
    hasError = false;
    errTxt.Show();
    const std::array<const ObjectRef*, 3> icons{&lives1, &lives2, &lives3};
    if (charge.iconToHide > 0) icons[static_cast<std::size_t>(charge.iconToHide - 1)]->Hide();
    if (charge.lost) {
        hasGameEnded = true;
        errTxt.Hide();
    }
}

void TestTouch::ErrorTimeoutStep() {
    if (!ErrorTimedOut(errStartTime, timeTicker)) return;
    errStartTime = 0.0f;
    errTxt.Hide();
}

void TestTouch::CheckTouch(const Vec3& touch, const std::optional<std::string>& digit,
                           const std::string& objectName) {
    const ObjectRef cell = Find(objectName);
    const Vec3 s = CameraView::WorldToScreenPoint(cell.WorldPosition());
    Log().Log(objectName + " : " + PointText(s));
    if (!InPickUpBox(OnScreen(touch), OnScreen(s), cell.Width(), cell.Height())) return;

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
    const bool inside = InDropBox(OnScreen(touch), OnScreen(s), slot.Width(), slot.Height());
    const std::optional<std::size_t> index = SlotIndex(slotName);
    const std::array<bool*, 4> filled{&cond11, &cond12, &cond13, &cond14};
    // One drop fills one slot: once the digit has landed, later slots are not touched.
    if (!inside || !index || *filled[*index] || !movedObjText) return;

    tA[*index].SetText(*movedObjText);
    *filled[*index] = true;
    movedObj.reset();
    movedObjText.reset();
}

void TestTouch::ResetBtn() {
    for (const UiText& slot : tA) slot.SetText("");
    cond11 = cond12 = cond13 = cond14 = false;
}

void TestTouch::QuitBtn() { App().Quit(); }

}  // namespace zk
