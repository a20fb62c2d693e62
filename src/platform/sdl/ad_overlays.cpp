/*
 * Gathers what the local video, banner and notice services currently show into one Overlays value,
 * and folds such a value into a single number that can be compared to notice a change.
 */
#include "platform/sdl/ad_overlays.h"

#include <cmath>
#include <functional>

namespace zk {

Overlays OverlaysOf(const LocalRewardedVideoService& videos, const LocalBannerService& banners,
                    const DesktopNotice* notice) {
    Overlays o;
    o.covering = videos.Covering();
    // Rounded up: 0.2 s left still reads 1, and the number changes once a second, not every frame.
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
    for (float v : {o.noticePlace.x, o.noticePlace.y, o.noticePlace.w, o.noticePlace.h})
        h = h * 31 + std::hash<float>{}(v);
    return h;
}

}  // namespace zk
