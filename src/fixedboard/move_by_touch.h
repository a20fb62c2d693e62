#pragma once

// The fixed-level drag board: fifteen clue images "ImageQ1".."ImageQ15" on the screen canvas
// "GameScreen" are dragged by the first finger; a drop writes the image's digit into every
// empty answer slot "ImageA1".."ImageA3" whose centre lies in the dropped image's box, and the
// image goes back to where it was picked up. Positions are world positions, which equal touch
// pixels on a screen canvas.

#include <array>
#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace zk {

class MoveByTouch : public SceneComponent {
public:
    static void Describe(Fields<MoveByTouch>& f);

    void OnStart() override;
    void OnFrame() override;

private:
    friend class MoveByTouchProbe;  // tests read the board's state through this

    void CheckTouch(const Vec3& touchPosition, float w1, float h1, const std::string& answerText,
                    const std::string& QuestObj);
    void CheckTouchEnd(const std::string& movedObj1, float w1, float h1,
                       const std::string& answerText);

    // --- scene-bound ---
    std::array<UiText, 15> TA;  // TA1..TA15: the digit of ImageQ1..ImageQ15
    UiText HA1, HA2, HA3;       // the digits shown in ImageA1..ImageA3

    // --- state ---
    float widthImage = 0.0f;                              // half width of the hit box, pixels
    float heightImage = 0.0f;                             // half height of the hit box, pixels
    bool cond1 = false;                                   // a drag is under way
    bool condA1 = false, condA2 = false, condA3 = false;  // answer slot filled
    std::string movedObj;                                 // empty while nothing is dragged
    std::string movedText;
    Vec3 movedObjVector;  // where the dragged image was picked up
};

}  // namespace zk
