/*
 * Slides a knob between two ends of a track and stores the sound setting to match. OnCreate works
 * out the ends that OnStart and the slide rely on. While switching is set, each frame moves the
 * knob one step, and the step that passes the end flips isOn and stops the slide.
 */
#include "menus/toggle_btn.h"

#include <algorithm>

#include "record/saved_record.h"

namespace zk {

void ToggleBtn::Describe(Fields<ToggleBtn>& f) {
    f.Object("handle", &ToggleBtn::handle);
    f.Object("onIcon", &ToggleBtn::onIcon);
    f.Object("offIcon", &ToggleBtn::offIcon);
    f.Object("toggle", &ToggleBtn::toggle);
    f.Number("handleOffset", &ToggleBtn::handleOffset);
    f.Number("moveSpeed", &ToggleBtn::moveSpeed);
    f.Handler("OnClickBtn", &ToggleBtn::OnClickBtn);
}

void ToggleBtn::OnCreate() {
    handleTransform = handle;
    handleSize = handleTransform.SizeDelta().x;
    // Positions are measured from the track's centre: a track 200 wide, a knob of 60 and an offset
    // of 10 give 100 - 30 - 10 = 60, and -60 for off.
    onPosX = 0.5f * toggle.SizeDelta().x - 0.5f * handleSize - handleOffset;
    offPosX = -onPosX;
}

void ToggleBtn::OnStart() {
    // isOn starts false, so a stored 1 makes the knob slide to on over the first frames.
    if (Record().GetInt(SoundKey) == 1) switching = true;
    handleTransform.SetLocalPosition(Vec3{isOn ? onPosX : offPosX, 0.0f, 0.0f});
    if (isOn) {
        onIcon.Show();
        offIcon.Hide();
    } else {
        onIcon.Hide();
        offIcon.Show();
    }
}

void ToggleBtn::OnFrame() {
    if (switching) StartToggling(isOn);
}

// A click during a slide halts it with t kept; the next click resumes from there.
void ToggleBtn::OnClickBtn() { switching = !switching; }

// The direction is a copy, so the icons and stored value still follow this slide when SmoothlyMove
// flips isOn on the last step.
void ToggleBtn::StartToggling(bool slidingOff) {
    const float start = slidingOff ? onPosX : offPosX;
    const float end = slidingOff ? offPosX : onPosX;
    handleTransform.SetLocalPosition(SmoothlyMove(start, end));
    if (slidingOff) {
        onIcon.Hide();
        offIcon.Show();
    } else {
        onIcon.Show();
        offIcon.Hide();
    }
    Record().SetInt(SoundKey, slidingOff ? 0 : 1);
}

Vec3 ToggleBtn::SmoothlyMove(float startX, float endX) {
    t = t + moveSpeed * Frame().DeltaTime();
    const float x = startX + (endX - startX) * std::clamp(t, 0.0f, 1.0f);
    // Progress of exactly 1 is not yet the end; the slide finishes on the next step beyond it,
    // with x clamped to the end position.
    if (t > 1.0f) {
        t = 0.0f;
        switching = false;
        isOn = !isOn;
    }
    return Vec3{x, 0.0f, 0.0f};
}

}  // namespace zk
