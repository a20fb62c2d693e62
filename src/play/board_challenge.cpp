// The challenge picture: the level just won or skipped, rebuilt without its number, time and
// coins, captured at the end of the frame and handed to the share sheet.

#include <exception>
#include <string>

#include "platform/capture_share.h"
#include "play/board.h"
#include "record/shared_picture.h"

namespace zk {

void TestTouch::HintChallenge() {
    hintChallenge = true;
    ChallengeFreinds();
}

void TestTouch::ChallengeFreinds() {
    challengeFriends = true;
    try {
        SetUpCurrentDifficulty();
    } catch (...) {
        // No picture without the level: the starting panel stays, and neither flag may
        // steer a later set-up or restore.
        challengeFriends = false;
        hintChallenge = false;
        throw;
    }
    gLevels.SetText("");
    gTimer.SetText("");
    lives1.Hide();
    lives2.Hide();
    lives3.Hide();
    goldCoin.Hide();
    BackButton.Hide();
    ResetButton.Hide();
    HintButton.Hide();
    gCoins.SetText("");
    gameScreen.Show();
    dnldTxt.Show();
    gameScreen1.Show();
    endGameSuccess.Hide();
    msg2Screen.Hide();
    // The flag stays set until the picture is taken: it holds the timer, so the frame step
    // that runs before the capture leaves the timer label blank. The restore clears it.
    challengeFriends = true;
    StartRoutine(ChallengeAndShare());
}

TimedRoutine TestTouch::ChallengeAndShare() {
    co_await WaitForEndOfFrame{};

    auto restore = [this] {
        lives1.Show();
        lives2.Show();
        lives3.Show();
        goldCoin.Show();
        BackButton.Show();
        ResetButton.Show();
        HintButton.Show();
        if (hintChallenge)
            msg2Screen.Show();
        else
            endGameSuccess.Show();
        gameScreen.Hide();
        gameScreen1.Hide();
        challengeFriends = false;
        hintChallenge = false;
        dnldTxt.Hide();
    };

    bool shared = false;
    bool restored = false;
    try {
        shared = CaptureAndShare(
            Grab(), Cache(), Share(), Log(),
            [&] {
                restored = true;
                restore();
            },
            kPictureFileName, kChallengeSubject, kChallengeText);
    } catch (const MissingReference& e) {
        // A service this front end lacks: the picture cannot be made, the screen still comes
        // back. A failing restore step is the scene's fault and ends the routine here.
        if (restored) throw;
        Log().Log(std::string("Capture and share: ") + e.what() + "; nothing shared");
        restore();
    }
    if (!shared) {
        messageScnText.SetText(kPictureFailedMessage);
        messageScreen.Show();
    }
}

}  // namespace zk
