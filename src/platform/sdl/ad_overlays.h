#pragma once

// Glue between the local desktop services and the drawing: what they put on screen, when a
// frame must be drawn again, and the services the window and the headless mode share.

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/retrying_settings.h"
#include "platform/sdl/desktop_basics.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/local_ads.h"
#include "platform/sdl/scene_painter.h"

namespace zk {

// `notice` may be null (no notice).
Overlays OverlaysOf(const LocalRewardedVideoService& videos, const LocalBannerService& banners,
                    const DesktopNotice* notice);
std::uint64_t OverlaySignature(const Overlays& overlays);

// A hash of the whole picture, the scene and what the desktop services put over it: two
// equal signatures draw the same pixels.
std::uint64_t FrameSignature(const Scene& scene, const Overlays& overlays);

// Lets a frame be drawn only when its picture differs from the last one drawn, or when the
// screen lost what was drawn (exposed, resized).
class RedrawGate {
public:
    // True when the picture with this signature must be drawn; it is then taken as drawn.
    bool Due(std::uint64_t signature) {
        if (drawn_ && !lost_ && signature == last_) return false;
        last_ = signature;
        drawn_ = true;
        lost_ = false;
        return true;
    }
    void Lost() { lost_ = true; }

private:
    std::uint64_t last_ = 0;
    bool drawn_ = false;
    bool lost_ = false;
};

// What the window and the headless mode share: the event queue, made first and handed to the
// services that post into it, and the local services both use.
struct LocalServices {
    explicit LocalServices(const FrontEndSetup& setup);
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // The setup's record (a write that fails is kept in memory and told in `notice`), log
    // and config, the notice place, and the local services below; the front end adds the
    // clock, frame time, touches, sound, screen grab, share sheet and app.
    Services Shared(const FrontEndSetup& setup, DesktopNotice& notice);
    // The overlays over the scene as they stand now; `notice` may be null (no notice).
    Overlays Over(const DesktopNotice* notice) const { return OverlaysOf(videos, banners, notice); }

    EventQueue events;
    SeededRandom random;
    DirTextResources resources;
    DirCacheFiles cache;
    LocalRewardedVideoService videos;
    LocalBannerService banners;
    std::optional<RetryingSettings> record;
};

}  // namespace zk
