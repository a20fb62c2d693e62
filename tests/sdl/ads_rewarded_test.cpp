/*
 * Exercises the local rewarded-video and banner services on simulated time. A harness owns an
 * event queue and the video service; its Frame ticks the service and then drains the queue, and
 * the video handlers run inside that drain and append their name and frame number to two parallel
 * vectors. Tests move time by running 1/60 s frames: about 1.2 s is enough for a load and about
 * 5.2 s for a full watch. Banners have a separate service without ticks or queue, so their state
 * is checked straight after the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/sdl/local_ads.h"

namespace zk {
namespace {

// The front end's order each frame: the service ticks, then the engine runs the frame and
// drains the queue at its end.
struct AdsHarness {
    explicit AdsHarness(bool offline = false) : service(queue, offline) {}

    void Frame(double seconds = 1.0 / 60.0) {
        // The counter goes up between tick and drain, so an event delivered here carries the
        // number of the frame that drained it. A test can then tell it from something raised
        // directly inside a call made after the previous frame.
        service.Tick(seconds);
        ++frame;
        queue.Drain([](const std::function<void()>& call) { call(); });
    }
    void Frames(double seconds) {
        // Runs about 60 frames per simulated second: 0.5 gives about 30, and 0.0 gives none, which
        // the case that closes at once relies on.
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) Frame();
    }
    std::shared_ptr<RewardedVideo> Make() {
        // The handlers capture the harness by pointer, so it must outlive the calls they make. A
        // test that sets a handler again replaces the one given here.
        auto v = service.CreateRewardedVideo("unit");
        v->onFailedToLoad = [this](RewardedVideo&, const std::string&) { Note("failed-to-load"); };
        v->onFailedToShow = [this](RewardedVideo&, const std::string&) { Note("failed-to-show"); };
        v->onUserEarnedReward = [this](RewardedVideo&, const AdReward&) { Note("earned"); };
        v->onClosed = [this](RewardedVideo&) { Note("closed"); };
        return v;
    }
    void Note(const std::string& what) {
        events.push_back(what);
        frames.push_back(frame);
    }
    Vec2 CloseCentre() const {
        // Asked of the service at the moment of use, so the tests hold no copy of the overlay's
        // layout.
        Box b = service.CloseButton();
        return Vec2{b.x + b.w / 2, b.y + b.h / 2};
    }

    // Must stay declared before the service, which is constructed from it: members are built in
    // declaration order and destroyed in reverse, so the queue exists for the service's whole
    // life.
    EventQueue queue;
    LocalRewardedVideoService service;
    long frame = 0;
    std::vector<std::string> events;
    std::vector<long> frames;
};

// The harness is a second base, so test bodies call Frames or Make unqualified, and a derived
// fixture can pick offline mode through the constructor.
class LocalAdsTest : public ::testing::Test, public AdsHarness {
protected:
    explicit LocalAdsTest(bool offline = false) : AdsHarness(offline) {}
};

struct AdCase {
    const char* name;
    bool offline;
    bool initializeFirst;  // false: the load is asked for before initialisation has completed
    bool load;             // false: show a video that was never loaded
    double watchSeconds;   // how long the video stays up before the close button is pressed
    std::vector<std::string> expected;
    // Found by googletest through argument-dependent lookup; without it a failing case would be
    // printed as raw bytes instead of its name.
    friend void PrintTo(const AdCase& c, std::ostream* os) { *os << c.name; }
};

class LocalAdsCases : public ::testing::TestWithParam<AdCase> {};

TEST_P(LocalAdsCases, DeliversEventsInOrderOnLaterFrames) {
    const AdCase& c = GetParam();
    AdsHarness f(c.offline);

    bool initialised = false;
    if (c.initializeFirst) {
        f.service.Initialize([&] { initialised = true; });
        // The callback is registered first and the app id is passed second; completion is then
        // expected from a later frame's drain.
        f.service.Initialize(std::string("app"));
        EXPECT_FALSE(initialised) << "completion must not arrive inside Initialize";
        f.Frame();
    }
    auto video = f.Make();
    if (c.load) video->Load(AdRequest{});
    if (!c.initializeFirst) {
        // The component starts its request without waiting for the initialisation.
        f.service.Initialize([&] { initialised = true; });
        f.service.Initialize(std::string("app"));
        EXPECT_FALSE(initialised) << "completion must not arrive inside Initialize";
    }
    // Two checks bracket the load: at 0.5 s it must still be pending, and at 0.5 + 0.7 = 1.2 s it
    // must have finished, or have failed when offline.
    f.Frames(0.5);
    EXPECT_FALSE(video->IsLoaded()) << "a load takes about a second";
    f.Frames(0.7);
    EXPECT_TRUE(initialised);
    EXPECT_EQ(video->IsLoaded(), c.load && !c.offline);

    if (c.offline) {
        EXPECT_EQ(f.events, c.expected);
        return;
    }

    // Taken before Show. An event raised inside Show would be noted with this same number and fail
    // the last check, while one from the next frame carries this number plus one.
    const long showFrame = f.frame;
    video->Show();
    EXPECT_TRUE(f.events.empty()) << "nothing is raised inside Show";
    EXPECT_FALSE(video->IsLoaded()) << "a shown video is no longer loaded";
    EXPECT_EQ(f.service.Covering(), c.load);
    if (c.load) {
        // Nothing may be raised while the video plays either: the queue is drained on these
        // frames, yet the list must still be empty after the tap. So the reward waits for the
        // close button even when the watch time has passed.
        f.Frames(c.watchSeconds);
        EXPECT_TRUE(f.service.Covering());
        EXPECT_TRUE(f.service.HandleTap(f.CloseCentre()));
        EXPECT_FALSE(f.service.Covering());
        EXPECT_TRUE(f.events.empty()) << "nothing is raised inside the tap";
    }
    f.Frames(0.2);
    EXPECT_EQ(f.events, c.expected);
    for (long at : f.frames) EXPECT_GT(at, showFrame);
}

// The watch time is 5 s, so 5.2 earns the reward and 2.0 or 0.0 does not. The offline case ends
// before Show, so its watch time is unused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalAdsCases,
    ::testing::Values(
        AdCase{"WatchedToTheEnd", false, true, true, 5.2, {"earned", "closed"}},
        AdCase{"ClosedEarly", false, true, true, 2.0, {"closed"}},
        AdCase{"ClosedAtOnce", false, true, true, 0.0, {"closed"}},
        AdCase{"NeverLoaded", false, true, false, 0.0, {"failed-to-show"}},
        AdCase{"Offline", true, true, true, 0.0, {"failed-to-load"}},
        AdCase{"LoadBeforeInitialisation", false, false, true, 5.2, {"earned", "closed"}}),
    [](const ::testing::TestParamInfo<AdCase>& info) { return std::string(info.param.name); });

TEST_F(LocalAdsTest, CountdownAndTapsWhileCovering) {
    EXPECT_FALSE(service.HandleTap(CloseCentre())) << "no overlay, the tap is the game's";
    auto video = Make();
    video->Load(AdRequest{});
    Frames(1.2);
    video->Show();
    // No frame has run since Show, so the countdown must still be at its full value.
    EXPECT_DOUBLE_EQ(service.SecondsLeft(), LocalRewardedVideoService::kWatchSeconds);
    Frames(2.0);
    EXPECT_NEAR(service.SecondsLeft(), 3.0, 0.05);
    // A tap off the close button is swallowed and closes nothing.
    EXPECT_TRUE(service.HandleTap(Vec2{10.0f, 10.0f}));
    EXPECT_TRUE(service.Covering());
    // 2.0 + 3.2 makes about 5.2 s, past the end of the countdown. The exact comparison with 0.0
    // demands that it stops at zero instead of going negative.
    Frames(3.2);
    EXPECT_EQ(service.SecondsLeft(), 0.0);
    EXPECT_TRUE(service.Covering()) << "the video waits for the close button";
    service.HandleTap(CloseCentre());
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"earned", "closed"}));
    EXPECT_EQ(frames[0], frames[1]) << "both arrive in the same drain, earned first";
}

TEST_F(LocalAdsTest, ShownVideoOutlivesItsOwnerUntilClosed) {
    auto video = Make();
    video->Load(AdRequest{});
    Frames(1.2);
    video->Show();
    // The reward handler of the game asks for a new video at once: the shown one is dropped.
    video = Make();
    video->Load(AdRequest{});
    // This one wait serves both videos: the first is watched to its end while the second, asked
    // for during the overlay, finishes its load.
    Frames(5.2);
    service.HandleTap(CloseCentre());
    Frames(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"earned", "closed"}));
    EXPECT_TRUE(video->IsLoaded());
}

TEST_F(LocalAdsTest, NewVideoRequestedFromTheEarnedHandlerLoads) {
    auto video = Make();
    std::shared_ptr<RewardedVideo> next;
    // Runs inside the queue's drain, so creating and loading a video must work while events are
    // being delivered. The first video's closed event must still follow.
    video->onUserEarnedReward = [&](RewardedVideo&, const AdReward& reward) {
        Note("earned");
        EXPECT_GT(reward.amount, 0.0);
        next = Make();
        next->Load(AdRequest{});
    };
    video->Load(AdRequest{});
    Frames(1.2);
    video->Show();
    Frames(5.2);
    service.HandleTap(CloseCentre());
    Frames(1.2);
    EXPECT_EQ(events, (std::vector<std::string>{"earned", "closed"}));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsLoaded());
}

TEST_F(LocalAdsTest, SecondVideoCannotShowOverTheFirst) {
    auto first = Make();
    auto second = Make();
    first->Load(AdRequest{});
    second->Load(AdRequest{});
    Frames(1.2);
    first->Show();
    // The refusal is also delivered through the queue, hence the frame before the check. Unlike a
    // video that was really shown, the refused one keeps its loaded state.
    second->Show();
    Frame();
    EXPECT_EQ(events, (std::vector<std::string>{"failed-to-show"}));
    EXPECT_TRUE(second->IsLoaded()) << "the refused video can still be shown later";
}

TEST_F(LocalAdsTest, RepeatedLoadDoesNotLoadTwice) {
    auto video = Make();
    video->Load(AdRequest{});
    Frames(0.5);
    video->Load(AdRequest{});  // must not restart or double the pending load
    // Now 1.1 s have passed since the first Load but about 0.6 s since the second, so a restarted
    // load would still be pending and the check would fail.
    Frames(0.6);
    EXPECT_TRUE(video->IsLoaded());
}

class OfflineAdsTest : public LocalAdsTest {
protected:
    OfflineAdsTest() : LocalAdsTest(true) {}
};

TEST_F(OfflineAdsTest, EveryLoadFailsAndRetriesAreNotAFlood) {
    // As the game does: every failure asks for a new video at once.
    int failures = 0;
    std::shared_ptr<RewardedVideo> video;
    // Held in a std::function because the failure handler has to call it again by name. Assigning
    // to video lets go of the one whose handler is still running, so that handler touches nothing
    // after request returns.
    std::function<void()> request = [&] {
        video = service.CreateRewardedVideo("unit");
        video->onFailedToLoad = [&](RewardedVideo&, const std::string& error) {
            EXPECT_FALSE(error.empty());
            ++failures;
            request();
        };
        video->Load(AdRequest{});
    };
    request();
    // At about one second per failure, ten seconds give about ten. Failing on the next frame
    // instead would give some 600.
    Frames(10.0);
    EXPECT_GE(failures, 8);
    EXPECT_LE(failures, 11) << "each failure takes about as long as a load";
    EXPECT_FALSE(video->IsLoaded());
}

TEST_F(OfflineAdsTest, DroppedVideoRaisesNothing) {
    auto video = Make();
    video->Load(AdRequest{});
    // Let go while the load is pending. The 1.5 s wait is longer than a load takes, so a failure
    // event would have had time to arrive.
    video.reset();
    Frames(1.5);
    EXPECT_TRUE(events.empty());
}

TEST(LocalAdsLifetime, VideoOutlivingTheServiceIsHarmless) {
    EventQueue queue;
    std::shared_ptr<RewardedVideo> video;
    {
        // The service ends with this inner block, while the queue and the video live on. Load and
        // Show then have no service to work with and must leave the video unloaded.
        LocalRewardedVideoService service(queue, false);
        video = service.CreateRewardedVideo("unit");
    }
    video->Load(AdRequest{});
    video->Show();
    EXPECT_FALSE(video->IsLoaded());
}

TEST(LocalBanners, ShownUntilDestroyed) {
    LocalBannerService service;
    EXPECT_FALSE(service.BannerVisible());
    EXPECT_NEAR(service.BannerHeight(), 100.0f, 20.0f);
    auto banner = service.CreateBottomBanner("unit");
    // Show before Load is remembered: the later Load alone makes the banner visible, with no
    // second Show. Destroy is final, whatever is called afterwards.
    banner->Show();
    EXPECT_FALSE(service.BannerVisible()) << "not loaded yet";
    banner->Load(AdRequest{});
    EXPECT_TRUE(service.BannerVisible());
    banner->Destroy();
    EXPECT_FALSE(service.BannerVisible());
    banner->Load(AdRequest{});
    banner->Show();
    EXPECT_FALSE(service.BannerVisible()) << "a destroyed banner stays gone";
}

TEST(LocalBanners, ReplacedBannerStaysOnScreen) {
    LocalBannerService service;
    auto kept = service.CreateBottomBanner("unit");
    kept->Load(AdRequest{});
    kept->Show();
    // The assignment drops the test's last reference to the first banner. Destroying the second
    // must not hide the first, so visibility does not depend on the caller keeping its pointer.
    kept = service.CreateBottomBanner("unit");  // the old one is let go, never destroyed
    kept->Load(AdRequest{});
    kept->Show();
    kept->Destroy();
    EXPECT_TRUE(service.BannerVisible());
}

TEST(LocalBanners, OfflineNeverShows) {
    LocalBannerService service(true);
    auto banner = service.CreateBottomBanner("unit");
    banner->Load(AdRequest{});
    banner->Show();
    EXPECT_FALSE(service.BannerVisible());
}

}  // namespace
}  // namespace zk
