#include "menus/share_screen.h"

#include <string>

#include "platform/capture_share.h"
#include "record/shared_picture.h"

namespace zk {

void ShareScreen::Describe(Fields<ShareScreen>& f) {
    f.Object("shareBtn", &ShareScreen::shareBtn);
    f.Object("BackBtn", &ShareScreen::BackBtn);
    f.Object("dwnldTxt", &ShareScreen::dwnldTxt);
    f.Handler("ClickToShare", &ShareScreen::ClickToShare);
}

void ShareScreen::ClickToShare() {
    // The swap comes before the routine's wait, so the frame that is captured shows dwnldTxt in
    // place of the two buttons.
    shareBtn.Hide();
    BackBtn.Hide();
    dwnldTxt.Show();
    StartRoutine(TakeSSAndShare());
}

TimedRoutine ShareScreen::TakeSSAndShare() {
    co_await WaitForEndOfFrame{};
    // A failure is logged by the procedure; the buttons come back either way, and the player
    // is told that nothing was shared.
    const bool shared = CaptureAndShare(
        Grab(), Cache(), Share(), Log(),
        [this] {
            shareBtn.Show();
            BackBtn.Show();
            dwnldTxt.Hide();
        },
        kPictureFileName, kScoreSubject, kScoreText);
    if (!shared) Notice().Post(std::string(kPictureFailedMessage));
}

}  // namespace zk
