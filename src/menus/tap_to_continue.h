#pragma once

#include <array>

#include "platform/component.h"

namespace zk {

// The tutorial: eight steps, each showing one part of a picture of the board with its own
// explanation box; forward and back buttons change the step behind a short transition.
class TapToContinue : public SceneComponent {
public:
    static void Describe(Fields<TapToContinue>& f);

    void OnStart() override;

    void ForwardBtn();
    void BackwardBtn();
    void ScreenMove();
    TimedRoutine ScreenTransition();
    void ExitButton();

private:
    friend class TapToContinueProbe;

    void DisplayScreen();

    ObjectRef backBtn;
    ObjectRef fwdBtn;
    ObjectRef Q1Obj;
    ObjectRef AnswerObj;
    ObjectRef ResetBtn;
    ObjectRef Lvl;
    ObjectRef Life;
    ObjectRef Hint;
    ObjectRef Timer;
    ObjectRef Coins;
    std::array<ObjectRef, 8> TextBox;  // TextBox1..TextBox8
    ObjectRef screenTransition;
    std::int32_t sequence = 1;
    UiText seqText;
    AnimatorTriggers transition;
};

}  // namespace zk
