#pragma once

// The headless front end: every service as a fake or recorder that tests drive, and a small
// harness that runs an engine frame by frame and touches objects by name.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/services.h"

namespace zk {

class FakeClock : public Clock {
public:
    explicit FakeClock(LocalTime start = LocalTime{2026, 12, 27, 12, 0, 0.0}) : now_(start) {}
    LocalTime Now() override { return now_; }
    void Set(const LocalTime& t) { now_ = t; }
    // Moves the clock on (wall-clock arithmetic on the fields).
    void Advance(double seconds);

private:
    LocalTime now_;
};

class FixedFrameTime : public FrameTime {
public:
    explicit FixedFrameTime(float dt = 1.0f / 60.0f) : dt(dt) {}
    float DeltaTime() override { return dt; }
    float dt;
};

// Touches by frame: each queued entry is the touch list of one coming frame.
class ScriptedTouch : public TouchSource {
public:
    int TouchCount() override { return static_cast<int>(current_.size()); }
    Touch GetTouch(int index) override { return current_.at(static_cast<std::size_t>(index)); }

    void Queue(std::vector<Touch> frame) { queued_.push_back(std::move(frame)); }
    void QueueOne(TouchPhase phase, Vec2 at) { Queue({Touch{at, phase}}); }
    // Called by the harness before each frame: the next queued list, or no touch.
    void NextFrame();
    bool Idle() const { return queued_.empty(); }

private:
    std::deque<std::vector<Touch>> queued_;
    std::vector<Touch> current_;
};

// Seeded draws. Values pushed with Force are returned first (clamped into the range), so a
// test can pick an arrangement or a wording.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed = 1) : engine_(seed) {}
    int Range(int minInclusive, int maxExclusive) override;
    void Force(int value) { forced_.push_back(value); }

private:
    std::mt19937_64 engine_;
    std::deque<int> forced_;
};

class MemoryRecord : public StoredSettings {
public:
    std::int32_t GetInt(std::string_view key) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void BeginBatch() override;
    void CommitBatch() override;
    void RollBackBatch() noexcept override;
    int writes = 0;
    std::vector<int> committedBatches;  // the number of writes in each, in order

private:
    std::map<std::string, std::int32_t, std::less<>> ints_;
    std::map<std::string, std::string, std::less<>> texts_;
    // The values from before the open batch, and the writes since it began.
    std::optional<std::pair<decltype(ints_), decltype(texts_)>> beforeBatch_;
    int batchWrites_ = 0;
};

class RecordingShareSheet : public ShareSheet {
public:
    void Share(const ShareRequest& request) override { requests.push_back(request); }
    std::vector<ShareRequest> requests;
};

class RecordingApp : public AppServices {
public:
    void OpenUrl(const std::string& url) override { opened.push_back(url); }
    void Quit() override { quitRequested = true; }
    std::string Version() override { return version; }
    std::vector<std::string> opened;
    bool quitRequested = false;
    std::string version = "1.0.0";
};

class RecordingNotice : public PlayerNotice {
public:
    void Post(std::string text) override { posted.push_back(std::move(text)); }
    std::vector<std::string> posted;
};

class MemoryLog : public DiagnosticLog {
public:
    void Log(std::string_view line) override;
    std::vector<std::string> lines;
    bool echo = false;  // also to stderr
    // How many lines contain `part`.
    int Count(std::string_view part) const;
};

class MapConfig : public AppConfig {
public:
    std::string Get(std::string_view name) override;
    std::map<std::string, std::string, std::less<>> values;
};

class SilentSound : public SoundPlayer {
public:
    void PlayOneShot(const SoundClip& clip, bool muted) override {
        if (!muted) played.push_back(clip.name);
    }
    std::vector<std::string> played;
};

// A screen grab without a renderer: a frame of one colour (or a failure, for tests).
class BlankScreenGrab : public ScreenGrab {
public:
    int ScreenWidth() override { return kScreenWidth; }
    int ScreenHeight() override { return kScreenHeight; }
    std::optional<Image> CaptureFrame() override;
    std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image) override;
    bool failCapture = false;
};

// Rewarded videos whose events a test raises. Every event goes through the engine's queue,
// so it arrives on a later frame, as from a real service.
class FakeRewardedVideo : public RewardedVideo {
public:
    FakeRewardedVideo(EventQueue& queue, std::string adUnitId)
        : adUnitId(std::move(adUnitId)), queue_(queue) {}
    void Load(const AdRequest&) override { loadRequested = true; }
    bool IsLoaded() override { return loaded; }
    void Show() override;

    // Test side.
    void FinishLoad();                      // the load succeeds (no event, as the service does)
    void FailLoad(const std::string& why);  // failed-to-load event
    void FailShow(const std::string& why);  // failed-to-show event
    void Close(bool earned);                // earned-reward (if earned), then closed

    std::string adUnitId;
    bool loadRequested = false;
    bool loaded = false;
    bool shown = false;

private:
    void Post(std::function<void()> call) { queue_.Post(std::move(call)); }
    EventQueue& queue_;
};

class FakeRewardedVideoService : public RewardedVideoService {
public:
    explicit FakeRewardedVideoService(EventQueue& queue) : queue_(queue) {}
    void Initialize(std::function<void()> onComplete) override;
    void Initialize(const std::string& appId) override { initializedAppId = appId; }
    std::shared_ptr<RewardedVideo> CreateRewardedVideo(const std::string& adUnitId) override;

    std::vector<std::shared_ptr<FakeRewardedVideo>> videos;  // every video made, in order
    std::string initializedAppId;
    int initializeCalls = 0;

private:
    EventQueue& queue_;
};

class RecordingBanner : public BannerAd {
public:
    void Load(const AdRequest&) override { loaded = true; }
    void Show() override { shown = true; }
    void Destroy() override { destroyed = true; }
    std::string adUnitId;
    bool loaded = false;
    bool shown = false;
    bool destroyed = false;
};

class RecordingBannerService : public BannerAdService {
public:
    std::shared_ptr<BannerAd> CreateBottomBanner(const std::string& adUnitId) override;
    std::vector<std::shared_ptr<RecordingBanner>> banners;
    // Banners shown and not destroyed.
    int Visible() const;
};

// All headless services in one place. The record defaults to memory; `recordOverride` lets a
// test use the SQLite store instead. The cache folder is a fresh temporary folder.
class HeadlessPlatform {
public:
    HeadlessPlatform();
    ~HeadlessPlatform();

    Services MakeServices();

    EventQueue events;  // first: the services below post into it
    FakeClock clock;
    FixedFrameTime frameTime;
    ScriptedTouch touch;
    SeededRandom random;
    MemoryRecord memoryRecord;
    StoredSettings* recordOverride = nullptr;
    DirTextResources resources;
    SilentSound sound;
    BlankScreenGrab blankGrab;
    ScreenGrab* grabOverride = nullptr;
    DirCacheFiles cache;
    RecordingShareSheet share;
    FakeRewardedVideoService rewarded;
    RecordingBannerService banners;
    RecordingApp app;
    RecordingNotice notices;
    MemoryLog log;
    MapConfig config;
    std::string cacheFolder;
};

// The touch helpers of the tests and the script runner: touches by object name on a host
// whose touch source is scripted, one frame per touch.
class TouchDriver {
public:
    static constexpr int kDragSteps = 6;

    TouchDriver(Host& host, ScriptedTouch& touch) : host_(host), touch_(touch) {}

    // Something over the game (a covering video) may take a touch: then the frame runs
    // without it. Returns true when it took the touch.
    std::function<bool(TouchPhase phase, Vec2 at)> takes;

    // Where a named object is on screen, in the pixels a touch takes: its centre and size.
    struct Place {
        Vec2 center;
        Vec2 size;
        bool shown = false;  // shown in the hierarchy
    };
    // Throws MissingReference when there is no scene or no such object (shown or not).
    Place PlaceOf(std::string_view objectName);
    // Screen centre of a named object (shown or not); throws as PlaceOf.
    Vec2 CenterOf(std::string_view objectName) { return PlaceOf(objectName).center; }
    // One frame with this touch.
    void TouchFrame(TouchPhase phase, Vec2 at);
    // A press and release on the point over two frames, then one more frame.
    void TapAt(Vec2 point);
    void Tap(std::string_view objectName) { TapAt(CenterOf(objectName)); }
    // Began on `from`, `steps` moved frames, ended on `to`, then one more frame.
    void DragPoints(Vec2 from, Vec2 to, int steps = kDragSteps);
    void Drag(std::string_view from, std::string_view to, int steps = kDragSteps);

private:
    Host& host_;
    ScriptedTouch& touch_;
};

// An engine on a headless platform, with frame stepping and touches by object name.
class HeadlessGame : public FrontEnd {
public:
    HeadlessGame(HeadlessPlatform& platform, const ComponentRegistry& registry,
                 std::string sceneDir = {});  // default: DefaultResourceDir() + "/scenes"

    Engine& engine() { return host_.GetEngine(); }
    Scene& scene() { return engine().CurrentScene(); }

    // Runs n frames; the clock advances by the frame time each frame.
    void Frames(int n = 1) { host_.Frames(n); }
    // Runs frames until `seconds` of game time have passed.
    void Wait(double seconds) { host_.Wait(seconds); }

    Vec2 CenterOf(std::string_view objectName) { return touches_.CenterOf(objectName); }
    void Tap(std::string_view objectName) { touches_.Tap(objectName); }
    void TapAt(Vec2 point) { touches_.TapAt(point); }
    void Drag(std::string_view from, std::string_view to, int steps = TouchDriver::kDragSteps) {
        touches_.Drag(from, to, steps);
    }
    void DragPoints(Vec2 from, Vec2 to, int steps = TouchDriver::kDragSteps) {
        touches_.DragPoints(from, to, steps);
    }
    void TouchFrame(TouchPhase phase, Vec2 at) { touches_.TouchFrame(phase, at); }

    // Text of a named object's label, shown or not ("" without a label).
    std::string TextOf(std::string_view objectName);
    bool Shown(std::string_view objectName);  // shown in the hierarchy

    // FrontEnd: the scripted touches before each frame, the fake clock after it.
    void BeforeFrame(float) override { platform_.touch.NextFrame(); }
    void AfterFrame(float dt) override { platform_.clock.Advance(dt); }

private:
    HeadlessPlatform& platform_;
    Host host_;
    TouchDriver touches_;
};

}  // namespace zk
