/*
 * Drives the game from text commands, with a simulated clock and no window. RunScript reads lines,
 * and Command turns each into frames, touches or a lookup in the current scene. Whatever moves the
 * game on ends in Frames, where video time, overlays, touches, engine and clock advance in a fixed
 * order. A quit from the script or from the game stops the frame loops and the reading alike.
 */
#include "platform/sdl/headless_runner.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/errors.h"

namespace zk {

namespace {

// Splits at blanks and tabs, so an object whose name holds a blank cannot be named in a command. A
// blank line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The whole word must be a number: "1.5x" stops after three characters and is refused. stof throws
// on text without a number and on overflow, which also gives false; infinity and NaN parse but are
// turned away here.
bool ToFloat(const std::string& s, float& out) {
    try {
        std::size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// Accepts 0 to 10000000. The range is checked on the long, before the cast, so the int cannot
// overflow; `out` is left alone on failure.
bool ToCount(const std::string& s, int& out) {
    try {
        std::size_t used = 0;
        const long v = std::stol(s, &used);
        if (used != s.size() || v < 0 || v > 10000000) return false;
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

// Keeps an answer on one line, which a script relies on to match answers to commands: a newline
// becomes a backslash and an n, and carriage returns are dropped.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            continue;
        else
            out += c;
    }
    return out;
}

}  // namespace

// The count goes up even when there is no log to write to.
void LoggingShareSheet::Share(const ShareRequest& request) {
    ++shared;
    if (log_ == nullptr) return;
    std::string line = "share: subject \"" + request.subject + "\", text \"" + request.text + "\"";
    for (const std::string& f : request.files) line += ", file " + f;
    log_->Log(line);
}

void LoggingApp::OpenUrl(const std::string& url) {
    if (log_ != nullptr) log_->Log("open link: " + url);
}

// The engine needs its services first, but the video service needs the engine's event queue. The
// engine is therefore given deferredVideos_, built over the still empty videos_, and the real
// service is created last.
HeadlessRunner::HeadlessRunner(const ComponentRegistry& registry, HeadlessSetup setup)
    : setup_(std::move(setup)),
      clock_(setup_.clockStart),
      frameTime_(static_cast<float>(setup_.dt)),
      random_(setup_.seed),
      resources_(DefaultResourceDir()),
      cache_(setup_.cacheDir.empty() ? DefaultCacheFolder() : setup_.cacheDir),
      share_(setup_.log != nullptr ? setup_.log : &quietLog_),
      banners_(setup_.adsOffline),
      app_(setup_.log != nullptr ? setup_.log : &quietLog_, setup_.version) {
    screen_ = std::make_unique<SoftwareScreen>();
    Services s;
    s.settings = setup_.settings != nullptr ? setup_.settings : &memorySettings_;
    s.clock = &clock_;
    s.random = &random_;
    s.resources = &resources_;
    s.touch = &touch_;
    s.frameTime = &frameTime_;
    s.sound = &sound_;
    s.screenGrab = screen_.get();
    s.cacheFiles = &cache_;
    s.shareSheet = &share_;
    s.rewardedVideo = &deferredVideos_;
    s.banner = &banners_;
    s.app = &app_;
    s.log = setup_.log != nullptr ? setup_.log : &quietLog_;
    s.config = setup_.config != nullptr ? setup_.config : &emptyConfig_;
    const std::string sceneDir =
        setup_.sceneDir.empty() ? DefaultResourceDir() + "/scenes" : setup_.sceneDir;
    engine_ = std::make_unique<Engine>(s, registry, sceneDir);
    engine_->SetDrawer(screen_->Drawer());
    videos_ = std::make_unique<LocalRewardedVideoService>(engine_->Events(), setup_.adsOffline);
}

HeadlessRunner::~HeadlessRunner() = default;

void HeadlessRunner::LoadScene(const std::string& name) { engine_->LoadSceneNow(name); }

// Videos tick before the engine runs, so their events are already posted for this frame and the
// overlays match the new countdown. The clock advances last: the first frame still sees
// clockStart. Quit is tested before each frame, so a quit during the second of three frames leaves
// the third out.
void HeadlessRunner::Frames(int n) {
    for (int i = 0; i < n && !QuitRequested(); ++i) {
        videos_->Tick(frameTime_.dt);
        screen_->SetOverlays(OverlaysOf(*videos_, banners_, nullptr));
        touch_.NextFrame();
        engine_->RunFrame();
        clock_.Advance(frameTime_.dt);
    }
}

void HeadlessRunner::Wait(double seconds) {
    // The small allowance absorbs rounding: a sum of frame times that ends a hair below the target
    // would otherwise cost one more frame.
    const double until = engine_->GameTime() + seconds - 1e-9;
    while (engine_->GameTime() < until && !QuitRequested()) Frames(1);
}

// Runs one frame whoever takes the touch, so a script's timing is the same with or without a
// video. While one covers the screen, phases other than Began are dropped.
void HeadlessRunner::TouchFrame(TouchPhase phase, Vec2 at) {
    if (videos_->Covering()) {
        if (phase == TouchPhase::Began) videos_->HandleTap(at);
        Frames(1);
        return;
    }
    touch_.QueueOne(phase, at);
    Frames(1);
}

// Gives the object's centre at this moment, without its depth. On failure `error` is set and `out`
// is unchanged.
bool HeadlessRunner::CenterOf(const std::string& name, Vec2& out, std::string& error) {
    if (!engine_->HasScene()) {
        error = "no scene is loaded";
        return false;
    }
    const SceneObject* o = engine_->CurrentScene().FindAny(name);
    if (o == nullptr) {
        error = "no object named \"" + name + "\"";
        return false;
    }
    const Vec3 c = o->ScreenCenter();
    out = Vec2{c.x, c.y};
    return true;
}

bool HeadlessRunner::Screenshot(const std::string& path, std::string& error) {
    if (screen_->FramesDrawn() == 0 && engine_->HasScene()) screen_->Draw(engine_->CurrentScene());
    return screen_->SavePng(path, &error);
}

// Answers are returned, not printed. Failures come back as text starting with "error: ", and
// arguments are checked before any frame runs, so a refused command leaves the game where it was.
std::string HeadlessRunner::Command(const std::string& line) {
    const std::vector<std::string> w = Words(line);
    if (w.empty() || w[0][0] == '#') return std::string();
    const std::string& cmd = w[0];
    // Wants exactly n words after the command: "drag a b" has three words and fits n = 2. An empty
    // result means the form is right.
    auto need = [&](std::size_t n, const char* form) -> std::string {
        return w.size() == n + 1 ? std::string() : "error: usage: " + std::string(form);
    };
    std::string error;
    if (cmd == "frames") {
        if (auto e = need(1, "frames N"); !e.empty()) return e;
        int n = 0;
        if (!ToCount(w[1], n)) return "error: frames needs a whole number, not \"" + w[1] + "\"";
        Frames(n);
        return "ok";
    }
    if (cmd == "wait") {
        if (auto e = need(1, "wait SECONDS"); !e.empty()) return e;
        float s = 0;
        if (!ToFloat(w[1], s) || s < 0 || s > 86400)
            return "error: wait needs seconds, not \"" + w[1] + "\"";
        Wait(s);
        return "ok";
    }
    if (cmd == "tap") {
        if (auto e = need(1, "tap NAME"); !e.empty()) return e;
        Vec2 at;
        if (!CenterOf(w[1], at, error)) return "error: " + error;
        // The position was looked up once, so the release lands where the press did even if the
        // object moves in between. The extra frame lets the game run once more after the release.
        TouchFrame(TouchPhase::Began, at);
        TouchFrame(TouchPhase::Ended, at);
        Frames(1);
        return "ok";
    }
    if (cmd == "drag") {
        if (auto e = need(2, "drag NAME NAME"); !e.empty()) return e;
        Vec2 from;
        Vec2 to;
        // Both ends are found before the press, so a wrong second name cannot leave a touch held
        // down.
        if (!CenterOf(w[1], from, error) || !CenterOf(w[2], to, error)) return "error: " + error;
        constexpr int kSteps = 6;
        TouchFrame(TouchPhase::Began, from);
        // Moves in even steps: from x 0 to 60 the touch passes 10, 20 and so on, and the sixth
        // step is exactly at the target. With press, release and the last frame, a drag takes nine
        // frames.
        for (int i = 1; i <= kSteps; ++i) {
            const float f = static_cast<float>(i) / kSteps;
            TouchFrame(TouchPhase::Moved,
                       Vec2{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
        TouchFrame(TouchPhase::Ended, to);
        Frames(1);
        return "ok";
    }
    if (cmd == "touch") {
        if (auto e = need(3, "touch began|moved|stationary|ended|cancelled X Y"); !e.empty())
            return e;
        // Sends a single phase and nothing after it; a script that sends "began" must send "ended"
        // itself.
        TouchPhase phase;
        const std::string& p = w[1];
        if (p == "began")
            phase = TouchPhase::Began;
        else if (p == "moved")
            phase = TouchPhase::Moved;
        else if (p == "stationary")
            phase = TouchPhase::Stationary;
        else if (p == "ended")
            phase = TouchPhase::Ended;
        else if (p == "cancelled" || p == "canceled")
            phase = TouchPhase::Canceled;
        else
            return "error: touch phase must be began, moved, stationary, ended or cancelled, not "
                   "\"" +
                   p + "\"";
        float x = 0;
        float y = 0;
        if (!ToFloat(w[2], x) || !ToFloat(w[3], y)) return "error: touch needs pixel numbers X Y";
        TouchFrame(phase, Vec2{x, y});
        return "ok";
    }
    if (cmd == "print") {
        if (auto e = need(1, "print NAME"); !e.empty()) return e;
        if (!engine_->HasScene()) return "error: no scene is loaded";
        const SceneObject* o = engine_->CurrentScene().FindAny(w[1]);
        if (o == nullptr) return "error: no object named \"" + w[1] + "\"";
        // An object without a label answers with an empty line, not an error.
        return o->label ? OneLine(o->label->text) : std::string();
    }
    if (cmd == "shown") {
        if (auto e = need(1, "shown NAME"); !e.empty()) return e;
        if (!engine_->HasScene()) return "error: no scene is loaded";
        const SceneObject* o = engine_->CurrentScene().FindAny(w[1]);
        if (o == nullptr) return "error: no object named \"" + w[1] + "\"";
        return o->ShownInHierarchy() ? "1" : "0";
    }
    if (cmd == "screenshot") {
        // The rest of the line is the path, so it may hold blanks.
        const auto at = line.find("screenshot") + std::string("screenshot").size();
        std::string path = line.substr(at);
        // A line with no path finds nothing here, and erasing up to that "not found" position
        // empties the string, which the usage check below catches.
        path.erase(0, path.find_first_not_of(" \t"));
        // Also drops the carriage return of a line ended in the Windows way, which would otherwise
        // become part of the file name.
        path.erase(path.find_last_not_of(" \t\r") + 1);
        if (path.empty()) return "error: usage: screenshot FILE";
        if (!Screenshot(path, error)) return "error: " + error;
        return "ok";
    }
    if (cmd == "quit") {
        if (auto e = need(0, "quit"); !e.empty()) return e;
        quit_ = true;
        return "bye";
    }
    return "error: unknown command \"" + cmd + "\"";
}

// Quit is tested before getline, so after "quit" no further line is awaited from a pipe.
void HeadlessRunner::RunScript(std::istream& in, std::ostream& out) {
    for (std::string line; !QuitRequested() && std::getline(in, line);) {
        const std::string answer = Command(line);
        const std::vector<std::string> w = Words(line);
        // The words are split again because an empty answer is ambiguous: a comment must write
        // nothing, while printing an empty label must still write its line.
        if (w.empty() || w[0][0] == '#') continue;
        out << answer << '\n';
        // A program at the other end of a pipe may wait for this answer before it sends the next
        // command.
        out.flush();
    }
}

}  // namespace zk
