/*
 * Steps through the tutorial by a single counter, sequence, from which DisplayScreen derives
 * everything visible. A forward or back press starts the transition and changes the counter; half
 * a second later the routine hides the transition and redraws for the new step. OnStart draws the
 * first step directly, without a transition.
 */
#include "menus/tap_to_continue.h"

#include <string>

namespace zk {

void TapToContinue::Describe(Fields<TapToContinue>& f) {
    f.Object("backBtn", &TapToContinue::backBtn);
    f.Object("fwdBtn", &TapToContinue::fwdBtn);
    f.Object("Q1Obj", &TapToContinue::Q1Obj);
    f.Object("AnswerObj", &TapToContinue::AnswerObj);
    f.Object("ResetBtn", &TapToContinue::ResetBtn);
    f.Object("Lvl", &TapToContinue::Lvl);
    f.Object("Life", &TapToContinue::Life);
    f.Object("Hint", &TapToContinue::Hint);
    f.Object("Timer", &TapToContinue::Timer);
    f.Object("Coins", &TapToContinue::Coins);
    for (std::size_t i = 0; i < 8; ++i) {
        f.Object("TextBox" + std::to_string(i + 1), &TapToContinue::TextBox, i);
    }
    f.Object("screenTransition", &TapToContinue::screenTransition);
    f.Label("seqText", &TapToContinue::seqText);
    f.Animator("transition", &TapToContinue::transition);
    f.Handler("ForwardBtn", &TapToContinue::ForwardBtn);
    f.Handler("BackwardBtn", &TapToContinue::BackwardBtn);
    f.Handler("ScreenMove", &TapToContinue::ScreenMove);
    f.Handler("ExitButton", &TapToContinue::ExitButton);
}

void TapToContinue::OnStart() { DisplayScreen(); }

void TapToContinue::ForwardBtn() {
    ScreenMove();
    // Changing the counter after ScreenMove still works: the routine suspends at its wait before
    // it reaches DisplayScreen, which therefore reads the new value.
    sequence += 1;
}

void TapToContinue::BackwardBtn() {
    ScreenMove();
    sequence -= 1;
}

// Also bound as a handler of its own; called that way it plays the transition and redraws the same
// step.
void TapToContinue::ScreenMove() {
    screenTransition.Show();
    StartRoutine(ScreenTransition());
}

TimedRoutine TapToContinue::ScreenTransition() {
    transition.SetTrigger("StartTransition");
    co_await WaitForSeconds{0.5};
    transition.ResetTrigger("StartTransition");
    transition.Rebind();
    screenTransition.Hide();
    DisplayScreen();
}

void TapToContinue::ExitButton() { Scenes().LoadScene("GameScreens"); }

void TapToContinue::DisplayScreen() {
    seqText.SetText(std::to_string(sequence));
    // Outside 1 to 8 only the number changes; the parts, boxes and buttons stay as they were, and
    // the table below is never indexed out of range.
    if (sequence < 1 || sequence > 8) return;
    // Board part shown at each step, in step order.
    const std::array<const ObjectRef*, 8> partOfStep = {&AnswerObj, &Q1Obj, &Life,     &Coins,
                                                        &Lvl,       &Timer, &ResetBtn, &Hint};
    // Steps count from 1 and the table from 0, so step 3 takes index 2, Life.
    const ObjectRef* shownPart = partOfStep[static_cast<std::size_t>(sequence - 1)];
    backBtn.SetShown(sequence != 1);
    fwdBtn.SetShown(sequence != 8);
    // Every part is set on each call, by comparing addresses with the chosen one, so the result
    // doesn't depend on which step was shown before.
    for (const ObjectRef* part :
         {&Q1Obj, &AnswerObj, &ResetBtn, &Life, &Coins, &Lvl, &Timer, &Hint}) {
        part->SetShown(part == shownPart);
    }
    for (std::size_t i = 0; i < TextBox.size(); ++i) {
        TextBox[i].SetShown(static_cast<std::int32_t>(i + 1) == sequence);
    }
}

}  // namespace zk
