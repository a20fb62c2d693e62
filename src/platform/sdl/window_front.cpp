#include "platform/sdl/window_front.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <memory>

#include "platform/engine.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/png_encode.h"
#include "platform/sdl/ad_overlays.h"
#include "platform/sdl/desktop_basics.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/local_ads.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/software_screen.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/touch_mapper.h"
#include "platform/sdl/window_icon.h"

namespace zk {

namespace {

using Seconds = std::chrono::duration<double>;
using Steady = std::chrono::steady_clock;

// While a shown component steps every frame and nothing else is due, the loop still runs a
// frame this often: such a component may change what it shows at any frame (a ticking timer
// label), and game time keeps up with the clock.
constexpr double kPollSeconds = 0.25;
// A sleep that lasts longer than planned by more than this was a stall (the machine slept,
// the loop was held up): it counts as no more game time than planned.
constexpr double kStallSlack = 0.1;

Steady::duration ToSteady(double seconds) {
    return std::chrono::duration_cast<Steady::duration>(Seconds(seconds));
}

// Frame time measured between frames.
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
        return EncodeScreenPng(image);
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
    double SecondsToSleep();
    void FrameIfDue();
    void RunFrame(double dt, bool withNewTouches);
    void Lost();
    void Present();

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
    // Drawn by SDL's software renderer straight into the window's pixels, which keep the last
    // frame: a frame paints and sends only what changed.
    bool direct_ = false;
    RepaintTracker repaint_;
    SDL_Rect painted_{0, 0, 0, 0};
    bool drew_ = false;
    bool running_ = true;
    bool paused_ = false;  // minimised or hidden
    bool woken_ = false;   // input or a window event arrived since the last frame
    Steady::time_point started_;
    Steady::time_point lastFrame_;
    double planned_ = 0.0;  // seconds from the last frame to the next, as planned after it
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
      app_(setup.version, log_) {
    // A link that fails to open is told in the window, where a share's notice shows.
    app_.ShowNoticesIn(&share_.Notices());
}

WindowFront::~WindowFront() {
    host_.reset();
    painter_.reset();
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

// Portrait, as tall as the display allows with some room for the desktop's panels; hidden
// until the first frame is ready.
SDL_Window* MakeWindow() {
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int height = std::max(std::min(kScreenHeight, static_cast<int>(usable.h * 0.92)), 320);
    const int width = height * kScreenWidth / kScreenHeight;
    SDL_Window* window =
        SDL_CreateWindow("Zerkamo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (window == nullptr) return nullptr;
    if (SDL_Surface* icon = zk::LoadWindowIcon()) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    SDL_SetWindowMinimumSize(window, 180, 320);
    return window;
}

// The name of the OpenGL driver behind the renderer when it rasterises on the CPU (Mesa's
// llvmpipe, say, in a virtual machine or a remote session), else empty.
std::string SoftwareGlName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || SDL_strncmp(info.name, "opengl", 6) != 0 ||
        SDL_GL_GetCurrentContext() == nullptr)
        return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = get != nullptr ? get(GL_RENDERER) : nullptr;
    if (name == nullptr) return {};
    std::string text(reinterpret_cast<const char*>(name));
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software", "gdi generic"}) {
        if (lower.find(soft) != std::string::npos) return text;
    }
    return {};
}

// SDL, the window and its renderer. False after a message that says why.
bool WindowFront::Open() {
    std::string error;
    if (!InitSdl(true, error)) {
        Fatal(log_, nullptr, "Zerkamo cannot start: " + error);
        return false;
    }
    // A software renderer draws into the window's own pixels, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = MakeWindow();
    if (window_ == nullptr) {
        Fatal(log_, nullptr, std::string("Zerkamo cannot open its window: ") + SDL_GetError());
        return false;
    }
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ != nullptr) {
        // Emulated GL fills and sends the whole window every frame; SDL's own software
        // renderer paints and sends only what changed, for the same picture.
        if (const std::string soft = SoftwareGlName(renderer_); !soft.empty()) {
            log_.Log("Drawing in software: OpenGL here is " + soft);
            SDL_DestroyRenderer(renderer_);
            SDL_DestroyWindow(window_);
            renderer_ = nullptr;
            window_ = MakeWindow();
        }
    }
    if (window_ != nullptr && renderer_ == nullptr)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (window_ == nullptr || renderer_ == nullptr) {
        Fatal(log_, window_, std::string("Zerkamo cannot draw: ") + SDL_GetError());
        return false;
    }
    SDL_RendererInfo info{};
    direct_ = SDL_GetRendererInfo(renderer_, &info) == 0 && SDL_strcmp(info.name, "software") == 0;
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
    Services s = local_.Shared(setup_, share_.Notices());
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
    started_ = Steady::now();
    lastFrame_ = started_ - ToSteady(framePeriod_);
    planned_ = framePeriod_;
    while (running_) {
        WaitForEvents();
        if (running_ && !paused_) FrameIfDue();
    }
    if (setup_.framesRun != nullptr) *setup_.framesRun = frames_;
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
                lastFrame_ = Steady::now() - ToSteady(framePeriod_);  // the pause is no game time
                planned_ = framePeriod_;
            }
            Lost();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            UpdateSizes();
            Lost();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            Lost();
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
    // A pointer moving over the window with nothing pressed changes nothing.
    woken_ = woken_ || e.type != SDL_MOUSEMOTION || touch_.Pressed();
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
    // Input is taken at the display's pace: its frame comes a display frame after the last.
    const double due = woken_ ? std::min(planned_, framePeriod_) : planned_;
    const double wait = due - Seconds(Steady::now() - lastFrame_).count();
    if (paused_ || wait > 86400.0) {
        have = SDL_WaitEvent(&e) == 1;  // nothing runs until an event (or the window's return)
    } else if (wait > 0.0005) {
        have = SDL_WaitEventTimeout(&e, std::max(1, static_cast<int>(std::ceil(wait * 1000)))) == 1;
    } else {
        have = SDL_PollEvent(&e) == 1;
    }
    while (have) {
        Handle(e);
        have = SDL_PollEvent(&e) == 1;
    }
}

// How long after this frame the next one is needed: a display frame while anything moves or
// a press is held (a drag follows the pointer every frame); else until a routine, an ad's
// load or countdown is due, at most kPollSeconds while a shown component steps every frame
// or a notice shows; else until input (infinity).
double WindowFront::SecondsToSleep() {
    // A run bounded by frames (tests) keeps the display's pace.
    if (drew_ || touch_.Active() || touch_.Pressed() || setup_.maxFrames > 0) return framePeriod_;
    double wait = host_->GetEngine().SecondsUntilBusy(kPollSeconds);
    if (setup_.maxSeconds > 0.0)
        wait = std::min(wait, setup_.maxSeconds - Seconds(lastFrame_ - started_).count());
    wait = std::min(wait, local_.videos.SecondsUntilChange());
    if (!share_.Notice().empty()) wait = std::min(wait, kPollSeconds);
    return std::max(wait, framePeriod_);
}

void WindowFront::FrameIfDue() {
    const auto now = Steady::now();
    const double elapsed = Seconds(now - lastFrame_).count();
    if (elapsed < (woken_ ? std::min(planned_, framePeriod_) : planned_) - 0.0005) return;
    // The time slept counts as game time up to what was planned (and a little more).
    const double credit = std::min(elapsed, std::max(0.1, planned_ + kStallSlack));
    lastFrame_ = now;
    drew_ = false;
    if (woken_ && credit > 1.5 * framePeriod_) {
        // Woken from a sleep by input: the time slept goes to a frame of its own first, as if
        // the frame planned for later had run, so the input's frame (and the animation it may
        // start) has a display frame's time.
        RunFrame(credit - framePeriod_, false);
        RunFrame(framePeriod_, true);
    } else {
        RunFrame(std::max(0.001, credit), true);
    }
    woken_ = false;
    // With vsync the present waits for the display; without it the frame clock paces.
    if (drew_) Present();
    planned_ = SecondsToSleep();
    if (app_.QuitRequested()) running_ = false;
    if (setup_.maxFrames > 0 && frames_ >= setup_.maxFrames) running_ = false;
    if (setup_.maxSeconds > 0.0 && Seconds(now - started_).count() >= setup_.maxSeconds)
        running_ = false;
}

void WindowFront::RunFrame(double dt, bool withNewTouches) {
    frameTime_.dt = static_cast<float>(dt);
    if (withNewTouches)
        touch_.NextFrame();
    else
        touch_.Hold();
    host_->Frame();
    ++frames_;
}

void WindowFront::BeforeFrame(float dt) {
    local_.videos.Tick(dt);
    share_.Tick(dt);
    app_.Tick(dt);
    overlays_ = local_.Over(&share_.Notices());
}

void WindowFront::Draw(const Scene& scene) {
    if (!redraw_.Due(FrameSignature(scene, overlays_))) return;
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    painted_ = direct_ ? repaint_.Changed(*painter_, scene, overlays_, w, h) : SDL_Rect{0, 0, w, h};
    if (SDL_RectEmpty(&painted_)) return;
    // The window's pixels move when it is resized.
    painter_->SetSoftwareTarget(direct_ ? SDL_GetWindowSurface(window_) : nullptr);
    PaintFrame(*painter_, renderer_, scene, overlays_, painted_);
    drew_ = true;
}

// The window's pixels (or the GL back buffer) no longer hold the last frame.
void WindowFront::Lost() {
    redraw_.Lost();
    repaint_.Forget();
}

void WindowFront::Present() {
    if (!direct_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_RenderFlush(renderer_);
    SDL_UpdateWindowSurfaceRects(window_, &painted_, 1);
}

}  // namespace

Color BackdropColor(const Scene& scene) {
    for (const auto& owned : scene.objects) {
        const SceneObject& o = *owned;
        if (!o.ShownInHierarchy()) continue;
        const Vec3 c = o.ScreenCenter();
        const Vec2 size = o.ScreenSize();
        const bool covers = c.x - size.x / 2 <= 0 && c.x + size.x / 2 >= kScreenWidth &&
                            c.y - size.y / 2 <= 0 && c.y + size.y / 2 >= kScreenHeight;
        if (!covers) continue;
        if (o.hasRenderer && o.material != nullptr) return o.material->color;
        if (o.imageColor) return *o.imageColor;
    }
    return kBackdropFallback;
}

void PaintLetterboxBars(SDL_Renderer* renderer, const Letterbox& box, Color color) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
    const int gameW = static_cast<int>(std::lround(kScreenWidth * box.scale));
    const int gameH = static_cast<int>(std::lround(kScreenHeight * box.scale));
    // Left and right, then top and bottom; whichever have room.
    const SDL_Rect bars[] = {
        {0, 0, box.offsetX, h},
        {box.offsetX + gameW, 0, w - box.offsetX - gameW, h},
        {0, 0, w, box.offsetY},
        {0, box.offsetY + gameH, w, h - box.offsetY - gameH},
    };
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
    for (const SDL_Rect& r : bars) {
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer, &r);
    }
}

SDL_Rect RepaintTracker::Changed(ScenePainter& painter, const Scene& scene,
                                 const Overlays& overlays, int w, int h) {
    std::map<const SceneObject*, DrawnObject> objects = painter.DrawnObjects(scene);
    const std::uint64_t overlaySignature = OverlaySignature(overlays);
    const Color backdrop = BackdropColor(scene);
    const SDL_Rect output{0, 0, w, h};
    bool whole = !valid_ || w != width_ || h != height_ || &scene != scene_ ||
                 overlaySignature != overlays_ || !(backdrop == backdrop_);
    SDL_Rect dirty{0, 0, 0, 0};
    const auto grow = [&dirty](const SDL_Rect& r) {
        if (SDL_RectEmpty(&r)) return;
        if (SDL_RectEmpty(&dirty))
            dirty = r;
        else
            SDL_UnionRect(&dirty, &r, &dirty);
    };
    if (!whole) {
        for (const auto& [o, now] : objects) {
            auto was = objects_.find(o);
            if (was != objects_.end() && was->second.look == now.look) continue;
            grow(now.bounds);
            if (was != objects_.end()) grow(was->second.bounds);
        }
        for (const auto& [o, was] : objects_) {
            if (!objects.contains(o)) grow(was.bounds);
        }
        if (!SDL_IntersectRect(&dirty, &output, &dirty)) dirty = SDL_Rect{0, 0, 0, 0};
        whole = static_cast<long>(dirty.w) * dirty.h * 4 > static_cast<long>(w) * h;
    }
    valid_ = true;
    width_ = w;
    height_ = h;
    scene_ = &scene;
    overlays_ = overlaySignature;
    backdrop_ = backdrop;
    objects_ = std::move(objects);
    return whole ? output : dirty;
}

void PaintFrame(ScenePainter& painter, SDL_Renderer* renderer, const Scene& scene,
                const Overlays& overlays, const SDL_Rect& area) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const bool part = area.x > 0 || area.y > 0 || area.w < w || area.h < h;
    // Everything is drawn, but only the pixels inside the clip change.
    if (part) SDL_RenderSetClipRect(renderer, &area);
    painter.Paint(scene);
    painter.PaintOverlays(overlays);
    PaintLetterboxBars(renderer, painter.GetLetterbox(), BackdropColor(scene));
    if (part) SDL_RenderSetClipRect(renderer, nullptr);
}

int RunWindow(const ComponentRegistry& registry, const WindowSetup& setup) {
    WindowFront front(registry, setup);
    return front.Run();
}

}  // namespace zk
