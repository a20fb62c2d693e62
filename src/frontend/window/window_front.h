#pragma once

// The game in a desktop window: logical 720 x 1280 portrait, letterboxed into a resizable
// window sized to the display, drawn at the display's pixel density. The loop runs one game
// frame per display refresh while anything moves or a press is held, redraws only when the
// picture changes, and otherwise sleeps until something can change: input, a window event, a
// routine's wait, an ad's load or countdown, a few times a second while a shown component
// steps every frame (a ticking label). It runs no frames (game time stands still) while the
// window is minimised or hidden. Where OpenGL is emulated on the CPU the window is drawn by
// SDL's software renderer into its own pixels instead, and a frame paints and sends only the
// rectangle that changed.

#include <SDL.h>

#include <memory>
#include <string>

#include "frontend/local_services.h"
#include "frontend/redraw.h"
#include "frontend/scene_grab.h"
#include "frontend/window/event_wait.h"
#include "frontend/window/repaint.h"
#include "platform/component.h"
#include "platform/host.h"
#include "platform/sdl/desktop_basics.h"
#include "platform/sdl/desktop_services.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/sound.h"
#include "platform/sdl/touch_mapper.h"
#include "platform/services.h"

namespace zk {

// The record, log and config are required.
struct WindowSetup : FrontEndSetup {
    std::string scene;
};

// Frame time measured between frames.
class MeasuredFrameTime : public FrameTime {
public:
    float DeltaTime() override { return dt; }
    float dt = 1.0f / 60.0f;
};

// The window and its renderer. The program opens it before the record, so that where the
// game cannot show itself it stops at once and leaves the player's data alone.
class WindowDisplay {
public:
    WindowDisplay() = default;
    ~WindowDisplay();
    WindowDisplay(const WindowDisplay&) = delete;
    WindowDisplay& operator=(const WindowDisplay&) = delete;

    // SDL, the window (hidden until the game shows it) and its renderer. False with the reason
    // in `error`.
    bool Open(std::string& error);
    bool IsOpen() const { return renderer_ != nullptr; }
    SDL_Window* Window() const { return window_; }
    SDL_Renderer* Renderer() const { return renderer_; }
    // SDL's software renderer draws straight into the window's pixels, which keep the last
    // frame.
    bool Direct() const { return direct_; }
    double FramePeriod() const { return framePeriod_; }
    // How the window is drawn, for the log; empty when nothing is worth saying.
    const std::string& Note() const { return note_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool direct_ = false;
    double framePeriod_ = 1.0 / 60.0;
    std::string note_;
};

// What the window plugs into the host (its renderer, the system clock, the mouse and touch
// screen, the desktop services) and its event loop, which waits and tells time through `wait`.
// It opens `display` when it is not open yet.
class WindowFront : public FrontEnd {
public:
    WindowFront(const ComponentRegistry& registry, const WindowSetup& setup, WindowDisplay& display,
                EventWait& wait);
    ~WindowFront() override;
    WindowFront(const WindowFront&) = delete;
    WindowFront& operator=(const WindowFront&) = delete;

    // Until the window is closed or the game quits: the process exit code. A problem that
    // stops the game is logged and shown in a message box.
    int Run();

    Engine& GetEngine() { return host_->GetEngine(); }
    SDL_Window* Window() const { return window_; }

    void BeforeFrame(float dt) override;
    void Draw(const Scene& scene) override;

private:
    bool Open();
    bool Start();
    void UpdateSizes();
    void Handle(const SDL_Event& e);
    void HandleWindow(const SDL_Event& e);
    bool VideoTakes(const SDL_Event& e);
    double Due() const;
    void WaitForEvents();
    double SecondsToSleep();
    bool ShowsCurrentPicture();
    void FrameIfDue();
    void RunFrame(double dt, bool withNewTouches);
    void Lost();
    void Present();

    const ComponentRegistry& registry_;
    const WindowSetup& setup_;
    WindowDisplay& display_;
    EventWait& wait_;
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
    std::unique_ptr<Host> host_;  // made at start, after the services
    SceneGrab grab_;
    SpawnLauncher mailer_;  // xdg-email
    SpawnLauncher opener_;  // xdg-open
    DesktopShareSheet share_;
    DesktopApp app_;
    Overlays overlays_;
    RedrawGate redraw_;
    // Drawn by SDL's software renderer straight into the window's pixels, which keep the last
    // frame: a frame paints and sends only what changed.
    bool direct_ = false;
    RepaintTracker repaint_;
    SDL_Rect painted_{0, 0, 0, 0};
    bool drew_ = false;
    bool running_ = true;
    bool paused_ = false;   // minimised or hidden
    bool woken_ = false;    // input or a window event arrived since the last frame
    bool pressed_ = false;  // a press or release arrived since the last frame: answered at once
    double lastFrame_ = 0.0;
    double planned_ = 0.0;  // seconds from the last frame to the next, as planned after it
};

// A message box telling of a problem that stops the game, where there is a display to show it.
void ShowErrorBox(const std::string& message, SDL_Window* parent = nullptr);

// A window front on SDL's own event queue and the steady clock, run until it ends.
int RunWindow(const ComponentRegistry& registry, const WindowSetup& setup, WindowDisplay& display);

}  // namespace zk
