#include "platform/sdl/window_front.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "platform/engine.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/host.h"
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
    explicit WindowGrab(std::function<const Scene*()> scene) : scene_(std::move(scene)) {}
    int ScreenWidth() override { return kScreenWidth; }
    int ScreenHeight() override { return kScreenHeight; }
    std::optional<Image> CaptureFrame() override {
        const Scene* scene = scene_();
        if (scene == nullptr) return std::nullopt;
        if (!screen_) screen_ = std::make_unique<SoftwareScreen>();
        screen_->Draw(*scene);
        return screen_->CaptureFrame();
    }
    std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image) override {
        return EncodeRgbPng(image);
    }

private:
    std::function<const Scene*()> scene_;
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

// The window's front end: what it plugs into the host (the window's renderer, the system
// clock, the mouse and touch screen, the desktop services) and its event loop.
class WindowFront : public FrontEnd {
public:
    WindowFront(const ComponentRegistry& registry, const WindowSetup& setup);
    ~WindowFront() override;
    WindowFront(const WindowFront&) = delete;
    WindowFront& operator=(const WindowFront&) = delete;

    // The process exit code.
    int Run();

    void BeforeFrame(float dt) override;
    void Draw(const Scene& scene) override;

private:
    bool Open();
    bool Start();
    void UpdateSizes();
    void Handle(const SDL_Event& e);
    void HandleWindow(const SDL_Event& e);
    bool VideoTakes(const SDL_Event& e);
    void WaitForEvents();
    void FrameIfDue();

    const ComponentRegistry& registry_;
    const WindowSetup& setup_;
    DiagnosticLog& log_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    double framePeriod_ = 1.0 / 60.0;
    std::unique_ptr<ScenePainter> painter_;
    LocalServices local_;
    SystemClock clock_;
    MeasuredFrameTime frameTime_;
    TouchMapper touch_;
    std::unique_ptr<MixerSound> sound_;
    WindowGrab grab_;
    DesktopShareSheet share_;
    DesktopApp app_;
    std::unique_ptr<Host> host_;
    Overlays overlays_;
    RedrawGate redraw_;
    bool drew_ = false;
    bool running_ = true;
    bool paused_ = false;  // minimised or hidden
    Steady::time_point lastFrame_;
    Steady::time_point nextFrame_;
    long frames_ = 0;
};

WindowFront::WindowFront(const ComponentRegistry& registry, const WindowSetup& setup)
    : registry_(registry),
      setup_(setup),
      log_(*setup.log),
      local_(setup),
      grab_([this]() -> const Scene* {
          if (!host_ || !host_->GetEngine().HasScene()) return nullptr;
          return &host_->GetEngine().CurrentScene();
      }),
      share_(log_),
      app_(setup.version, log_) {}

WindowFront::~WindowFront() {
    host_.reset();
    painter_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

// SDL, the window (portrait, as tall as the display allows with some room for the desktop's
// panels) and its renderer. False after a message that says why.
bool WindowFront::Open() {
    std::string error;
    if (!InitSdl(true, error)) {
        Fatal(log_, nullptr, "Zerkamo cannot start: " + error);
        return false;
    }
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int height = std::max(std::min(kScreenHeight, static_cast<int>(usable.h * 0.92)), 320);
    const int width = height * kScreenWidth / kScreenHeight;
    window_ = SDL_CreateWindow("Zerkamo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        Fatal(log_, nullptr, std::string("Zerkamo cannot open its window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (renderer_ == nullptr) {
        Fatal(log_, window_, std::string("Zerkamo cannot draw: ") + SDL_GetError());
        return false;
    }
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 30)
        framePeriod_ = 1.0 / mode.refresh_rate;
    painter_ = std::make_unique<ScenePainter>(renderer_, DefaultResourceDir() + "/images");
    UpdateSizes();
    return true;
}

// The services, the host and the first scene. False after a message that says why.
bool WindowFront::Start() {
    sound_ = std::make_unique<MixerSound>(log_);
    Services s = local_.Shared(setup_);
    s.clock = &clock_;
    s.touch = &touch_;
    s.frameTime = &frameTime_;
    s.sound = sound_.get();
    s.screenGrab = &grab_;
    s.shareSheet = &share_;
    s.app = &app_;
    host_ = std::make_unique<Host>(s, local_.events, *this, registry_);
    try {
        host_->GetEngine().LoadSceneNow(setup_.scene);
    } catch (const std::exception& e) {
        Fatal(log_, window_, std::string("Zerkamo cannot load its scene: ") + e.what());
        return false;
    }
    return true;
}

void WindowFront::UpdateSizes() {
    int pw = 0;
    int ph = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    painter_->SetLetterbox(Letterbox::Fit(pw, ph));
    int ww = 0;
    int wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    touch_.SetWindowSize(ww, wh);
}

int WindowFront::Run() {
    if (!Open() || !Start()) return 1;
    SDL_ShowWindow(window_);
    lastFrame_ = Steady::now();
    nextFrame_ = lastFrame_;
    while (running_) {
        WaitForEvents();
        if (running_ && !paused_) FrameIfDue();
    }
    return 0;
}

void WindowFront::HandleWindow(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            paused_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (paused_) {
                paused_ = false;
                lastFrame_ = Steady::now();  // the pause is no game time
                nextFrame_ = lastFrame_;
            }
            redraw_.Lost();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateSizes();
            redraw_.Lost();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            redraw_.Lost();
            break;
        default:
            break;
    }
    touch_.Handle(e);
}

// While a video covers the screen a press belongs to it (its close button), nothing below
// it. SDL's synthetic twins of real events are skipped so one tap counts once.
bool WindowFront::VideoTakes(const SDL_Event& e) {
    if (!local_.videos.Covering()) return false;
    if (e.type == SDL_FINGERDOWN && e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        local_.videos.HandleTap(touch_.ToLogical(e.tfinger.x * ww, e.tfinger.y * wh));
    } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) {
        local_.videos.HandleTap(
            touch_.ToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
    }
    return true;
}

void WindowFront::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            HandleWindow(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
            if (!VideoTakes(e)) touch_.Handle(e);
            break;
        default:
            touch_.Handle(e);
            break;
    }
}

// Sleeps until an event arrives or the next frame is due, then handles what arrived.
void WindowFront::WaitForEvents() {
    SDL_Event e;
    bool have = false;
    if (paused_) {
        have = SDL_WaitEvent(&e) == 1;  // nothing runs until the window comes back
    } else {
        const double wait = Seconds(nextFrame_ - Steady::now()).count();
        have = wait > 0.0005
                   ? SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(wait * 1000))) == 1
                   : SDL_PollEvent(&e) == 1;
    }
    while (have) {
        Handle(e);
        have = SDL_PollEvent(&e) == 1;
    }
}

void WindowFront::FrameIfDue() {
    const auto now = Steady::now();
    if (now < nextFrame_) return;
    frameTime_.dt = static_cast<float>(std::clamp(Seconds(now - lastFrame_).count(), 0.001, 0.1));
    lastFrame_ = now;
    const auto period = std::chrono::duration_cast<Steady::duration>(Seconds(framePeriod_));
    nextFrame_ += period;
    if (nextFrame_ < now) nextFrame_ = now + period;

    drew_ = false;
    host_->Frame();
    // With vsync the present waits for the display; without it the frame clock paces.
    if (drew_) SDL_RenderPresent(renderer_);
    ++frames_;
    if (app_.QuitRequested()) running_ = false;
    if (setup_.maxFrames > 0 && frames_ >= setup_.maxFrames) running_ = false;
}

void WindowFront::BeforeFrame(float dt) {
    local_.videos.Tick(dt);
    share_.Tick(dt);
    app_.Tick(dt);
    overlays_ = local_.Over(&share_);
    touch_.NextFrame();
}

void WindowFront::Draw(const Scene& scene) {
    if (!redraw_.Due(FrameSignature(scene, overlays_))) return;
    painter_->Paint(scene);
    painter_->PaintOverlays(overlays_);
    drew_ = true;
}

}  // namespace

int RunWindow(const ComponentRegistry& registry, const WindowSetup& setup) {
    WindowFront front(registry, setup);
    return front.Run();
}

}  // namespace zk
