// One frame of the start scene drawn by the software renderer, as the headless mode and the
// screen captures draw it.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/registry.h"
#include "app/headless_runner.h"

namespace {

struct Fixture {
    Fixture() {
        zk::RegisterGameComponents(registry);
        setup.cacheDir = (std::filesystem::temp_directory_path() / "zk-draw-bench").string();
        setup.clockStart = zk::LocalTime{2026, 12, 27, 12, 0, 0.0};
        runner = std::make_unique<zk::HeadlessRunner>(registry, setup);
        runner->LoadScene("GameScreens");
        runner->Frames(2);
    }
    zk::ComponentRegistry registry;
    zk::HeadlessSetup setup;
    std::unique_ptr<zk::HeadlessRunner> runner;
};

void DrawFrames(benchmark::State& state, Fixture& f, const char* label) {
    zk::Scene& scene = f.runner->GetEngine().CurrentScene();
    zk::SceneObject* changing = label != nullptr ? scene.FindAny(label) : nullptr;
    long n = 0;
    for (auto _ : state) {
        // A label whose text changes every frame (the board's timer) is rendered anew.
        if (changing != nullptr && changing->label)
            changing->label->text = std::to_string(n++) + " sec";
        f.runner->Screen().Draw(scene);
    }
}

void BM_DrawMainMenu(benchmark::State& state) {
    Fixture f;
    DrawFrames(state, f, nullptr);
}
BENCHMARK(BM_DrawMainMenu)->Unit(benchmark::kMillisecond);

void BM_DrawDifficultyScreen(benchmark::State& state) {
    Fixture f;
    f.runner->Command("tap PlayButton");
    DrawFrames(state, f, nullptr);
}
BENCHMARK(BM_DrawDifficultyScreen)->Unit(benchmark::kMillisecond);

void BM_DrawBoardWithRunningTimer(benchmark::State& state) {
    Fixture f;
    f.runner->Command("tap PlayButton");
    f.runner->Command("tap EasyButton");
    f.runner->Frames(3);
    DrawFrames(state, f, "TimerText");
}
BENCHMARK(BM_DrawBoardWithRunningTimer)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
