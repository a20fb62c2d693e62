#pragma once

#include <memory>
#include <string>

#include "platform/component.h"

namespace zk {

// The lives cool-down panel: while no life is stored it counts down the 600 seconds from the
// moment the last life was lost and then stores three lives; its own rewarded video gives the
// three lives at once.
class LifeLeft : public SceneComponent {
public:
    static void Describe(Fields<LifeLeft>& f);

    void OnStart() override;
    void OnFrame() override;

    void WatchVideo1();

    void HandleRewardedAdFailedToLoad(RewardedVideo& video, const std::string& error);
    void HandleRewardedAdFailedToShow(RewardedVideo& video, const std::string& error);
    void HandleUserEarnedReward(RewardedVideo& video, const AdReward& reward);
    void HandleRewardedAdClosed(RewardedVideo& video);

private:
    void RequestRewardedAd();

    ObjectRef noLives1;
    ObjectRef difficultScreen;
    ObjectRef messageScreen;
    UiText text1;
    UiText messageScnText;

    std::shared_ptr<RewardedVideo> video_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zk
