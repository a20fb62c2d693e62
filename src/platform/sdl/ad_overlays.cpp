#include "platform/sdl/ad_overlays.h"

#include <cmath>
#include <functional>

namespace zk {

Overlays OverlaysOf(const LocalRewardedVideoService& videos, const LocalBannerService& banners,
                    const DesktopNotice* notice) {
    Overlays o;
    o.covering = videos.Covering();
    o.secondsLeft = static_cast<int>(std::ceil(videos.SecondsLeft()));
    const Box c = videos.CloseButton();
    o.close = ScreenRect{c.x, c.y, c.w, c.h};
    o.banner = banners.BannerVisible();
    o.bannerHeight = banners.BannerHeight();
    if (notice != nullptr) o.notice = notice->Text();
    return o;
}

std::uint64_t OverlaySignature(const Overlays& o) {
    std::uint64_t h = o.covering ? 1 : 0;
    h = h * 31 + static_cast<std::uint64_t>(o.secondsLeft);
    h = h * 31 + (o.banner ? 1 : 0);
    h = h * 31 + std::hash<std::string>{}(o.notice);
    return h;
}

std::uint64_t FrameSignature(const Scene& scene, const Overlays& overlays) {
    return SceneSignature(scene) * 1099511628211ULL ^ OverlaySignature(overlays);
}

LocalServices::LocalServices(const FrontEndSetup& setup)
    : random(setup.seed),
      resources(DefaultResourceDir()),
      cache(setup.cacheDir.empty() ? DefaultCacheFolder() : setup.cacheDir),
      videos(events, setup.adsOffline),
      banners(setup.adsOffline) {}

Services LocalServices::Shared(const FrontEndSetup& setup, DesktopNotice& notice) {
    Services s;
    if (setup.settings != nullptr) {
        record.emplace(*setup.settings, setup.log);
        record->TellPlayerIn(&notice);
        s.settings = &*record;
    }
    s.notice = &notice;
    s.log = setup.log;
    s.config = setup.config;
    s.random = &random;
    s.resources = &resources;
    s.cacheFiles = &cache;
    s.rewardedVideo = &videos;
    s.banner = &banners;
    return s;
}

}  // namespace zk
