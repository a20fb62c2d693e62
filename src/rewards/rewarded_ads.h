#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/component.h"

namespace zk {

// Rewarded videos and their four rewards: lives back to three, a level skip that shows the
// code, a background colour for seven days, 100 gold coins. It keeps one video loading or
// loaded, and reports each outcome on a message panel.
class RewardedAds : public SceneComponent {
public:
    static void Describe(Fields<RewardedAds>& f);

    void OnStart() override;

    void WatchVideo();
    void WatchVideoHint();
    void WatchVideoTheme();
    void AddGoldCoin();
    void OKBtnTransition();
    void HintMoveAhead1();

    void HandleRewardedAdFailedToLoad(RewardedVideo& video, const std::string& error);
    void HandleRewardedAdFailedToShow(RewardedVideo& video, const std::string& error);
    void HandleUserEarnedReward(RewardedVideo& video, const AdReward& reward);
    void HandleRewardedAdClosed(RewardedVideo& video);

private:
    friend class RewardedAdsProbe;

    void RequestRewardedAd();
    void ThemePickUp1();
    void SetThemeExpiry(int newTheme1);
    void VideoButton(int kind);
    // The message panel over the failure panel and the game screens.
    void ShowMessageOverBoard();
    // The hint-result panel in place of the hint offer and the game screens.
    void ShowHintResult();

    UiText text1;
    UiText newtheme;
    UiText OKtransition;
    UiText hintLevelText;
    std::int32_t watchVideoScn = 0;
    std::array<ObjectRef, 8> cv;  // cv1..cv8
    ObjectRef quad1;
    bool cond1 = false;
    std::array<MaterialRef, 18> thm;  // thm1c1..thm3c6 in slot order

    std::shared_ptr<RewardedVideo> video_;
    // Videos outlive the scene; their handlers check this before touching the component.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Attaches the four event handlers of `owner` to `video`, in the order failed to load, failed
// to show, earned reward, closed. They do nothing once `alive` has expired.
template <class T>
void AttachRewardedHandlers(RewardedVideo& video, T& owner, const std::shared_ptr<bool>& alive) {
    std::weak_ptr<bool> token = alive;
    video.onFailedToLoad = [&owner, token](RewardedVideo& v, const std::string& e) {
        if (!token.expired()) owner.HandleRewardedAdFailedToLoad(v, e);
    };
    video.onFailedToShow = [&owner, token](RewardedVideo& v, const std::string& e) {
        if (!token.expired()) owner.HandleRewardedAdFailedToShow(v, e);
    };
    video.onUserEarnedReward = [&owner, token](RewardedVideo& v, const AdReward& r) {
        if (!token.expired()) owner.HandleUserEarnedReward(v, r);
    };
    video.onClosed = [&owner, token](RewardedVideo& v) {
        if (!token.expired()) owner.HandleRewardedAdClosed(v);
    };
}

}  // namespace zk
