// Loading scene files: a generated scene of 3,200 objects against pugixml's own parse of the
// same bytes (the loader should stay within a small factor of it, linear in the file's size),
// and the shipped GameScreens.xml with the game's components, as at start and at every scene
// change.
#include <benchmark/benchmark.h>

#include <pugixml.hpp>
#include <string>

#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "platform/files.h"
#include "platform/scene_file.h"

namespace {

// 40 panels of 80 cells written the way the shipped scenes write them, and a button per panel.
std::string SceneWithObjects(int panels, int cellsPerPanel) {
    // Writes one Root with `panels` panels in it, then the buttons. With 40 and 80 that makes 40 *
    // 80 + 1 = 3201 object elements, Root included. `cellsPerPanel` must be at least 2, since
    // every button is set on its panel's cell 1.
    std::string s = "<scene name=\"Bench\">\n  <object name=\"Root\" canvas=\"camera\">\n";
    for (int p = 0; p < panels; ++p) {
        const std::string panel = "Panel" + std::to_string(p);
        // Panels lie 10 apart, from y -200 for Panel0 to 190 for Panel39, and all but the first
        // start hidden.
        s += "    <object name=\"" + panel + "\" y=\"" + std::to_string(p * 10 - 200) +
             "\" w=\"680\" h=\"900\" color=\"#2A3558\" radius=\"24\" shadow=\"true\"" +
             (p == 0 ? "" : " shown=\"false\"") + ">\n";
        // 79 cells and the panel itself: 80 objects per panel.
        for (int c = 1; c < cellsPerPanel; ++c) {
            // Nine columns, 70 apart: cell 1 is at x -210, y -300, and cell 79 at x 7 * 70 - 280 =
            // 210, y 8 * 70 - 300 = 260. As c starts at 1, the place at x -280 in the top row
            // stays empty.
            s += "      <object name=\"Cell" + std::to_string(p) + "_" + std::to_string(c) +
                 "\" x=\"" + std::to_string((c % 9) * 70 - 280) + "\" y=\"" +
                 std::to_string((c / 9) * 70 - 300) +
                 "\" w=\"60\" h=\"60\" color=\"#F5F1E6\" radius=\"14\" text=\"" +
                 std::to_string(c % 10) +
                 "\" font=\"40\" text-color=\"#202040\" bold=\"true\" outline=\"#4C6FFF\" "
                 "outline-width=\"3\"/>\n";
        }
        s += "    </object>\n";
    }
    s += "  </object>\n";
    // Written after Root is closed, when every panel and cell the buttons name is already in the
    // text. Each button hides its own panel and shows the next; the remainder leads from Panel39
    // back to Panel0.
    for (int p = 0; p < panels; ++p) {
        s += "  <button object=\"Cell" + std::to_string(p) + "_1\"><hide object=\"Panel" +
             std::to_string(p) + "\"/><show object=\"Panel" + std::to_string((p + 1) % panels) +
             "\"/></button>\n";
    }
    return s + "</scene>\n";
}

// Built on the first call and then kept, so both benchmarks of the generated scene work on the
// same bytes and neither builds them in its timed loop.
const std::string& Generated() {
    static const std::string text = SceneWithObjects(40, 80);
    return text;
}

void BM_PugixmlParseGenerated(benchmark::State& state) {
    const std::string& text = Generated();
    // The document is made and destroyed in every pass, so freeing its nodes is timed too.
    // load_buffer parses a copy of its own, which leaves the shared text unchanged for the next
    // pass.
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(
            doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PugixmlParseGenerated)->Unit(benchmark::kMicrosecond);

void BM_LoadGenerated(benchmark::State& state) {
    const std::string& text = Generated();
    // Left empty, as the generated text has no component elements.
    zk::ComponentRegistry registry;
    zk::HeadlessPlatform platform;
    const zk::Services services = platform.MakeServices();
    std::size_t objects = 0;
    for (auto _ : state) {
        // The loaded scene is released at the end of each pass, so its teardown counts here as
        // well.
        zk::LoadedScene loaded = zk::ParseScene(text, "bench.xml", registry, services);
        objects = loaded.scene->objects.size();
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadGenerated)->Unit(benchmark::kMicrosecond);

void BM_LoadGameScreens(benchmark::State& state) {
    std::string text;
    const std::string path = zk::DefaultResourceDir() + "/scenes/GameScreens.xml";
    // Read once, ahead of the loop, to keep the disk out of the times.
    if (!zk::ReadFile(path, text)) {
        state.SkipWithError(("cannot read " + path).c_str());
        return;
    }
    zk::ComponentRegistry registry;
    zk::RegisterGameComponents(registry);
    zk::HeadlessPlatform platform;
    const zk::Services services = platform.MakeServices();
    for (auto _ : state) {
        benchmark::DoNotOptimize(zk::ParseScene(text, path, registry, services));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LoadGameScreens)->Unit(benchmark::kMicrosecond);

void BM_PugixmlParseGameScreens(benchmark::State& state) {
    std::string text;
    if (!zk::ReadFile(zk::DefaultResourceDir() + "/scenes/GameScreens.xml", text)) {
        state.SkipWithError("cannot read GameScreens.xml");
        return;
    }
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(
            doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8));
    }
}
BENCHMARK(BM_PugixmlParseGameScreens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
