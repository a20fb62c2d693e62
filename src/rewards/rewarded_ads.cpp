/*
 * Four buttons each store a reward kind and then either show the loaded video or report a retry
 * message. When the video's events come in, the handlers switch on that stored kind to grant the
 * reward and choose the panels. cond1 carries the news of a granted reward from the reward event
 * to the close event, which clears it. A new video is requested at the start, after a reward,
 * after a failed load or show, and after a close that finds its reward missing. The rewards live
 * in the saved record, so colours are repainted from there.
 */
#include "rewards/rewarded_ads.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/saturating.h"
#include "platform/text_number.h"
#include "play/level_skip.h"
#include "record/saved_record.h"
#include "rewards/theme_slots.h"

namespace zk {

namespace {
constexpr std::string_view kRetry = "Something went wrong. Retry!!";
constexpr std::string_view kWatchAll = "Watch complete video.";
}  // namespace

void RewardedAds::Describe(Fields<RewardedAds>& f) {
    f.Label("text1", &RewardedAds::text1);
    f.Label("newtheme", &RewardedAds::newtheme);
    f.Label("OKtransition", &RewardedAds::OKtransition);
    f.Label("hintLevelText", &RewardedAds::hintLevelText);
    // Names count from 1 and indexes from 0: "cv1" is cv[0] and "cv8" is cv[7].
    for (std::size_t i = 0; i < 8; ++i) f.Object("cv" + std::to_string(i + 1), &RewardedAds::cv, i);
    f.Object("quad1", &RewardedAds::quad1);
    for (int slot = 1; slot <= kThemeSlots; ++slot) {
        // Slot 8 gives 7 / 6 + 1 = 2 and 7 % 6 + 1 = 2, so "thm2c2" fills thm[7].
        f.Material(
            "thm" + std::to_string((slot - 1) / 6 + 1) + "c" + std::to_string((slot - 1) % 6 + 1),
            &RewardedAds::thm, static_cast<std::size_t>(slot - 1));
    }
    f.Handler("WatchVideo", &RewardedAds::WatchVideo);
    f.Handler("WatchVideoHint", &RewardedAds::WatchVideoHint);
    f.Handler("WatchVideoTheme", &RewardedAds::WatchVideoTheme);
    f.Handler("AddGoldCoin", &RewardedAds::AddGoldCoin);
    f.Handler("OKBtnTransition", &RewardedAds::OKBtnTransition);
    f.Handler("HintMoveAhead1", &RewardedAds::HintMoveAhead1);
}

void RewardedAds::OnStart() {
    RewardedVideos().Initialize(std::function<void()>([] {}));
    RewardedVideos().Initialize(Config().Get("AdAppId"));
    RequestRewardedAd();
}

void RewardedAds::RequestRewardedAd() {
    video_ = RewardedVideos().CreateRewardedVideo(Config().Get("RewardedAdUnitId"));
    // The handlers go on before Load, so that an event raised by loading already finds them.
    AttachRewardedHandlers(*video_, *this, alive_);
    video_->Load(AdRequest{});
}

void RewardedAds::VideoButton(int kind) {
    // The kind must be stored before Show, because the event handlers take no kind of their own
    // and read it from here.
    watchVideoScn = kind;
    // OKBtnTransition later reads the kind back from this label to choose the next panel.
    OKtransition.SetText(std::to_string(kind));
    if (video_ && video_->IsLoaded()) {
        video_->Show();
        return;
    }
    text1.SetText(kRetry);
    if (kind == 1 || kind == 2) {
        ShowMessageOverBoard();
    } else {
        cv[0].Show();
        // A theme video that could not start leaves the choice unchanged, so quad1 goes back to
        // the stored colour.
        if (kind == 3) ThemePickUp1();
    }
}

void RewardedAds::WatchVideo() { VideoButton(1); }
void RewardedAds::WatchVideoHint() { VideoButton(2); }
void RewardedAds::WatchVideoTheme() { VideoButton(3); }
void RewardedAds::AddGoldCoin() { VideoButton(4); }

void RewardedAds::HintMoveAhead1() { SkipLevel(Record(), hintLevelText.Text()); }

void RewardedAds::HandleUserEarnedReward(RewardedVideo&, const AdReward&) {
    // Tells the close event that this video paid out.
    cond1 = true;
    switch (watchVideoScn) {
        case 1:
            Record().SetInt(LivesKey, 3);
            text1.SetText("Lives successfully loaded");
            ShowMessageOverBoard();
            break;
        case 2:
            HintMoveAhead1();
            ShowHintResult();
            break;
        case 3: {
            const std::int32_t slot = ParseLabelNumber(newtheme.Text());
            // Stored before ThemePickUp1, which takes the slot from the record and not from the
            // label.
            Record().SetInt(ThemeKey, slot);
            ThemePickUp1();
            SetThemeExpiry(slot);
            text1.SetText("Theme successfully selected");
            cv[0].Show();
            break;
        }
        case 4: {
            // A balance of 250 becomes 350; one near the top of the range stops at the limit
            // instead of wrapping to a negative number.
            const std::int32_t sum = SaturatingAdd(Record().GetInt(CoinsKey), 100);
            Record().SetInt(CoinsKey, sum);
            text1.SetText("100 Gold coins successfully added. Total Gold Coin is " +
                          std::to_string(sum));
            cv[0].Show();
            break;
        }
        default:
            break;
    }
    // The next video is requested here, so the close handler asks for one only where it finds no
    // reward.
    RequestRewardedAd();
}

void RewardedAds::HandleRewardedAdClosed(RewardedVideo&) {
    switch (watchVideoScn) {
        case 1:
            // Lives are judged by the stored count, not by cond1; the reward event has already
            // written 3.
            if (Record().GetInt(LivesKey) == 3) {
                text1.SetText("Lives successfully loaded");
            } else {
                text1.SetText(kWatchAll);
                RequestRewardedAd();
            }
            ShowMessageOverBoard();
            break;
        case 2:
            if (cond1) {
                ShowHintResult();
            } else {
                text1.SetText(kWatchAll);
                RequestRewardedAd();
                ShowMessageOverBoard();
            }
            // ShowMessageOverBoard leaves cv[4] alone, so the branch without a reward needs this
            // line to hide it.
            cv[4].Hide();
            break;
        case 3:
            if (cond1) {
                text1.SetText("Theme successfully loaded");
            } else {
                text1.SetText(kWatchAll);
                RequestRewardedAd();
                ThemePickUp1();
            }
            cv[0].Show();
            cv[7].Hide();
            break;
        case 4:
            if (cond1) {
                text1.SetText("100 Gold coins successfully added");
            } else {
                text1.SetText(kWatchAll);
                RequestRewardedAd();
            }
            cv[0].Show();
            break;
        default:
            break;
    }
    // Cleared for every kind, or the next video would count as rewarded even if it was closed
    // early.
    cond1 = false;
}

void RewardedAds::HandleRewardedAdFailedToShow(RewardedVideo&, const std::string&) {
    switch (watchVideoScn) {
        case 1:
            text1.SetText(kRetry);
            ShowMessageOverBoard();
            break;
        case 2:
            text1.SetText(kRetry);
            cv[4].Hide();
            cv[0].Show();
            cv[2].Hide();
            cv[3].Hide();
            cv[5].Hide();
            break;
        case 3:
            text1.SetText(kRetry);
            cv[0].Show();
            ThemePickUp1();
            break;
        case 4:
            text1.SetText(kRetry);
            cv[0].Show();
            break;
        default:
            break;
    }
    // No reward was granted; a new video replaces the one that failed, ready for the next press.
    RequestRewardedAd();
}

void RewardedAds::HandleRewardedAdFailedToLoad(RewardedVideo&, const std::string&) {
    RequestRewardedAd();
}

void RewardedAds::ShowMessageOverBoard() {
    cv[0].Show();
    cv[1].Hide();
    cv[2].Hide();
    cv[3].Hide();
}

void RewardedAds::ShowHintResult() {
    cv[4].Hide();
    cv[2].Hide();
    cv[3].Hide();
    cv[5].Show();
}

void RewardedAds::OKBtnTransition() {
    // Kinds 1 and 2 continue on cv[6], kinds 3 and 4 on cv[7]; 0 is reported as an error and other
    // values change nothing.
    const std::int32_t kind = ParseLabelNumber(OKtransition.Text());
    if (kind == 1 || kind == 2) {
        cv[6].Show();
    } else if (kind == 3 || kind == 4) {
        cv[7].Show();
    } else if (kind == 0) {
        text1.SetText("Error");
        cv[0].Show();
    }
}

void RewardedAds::ThemePickUp1() {
    const std::int32_t slot = Record().GetInt(ThemeKey);
    // The range check protects the index: a stored 0 would otherwise become a huge std::size_t.
    // Outside 1..18 the material stays as it is.
    if (slot >= 1 && slot <= kThemeSlots)
        quad1.SetMaterial(thm[static_cast<std::size_t>(slot - 1)].Get());
}

void RewardedAds::SetThemeExpiry(int newTheme1) {
    SetSlotExpiry(Record(), LocalClock(), newTheme1);
}

}  // namespace zk
