#pragma once

// Glue between the local desktop services and the drawing: what they put on screen, and a
// video service that can be handed to the engine before the real one (which needs the
// engine's event queue) exists.

#include <cstdint>
#include <memory>

#include "platform/sdl/desktop_services.h"
#include "platform/sdl/local_ads.h"
#include "platform/sdl/scene_painter.h"

namespace zk {

// `share` may be null (no notice).
Overlays OverlaysOf(const LocalRewardedVideoService& videos, const LocalBannerService& banners,
                    const DesktopShareSheet* share);
std::uint64_t OverlaySignature(const Overlays& overlays);

// Forwards to a service made later; until then nothing may use it.
class DeferredVideoService : public RewardedVideoService {
public:
    explicit DeferredVideoService(std::unique_ptr<LocalRewardedVideoService>& target)
        : target_(target) {}
    void Initialize(std::function<void()> done) override { target_->Initialize(std::move(done)); }
    void Initialize(const std::string& appId) override { target_->Initialize(appId); }
    std::shared_ptr<RewardedVideo> CreateRewardedVideo(const std::string& adUnitId) override {
        return target_->CreateRewardedVideo(adUnitId);
    }

private:
    std::unique_ptr<LocalRewardedVideoService>& target_;
};

}  // namespace zk
