#include "frontend/window/window_front.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <memory>

#include "platform/engine.h"
#include "platform/files.h"
#include "platform/sdl/window_icon.h"

namespace zk {

namespace {

// While a shown component steps every frame and nothing else is due, the loop still runs a
// frame this often: such a component may change what it shows at any frame (a ticking timer
// label), and game time keeps up with the clock.
constexpr double kPollSeconds = 0.25;
// A sleep that lasts longer than planned by more than this was a stall (the machine slept,
// the loop was held up): it counts as no more game time than planned.
constexpr double kStallSlack = 0.1;
constexpr double kForever = std::numeric_limits<double>::infinity();

void Fatal(DiagnosticLog& log, SDL_Window* window, const std::string& message) {
    log.Log(message);
    std::fprintf(stderr, "%s\n", message.c_str());
    ShowErrorBox(message, window);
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

}  // namespace

WindowDisplay::~WindowDisplay() {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

bool WindowDisplay::Open(std::string& error) {
    if (!InitSdl(true, error)) {
        error = "cannot start: " + error;
        return false;
    }
    // A software renderer draws into the window's own pixels, not through a GL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window_ = MakeWindow();
    if (window_ == nullptr) {
        error = std::string("cannot open its window: ") + SDL_GetError();
        return false;
    }
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ != nullptr) {
        // Emulated GL fills and sends the whole window every frame; SDL's own software
        // renderer paints and sends only what changed, for the same picture.
        if (const std::string soft = SoftwareGlName(renderer_); !soft.empty()) {
            note_ = "Drawing in software: OpenGL here is " + soft;
            SDL_DestroyRenderer(renderer_);
            SDL_DestroyWindow(window_);
            renderer_ = nullptr;
            window_ = MakeWindow();
        }
    }
    if (window_ != nullptr && renderer_ == nullptr)
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (window_ == nullptr || renderer_ == nullptr) {
        error = std::string("cannot draw: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    direct_ = SDL_GetRendererInfo(renderer_, &info) == 0 && SDL_strcmp(info.name, "software") == 0;
    SDL_DisplayMode mode{};
    if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate >= 30)
        framePeriod_ = 1.0 / mode.refresh_rate;
    return true;
}

WindowFront::WindowFront(const ComponentRegistry& registry, const WindowSetup& setup,
                         WindowDisplay& display, EventWait& wait)
    : registry_(registry),
      setup_(setup),
      display_(display),
      wait_(wait),
      log_(*setup.log),
      local_(setup),
      grab_(host_),
      mailer_(setup.logPath),
      opener_(setup.logPath),
      share_(log_, &mailer_),
      app_(setup.version, log_, &opener_) {
    // A link that fails to open is told in the window, where a share's notice shows.
    app_.ShowNoticesIn(&share_.Notices());
}

WindowFront::~WindowFront() {
    host_.reset();
    painter_.reset();
}

// The display (when it is not open yet) and the painter on it. False after a message that
// says why.
bool WindowFront::Open() {
    std::string error;
    if (!display_.IsOpen() && !display_.Open(error)) {
        Fatal(log_, display_.Window(), "Zerkamo " + error);
        return false;
    }
    if (!display_.Note().empty()) log_.Log(display_.Note());
    window_ = display_.Window();
    renderer_ = display_.Renderer();
    direct_ = display_.Direct();
    framePeriod_ = display_.FramePeriod();
    painter_ = std::make_unique<ScenePainter>(renderer_, DefaultResourceDir() + "/images");
    UpdateSizes();
    return true;
}

// The services, the host and the first scene. False after a message that says why.
bool WindowFront::Start() {
    sound_ = std::make_unique<MixerSound>(log_);
    const Services s = local_.With(setup_, DeviceServices{.clock = clock_,
                                                          .touch = touch_,
                                                          .frameTime = frameTime_,
                                                          .sound = *sound_,
                                                          .screenGrab = grab_,
                                                          .shareSheet = share_,
                                                          .app = app_,
                                                          .notice = share_.Notices()});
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
    lastFrame_ = wait_.Now() - framePeriod_;
    planned_ = framePeriod_;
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
                lastFrame_ = wait_.Now() - framePeriod_;  // the pause is no game time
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

// A press on a covering video is the video's. SDL's synthetic twins of real presses are left
// to the touch mapper, which ignores them, so one tap counts once.
bool WindowFront::VideoTakes(const SDL_Event& e) {
    if (e.type == SDL_FINGERDOWN && e.tfinger.touchId != SDL_MOUSE_TOUCHID) {
        int ww = 0;
        int wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        return local_.VideoTakes(TouchPhase::Began,
                                 touch_.ToLogical(e.tfinger.x * static_cast<float>(ww),
                                                  e.tfinger.y * static_cast<float>(wh)));
    }
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID) {
        return local_.VideoTakes(
            TouchPhase::Began,
            touch_.ToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
    }
    return false;
}

void WindowFront::Handle(const SDL_Event& e) {
    // A pointer moving over the window with nothing pressed changes nothing.
    woken_ = woken_ || e.type != SDL_MOUSEMOTION || touch_.Pressed();
    pressed_ = pressed_ || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP ||
               e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP;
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

// Seconds after the last frame that the next one is due. Input is taken at the display's pace
// (its frame comes a display frame after the last), but a press or release at once, so what it
// starts (a share, a scene) starts sooner.
double WindowFront::Due() const {
    if (pressed_) return 0.0;
    return woken_ ? std::min(planned_, framePeriod_) : planned_;
}

// Sleeps until an event arrives or the next frame is due, then handles what arrived.
void WindowFront::WaitForEvents() {
    SDL_Event e;
    const double wait = Due() - (wait_.Now() - lastFrame_);
    // While paused nothing runs until an event (or the window's return).
    bool have = wait_.Next(e, paused_ ? kForever : (wait > 0.0005 ? wait : 0.0));
    while (have) {
        Handle(e);
        have = wait_.Next(e, 0.0);
    }
}

// How long after this frame the next one is needed: a display frame while anything moves or
// a press is held (a drag follows the pointer every frame), or while the window does not show
// what would be drawn now; else until a routine, an ad's load or countdown is due, at most
// kPollSeconds while a shown component steps every frame, a notice shows or a helper program
// may still fail (its notice comes when a frame collects it); else until input (infinity).
double WindowFront::SecondsToSleep() {
    if (drew_ || touch_.Active() || touch_.Pressed() || !ShowsCurrentPicture()) return framePeriod_;
    double wait = host_->GetEngine().SecondsUntilBusy(kPollSeconds);
    wait = std::min(wait, local_.videos.SecondsUntilChange());
    if (!share_.Notice().empty() || share_.HelperRunning() || app_.HelperRunning())
        wait = std::min(wait, kPollSeconds);
    return std::max(wait, framePeriod_);
}

// Parts of a frame run after its drawing step (the end-of-frame routines, the queued events, a
// scene load) and the services move between frames: what they changed is drawn by the next
// frame, before the loop sleeps.
bool WindowFront::ShowsCurrentPicture() {
    Engine& engine = host_->GetEngine();
    return !engine.HasScene() ||
           redraw_.Shows(FrameSignature(engine.CurrentScene(),
                                        local_.Over(&share_.Notices(), engine.CurrentScene())));
}

void WindowFront::FrameIfDue() {
    const double now = wait_.Now();
    const double elapsed = now - lastFrame_;
    if (elapsed < Due() - 0.0005) return;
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
    pressed_ = false;
    // With vsync the present waits for the display; without it the frame clock paces.
    if (drew_) Present();
    planned_ = SecondsToSleep();
    if (app_.QuitRequested()) running_ = false;
}

void WindowFront::RunFrame(double dt, bool withNewTouches) {
    frameTime_.dt = static_cast<float>(dt);
    if (withNewTouches)
        touch_.NextFrame();
    else
        touch_.Hold();
    host_->Frame();
}

void WindowFront::BeforeFrame(float dt) {
    local_.videos.Tick(dt);
    share_.Tick(dt);
    app_.Tick(dt);
}

void WindowFront::Draw(const Scene& scene) {
    overlays_ = local_.Over(&share_.Notices(), scene);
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

void ShowErrorBox(const std::string& message, SDL_Window* parent) {
    // Without a real display (tests on the dummy driver) a box would wait for nobody.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) driver = SDL_getenv("SDL_VIDEODRIVER");
    if (driver != nullptr &&
        (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "offscreen") == 0))
        return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zerkamo", message.c_str(), parent);
}

int RunWindow(const ComponentRegistry& registry, const WindowSetup& setup, WindowDisplay& display) {
    SdlEventWait wait;
    WindowFront front(registry, setup, display, wait);
    return front.Run();
}

}  // namespace zk
