#pragma once

// What the local desktop services put on screen over the scene: a covering video with its
// countdown and close button, the banner strip, the share sheet's notice.

#include <cstdint>

#include "platform/sdl/desktop_services.h"
#include "platform/sdl/local_ads.h"
#include "platform/sdl/scene_painter.h"

namespace zk {

// `notice` may be null (no notice).
Overlays OverlaysOf(const LocalRewardedVideoService& videos, const LocalBannerService& banners,
                    const DesktopNotice* notice);
std::uint64_t OverlaySignature(const Overlays& overlays);

}  // namespace zk
