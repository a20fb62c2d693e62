// A label's layout and drawing at 10, 100 and 1000 KB of text, in three shapes: one long word
// (broken by characters), words, and words on many short lines. Bytes per second are printed;
// a layout linear in the text's length keeps them level from 10 KB to 1000 KB.
//
//   Layout: the line breaks alone (BreakLines), a 28 px font wrapped at 600 px.
//   Draw:   a frame of a scene whose one label got that text, from the label's text to the
//           pixels: change check, layout, the texture (at most 4096 px tall) and the copy.

#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "platform/component.h"
#include "platform/scene_file.h"
#include "platform/sdl/scene_look.h"
#include "platform/sdl/software_screen.h"
#include "platform/sdl/text_layout.h"

namespace {

enum Shape { kOneWord, kWords, kLines };

std::string TextOf(Shape shape, std::size_t bytes) {
    static const std::string kWordsText = "Drag clue digits onto the yellow slots ";
    std::string text;
    text.reserve(bytes);
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        if (shape == kOneWord) {
            text += static_cast<char>('a' + i % 26);
        } else {
            text += kWordsText;
            if (shape == kLines && i % 2 == 1) text.back() = '\n';
        }
    }
    text.resize(bytes);
    return text;
}

const char* NameOf(Shape shape) {
    return shape == kOneWord ? "one word" : shape == kWords ? "words" : "lines";
}

TTF_Font* LayoutFont() {
    static TTF_Font* font = [] {
        std::string error;
        if (!zk::InitSdl(false, error)) throw std::runtime_error(error);
        TTF_Font* f = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 28);
        if (f == nullptr) throw std::runtime_error(TTF_GetError());
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        return f;
    }();
    return font;
}

void Layout(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const std::string text = TextOf(shape, static_cast<std::size_t>(state.range(1)) * 1024);
    TTF_Font* font = LayoutFont();
    zk::BreakLines(font, text, 600);  // glyphs cached
    for (auto _ : state) benchmark::DoNotOptimize(zk::BreakLines(font, text, 600));
    state.SetBytesProcessed(static_cast<long>(state.iterations() * text.size()));
    state.SetLabel(NameOf(shape));
}

void Draw(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    std::string text = TextOf(shape, static_cast<std::size_t>(state.range(1)) * 1024);
    zk::ComponentRegistry registry;
    zk::LoadedScene loaded = zk::ParseScene(
        "<scene name=\"S\"><object name=\"C\" canvas=\"screen\" w=\"720\" h=\"1280\">"
        "<object name=\"Long\" w=\"600\" h=\"400\" text=\"x\" font=\"28\"/></object></scene>",
        "long.xml", registry, zk::Services{});
    std::string& label = loaded.scene->FindAny("Long")->label->text;
    zk::SoftwareScreen screen;
    for (auto _ : state) {
        // Another text every frame, so its texture is made again.
        text[0] = text[0] == 'x' ? 'y' : 'x';
        label = text;
        benchmark::DoNotOptimize(zk::SceneSignature(*loaded.scene));
        screen.Draw(*loaded.scene);
    }
    state.SetBytesProcessed(static_cast<long>(state.iterations() * text.size()));
    state.SetLabel(NameOf(shape));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (const int shape : {kOneWord, kWords, kLines})
        for (const int kb : {10, 100, 1000}) b->Args({shape, kb});
    b->ArgNames({"shape", "KB"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(Layout)->Apply(Sizes);
BENCHMARK(Draw)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
