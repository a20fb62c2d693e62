#include "frontend/local_services.h"

#include "platform/sdl/ad_overlays.h"
#include "platform/service_parts.h"

namespace zk {

LocalServices::LocalServices(const FrontEndSetup& setup)
    : random(setup.seed),
      resources(DefaultResourceDir()),
      cache(setup.cacheDir.empty() ? DefaultCacheFolder() : setup.cacheDir),
      videos(events, setup.adsOffline),
      banners(setup.adsOffline) {}

Services LocalServices::With(const FrontEndSetup& setup, const DeviceServices& device) {
    return ServiceParts{.settings = *setup.settings,
                        .clock = device.clock,
                        .random = random,
                        .resources = resources,
                        .touch = device.touch,
                        .frameTime = device.frameTime,
                        .sound = device.sound,
                        .screenGrab = device.screenGrab,
                        .cacheFiles = cache,
                        .shareSheet = device.shareSheet,
                        .rewardedVideo = videos,
                        .banner = banners,
                        .app = device.app,
                        .log = *setup.log,
                        .config = *setup.config}
        .Build();
}

Overlays LocalServices::Over(const DesktopShareSheet* share, const Scene& scene) const {
    Overlays overlays = OverlaysOf(videos, banners, share);
    overlays.noticePlace = NoticePlace(scene);
    return overlays;
}

bool LocalServices::VideoTakes(TouchPhase phase, Vec2 at) {
    if (!videos.Covering()) return false;
    if (phase == TouchPhase::Began) videos.HandleTap(at);
    return true;
}

}  // namespace zk
