#pragma once

// The game without a display: the same scenes, components and record, drawn by the software
// renderer, with a fixed frame time and a clock that advances with the frames. A script drives
// it line by line (from a file, or a pipe as the lines arrive); every command answers one line.
//
//   frames N            run N frames                          -> ok
//   wait SECONDS        run frames until that much game time  -> ok
//   tap NAME            press and release on the object       -> ok
//   drag NAME NAME      press on one, move, release on other  -> ok
//   touch PHASE X Y     one frame with that touch             -> ok
//   print NAME          the text of the object's label        -> the text (newlines as \n)
//   shown NAME          whether it is shown in the hierarchy  -> 1 or 0
//   screenshot FILE     the last drawn frame as PNG           -> ok
//   quit                stop reading                          -> bye
// Blank lines and lines starting with # answer nothing. A bad command answers "error: ...".
// The local ads run on game time here; while a video covers the screen a press goes to it
// (its close button) and not to the game.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/sdl/ad_overlays.h"
#include "platform/sdl/desktop_basics.h"
#include "platform/sdl/software_screen.h"

namespace zk {

// Null settings, log or config get headless stand-ins (memory record, silent log, none).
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

class HeadlessRunner {
public:
    HeadlessRunner(const ComponentRegistry& registry, HeadlessSetup setup);
    ~HeadlessRunner();

    // Throws SceneError.
    void LoadScene(const std::string& name);

    void Frames(int n);
    void Wait(double seconds);
    // Writes the last drawn frame (drawing the scene first when no frame was drawn yet).
    bool Screenshot(const std::string& path, std::string& error);

    // One script line and its answer ("" for a blank or comment line).
    std::string Command(const std::string& line);
    // Reads commands until quit or the end of the input, answering each on `out` at once.
    void RunScript(std::istream& in, std::ostream& out);
    bool QuitRequested() const { return quit_ || app_.quitRequested; }

    Engine& GetEngine() { return *engine_; }
    SoftwareScreen& Screen() { return *screen_; }
    ScriptedTouch& Touches() { return touch_; }
    LocalRewardedVideoService& Videos() { return *videos_; }
    LocalBannerService& Banners() { return banners_; }
    LoggingShareSheet& Shares() { return share_; }

private:
    void TouchFrame(TouchPhase phase, Vec2 at);
    bool CenterOf(const std::string& name, Vec2& out, std::string& error);

    HeadlessSetup setup_;
    MemorySettings memorySettings_;
    MemoryLog quietLog_;
    MapConfig emptyConfig_;
    FakeClock clock_;
    FixedFrameTime frameTime_;
    ScriptedTouch touch_;
    SeededRandom random_;
    DirTextResources resources_;
    SilentSound sound_;
    DirCacheFiles cache_;
    LoggingShareSheet share_;
    std::unique_ptr<LocalRewardedVideoService> videos_;
    DeferredVideoService deferredVideos_{videos_};
    LocalBannerService banners_;
    LoggingApp app_;
    std::unique_ptr<SoftwareScreen> screen_;
    std::unique_ptr<Engine> engine_;
    bool quit_ = false;
};

}  // namespace zk
