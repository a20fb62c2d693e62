/*
 * Stands in for an ad network with rewarded videos and banners that live inside the game. Load and
 * Show only record what was asked; Tick advances the time, finishes loads, runs the countdown and
 * posts the collected events to the queue. Handlers are therefore not called from within Load,
 * Show or a tap. Closing a video is what raises its reward, and only if the countdown had run out.
 */
#include "platform/sdl/local_ads.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/scene.h"

namespace zk {

namespace {

constexpr float kCloseSize = 88.0f;
constexpr float kCloseMargin = 24.0f;

}  // namespace

LocalRewardedVideoService::LocalRewardedVideoService(EventQueue& queue, bool offline)
    : queue_(queue), offline_(offline), self_(std::make_shared<LocalRewardedVideoService*>(this)) {}

// Videos share self_ and may outlive the service; once it holds null, their Load and Show do
// nothing.
LocalRewardedVideoService::~LocalRewardedVideoService() { *self_ = nullptr; }

void LocalRewardedVideoService::Initialize(std::function<void()> onComplete) {
    // Nothing to set up locally; the completion still arrives like any other event.
    if (onComplete) Raise(std::move(onComplete));
}

void LocalRewardedVideoService::Initialize(const std::string& appId) { appId_ = appId; }

std::shared_ptr<RewardedVideo> LocalRewardedVideoService::CreateRewardedVideo(
    const std::string& adUnitId) {
    return std::make_shared<LocalRewardedVideo>(self_, adUnitId);
}

// Events wait here in order until the next Tick posts them.
void LocalRewardedVideoService::Raise(std::function<void()> event) {
    raised_.push_back(std::move(event));
}

void LocalRewardedVideoService::StartLoad(const std::shared_ptr<LocalRewardedVideo>& video) {
    loading_.push_back(Loading{video, now_ + kLoadSeconds});
}

// A refused show is reported as an event. An accepted one uses up the load, so the video must be
// loaded again before its next show, and shown_ keeps it alive even if its owner lets go.
void LocalRewardedVideoService::StartShow(const std::shared_ptr<LocalRewardedVideo>& video) {
    if (!video->loaded_ || shown_ != nullptr) {
        const char* why = video->loaded_ ? "another video is on screen" : "no video loaded";
        Raise([video, why] {
            if (video->onFailedToShow) video->onFailedToShow(*video, why);
        });
        return;
    }
    video->loaded_ = false;
    shown_ = video;
    shownLeft_ = kWatchSeconds;
}

void LocalRewardedVideoService::Tick(double realSeconds) {
    // Zero or negative time leaves the clock alone, but loads already due and waiting events are
    // still handled.
    if (realSeconds > 0.0) now_ += realSeconds;

    // Loads that come due; a video its owner has dropped is forgotten without an event.
    std::vector<Loading> due;
    // Loads not yet due move to the front and both groups keep their order: at time 5, due times
    // 4, 6, 5 leave 6 waiting and finish 4, then 5.
    auto split = std::stable_partition(loading_.begin(), loading_.end(),
                                       [this](const Loading& l) { return l.dueAt > now_; });
    due.assign(split, loading_.end());
    loading_.erase(split, loading_.end());
    for (const Loading& l : due) {
        auto video = l.video.lock();
        if (!video) continue;
        // Cleared on success and failure alike, so a failed video can be loaded again.
        video->loading_ = false;
        if (!offline_) {
            video->loaded_ = true;
            continue;
        }
        // Held weakly, so a video dropped before the event runs gets no call.
        std::weak_ptr<LocalRewardedVideo> weak = video;
        Raise([weak] {
            auto v = weak.lock();
            if (v && v->onFailedToLoad) v->onFailedToLoad(*v, "offline: no ad available");
        });
    }

    if (shown_ != nullptr && realSeconds > 0.0)
        shownLeft_ = std::max(0.0, shownLeft_ - realSeconds);

    std::vector<std::function<void()>> out;
    // The list is emptied before posting, so an event raised meanwhile would wait for the next
    // Tick instead of changing the list being walked.
    out.swap(raised_);
    for (auto& event : out) queue_.Post(std::move(event));
}

bool LocalRewardedVideoService::Covering() const { return shown_ != nullptr; }

double LocalRewardedVideoService::SecondsLeft() const { return shown_ ? shownLeft_ : 0.0; }

// Tells how long the picture and events stay as they are: 0 with events waiting, infinity when
// nothing is pending.
double LocalRewardedVideoService::SecondsUntilChange() const {
    if (!raised_.empty()) return 0.0;
    double wait = std::numeric_limits<double>::infinity();
    for (const Loading& l : loading_) wait = std::min(wait, std::max(0.0, l.dueAt - now_));
    if (shown_ != nullptr && shownLeft_ > 0.0) {
        // The countdown shows whole seconds, rounded up: it changes at each whole second.
        const double part = shownLeft_ - std::floor(shownLeft_);
        // With 2.25 seconds left the number changes in 0.25; with exactly 3 left it takes a full
        // second.
        wait = std::min(wait, part > 0.0 ? part : 1.0);
    }
    return wait;
}

Box LocalRewardedVideoService::CloseButton() const {
    return Box{static_cast<float>(kScreenWidth) - kCloseMargin - kCloseSize,
               static_cast<float>(kScreenHeight) - kCloseMargin - kCloseSize, kCloseSize,
               kCloseSize};
}

// True means the tap was used up. A covering video takes taps beside the button too, so they don't
// reach the game.
bool LocalRewardedVideoService::HandleTap(Vec2 point) {
    if (!Covering()) return false;
    if (CloseButton().Contains(point)) Close();
    return true;
}

void LocalRewardedVideoService::Close() {
    // The events below hold their own reference, so the video lives until its handlers have run.
    auto video = std::move(shown_);
    shown_ = nullptr;
    // The reward's handler must have run before the closed handler reads what it stored.
    if (shownLeft_ <= 0.0) {
        Raise([video] {
            if (video->onUserEarnedReward)
                video->onUserEarnedReward(*video, AdReward{"reward", 1.0});
        });
    }
    Raise([video] {
        if (video->onClosed) video->onClosed(*video);
    });
    shownLeft_ = 0.0;
}

// A second Load while one is running or already done is ignored, so one video is not queued twice.
void LocalRewardedVideo::Load(const AdRequest&) {
    LocalRewardedVideoService* service = *service_;
    if (service == nullptr || loading_ || loaded_) return;
    loading_ = true;
    service->StartLoad(shared_from_this());
}

void LocalRewardedVideo::Show() {
    LocalRewardedVideoService* service = *service_;
    if (service == nullptr) return;
    service->StartShow(shared_from_this());
}

void LocalBanner::Load(const AdRequest&) {
    if (!offline_ && !destroyed_) loaded_ = true;
}

std::shared_ptr<BannerAd> LocalBannerService::CreateBottomBanner(const std::string& adUnitId) {
    // Destroyed banners are cleared out only here, when a new one is made.
    std::erase_if(banners_, [](const auto& b) { return b->Destroyed(); });
    auto banner = std::make_shared<LocalBanner>(adUnitId, offline_);
    banners_.push_back(banner);
    return banner;
}

bool LocalBannerService::BannerVisible() const {
    return std::any_of(banners_.begin(), banners_.end(),
                       [](const auto& b) { return b->Visible(); });
}

}  // namespace zk
