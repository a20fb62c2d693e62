// One frame of each screen of the start scene drawn by the software renderer, as the headless
// mode and the screen captures draw it. Every fixture first checks that the screen it names is
// the one on top, so a tap that went elsewhere cannot time the wrong screen.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "platform/sdl/software_screen.h"
#include "record/saved_record.h"

namespace {

// The screens and panels of the start scene, each a full-screen object.
const char* const kScreens[] = {
    "MainMenu",       "DifficultyScreen", "GameScreen",   "NoLives",       "HintResultScreen",
    "EndGameSuccess", "EndGameFailure",   "HintOffer",    "MessageScreen", "WelcomeScreen",
    "ScoreBoard",     "ThemeShop",        "LivesMessage", "RewardMessage",
};

struct Fixture {
    // `firstLaunch`: a fresh record, so the main menu opens with the welcome panel over it.
    explicit Fixture(bool firstLaunch = false) {
        zk::RegisterGameComponents(registry);
        if (!firstLaunch) {
            // A record past its first launch: the main menu opens on its own.
            platform.memoryRecord.SetInt(zk::FirstLaunchMarkerKey, 0);
            platform.memoryRecord.SetInt(zk::LivesKey, 3);
            platform.memoryRecord.SetInt(zk::CoinsKey, 100);
        }
        platform.grabOverride = &screen;
        game = std::make_unique<zk::HeadlessGame>(platform, registry);
        game->engine().SetDrawer(screen.Drawer());
        game->engine().LoadSceneNow("GameScreens");
        game->Frames(2);
    }
    zk::SceneObject& Object(const char* name) {
        zk::SceneObject* o = game->scene().FindAny(name);
        if (o == nullptr) throw std::runtime_error(std::string("no object ") + name);
        return *o;
    }
    // Shows a panel the way its component does: the object itself.
    void Show(const char* name) {
        Object(name).shown = true;
        game->Frames(2);
    }
    zk::ComponentRegistry registry;
    zk::HeadlessPlatform platform;
    zk::SoftwareScreen screen;
    std::unique_ptr<zk::HeadlessGame> game;
};

// Why `name` is not the screen on top; empty when it is: shown, and no later screen (drawn
// over it) shown as well.
std::string NotOnTop(Fixture& f, const std::string& name) {
    const zk::Scene& scene = f.game->scene();
    const zk::SceneObject* target = scene.FindAny(name);
    if (target == nullptr) return "no object " + name;
    if (!target->ShownInHierarchy()) return name + " is not shown";
    bool after = false;
    for (const auto& owned : scene.objects) {
        if (owned.get() == target) {
            after = true;
            continue;
        }
        if (!after || owned->parent != nullptr || !owned->ShownInHierarchy()) continue;
        for (const char* s : kScreens)
            if (owned->name == s) return s + std::string(" is drawn over ") + name;
    }
    return {};
}

void DrawFrames(benchmark::State& state, Fixture& f, const std::string& screen,
                const char* changingLabel = nullptr) {
    if (const std::string why = NotOnTop(f, screen); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    zk::Scene& scene = f.game->scene();
    zk::SceneObject* changing = changingLabel != nullptr ? scene.FindAny(changingLabel) : nullptr;
    long n = 0;
    for (auto _ : state) {
        // A label whose text changes every frame (the board's timer) is rendered anew.
        if (changing != nullptr && changing->label)
            changing->label->text = std::to_string(n++) + " sec";
        f.screen.Draw(scene);
    }
}

void BM_DrawMainMenu(benchmark::State& state) {
    Fixture f;
    DrawFrames(state, f, "MainMenu");
}
BENCHMARK(BM_DrawMainMenu)->Unit(benchmark::kMillisecond);

void BM_DrawWelcomeOverMainMenu(benchmark::State& state) {
    Fixture f(true);
    DrawFrames(state, f, "WelcomeScreen");
}
BENCHMARK(BM_DrawWelcomeOverMainMenu)->Unit(benchmark::kMillisecond);

void BM_DrawDifficultyScreen(benchmark::State& state) {
    Fixture f;
    f.game->Tap("PlayButton");
    DrawFrames(state, f, "DifficultyScreen");
}
BENCHMARK(BM_DrawDifficultyScreen)->Unit(benchmark::kMillisecond);

void BM_DrawBoardWithRunningTimer(benchmark::State& state) {
    Fixture f;
    f.game->Tap("PlayButton");
    f.game->Tap("EasyButton");
    f.game->Frames(3);
    DrawFrames(state, f, "GameScreen", "TimerText");
}
BENCHMARK(BM_DrawBoardWithRunningTimer)->Unit(benchmark::kMillisecond);

// Screens opened from the main menu by their buttons.
void BM_DrawMenuScreen(benchmark::State& state, const char* button, const char* screen) {
    Fixture f;
    f.game->Tap(button);
    DrawFrames(state, f, screen);
}
BENCHMARK_CAPTURE(BM_DrawMenuScreen, ScoreBoard, "ScoresButton", "ScoreBoard")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawMenuScreen, ThemeShop, "ThemesButton", "ThemeShop")
    ->Unit(benchmark::kMillisecond);

// A panel with its dim over the running board.
void BM_DrawPanelOverBoard(benchmark::State& state, const char* panel) {
    Fixture f;
    f.game->Tap("PlayButton");
    f.game->Tap("EasyButton");
    f.Show(panel);
    DrawFrames(state, f, panel);
}
BENCHMARK_CAPTURE(BM_DrawPanelOverBoard, HintResult, "HintResultScreen")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPanelOverBoard, Success, "EndGameSuccess")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPanelOverBoard, Failure, "EndGameFailure")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPanelOverBoard, HintOffer, "HintOffer")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPanelOverBoard, Message, "MessageScreen")->Unit(benchmark::kMillisecond);

// Out of lives a minute ago: a difficulty button opens the lives panel over the difficulty
// screen, its countdown ticking.
void BM_DrawNoLives(benchmark::State& state) {
    Fixture f;
    f.platform.memoryRecord.SetInt(zk::LivesKey, 0);
    f.platform.memoryRecord.SetString(zk::LivesOutTimeKey, "12/27/2026 11:59:00");
    f.game->Tap("PlayButton");
    f.game->Tap("EasyButton");
    DrawFrames(state, f, "NoLives", "NoLivesCountdown");
}
BENCHMARK(BM_DrawNoLives)->Unit(benchmark::kMillisecond);

// A message panel with its dim over the main menu.
void BM_DrawPanelOverMenu(benchmark::State& state, const char* panel) {
    Fixture f;
    f.Show(panel);
    DrawFrames(state, f, panel);
}
BENCHMARK_CAPTURE(BM_DrawPanelOverMenu, LivesMessage, "LivesMessage")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DrawPanelOverMenu, RewardMessage, "RewardMessage")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
