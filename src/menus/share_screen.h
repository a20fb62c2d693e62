#pragma once

#include "platform/component.h"

namespace zk {

// The score board's share button: the board as a picture, through the share sheet.
class ShareScreen : public SceneComponent {
public:
    static void Describe(Fields<ShareScreen>& f);

    void ClickToShare();

private:
    TimedRoutine TakeSSAndShare();

    ObjectRef shareBtn;
    ObjectRef BackBtn;
    ObjectRef dwnldTxt;
};

}  // namespace zk
