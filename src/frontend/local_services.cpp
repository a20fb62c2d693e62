/*
 * Makes the services both front ends share and joins them with a front end's own into one
 * Services. The constructor builds the parts that need only the setup; With adds the record
 * wrapper, which also needs the device's notice. Over and VideoTakes then serve drawing and input
 * from the same ad services.
 */
#include "frontend/local_services.h"

#include "platform/sdl/ad_overlays.h"
#include "platform/service_parts.h"

namespace zk {

// Members are built in the order the header declares them, so `events` must stay declared before
// `videos`, which is handed it here. An empty cacheDir selects the default folder.
LocalServices::LocalServices(const FrontEndSetup& setup)
    : random(setup.seed),
      resources(DefaultResourceDir()),
      cache(setup.cacheDir.empty() ? DefaultCacheFolder() : setup.cacheDir),
      videos(events, setup.adsOffline),
      banners(setup.adsOffline) {}

Services LocalServices::With(const FrontEndSetup& setup, const DeviceServices& device) {
    // The setup's record, log and config are dereferenced here and below, so they must not be
    // null. A second call destroys the wrapper made by the first.
    record.emplace(*setup.record, setup.log);
    record->TellPlayerIn(&device.notice);
    return ServiceParts{.record = *record,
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
                        .config = *setup.config,
                        .notice = device.notice}
        .Build();
}

Overlays LocalServices::Over(const DesktopNotice* notice, const Scene& scene) const {
    Overlays overlays = OverlaysOf(videos, banners, notice);
    overlays.noticePlace = NoticePlace(scene);
    return overlays;
}

bool LocalServices::VideoTakes(TouchPhase phase, Vec2 at) {
    // Covering is read before the tap is handled, so a press that closes the video still counts as
    // the video's and does not reach the game. Later phases are swallowed without any action.
    if (!videos.Covering()) return false;
    if (phase == TouchPhase::Began) videos.HandleTap(at);
    return true;
}

}  // namespace zk
