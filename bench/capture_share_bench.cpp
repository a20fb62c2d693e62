// The capture-and-share step of the challenge picture, headless with the software screen: from
// the routine's resume at the end of the frame to the share request (capture the drawn frame,
// encode it as PNG, write the picture file, restore the screen, share).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/registry.h"
#include "platform/capture_share.h"
#include "platform/fakes/fakes.h"
#include "platform/png_encode.h"
#include "platform/sdl/software_screen.h"
#include "record/saved_record.h"
#include "record/shared_picture.h"

namespace {

// The board of a Difficult level as the challenge draws it, caption shown.
struct ChallengeFrame {
    ChallengeFrame() {
        zk::RegisterGameComponents(registry);
        platform.memoryRecord.SetInt(zk::LivesKey, 3);
        platform.memoryRecord.SetInt(zk::DifficultLevelKey, 12);
        platform.grabOverride = &screen;
        game = std::make_unique<zk::HeadlessGame>(platform, registry);
        game->engine().SetDrawer(screen.Drawer());
        game->engine().LoadSceneNow("GameScreens");
        game->Frames(1);
        game->engine().CallHandler("TestTouch.DifficultLevel");
        game->scene().FindAny("PictureCaption")->shown = true;
        game->Frames(1);
    }
    zk::ComponentRegistry registry;
    zk::HeadlessPlatform platform;
    zk::SoftwareScreen screen;
    std::unique_ptr<zk::HeadlessGame> game;
};

void BM_CaptureAndShare(benchmark::State& state) {
    ChallengeFrame f;
    for (auto _ : state) {
        const bool shared = zk::CaptureAndShare(
            f.screen, f.platform.cache, f.platform.share, f.platform.log, [] {},
            zk::kPictureFileName, zk::kChallengeSubject, zk::kChallengeText);
        if (!shared) state.SkipWithError("the picture was not shared");
    }
    state.counters["shares"] = static_cast<double>(f.platform.share.requests.size());
}
BENCHMARK(BM_CaptureAndShare)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Its parts: the frame read, the encoding, the file written (temporary name, flushed to the
// disk, renamed).
void BM_CaptureFrame(benchmark::State& state) {
    ChallengeFrame f;
    for (auto _ : state) benchmark::DoNotOptimize(f.screen.CaptureFrame());
}
BENCHMARK(BM_CaptureFrame)->Unit(benchmark::kMillisecond);

void BM_EncodePicture(benchmark::State& state) {
    ChallengeFrame f;
    const zk::Image frame = *f.screen.CaptureFrame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto png = zk::EncodeScreenPng(frame);
        if (!png) state.SkipWithError("not encoded");
        bytes = png ? png->size() : 0;
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodePicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WritePicture(benchmark::State& state) {
    ChallengeFrame f;
    const auto png = zk::EncodeScreenPng(*f.screen.CaptureFrame());
    const std::string path =
        f.platform.cache.Join(f.platform.cache.TemporaryCachePath(), zk::kPictureFileName);
    std::string error;
    for (auto _ : state) {
        if (!f.platform.cache.WriteAllBytes(path, *png, error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_WritePicture)->Unit(benchmark::kMillisecond);

// For comparison: the whole tap on the challenge button, rebuilt level and drawing included.
void BM_ChallengeButtonToShare(benchmark::State& state) {
    ChallengeFrame f;
    for (auto _ : state) {
        f.game->engine().CallHandler("TestTouch.ChallengeFreinds");
        f.game->Frames(1);
    }
    if (f.platform.share.requests.empty()) state.SkipWithError("nothing shared");
}
BENCHMARK(BM_ChallengeButtonToShare)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
