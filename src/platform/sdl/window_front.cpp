#include "platform/sdl/window_front.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "platform/engine.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/png_encode.h"
#include "platform/sdl/ad_overlays.h"
#include "platform/sdl/desktop_basics.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/local_ads.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/software_screen.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/touch_mapper.h"

namespace zk {

namespace {

using Seconds = std::chrono::duration<double>;
using Steady = std::chrono::steady_clock;

// Frame time measured between frames; a long stall counts as one short step, so the game
// never jumps ahead after a pause.
class MeasuredFrameTime : public FrameTime {
public:
    float DeltaTime() override { return dt; }
    float dt = 1.0f / 60.0f;
};

// Captures draw the current scene again with the software renderer: the picture is exactly
// 720 x 1280 whatever the window's size and density, and does not depend on whether this
// frame reached the window.
class WindowGrab : public ScreenGrab {
public:
    explicit WindowGrab(Engine*& engine) : engine_(engine) {}
    int ScreenWidth() override { return kScreenWidth; }
    int ScreenHeight() override { return kScreenHeight; }
    std::optional<Image> CaptureFrame() override {
        if (engine_ == nullptr || !engine_->HasScene()) return std::nullopt;
        if (!screen_) screen_ = std::make_unique<SoftwareScreen>();
        screen_->Draw(engine_->CurrentScene());
        return screen_->CaptureFrame();
    }
    std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image) override {
        return EncodeScreenPng(image);
    }

private:
    Engine*& engine_;
    std::unique_ptr<SoftwareScreen> screen_;
};

void Fatal(DiagnosticLog& log, SDL_Window* window, const std::string& message) {
    log.Log(message);
    // Without a real display (tests on the dummy driver) a box would wait for nobody.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr &&
        (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0))
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zerkamo", message.c_str(), window);
}

}  // namespace

int RunWindow(const ComponentRegistry& registry, const WindowSetup& setup) {
    DiagnosticLog& log = *setup.log;
    std::string error;
    if (!InitSdl(true, error)) {
        Fatal(log, nullptr, "Zerkamo cannot start: " + error);
        return 1;
    }

    // Portrait, as tall as the display allows with some room for the desktop's panels.
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    int height = std::min(kScreenHeight, static_cast<int>(usable.h * 0.92));
    height = std::max(height, 320);
    int width = height * kScreenWidth / kScreenHeight;
    SDL_Window* window =
        SDL_CreateWindow("Zerkamo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        Fatal(log, nullptr, std::string("Zerkamo cannot open its window: ") + SDL_GetError());
        return 1;
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer == nullptr) {
        Fatal(log, window, std::string("Zerkamo cannot draw: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return 1;
    }

    double refresh = 60.0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 30)
        refresh = mode.refresh_rate;
    const double framePeriod = 1.0 / refresh;

    ScenePainter painter(renderer, DefaultResourceDir() + "/images");
    TouchMapper touch;
    auto updateSizes = [&] {
        int pw = 0;
        int ph = 0;
        SDL_GetRendererOutputSize(renderer, &pw, &ph);
        painter.SetLetterbox(Letterbox::Fit(pw, ph));
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        touch.SetWindowSize(ww, wh);
    };
    updateSizes();

    Engine* engine = nullptr;
    SystemClock clock;
    MeasuredFrameTime frameTime;
    SeededRandom random(setup.seed);
    DirTextResources resources(DefaultResourceDir());
    MixerSound sound(log);
    WindowGrab grab(engine);
    DirCacheFiles cache(setup.cacheDir.empty() ? DefaultCacheFolder() : setup.cacheDir);
    DesktopShareSheet share(log);
    LocalBannerService banners(setup.adsOffline);
    DesktopApp app(setup.version, log);

    Services s;
    s.settings = setup.settings;
    s.clock = &clock;
    s.random = &random;
    s.resources = &resources;
    s.touch = &touch;
    s.frameTime = &frameTime;
    s.sound = &sound;
    s.screenGrab = &grab;
    s.cacheFiles = &cache;
    s.shareSheet = &share;
    s.banner = &banners;
    s.app = &app;
    s.log = &log;
    s.config = setup.config;
    // The video service posts into the engine's queue, so it is made after the engine and
    // handed to the services through this pointer, which the engine reads only when a
    // component asks.
    std::unique_ptr<LocalRewardedVideoService> videos;
    DeferredVideoService lateVideos(videos);
    s.rewardedVideo = &lateVideos;

    Engine eng(s, registry, DefaultResourceDir() + "/scenes");
    engine = &eng;
    videos = std::make_unique<LocalRewardedVideoService>(eng.Events(), setup.adsOffline);

    Overlays overlays;
    std::uint64_t drawnSignature = 0;
    bool forceRedraw = true;
    bool drewThisFrame = false;
    eng.SetDrawer([&](const Scene& scene) {
        const std::uint64_t sig =
            SceneSignature(scene) * 1099511628211ULL ^ OverlaySignature(overlays);
        if (!forceRedraw && sig == drawnSignature) return;
        painter.Paint(scene);
        painter.PaintOverlays(overlays);
        drawnSignature = sig;
        forceRedraw = false;
        drewThisFrame = true;
    });

    try {
        eng.LoadSceneNow(setup.scene);
    } catch (const std::exception& e) {
        Fatal(log, window, std::string("Zerkamo cannot load its scene: ") + e.what());
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        return 1;
    }
    SDL_ShowWindow(window);

    bool running = true;
    bool paused = false;  // minimised or hidden
    auto lastFrame = Steady::now();
    auto nextFrame = lastFrame;
    long frames = 0;
    while (running) {
        SDL_Event e;
        bool have = false;
        if (paused) {
            have = SDL_WaitEvent(&e) == 1;  // nothing runs until the window comes back
        } else {
            const double wait = Seconds(nextFrame - Steady::now()).count();
            have = wait > 0.0005
                       ? SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(wait * 1000))) == 1
                       : SDL_PollEvent(&e) == 1;
        }
        while (have) {
            switch (e.type) {
                case SDL_QUIT:
                    running = false;
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            paused = true;
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                            if (paused) {
                                paused = false;
                                lastFrame = Steady::now();  // the pause is no game time
                                nextFrame = lastFrame;
                            }
                            forceRedraw = true;
                            break;
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                        case SDL_WINDOWEVENT_RESIZED:
                            updateSizes();
                            forceRedraw = true;
                            break;
                        case SDL_WINDOWEVENT_EXPOSED:
                            forceRedraw = true;
                            break;
                        default:
                            break;
                    }
                    touch.Handle(e);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_FINGERDOWN:
                    if (videos->Covering()) {
                        // The video owns the screen: its close button, nothing below it. SDL's
                        // synthetic twins of real events are skipped so one tap counts once.
                        if (e.type == SDL_FINGERDOWN && e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
                            int ww = 0;
                            int wh = 0;
                            SDL_GetWindowSize(window, &ww, &wh);
                            videos->HandleTap(touch.ToLogical(e.tfinger.x * ww, e.tfinger.y * wh));
                        } else if (e.type == SDL_MOUSEBUTTONDOWN &&
                                   e.button.which != SDL_TOUCH_MOUSEID) {
                            videos->HandleTap(touch.ToLogical(static_cast<float>(e.button.x),
                                                              static_cast<float>(e.button.y)));
                        }
                        break;
                    }
                    touch.Handle(e);
                    break;
                default:
                    touch.Handle(e);
                    break;
            }
            have = SDL_PollEvent(&e) == 1;
        }
        if (!running) break;
        if (paused) continue;
        const auto now = Steady::now();
        if (now < nextFrame) continue;

        frameTime.dt = static_cast<float>(std::clamp(Seconds(now - lastFrame).count(), 0.001, 0.1));
        lastFrame = now;
        nextFrame += std::chrono::duration_cast<Steady::duration>(Seconds(framePeriod));
        if (nextFrame < now)
            nextFrame = now + std::chrono::duration_cast<Steady::duration>(Seconds(framePeriod));

        videos->Tick(frameTime.dt);
        share.Tick(frameTime.dt);
        app.Tick(frameTime.dt);
        overlays = OverlaysOf(*videos, banners, &share);
        touch.NextFrame();
        drewThisFrame = false;
        eng.RunFrame();
        // With vsync the present waits for the display; without it the frame clock paces.
        if (drewThisFrame) SDL_RenderPresent(renderer);
        ++frames;
        if (app.QuitRequested()) running = false;
        if (setup.maxFrames > 0 && frames >= setup.maxFrames) running = false;
    }

    engine = nullptr;
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return 0;
}

}  // namespace zk
