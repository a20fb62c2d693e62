#include "fixedboard/move_by_touch.h"

namespace zk {

namespace {

// A box around a centre, edges included.
bool InBox(float px, float py, float cx, float cy, float halfW, float halfH) {
    return zk::InBox(Vec2{px, py}, cx - halfW, cy - halfH, cx + halfW, cy + halfH);
}

}  // namespace

void MoveByTouch::Describe(Fields<MoveByTouch>& f) {
    for (std::size_t i = 0; i < 15; ++i) {
        f.Label("TA" + std::to_string(i + 1), &MoveByTouch::TA, i);
    }
    f.Label("HA1", &MoveByTouch::HA1);
    f.Label("HA2", &MoveByTouch::HA2);
    f.Label("HA3", &MoveByTouch::HA3);
}

void MoveByTouch::OnStart() {
    // The slots count as empty again; their labels keep whatever the scene shows.
    cond1 = false;
    condA1 = false;
    condA2 = false;
    condA3 = false;
}

void MoveByTouch::OnFrame() {
    TouchSource& touches = Touches();
    if (touches.TouchCount() == 0) return;
    const Touch touch = touches.GetTouch(0);  // only the first finger counts
    const Vec3 point{touch.position.x, touch.position.y, 0.0f};

    const ObjectRef first = Find("ImageQ1");
    const ObjectRef screen = Find("GameScreen");
    const float s = screen.CanvasScaleFactor();
    widthImage = s * first.Width() * 0.5f;
    heightImage = first.Height() * s * 0.5f;

    switch (touch.phase) {
        case TouchPhase::Began:
            if (cond1) return;  // a drag whose touch was cancelled is still under way
            for (std::size_t i = 0; i < TA.size(); ++i) {
                CheckTouch(point, widthImage, heightImage, TA[i].Text(),
                           "ImageQ" + std::to_string(i + 1));
            }
            return;
        case TouchPhase::Moved:
            if (cond1) Find(movedObj).SetWorldPosition(point);
            return;
        case TouchPhase::Ended:
            if (cond1) CheckTouchEnd(movedObj, widthImage, heightImage, movedText);
            return;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            return;
    }
}

void MoveByTouch::CheckTouch(const Vec3& touchPosition, float w1, float h1,
                             const std::string& answerText, const std::string& QuestObj) {
    const ObjectRef image = Find(QuestObj);
    const Vec3 c = image.WorldPosition();
    if (!InBox(touchPosition.x, touchPosition.y, c.x, c.y, w1, h1)) return;

    // A later image under the same touch takes the drag over. The earlier one goes back to
    // its place: only the dragged image returns at the drop, so left at the finger it would
    // stay off its place for good.
    if (cond1 && movedObj != QuestObj) Find(movedObj).SetWorldPosition(movedObjVector);

    image.SetWorldPosition(Vec3{touchPosition.x, touchPosition.y, 0.0f});
    movedObj = QuestObj;
    movedText = answerText;
    cond1 = true;
    movedObjVector = c;
}

void MoveByTouch::CheckTouchEnd(const std::string& movedObj1, float w1, float h1,
                                const std::string& answerText) {
    const ObjectRef image = Find(movedObj1);
    const Vec3 at = image.WorldPosition();

    struct Slot {
        const char* name;
        UiText* label;
        bool* filled;
    };
    const std::array<Slot, 3> slots{
        {{"ImageA1", &HA1, &condA1}, {"ImageA2", &HA2, &condA2}, {"ImageA3", &HA3, &condA3}}};
    for (const Slot& slot : slots) {
        const Vec3 p = Find(slot.name).WorldPosition();
        if (InBox(p.x, p.y, at.x, at.y, w1, h1) && !*slot.filled) {
            slot.label->SetText(answerText);
            *slot.filled = true;
        }
    }

    image.SetWorldPosition(movedObjVector);
    cond1 = false;
    movedObj.clear();
    movedObjVector = Vec3{};
}

}  // namespace zk
