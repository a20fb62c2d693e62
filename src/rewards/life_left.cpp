/*
 * Gives back three lives after a ten-minute wait or for a watched rewarded video. Both ways meet
 * in the saved record: the frame check and the reward handler write the lives there, and a frame
 * that finds them other than 0 hides the panel. The reward and failure handlers each request the
 * next video.
 */
#include "rewards/life_left.h"

#include <cmath>

#include "record/date_time_text.h"
#include "record/saved_record.h"
#include "rewards/rewarded_ads.h"

namespace zk {

namespace {
constexpr double kCoolDownSeconds = 600.0;
constexpr std::string_view kLoaded = "Successfully loaded Lives";
constexpr std::string_view kRetry = "Something went wrong. Retry!!";
}  // namespace

void LifeLeft::Describe(Fields<LifeLeft>& f) {
    f.Object("noLives1", &LifeLeft::noLives1);
    f.Object("difficultScreen", &LifeLeft::difficultScreen);
    f.Object("messageScreen", &LifeLeft::messageScreen);
    f.Label("text1", &LifeLeft::text1);
    f.Label("messageScnText", &LifeLeft::messageScnText);
    f.Handler("WatchVideo1", &LifeLeft::WatchVideo1);
}

void LifeLeft::OnStart() { RequestRewardedAd(); }

void LifeLeft::OnFrame() {
    if (Record().GetInt(LivesKey) == 0) {
        // A stored time that cannot be read parses as LocalTime::Earliest(), so the wait counts as
        // over in this same frame.
        const LocalTime lost = ParseDateTimeLenient(Record().GetString(LivesOutTimeKey));
        const double elapsed = SecondsBetween(lost, LocalClock().Now());
        const long long left = std::llround(kCoolDownSeconds - elapsed);
        text1.SetText(std::to_string(left) + " seconds left");
        // Strictly more than 600: at 599.6 seconds the rounded text already reads 0, yet the panel
        // stays until a later frame.
        if (elapsed > kCoolDownSeconds) {
            Record().SetInt(LivesKey, 3);
            noLives1.Hide();
        } else {
            noLives1.Show();
        }
    } else {
        noLives1.Hide();
    }
    difficultScreen.Show();
}

void LifeLeft::RequestRewardedAd() {
    video_ = RewardedVideos().CreateRewardedVideo(Config().Get("LivesRewardedAdUnitId"));
    // Attached before Load, so an early result already finds its handlers.
    AttachRewardedHandlers(*video_, *this, alive_);
    video_->Load(AdRequest{});
}

void LifeLeft::WatchVideo1() {
    if (video_ && video_->IsLoaded()) video_->Show();
}

void LifeLeft::HandleUserEarnedReward(RewardedVideo&, const AdReward&) {
    Record().SetInt(LivesKey, 3);
    messageScnText.SetText(kLoaded);
    messageScreen.Show();
    RequestRewardedAd();
}

void LifeLeft::HandleRewardedAdFailedToLoad(RewardedVideo&, const std::string&) {
    messageScnText.SetText(kRetry);
    messageScreen.Show();
    RequestRewardedAd();
}

void LifeLeft::HandleRewardedAdFailedToShow(RewardedVideo&, const std::string&) {
    messageScnText.SetText(kRetry);
    messageScreen.Show();
    RequestRewardedAd();
}

void LifeLeft::HandleRewardedAdClosed(RewardedVideo&) {
    // When the reward came first, its handler has set 3 lives and requested the next video, so
    // only the message is left.
    if (Record().GetInt(LivesKey) == 3) {
        messageScnText.SetText(kLoaded);
        messageScreen.Show();
    } else {
        messageScnText.SetText("Watch complete video.");
        messageScreen.Show();
        RequestRewardedAd();
    }
}

}  // namespace zk
