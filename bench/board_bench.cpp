// The game board on the real start scene: a whole Insane set-up (lives check, table lookup,
// decode, layout, game start) and one frame step while a digit is dragged.
#include <benchmark/benchmark.h>

#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "play/board.h"
#include "record/saved_record.h"

namespace {

struct Board {
    Board() {
        zk::RegisterGameComponents(registry);
        platform.memoryRecord.SetInt(zk::LivesKey, 3);
        platform.memoryRecord.SetInt(zk::InsaneLevelKey, 300);
        game.engine().LoadSceneNow("GameScreens");
        game.Frames(1);
        board = game.engine().Find<zk::TestTouch>("TestTouch");
        board->InsaneLevel();
    }
    zk::ComponentRegistry registry;
    zk::HeadlessPlatform platform;
    zk::HeadlessGame game{platform, registry};
    zk::TestTouch* board = nullptr;
};

void BM_InsaneSetUp(benchmark::State& state) {
    Board b;
    for (auto _ : state) b.board->InsaneLevel();
}
BENCHMARK(BM_InsaneSetUp)->Unit(benchmark::kMicrosecond);

void BM_FrameStepDuringADrag(benchmark::State& state) {
    Board b;
    b.game.TouchFrame(zk::TouchPhase::Began, b.game.CenterOf("ImageQ20"));
    float y = 300.0f;
    for (auto _ : state) {
        y = y > 900.0f ? 300.0f : y + 1.0f;
        b.platform.touch.QueueOne(zk::TouchPhase::Moved, zk::Vec2{360.0f, y});
        b.platform.touch.NextFrame();
        b.board->OnFrame();
    }
}
BENCHMARK(BM_FrameStepDuringADrag);

}  // namespace

BENCHMARK_MAIN();
