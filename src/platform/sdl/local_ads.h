#pragma once

// Advertising on the desktop, served locally: a rewarded "video" is a full-screen countdown
// with a close button, a banner is a strip along the bottom of the screen. The front end
// draws both from the state these classes expose and hands them taps and frame time.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/services.h"

namespace zk {

// A rectangle in screen pixels, origin bottom left.
struct Box {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    bool Contains(Vec2 p) const { return InBox(p, x, y, x + w, y + h); }
};

class LocalRewardedVideo;

class LocalRewardedVideoService : public RewardedVideoService {
public:
    static constexpr double kLoadSeconds = 1.0;
    static constexpr double kWatchSeconds = 5.0;

    // Events are posted to `queue`; with `offline` every load fails.
    LocalRewardedVideoService(EventQueue& queue, bool offline);
    ~LocalRewardedVideoService() override;
    LocalRewardedVideoService(const LocalRewardedVideoService&) = delete;
    LocalRewardedVideoService& operator=(const LocalRewardedVideoService&) = delete;

    void Initialize(std::function<void()> onComplete) override;
    void Initialize(const std::string& appId) override;
    std::shared_ptr<RewardedVideo> CreateRewardedVideo(const std::string& adUnitId) override;

    // Once per frame, with the real seconds since the previous call: finishes due loads,
    // counts the shown video down, and hands the events raised since the last call to the
    // queue, so none reaches the game inside the call that caused it.
    void Tick(double realSeconds);

    // A video is on screen.
    bool Covering() const;
    // Seconds until the shown video may be closed with the reward; 0 once it may.
    double SecondsLeft() const;
    // Seconds until Tick has something to do or the countdown shows another number; 0 when
    // events wait for the next Tick; infinity when nothing is loading or counting down.
    double SecondsUntilChange() const;
    // The close button of the shown video, screen pixels.
    Box CloseButton() const;
    // A tap while a video covers the screen belongs to it (true); one on the close button
    // closes the video.
    bool HandleTap(Vec2 point);

    // Used by the videos.
    void StartLoad(const std::shared_ptr<LocalRewardedVideo>& video);
    void StartShow(const std::shared_ptr<LocalRewardedVideo>& video);

private:
    struct Loading {
        std::weak_ptr<LocalRewardedVideo> video;
        double dueAt;
    };
    void Raise(std::function<void()> event);
    void Close();

    EventQueue& queue_;
    bool offline_;
    double now_ = 0.0;
    std::vector<Loading> loading_;
    // The shown video stays alive until its closed event has been delivered, even after its
    // owner has dropped it for a newer one.
    std::shared_ptr<LocalRewardedVideo> shown_;
    double shownLeft_ = 0.0;
    std::vector<std::function<void()>> raised_;  // waiting for the next Tick
    std::string appId_;
    // Videos may outlive the service; they reach it through this and do nothing once it is gone.
    std::shared_ptr<LocalRewardedVideoService*> self_;
};

class LocalRewardedVideo : public RewardedVideo,
                           public std::enable_shared_from_this<LocalRewardedVideo> {
public:
    LocalRewardedVideo(std::shared_ptr<LocalRewardedVideoService*> service, std::string adUnitId)
        : adUnitId(std::move(adUnitId)), service_(std::move(service)) {}
    void Load(const AdRequest& request) override;
    bool IsLoaded() override { return loaded_; }
    void Show() override;

    const std::string adUnitId;

private:
    friend class LocalRewardedVideoService;
    std::shared_ptr<LocalRewardedVideoService*> service_;
    bool loading_ = false;
    bool loaded_ = false;
};

class LocalBanner;

class LocalBannerService : public BannerAdService {
public:
    static constexpr float kBannerHeight = 100.0f;

    // With `offline` no banner loads, so none is ever seen.
    explicit LocalBannerService(bool offline = false) : offline_(offline) {}

    std::shared_ptr<BannerAd> CreateBottomBanner(const std::string& adUnitId) override;

    // A loaded, shown and not destroyed banner is on screen.
    bool BannerVisible() const;
    float BannerHeight() const { return kBannerHeight; }
    // The strip along the bottom of a screen this wide, screen pixels.
    Box Strip(float screenWidth) const { return Box{0.0f, 0.0f, screenWidth, kBannerHeight}; }

private:
    bool offline_;
    // A banner stays on screen until destroyed, also when its maker lets go of it.
    std::vector<std::shared_ptr<LocalBanner>> banners_;
};

class LocalBanner : public BannerAd {
public:
    LocalBanner(std::string adUnitId, bool offline)
        : adUnitId(std::move(adUnitId)), offline_(offline) {}
    void Load(const AdRequest& request) override;
    void Show() override { shown_ = true; }
    void Destroy() override { destroyed_ = true; }
    bool Visible() const { return loaded_ && shown_ && !destroyed_; }
    bool Destroyed() const { return destroyed_; }

    const std::string adUnitId;

private:
    bool offline_;
    bool loaded_ = false;
    bool shown_ = false;
    bool destroyed_ = false;
};

}  // namespace zk
