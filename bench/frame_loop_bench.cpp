// The engine's frame loop on a scene of 200 objects and 10 components whose steps do nothing:
// the cost the engine itself adds to every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine.h"
#include "platform/fakes/fakes.h"

namespace {

class Idle : public zk::SceneComponent {
public:
    static void Describe(zk::Fields<Idle>&) {}
    // Handing `this` to DoNotOptimize gives the compiler a step it must keep, at next to no cost,
    // so the time goes to the engine reaching the component.
    void OnFrame() override { benchmark::DoNotOptimize(this); }
};

// One Root, 20 rows under it and 9 cells in each row: 1 + 20 + 20 * 9 = 201 objects. Indices in
// the names, as in Cell3_7, keep them unique, and let a component name its row.
std::string SceneWith200Objects() {
    std::string s = "<scene name=\"Bench\"><object name=\"Root\" canvas=\"camera\">";
    for (int i = 0; i < 20; ++i) {
        s += "<object name=\"Row" + std::to_string(i) + "\" y=\"" + std::to_string(i * 40) + "\">";
        for (int j = 0; j < 9; ++j) {
            s += "<object name=\"Cell" + std::to_string(i) + "_" + std::to_string(j) + "\" x=\"" +
                 std::to_string(j * 60) + "\" w=\"50\" h=\"50\" color=\"#FFFFFF\" text=\"1\"/>";
        }
        s += "</object>";
    }
    s += "</object>";
    for (int i = 0; i < 10; ++i)
        s += "<component type=\"Idle\" on=\"Row" + std::to_string(i) + "\"/>";
    return s + "</scene>";
}

void BM_FrameLoop(benchmark::State& state) {
    zk::ComponentRegistry registry;
    // Registered before the load, under the same name the scene text gives as the component's
    // type.
    registry.Register<Idle>("Idle");
    zk::HeadlessPlatform platform;
    zk::HeadlessGame game(platform, registry, "/nonexistent");
    game.engine().LoadSceneText(SceneWith200Objects(), "bench.xml");
    for (auto _ : state) game.Frames(1);
}
BENCHMARK(BM_FrameLoop);

}  // namespace

BENCHMARK_MAIN();
