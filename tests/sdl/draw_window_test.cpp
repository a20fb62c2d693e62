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

// With nothing moving the window sleeps: a scene without a component that steps every frame
// waits for input; the main menu (its sound switch steps) runs its opening fade at the
// display's pace, then wakes a few times a second. At the display's pace two seconds would
// be at least 60 frames.
TEST(WindowFront, SleepsWhileNothingMoves) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    struct Case {
        const char* scene;
        long atMost;
    };
    for (const Case c : {Case{"HowToPlay", 4}, Case{"GameScreens", 36}}) {
        MemorySettings settings;
        MemoryLog log;
        DefaultAppConfig config;
        WindowSetup setup;
        setup.scene = c.scene;
        setup.cacheDir = ::testing::TempDir() + "/zk-window-cache";
        setup.settings = &settings;
        setup.log = &log;
        setup.config = &config;
        setup.maxSeconds = 2.0;
        long frames = 0;
        setup.framesRun = &frames;
        EXPECT_EQ(RunWindow(registry, setup), 0);
        EXPECT_GE(frames, 1) << c.scene;
        EXPECT_LE(frames, c.atMost) << c.scene << " ran frames while nothing moved";
    }
}

}  // namespace
}  // namespace zk
