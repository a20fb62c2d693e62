/*
 * Stands in for the platform services with in-memory versions that a test can script and inspect,
 * and drives a game through them without a screen. HeadlessPlatform owns the fakes and hands them
 * out as one Services set; HeadlessGame runs a host on that set, and TouchDriver feeds it touches
 * frame by frame. Advertising callbacks are not made directly but posted to the platform's event
 * queue, so they arrive only when a frame drains it. Overrides for the record and the screen grab
 * must be set before the services are made.
 */
#include "platform/fakes/fakes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "platform/errors.h"
#include "platform/service_parts.h"

namespace zk {

void FakeClock::Advance(double seconds) {
    // Carry whole days through AddDays; keep the fraction of the second.
    double inDay = now_.hour * 3600.0 + now_.minute * 60.0 + now_.second + seconds;
    // Rounding down makes steps back in time work as well. From 23:59:30, 45 seconds give 86415,
    // so one day is carried and 00:00:15 remains; from 00:00:10, -20 seconds give day -1 and
    // 23:59:50.
    const double days = std::floor(inDay / 86400.0);
    inDay -= days * 86400.0;
    LocalTime t = AddDays(now_, static_cast<int>(days));
    t.hour = static_cast<int>(inDay / 3600.0);
    inDay -= t.hour * 3600.0;
    t.minute = static_cast<int>(inDay / 60.0);
    t.second = inDay - t.minute * 60.0;
    now_ = t;
}

void ScriptedTouch::NextFrame() {
    // Each frame takes one queued group of touches. With none left the current touches are
    // cleared, so an old touch does not repeat in later frames.
    if (queued_.empty()) {
        current_.clear();
        return;
    }
    current_ = std::move(queued_.front());
    queued_.pop_front();
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns its lower bound without using up a forced value or a
    // random draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    if (!forced_.empty()) {
        const int v = forced_.front();
        forced_.pop_front();
        // Forced values are fitted into the range, so a forced 9 in Range(0, 5) gives 4, the
        // largest value allowed.
        return std::clamp(v, minInclusive, maxExclusive - 1);
    }
    // The span is worked out in 64 bits because the distance between two int bounds can be larger
    // than an int holds.
    const auto span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(engine_() % span));
}

std::int32_t MemoryRecord::GetInt(std::string_view key) {
    auto it = ints_.find(key);
    return it == ints_.end() ? 0 : it->second;
}

void MemoryRecord::SetInt(std::string_view key, std::int32_t value) {
    ++writes;
    // A key holds either a number or a text. Setting one kind removes the other, so GetString on
    // this key now returns an empty string.
    texts_.erase(std::string(key));
    ints_[std::string(key)] = value;
}

std::string MemoryRecord::GetString(std::string_view key) {
    auto it = texts_.find(key);
    return it == texts_.end() ? std::string() : it->second;
}

void MemoryRecord::SetString(std::string_view key, std::string_view value) {
    ++writes;
    ints_.erase(std::string(key));
    texts_[std::string(key)] = std::string(value);
}

bool MemoryRecord::HasKey(std::string_view key) {
    return ints_.find(key) != ints_.end() || texts_.find(key) != texts_.end();
}

void MemoryRecord::BeginBatch() {
    if (beforeBatch_) throw std::logic_error("record batches do not nest");
    // Both maps are copied whole, so a rollback also restores keys that the batch removed or
    // changed in kind.
    beforeBatch_.emplace(ints_, texts_);
    batchWrites_ = writes;
}

void MemoryRecord::CommitBatch() {
    if (!beforeBatch_) throw std::logic_error("no record batch to commit");
    beforeBatch_.reset();
    // Records how many writes the batch made: with 5 writes at its start and 8 now, 3 is added.
    committedBatches.push_back(writes - batchWrites_);
}

void MemoryRecord::RollBackBatch() noexcept {
    // Doing nothing without an open batch lets cleanup code call this whether or not the batch was
    // committed. The writes counter is not turned back.
    if (!beforeBatch_) return;
    ints_ = std::move(beforeBatch_->first);
    texts_ = std::move(beforeBatch_->second);
    beforeBatch_.reset();
}

void MemoryLog::Log(std::string_view line) {
    lines.emplace_back(line);
    // A string_view need not end in a null character, so its length is passed along.
    if (echo) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

int MemoryLog::Count(std::string_view part) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(part) != std::string::npos;
    }));
}

std::string MapConfig::Get(std::string_view name) {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

std::optional<Image> BlankScreenGrab::CaptureFrame() {
    if (failCapture) return std::nullopt;
    Image image;
    image.width = kScreenWidth;
    image.height = kScreenHeight;
    // Three bytes per pixel, all the same value, which gives a uniform grey image.
    image.rgb.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 3, 0x20);
    return image;
}

std::optional<std::vector<std::uint8_t>> BlankScreenGrab::EncodePng(const Image& image) {
    // Not a real PNG: the headless grab without a renderer only proves the bytes flow through.
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // At most 64 image bytes follow the 8 signature bytes, so a full frame gives 72 bytes and a
    // smaller image may give fewer.
    const std::size_t kept = std::min<std::size_t>(64, image.rgb.size());
    bytes.insert(bytes.end(), image.rgb.data(), image.rgb.data() + kept);
    return bytes;
}

void FakeRewardedVideo::Show() {
    shown = true;
    // A loaded video can be shown once; FinishLoad has to be called again before it counts as
    // loaded.
    loaded = false;
}

void FakeRewardedVideo::FinishLoad() { loaded = true; }

void FakeRewardedVideo::FailLoad(const std::string& why) {
    loaded = false;
    // The reason is copied because the call runs later. The handler is looked up only then, so one
    // set or removed in the meantime is respected.
    Post([this, why] {
        if (onFailedToLoad) onFailedToLoad(*this, why);
    });
}

void FakeRewardedVideo::FailShow(const std::string& why) {
    Post([this, why] {
        if (onFailedToShow) onFailedToShow(*this, why);
    });
}

void FakeRewardedVideo::Close(bool earned) {
    // The reward is posted before the close, and the queue keeps that order, so the game learns of
    // the reward first. With earned false only the close arrives.
    if (earned) {
        Post([this] {
            if (onUserEarnedReward) onUserEarnedReward(*this, AdReward{"coins", 1.0});
        });
    }
    Post([this] {
        if (onClosed) onClosed(*this);
    });
}

void FakeRewardedVideoService::Initialize(std::function<void()> onComplete) {
    ++initializeCalls;
    // Completion is reported from the event queue, never from inside Initialize itself.
    if (onComplete) queue_.Post(std::move(onComplete));
}

std::shared_ptr<RewardedVideo> FakeRewardedVideoService::CreateRewardedVideo(
    const std::string& adUnitId) {
    auto v = std::make_shared<FakeRewardedVideo>(queue_, adUnitId);
    // The shared copy lets a test drive the video after it is created, and keeps it alive for
    // posted calls that hold a bare pointer to it.
    videos.push_back(v);
    return v;
}

std::shared_ptr<BannerAd> RecordingBannerService::CreateBottomBanner(const std::string& adUnitId) {
    auto b = std::make_shared<RecordingBanner>();
    b->adUnitId = adUnitId;
    banners.push_back(b);
    return b;
}

int RecordingBannerService::Visible() const {
    // Destroyed banners stay in the list for inspection, so they must be left out of the count
    // even if still marked as shown.
    return static_cast<int>(std::count_if(banners.begin(), banners.end(),
                                          [](const auto& b) { return b->shown && !b->destroyed; }));
}

namespace {

std::string MakeTempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zerkamo-cache-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return std::filesystem::temp_directory_path().string();
    return pattern;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform()
    : resources(DefaultResourceDir()), cache(MakeTempFolder()), rewarded(events) {
    cacheFolder = cache.TemporaryCachePath();
    config.values = {{"AdAppId", "test-app"},
                     {"RewardedAdUnitId", "test-rewarded"},
                     {"LivesRewardedAdUnitId", "test-lives-rewarded"},
                     {"BannerAdUnitId", "test-banner"}};
}

HeadlessPlatform::~HeadlessPlatform() {
    std::error_code ec;
    std::filesystem::remove_all(cacheFolder, ec);
}

Services HeadlessPlatform::MakeServices() {
    // The override is chosen at this moment; setting one later does not change services already
    // made.
    return ServiceParts{.record = recordOverride != nullptr ? *recordOverride : memoryRecord,
                        .clock = clock,
                        .random = random,
                        .resources = resources,
                        .touch = touch,
                        .frameTime = frameTime,
                        .sound = sound,
                        .screenGrab = grabOverride != nullptr ? *grabOverride : blankGrab,
                        .cacheFiles = cache,
                        .shareSheet = share,
                        .rewardedVideo = rewarded,
                        .banner = banners,
                        .app = app,
                        .log = log,
                        .config = config,
                        .notice = notices}
        .Build();
}

HeadlessGame::HeadlessGame(HeadlessPlatform& platform, const ComponentRegistry& registry,
                           std::string sceneDir)
    : platform_(platform),
      host_(platform.MakeServices(), platform.events, *this, registry, std::move(sceneDir)),
      touches_(host_, platform.touch) {}

TouchDriver::Place TouchDriver::PlaceOf(std::string_view objectName) {
    // Hidden objects are found as well; the returned place says whether the object is shown. A
    // missing one throws, so a misspelled name does not turn into a touch at some other point.
    SceneObject* o = host_.GetEngine().CurrentScene().FindAny(objectName);
    if (o == nullptr) throw MissingReference("no object named \"" + std::string(objectName) + "\"");
    const Vec3 c = o->ScreenCenter();
    return Place{Vec2{c.x, c.y}, o->ScreenSize(), o->ShownInHierarchy()};
}

void TouchDriver::TouchFrame(TouchPhase phase, Vec2 at) {
    // The takes hook may claim the touch by returning true, and then nothing is queued. The frame
    // runs either way, so each touch phase costs one frame.
    if (!(takes && takes(phase, at))) touch_.QueueOne(phase, at);
    host_.Frame();
}

void TouchDriver::TapAt(Vec2 point) {
    TouchFrame(TouchPhase::Began, point);
    TouchFrame(TouchPhase::Ended, point);
    // One more frame, with no touch queued for it, lets the game carry on with what the release
    // started.
    host_.Frame();
}

void TouchDriver::DragPoints(Vec2 from, Vec2 to, int steps) {
    TouchFrame(TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
        // With 4 steps from x 0 to 100 the moves are at 25, 50, 75 and 100, so the last one
        // already lies on the target. With 0 steps the loop is skipped and the release follows the
        // press directly.
        const float f = static_cast<float>(i) / static_cast<float>(steps);
        TouchFrame(TouchPhase::Moved,
                   Vec2{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
    }
    TouchFrame(TouchPhase::Ended, to);
    host_.Frame();
}

void TouchDriver::Drag(std::string_view from, std::string_view to, int steps) {
    // Both centers are read before the first touch, so an object that moves with the finger does
    // not bend the path.
    DragPoints(CenterOf(from), CenterOf(to), steps);
}

std::string HeadlessGame::TextOf(std::string_view objectName) {
    SceneObject* o = scene().FindAny(objectName);
    // A missing object and one without a label both read as empty text, with no exception; hidden
    // labels are read too.
    return o != nullptr && o->label ? o->label->text : std::string();
}

bool HeadlessGame::Shown(std::string_view objectName) {
    SceneObject* o = scene().FindAny(objectName);
    // False covers a missing object as well as one hidden by itself or by its place in the
    // hierarchy.
    return o != nullptr && o->ShownInHierarchy();
}

}  // namespace zk
