#pragma once

// The small interfaces through which components reach the outside world. Each has a desktop
// implementation (src/platform/sdl or the SQLite store) and a headless one that tests drive.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/local_time.h"
#include "platform/math.h"

namespace zk {

// Why a write of the saved record did not go in, as the player is told it.
enum class WriteFailure { Other, DiskFull, ReadOnly, Busy };

// The saved record cannot be opened or written, or a write failed. The message names the file
// and the reason.
class RecordError : public std::runtime_error {
public:
    explicit RecordError(const std::string& what, WriteFailure cause = WriteFailure::Other)
        : std::runtime_error(what), cause(cause) {}
    WriteFailure cause;
};

// Saved record: integer and text values under short keys. A missing integer reads 0, a
// missing text reads empty. Every write has taken effect (and is durable) when it returns,
// except inside a batch.
class StoredSettings {
public:
    virtual ~StoredSettings() = default;
    virtual std::int32_t GetInt(std::string_view key) = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual std::string GetString(std::string_view key) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;

    // A batch of writes that lasts all or nothing. Between BeginBatch and CommitBatch reads see
    // each write at once, but none is durable until CommitBatch returns: a stop in between
    // keeps none of them. RollBackBatch drops them all (reads give the values from before the
    // batch) and does nothing outside a batch. Batches do not nest. Use RecordBatch.
    virtual void BeginBatch() = 0;
    virtual void CommitBatch() = 0;
    virtual void RollBackBatch() noexcept = 0;
};

// A batch for one scope: committed by Commit(), rolled back when left without it (an
// exception on the way, or a commit that failed).
class RecordBatch {
public:
    explicit RecordBatch(StoredSettings& record) : record_(record) { record_.BeginBatch(); }
    ~RecordBatch() {
        if (open_) record_.RollBackBatch();
    }
    RecordBatch(const RecordBatch&) = delete;
    RecordBatch& operator=(const RecordBatch&) = delete;

    void Commit() {
        record_.CommitBatch();
        open_ = false;
    }

private:
    StoredSettings& record_;
    bool open_ = true;
};

// Local date and time now.
class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() = 0;
    LocalTime Today() { return DateOf(Now()); }
};

// Integer draws: lower bound included, upper bound excluded.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Range(int minInclusive, int maxExclusive) = 0;
};

// Text resources by name (files under resources/, found by name). nullopt when missing.
class TextResources {
public:
    virtual ~TextResources() = default;
    virtual std::optional<std::string> Load(std::string_view name) = 0;
    // Where Load finds (or first looks for) a name, for messages; empty when not a file.
    virtual std::string PathOf(std::string_view) { return {}; }
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    Vec2 position;  // pixels, origin bottom left, y up
    TouchPhase phase = TouchPhase::Began;
};

// Touches of the current frame.
class TouchSource {
public:
    virtual ~TouchSource() = default;
    virtual int TouchCount() = 0;
    virtual Touch GetTouch(int index) = 0;
};

// Seconds since the previous frame.
class FrameTime {
public:
    virtual ~FrameTime() = default;
    virtual float DeltaTime() = 0;
};

// A clip that a sound source can play.
struct SoundClip {
    std::string name;
    float frequency = 880.0f;  // the program makes its clips: a short tone
    float seconds = 0.08f;
};

// Sound output. A source has a mute flag; one-shot clips play on top of each other.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    virtual void PlayOneShot(const SoundClip& clip, bool muted) = 0;
};

// The last drawn frame as 24-bit RGB, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // width * height * 3
};

class ScreenGrab {
public:
    virtual ~ScreenGrab() = default;
    virtual int ScreenWidth() = 0;
    virtual int ScreenHeight() = 0;
    // The whole drawn frame; nullopt when it cannot be read.
    virtual std::optional<Image> CaptureFrame() = 0;
    // PNG bytes of an image; nullopt when encoding fails.
    virtual std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image) = 0;
};

// Files in the app's temporary cache folder.
class CacheFiles {
public:
    virtual ~CacheFiles() = default;
    virtual std::string TemporaryCachePath() = 0;
    virtual std::string Join(std::string_view folder, std::string_view file) = 0;
    // Writes all bytes (to a temporary name, then renamed over the target). False on failure,
    // with the reason in `error`.
    virtual bool WriteAllBytes(const std::string& path, const std::vector<std::uint8_t>& bytes,
                               std::string& error) = 0;
};

struct ShareRequest {
    std::vector<std::string> files;
    std::string subject;
    std::string text;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    virtual void Share(const ShareRequest& request) = 0;
};

// An ad request that carries nothing (no keywords, no test devices).
struct AdRequest {};

struct AdReward {
    std::string type;
    double amount = 0.0;
};

// One rewarded video. Its events are raised by the service on the main thread, on a later
// frame than the call that caused them; earned-reward always comes before closed.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() = 0;
    virtual void Show() = 0;

    std::function<void(RewardedVideo&, const std::string& error)> onFailedToLoad;
    std::function<void(RewardedVideo&, const std::string& error)> onFailedToShow;
    std::function<void(RewardedVideo&, const AdReward& reward)> onUserEarnedReward;
    std::function<void(RewardedVideo&)> onClosed;
};

class RewardedVideoService {
public:
    virtual ~RewardedVideoService() = default;
    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<RewardedVideo> CreateRewardedVideo(const std::string& adUnitId) = 0;
};

class BannerAd {
public:
    virtual ~BannerAd() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class BannerAdService {
public:
    virtual ~BannerAdService() = default;
    // A banner as wide as the screen, at its bottom.
    virtual std::shared_ptr<BannerAd> CreateBottomBanner(const std::string& adUnitId) = 0;
};

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual std::string Version() = 0;
};

// Where the player is told in one short line what the game could not do (open a link, save a
// picture, save progress); the front end shows it over the scene for a few seconds.
class PlayerNotice {
public:
    virtual ~PlayerNotice() = default;
    virtual void Post(std::string text) = 0;
};

// Plain debug lines, no levels.
class DiagnosticLog {
public:
    virtual ~DiagnosticLog() = default;
    virtual void Log(std::string_view line) = 0;
};

// The program's config, which is not part of the saved record: ad identifiers and links.
class AppConfig {
public:
    virtual ~AppConfig() = default;
    virtual std::string Get(std::string_view name) = 0;
};

// Replaces the current scene by the named one at the end of the frame.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    virtual void LoadScene(std::string_view name) = 0;
};

// Every service a component may reach. A null pointer is a service this front end lacks;
// using it throws MissingReference.
struct Services {
    StoredSettings* record = nullptr;
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    TextResources* resources = nullptr;
    TouchSource* touch = nullptr;
    FrameTime* frameTime = nullptr;
    SoundPlayer* sound = nullptr;
    ScreenGrab* screenGrab = nullptr;
    CacheFiles* cacheFiles = nullptr;
    ShareSheet* shareSheet = nullptr;
    RewardedVideoService* rewardedVideo = nullptr;
    BannerAdService* banner = nullptr;
    AppServices* app = nullptr;
    DiagnosticLog* log = nullptr;
    AppConfig* config = nullptr;
    SceneLoader* sceneLoader = nullptr;
    PlayerNotice* notice = nullptr;
};

}  // namespace zk
