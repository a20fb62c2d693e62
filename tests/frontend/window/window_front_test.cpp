#include "frontend/window/window_front.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_config.h"
#include "app/registry.h"
#include "frontend/headless/headless_runner.h"
#include "frontend/window/repaint.h"
#include "platform/fakes/fakes.h"
#include "platform/files.h"
#include "platform/scene_file.h"
#include "platform/sdl/scene_painter.h"
#include "record/saved_record.h"

namespace zk {
namespace {

// Time and events of the test's own: a wait moves the clock on at once, by what the loop
// asked for or up to the next queued event; at `closeAt` the window is closed.
class FakeWait : public EventWait {
public:
    double Now() override { return now; }
    bool Next(SDL_Event& e, double seconds) override {
        if (onWait) onWait(seconds);
        // A loop that never waits would never get there: close it.
        if (++waits > 100000) now = closeAt;
        const double next = events.empty() ? closeAt : std::min(closeAt, events.front().at);
        if (next > now + seconds) {
            now += seconds;
            return false;
        }
        now = std::max(now, next);
        if (events.empty() || events.front().at > closeAt) {
            e.type = SDL_QUIT;
            return !std::exchange(closed, true);
        }
        e = events.front().make();
        events.pop_front();
        return true;
    }

    struct Timed {
        double at;
        std::function<SDL_Event()> make;  // made when it is delivered
    };
    std::deque<Timed> events;
    std::function<void(double seconds)> onWait;
    double now = 0.0;
    double closeAt = 1.0;
    bool closed = false;
    long waits = 0;
};

// The window front end on SDL's dummy video driver: no display is needed, and the loop, the
// drawing into the window's renderer and the frame pacing still run.
class WindowRun : public ::testing::Test {
protected:
    WindowRun() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        RegisterGameComponents(registry);
        setup.seed = 7;
        setup.cacheDir = ::testing::TempDir() + "/zk-window-cache";
        setup.version = "test";
        setup.record = &record;
        setup.log = &log;
        setup.config = &config;
    }
    void NoFailureLogged() {
        for (const std::string& line : log.lines) {
            EXPECT_EQ(line.find("cannot"), std::string::npos) << line;
            EXPECT_EQ(line.find("failed"), std::string::npos) << line;
        }
    }
    ComponentRegistry registry;
    MemoryRecord record;
    MemoryLog log;
    DefaultAppConfig config;
    WindowSetup setup;
};

// The loop's own clock and SDL's own queue, closed after a third of a second: while the main
// menu's opening fade runs, frames come at the display's pace, not flat out.
TEST_F(WindowRun, RunsAtTheDisplaysPaceAndEndsCleanly) {
    class ClosingWait : public SdlEventWait {
    public:
        bool Next(SDL_Event& e, double seconds) override {
            if (closeAt == 0.0) closeAt = Now() + 0.3;
            const double left = closeAt - Now();
            if (left <= 0.0) {
                e.type = SDL_QUIT;
                return !std::exchange(closed, true);
            }
            return SdlEventWait::Next(e, std::min(seconds, left));
        }
        double closeAt = 0.0;
        bool closed = false;
    } wait;
    setup.scene = "GameScreens";
    WindowDisplay display;
    WindowFront front(registry, setup, display, wait);
    EXPECT_EQ(front.Run(), 0);
    EXPECT_GE(front.GetEngine().FrameCount(), 2);
    EXPECT_LE(front.GetEngine().FrameCount(), 0.3 * 60 + 3);
    NoFailureLogged();
}

TEST_F(WindowRun, AnUnknownSceneIsAClearFailure) {
    setup.scene = "NoSuchScene";
    WindowDisplay display;
    EXPECT_EQ(RunWindow(registry, setup, display), 1);
    EXPECT_EQ(log.Count("cannot load its scene"), 1);
}

// With nothing moving the window sleeps: a scene without a component that steps every frame
// waits for input; the main menu (its sound switch steps) runs its opening fade at the
// display's pace, then wakes a few times a second. At the display's pace two seconds would
// be at least 60 frames.
TEST_F(WindowRun, SleepsWhileNothingMoves) {
    struct Case {
        const char* scene;
        long atMost;
    };
    for (const Case c : {Case{"HowToPlay", 4}, Case{"GameScreens", 36}}) {
        FakeWait wait;
        wait.closeAt = 2.0;
        setup.scene = c.scene;
        WindowDisplay display;
        WindowFront front(registry, setup, display, wait);
        EXPECT_EQ(front.Run(), 0);
        EXPECT_GE(front.GetEngine().FrameCount(), 1) << c.scene;
        EXPECT_LE(front.GetEngine().FrameCount(), c.atMost)
            << c.scene << " ran frames while nothing moved";
    }
    NoFailureLogged();
}

// Whether the window's pixels are the current scene as a window that paints it whole shows it.
bool ShowsTheCurrentScene(WindowFront& front) {
    SDL_Surface* shown = SDL_GetWindowSurface(front.Window());
    if (shown == nullptr) return false;
    SDL_Surface* expected =
        SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, shown->format->format);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(expected);
    bool same = true;
    {
        ScenePainter painter(renderer, DefaultResourceDir() + "/images");
        painter.SetLetterbox(Letterbox::Fit(shown->w, shown->h));
        painter.SetSoftwareTarget(expected);
        PaintFrame(painter, renderer, front.GetEngine().CurrentScene(), Overlays{},
                   SDL_Rect{0, 0, shown->w, shown->h});
        SDL_RenderFlush(renderer);
        for (int y = 0; y < shown->h && same; ++y) {
            const auto* a = static_cast<const Uint32*>(shown->pixels) + y * shown->pitch / 4;
            const auto* b = static_cast<const Uint32*>(expected->pixels) + y * expected->pitch / 4;
            for (int x = 0; x < shown->w && same; ++x)
                same = (a[x] & 0xFFFFFF) == (b[x] & 0xFFFFFF);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(expected);
    return same;
}

// A left click on a named object of the current scene, in the window's points.
SDL_Event Click(WindowFront& front, const char* object, bool down) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(front.Window(), &w, &h);
    const Letterbox box = Letterbox::Fit(w, h);
    const Vec3 at = front.GetEngine().CurrentScene().FindAny(object)->ScreenCenter();
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(front.Window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(static_cast<float>(box.offsetX) + at.x * box.scale);
    e.button.y =
        static_cast<int>(static_cast<float>(box.offsetY) + (kScreenHeight - at.y) * box.scale);
    return e;
}

// A click on "How to play" loads the tutorial at the end of its frame, after that frame was
// drawn, and the tutorial has nothing that steps by itself: the window must still draw it
// before it sleeps. Whenever the loop sleeps (waits longer than a display frame), the window
// shows the scene as it stands.
TEST_F(WindowRun, DrawsWhatAFrameChangedBeforeItSleeps) {
    record.SetInt(BeginnerTotalScoreKey, 0);  // a returning player: no first-launch panel
    record.SetInt(LivesKey, 3);
    record.SetInt(CoinsKey, 100);
    setup.scene = "GameScreens";
    setup.adsOffline = true;
    FakeWait wait;
    wait.closeAt = 3.0;
    WindowDisplay display;
    WindowFront front(registry, setup, display, wait);
    wait.events.push_back({1.0, [&] { return Click(front, "TutorialButton", true); }});
    wait.events.push_back({1.05, [&] { return Click(front, "TutorialButton", false); }});
    int sleeps = 0;
    std::vector<std::string> stale;
    wait.onWait = [&](double seconds) {
        if (seconds <= 0.05) return;
        ++sleeps;
        if (!ShowsTheCurrentScene(front)) stale.push_back(std::to_string(wait.now));
    };
    EXPECT_EQ(front.Run(), 0);
    EXPECT_NE(front.GetEngine().FindComponent("TapToContinue"), nullptr)
        << "the click did not open the tutorial";
    EXPECT_GE(sleeps, 2);
    EXPECT_TRUE(stale.empty()) << "slept on an old picture at " << ::testing::PrintToString(stale);
    NoFailureLogged();
}

// A press and its release are answered at once, not at the next display frame: the tutorial
// that a click on "How to play" loads is there 3 ms after the release, where waiting for the
// display's pace would take up to a display frame (16.7 ms) for each of the two.
TEST_F(WindowRun, APressAndItsReleaseAreAnsweredAtOnce) {
    record.SetInt(BeginnerTotalScoreKey, 0);  // a returning player: no first-launch panel
    record.SetInt(LivesKey, 3);
    record.SetInt(CoinsKey, 100);
    setup.scene = "GameScreens";
    setup.adsOffline = true;
    FakeWait wait;
    wait.closeAt = 1.5;
    WindowDisplay display;
    WindowFront front(registry, setup, display, wait);
    wait.events.push_back({1.0, [&] { return Click(front, "TutorialButton", true); }});
    wait.events.push_back({1.005, [&] { return Click(front, "TutorialButton", false); }});
    double shownAt = 0.0;
    wait.onWait = [&](double) {
        if (shownAt == 0.0 && front.GetEngine().FindComponent("TapToContinue") != nullptr)
            shownAt = wait.now;
    };
    EXPECT_EQ(front.Run(), 0);
    ASSERT_GT(shownAt, 0.0) << "the click did not open the tutorial";
    EXPECT_LE(shownAt, 1.008);
}

struct BackdropCase {
    const char* objects;
    Color expected;
};

class Backdrop : public ::testing::TestWithParam<BackdropCase> {};

TEST_P(Backdrop, IsTheFirstShownObjectThatCoversTheScreenWithAColour) {
    const std::string text =
        std::string("<scene name=\"S\"><material name=\"m\" color=\"#137C8B\"/>") +
        GetParam().objects + "</scene>";
    ComponentRegistry registry;
    const LoadedScene loaded = ParseScene(text, "S.xml", registry, Services{});
    EXPECT_EQ(BackdropColor(*loaded.scene), GetParam().expected);
}

constexpr Color kWine{0x8E, 0x2C, 0x48, 255};
constexpr Color kTeal{0x13, 0x7C, 0x8B, 255};

INSTANTIATE_TEST_SUITE_P(
    Scenes, Backdrop,
    ::testing::Values(
        BackdropCase{R"(<object name="B" canvas="screen" w="720" h="1280" color="#8E2C48"/>)",
                     kWine},
        BackdropCase{R"(<object name="B" canvas="screen" w="720" h="1280" material="m"/>)", kTeal},
        // A hidden background, or one that leaves an edge uncovered, is not the backdrop.
        BackdropCase{
            R"(<object name="A" canvas="screen" w="720" h="1280" color="#8E2C48" shown="false"/>
                        <object name="B" canvas="screen" w="720" h="1280" material="m"/>)",
            kTeal},
        BackdropCase{R"(<object name="A" canvas="screen" w="700" h="1280" color="#8E2C48"/>)",
                     kBackdropFallback},
        // A full-screen container without a colour is looked through.
        BackdropCase{R"(<object name="A" canvas="screen" w="720" h="1280">
                          <object name="B" w="720" h="1280" color="#8E2C48"/></object>)",
                     kWine},
        BackdropCase{R"(<object name="A" canvas="screen" w="0" h="0"/>)", kBackdropFallback}),
    [](const ::testing::TestParamInfo<BackdropCase>& info) {
        return "N" + std::to_string(info.index);
    });

// The colour the theme shop put on the game's background, read from a returning player's
// record, is the bars' colour.
TEST(Backdrop, IsThePlayersThemeColourOnTheGame) {
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    MemoryRecord record;
    record.SetInt(BeginnerTotalScoreKey, 0);
    record.SetInt(LivesKey, 3);
    record.SetInt(CoinsKey, 100);
    record.SetInt(ThemeKey, 7);
    record.SetString(Theme2C1ExpiryKey, "01/01/2099 00:00:00");
    HeadlessSetup setup;
    setup.record = &record;
    setup.cacheDir = ::testing::TempDir() + "/zk-backdrop-cache";
    HeadlessRunner runner(registry, setup);
    runner.LoadScene("GameScreens");
    runner.Frames(2);
    EXPECT_EQ(BackdropColor(runner.GetEngine().CurrentScene()), kWine);
}

// In a window wider than the game the bars left and right take the colour; the game between
// them is left as drawn.
TEST(LetterboxBars, FillOnlyOutsideTheGame) {
    struct Case {
        int w, h;
        SDL_Point bar1, bar2, inside;
    };
    for (const Case c : {Case{900, 900, {2, 450}, {897, 450}, {450, 450}},
                         Case{720, 1600, {360, 2}, {360, 1597}, {360, 800}}}) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        PaintLetterboxBars(renderer, Letterbox::Fit(c.w, c.h), kWine);
        SDL_RenderPresent(renderer);
        auto pixel = [&](SDL_Point p) {
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) +
                              static_cast<std::ptrdiff_t>(p.y) * surface->pitch;
            const std::uint8_t* px = row + static_cast<std::ptrdiff_t>(p.x) * 4;
            return Color{px[0], px[1], px[2], 255};
        };
        EXPECT_EQ(pixel(c.bar1), kWine) << c.w << "x" << c.h;
        EXPECT_EQ(pixel(c.bar2), kWine) << c.w << "x" << c.h;
        EXPECT_EQ(pixel(c.inside), (Color{0, 0, 0, 255})) << c.w << "x" << c.h;
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
}

}  // namespace
}  // namespace zk
