#pragma once

// The one place a `Services` is filled: every front end and test harness names what it plugs
// in here, and each part is required (a reference), so none is forgotten.

#include "platform/services.h"

namespace zk {

struct ServiceParts {
    StoredSettings& record;
    Clock& clock;
    RandomSource& random;
    TextResources& resources;
    TouchSource& touch;
    FrameTime& frameTime;
    SoundPlayer& sound;
    ScreenGrab& screenGrab;
    CacheFiles& cacheFiles;
    ShareSheet& shareSheet;
    RewardedVideoService& rewardedVideo;
    BannerAdService& banner;
    AppServices& app;
    DiagnosticLog& log;
    AppConfig& config;
    PlayerNotice& notice;

    // The scene loader is the engine's own.
    Services Build() const {
        Services s;
        s.record = &record;
        s.clock = &clock;
        s.random = &random;
        s.resources = &resources;
        s.touch = &touch;
        s.frameTime = &frameTime;
        s.sound = &sound;
        s.screenGrab = &screenGrab;
        s.cacheFiles = &cacheFiles;
        s.shareSheet = &shareSheet;
        s.rewardedVideo = &rewardedVideo;
        s.banner = &banner;
        s.app = &app;
        s.log = &log;
        s.config = &config;
        s.notice = &notice;
        return s;
    }
};

}  // namespace zk
