#pragma once

#include "platform/component.h"

namespace zk {

// The animated sound switch: a knob that slides between an off end and an on end of its
// track, with an icon for each state; it stores the sound setting while it slides.
class ToggleBtn : public SceneComponent {
public:
    static void Describe(Fields<ToggleBtn>& f);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

    void OnClickBtn();

private:
    friend class ToggleBtnProbe;

    void StartToggling(bool slidingOff);
    Vec3 SmoothlyMove(float startX, float endX);

    bool isOn = false;
    ObjectRef handle;
    ObjectRef onIcon;
    ObjectRef offIcon;
    ObjectRef handleTransform;
    float handleSize = 0.0f;
    float onPosX = 0.0f;
    float offPosX = 0.0f;
    ObjectRef toggle;
    float handleOffset = 0.0f;
    float moveSpeed = 0.0f;
    float t = 0.0f;
    bool switching = false;
};

}  // namespace zk
