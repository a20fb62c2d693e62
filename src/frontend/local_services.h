#pragma once

// What the window and the headless mode are started with and what they share: the event
// queue, made first and handed to the services that post into it, and the local services
// both use (ads, random draws, resources, the cache folder).

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/fakes/fakes.h"
#include "platform/files.h"
#include "platform/retrying_record.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/local_ads.h"
#include "platform/sdl/scene_painter.h"
#include "platform/services.h"

namespace zk {

// What both front ends are started with.
struct FrontEndSetup {
    std::uint64_t seed = 1;
    bool adsOffline = false;
    std::string cacheDir;
    std::string version;
    std::string logPath;  // the log's file, where helper programs' output goes; empty: nowhere
    // Borrowed.
    StoredSettings* record = nullptr;
    DiagnosticLog* log = nullptr;
    AppConfig* config = nullptr;
};

// The services in which the window and the headless mode differ.
struct DeviceServices {
    Clock& clock;
    TouchSource& touch;
    FrameTime& frameTime;
    SoundPlayer& sound;
    ScreenGrab& screenGrab;
    ShareSheet& shareSheet;
    AppServices& app;
    DesktopNotice& notice;  // where the player is told what went wrong
};

struct LocalServices {
    explicit LocalServices(const FrontEndSetup& setup);
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // Every service of the host: the setup's record (behind `record`, so that a write that
    // fails is kept and told in the device's notice), log and config (required), the local
    // services below and the front end's own.
    Services With(const FrontEndSetup& setup, const DeviceServices& device);
    // The overlays over the scene as they stand now; `notice` may be null (no notice).
    Overlays Over(const DesktopNotice* notice, const Scene& scene) const;
    // While a video covers the screen every touch belongs to it and none to the game; a press
    // goes to the video (its close button). True when the video took the touch.
    bool VideoTakes(TouchPhase phase, Vec2 at);

    EventQueue events;
    SeededRandom random;
    DirTextResources resources;
    DirCacheFiles cache;
    LocalRewardedVideoService videos;
    LocalBannerService banners;
    std::optional<RetryingRecord> record;
};

}  // namespace zk
