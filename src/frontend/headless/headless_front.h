#pragma once

// The game without a display: the same scenes, components and record, drawn by the software
// renderer, with a fixed frame time and a clock that advances with the frames. A frame is
// drawn only when its picture differs from the last one drawn (the window's rule), so a
// screenshot shows what the window would. The local ads run on game time here; while a video
// covers the screen a press goes to it (its close button) and not to the game. A share picture
// is the game's picture alone, without the ads and notices over it, as in the window.

#include <memory>
#include <optional>
#include <string>

#include "frontend/local_services.h"
#include "frontend/redraw.h"
#include "frontend/scene_grab.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/fakes/fakes.h"
#include "platform/host.h"
#include "platform/sdl/software_screen.h"

namespace zk {

// A null record, log or config gets a headless stand-in (memory record, silent log, none).
struct HeadlessSetup : FrontEndSetup {
    double dt = 1.0 / 60.0;
    LocalTime clockStart;
    std::string sceneDir;  // default: the resources' scenes/
};

// What the headless share sheet and links do: say so in the log.
class LoggingShareSheet : public ShareSheet {
public:
    explicit LoggingShareSheet(DiagnosticLog* log) : log_(log) {}
    void Share(const ShareRequest& request) override;
    int shared = 0;

private:
    DiagnosticLog* log_;
};

class LoggingApp : public AppServices {
public:
    LoggingApp(DiagnosticLog* log, std::string version) : log_(log), version_(std::move(version)) {}
    void OpenUrl(const std::string& url) override;
    void Quit() override { quitRequested = true; }
    std::string Version() override { return version_; }
    bool quitRequested = false;

private:
    DiagnosticLog* log_;
    std::string version_;
};

class HeadlessFront : public FrontEnd {
public:
    HeadlessFront(const ComponentRegistry& registry, HeadlessSetup setup);
    ~HeadlessFront() override;

    // Throws SceneError.
    void LoadScene(const std::string& name) { host_->GetEngine().LoadSceneNow(name); }
    void Frames(int n) { host_->Frames(n); }
    void Wait(double seconds) { host_->Wait(seconds); }
    // Writes the last drawn frame (drawing the scene first when no frame was drawn yet).
    bool Screenshot(const std::string& path, std::string& error);

    // No more frames; the script reads no more.
    void Stop() { stopped_ = true; }
    bool QuitRequested() const { return stopped_ || app_.quitRequested; }

    Engine& GetEngine() { return host_->GetEngine(); }
    TouchDriver& Touch() { return *touches_; }
    SoftwareScreen& Screen() { return *screen_; }
    ScriptedTouch& Touches() { return touch_; }
    LocalRewardedVideoService& Videos() { return local_.videos; }
    LocalBannerService& Banners() { return local_.banners; }
    LoggingShareSheet& Shares() { return share_; }
    // What the player is told over the scene, as in the window; on game time here.
    DesktopNotice& Notices() { return notice_; }

    // FrontEnd.
    void BeforeFrame(float dt) override;
    void AfterFrame(float dt) override { clock_.Advance(dt); }
    void Draw(const Scene& scene) override;
    bool Stopped() override { return QuitRequested(); }

private:
    static HeadlessSetup WithStandIns(HeadlessSetup setup, StoredSettings& record,
                                      DiagnosticLog& log, AppConfig& config);

    MemoryRecord memoryRecord_;
    MemoryLog quietLog_;
    MapConfig emptyConfig_;
    HeadlessSetup setup_;
    LocalServices local_;
    FakeClock clock_;
    FixedFrameTime frameTime_;
    ScriptedTouch touch_;
    SilentSound sound_;
    LoggingShareSheet share_;
    DesktopNotice notice_;
    LoggingApp app_;
    std::unique_ptr<SoftwareScreen> screen_;
    std::unique_ptr<Host> host_;  // made in the constructor's body, after the services
    SceneGrab grab_;
    RedrawGate redraw_;
    Overlays overlays_;
    std::unique_ptr<TouchDriver> touches_;
    bool stopped_ = false;
};

}  // namespace zk
