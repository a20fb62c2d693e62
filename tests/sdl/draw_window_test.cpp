#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "app/app_config.h"
#include "app/registry.h"
#include "platform/headless/headless.h"
#include "platform/sdl/window_front.h"

namespace zk {
namespace {

// The window front end on SDL's dummy video driver: no display is needed, and the loop, the
// drawing into the window's renderer and the frame pacing still run.
TEST(WindowFront, RunsTheTutorialForSomeFramesAndEndsCleanly) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    MemorySettings settings;
    MemoryLog log;
    DefaultAppConfig config;
    WindowSetup setup;
    setup.scene = "HowToPlay";
    setup.seed = 7;
    setup.cacheDir = ::testing::TempDir() + "/zk-window-cache";
    setup.version = "test";
    setup.settings = &settings;
    setup.log = &log;
    setup.config = &config;
    setup.maxFrames = 20;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(RunWindow(registry, setup), 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Twenty frames are paced at the display's rate, not run flat out.
    EXPECT_GT(seconds, 0.15);
    for (const std::string& line : log.lines) {
        EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
    }
}

TEST(WindowFront, AnUnknownSceneIsAClearFailure) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ComponentRegistry registry;
    MemorySettings settings;
    MemoryLog log;
    DefaultAppConfig config;
    WindowSetup setup;
    setup.scene = "NoSuchScene";
    setup.settings = &settings;
    setup.log = &log;
    setup.config = &config;
    setup.maxFrames = 1;
    EXPECT_EQ(RunWindow(registry, setup), 1);
    EXPECT_EQ(log.Count("cannot load its scene"), 1);
}

}  // namespace
}  // namespace zk
