/*
 * Plays the rewarded videos, the theme shop and the lives panel together in one headless scene,
 * with a fake clock, record and video source. A test stores its starting values, loads the scene,
 * presses buttons by handler name and decides on the fake how the video ends. It then runs frames
 * and checks texts, visible panels, stored values and the number of video requests. Two ad units
 * keep the videos apart: "test-rewarded" belongs to RewardedAds and "test-lives-rewarded" to
 * LifeLeft. Values that matter as the scene loads have to be in the record before Start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "record/date_time_text.h"
#include "record/saved_record.h"

namespace zk {
namespace {

// Background, theme shop, rewarded videos and the lives panel on one screen.
const char* kScene =
#include "rewards_scene.inc"
    ;

class RewardsTest : public ::testing::Test {
protected:
    // The body runs after the members are built, so the components are registered once the game
    // exists but before a scene that uses them is loaded. The fixed afternoon moment is what the
    // expiry and countdown checks calculate from.
    RewardsTest() {
        RegisterGameComponents(registry);
        platform.clock.Set(LocalTime{2026, 12, 27, 15, 30, 0});
    }
    // Can be called again within a test: it loads the scene anew, while the record, the clock and
    // the list of videos carry on.
    void Start() {
        game.engine().LoadSceneText(kScene, "rewards.xml");
        game.Frames(1);
    }
    StoredSettings& record() { return platform.memoryRecord; }
    // The rewarded videos' newest video (RewardedAds requests first, then LifeLeft).
    FakeRewardedVideo& Newest(const std::string& unit) {
        // New videos are added at the back, and played or failed ones stay in the list, so the
        // search runs backwards to find the latest request.
        for (auto it = platform.rewarded.videos.rbegin(); it != platform.rewarded.videos.rend();
             ++it) {
            if ((*it)->adUnitId == unit) return **it;
        }
        // There is no video to return a reference to, and the exception makes the test fail with
        // the unit's name.
        throw std::runtime_error("no video for " + unit);
    }
    // Counts each request since the platform was built, so later checks compare with a count taken
    // beforehand.
    int Requests(const std::string& unit) {
        int n = 0;
        // The comparison adds 1 for a matching unit and 0 for another.
        for (auto& v : platform.rewarded.videos) n += v->adUnitId == unit;
        return n;
    }
    std::string Material(const std::string& object) {
        return game.scene().FindAny(object)->material->name;
    }
    // Presses a video button with a loaded video and lets it play out.
    void Watch(const char* handler, bool toTheEnd) {
        Newest("test-rewarded").FinishLoad();
        game.engine().CallHandler(handler);
        Newest("test-rewarded").Close(toTheEnd);
        // A close takes effect only when frames run, so checks made straight after Close would
        // still see the old state.
        game.Frames(2);
    }

    // Members are built in the order they are declared, and the game is constructed from the
    // registry and the platform, so it has to come last.
    ComponentRegistry registry;
    HeadlessPlatform platform;
    HeadlessGame game{platform, registry, "/nonexistent"};
};

TEST_F(RewardsTest, VideosGrantTheirRewardAndReportTheClose) {
    record().SetInt(LivesKey, 3);
    Start();
    EXPECT_EQ(platform.rewarded.initializedAppId, "test-app");
    EXPECT_EQ(Requests("test-rewarded"), 1);
    EXPECT_EQ(Requests("test-lives-rewarded"), 1);

    record().SetInt(CoinsKey, 40);
    Watch("RewardedAds.AddGoldCoin", true);
    EXPECT_EQ(record().GetInt(CoinsKey), 140);
    EXPECT_EQ(game.TextOf("Message"), "100 Gold coins successfully added");
    EXPECT_EQ(Requests("test-rewarded"), 2);  // after the reward, not again at the close

    // An early close pays nothing, so the balance stays at 140, but the used video is still
    // replaced by a new request.
    Watch("RewardedAds.AddGoldCoin", false);
    EXPECT_EQ(record().GetInt(CoinsKey), 140);
    EXPECT_EQ(game.TextOf("Message"), "Watch complete video.");
    EXPECT_EQ(Requests("test-rewarded"), 3);

    // A balance near the top of the integer range stops there instead of turning negative.
    record().SetInt(CoinsKey, 2147483600);
    // 2147483600 + 100 would be 53 past the largest 32-bit integer, so the balance has to stop at
    // 2147483647.
    Newest("test-rewarded").FinishLoad();
    game.engine().CallHandler("RewardedAds.AddGoldCoin");
    Newest("test-rewarded").Close(true);
    game.Frames(2);
    EXPECT_EQ(record().GetInt(CoinsKey), 2147483647);

    // The "HintLevel" label names the difficulty, here 2, whose level counter is EasyLevelKey.
    // After the full video the stored level goes from 894 back to 1, not on to 895.
    record().SetInt(EasyLevelKey, 894);
    game.scene().FindAny("HintLevel")->label->text = "2";
    Watch("RewardedAds.WatchVideoHint", true);
    EXPECT_EQ(record().GetInt(EasyLevelKey), 1);
    EXPECT_TRUE(game.Shown("cv6"));
    EXPECT_FALSE(game.Shown("cv5"));

    // Closed early with three lives already stored: reported as loaded, nothing requested.
    const int before = Requests("test-rewarded");
    // Lives still stand at the 3 stored at the top of the test, which is what selects this
    // outcome.
    Watch("RewardedAds.WatchVideo", false);
    EXPECT_EQ(game.TextOf("Message"), "Lives successfully loaded");
    EXPECT_EQ(Requests("test-rewarded"), before);
}

TEST_F(RewardsTest, ThemeVideoSetsTheColourForSevenDaysAndAnEarlyCloseRestoresIt) {
    // The current colour is slot 15 with an expiry far ahead, so the scene keeps it at load and an
    // early close has a stored colour to go back to.
    record().SetInt(ThemeKey, 15);
    record().SetString(Theme3C3ExpiryKey, "01/01/2099");
    Start();
    // Choosing a colour only previews it. The background changes at once, but the stored slot
    // stays 15 until a video is watched to its end.
    game.engine().CallHandler("ThemeSelection.Theme1C4");
    EXPECT_EQ(Material("Background"), "thm1c4");
    Watch("RewardedAds.WatchVideoTheme", false);
    EXPECT_EQ(game.TextOf("Message"), "Watch complete video.");
    EXPECT_EQ(Material("Quad"), "thm3c3");
    // No colour is chosen again here: the choice of Theme1C4 outlives the early close, and this
    // full video grants it as slot 4.
    Watch("RewardedAds.WatchVideoTheme", true);
    EXPECT_EQ(record().GetInt(ThemeKey), 4);
    EXPECT_EQ(Material("Quad"), "thm1c4");
    // Seven days from December 27 is January 3. The text ends in midnight although the clock
    // stands at 15:30, so the expiry is calculated from the date, not from the moment.
    EXPECT_EQ(record().GetString(Theme1C4ExpiryKey), "01/03/2027 00:00:00");
    EXPECT_EQ(game.TextOf("Message"), "Theme successfully loaded");
}

TEST_F(RewardsTest, ButtonsWithoutAVideoAndTheOkButton) {
    Start();
    // The request made at the start has not loaded yet. Pressing twice reports the problem but
    // must not pile up requests, so the count stays at 1.
    game.engine().CallHandler("RewardedAds.AddGoldCoin");
    game.engine().CallHandler("RewardedAds.AddGoldCoin");
    EXPECT_EQ(game.TextOf("Message"), "Something went wrong. Retry!!");
    EXPECT_EQ(Requests("test-rewarded"), 1);

    // A failed load is answered by a new request once a frame has run.
    Newest("test-rewarded").FailLoad("offline");
    game.Frames(1);
    EXPECT_EQ(Requests("test-rewarded"), 2);

    struct Case {
        const char* label;
        const char* shown;
        bool error;
    };
    // The button reads the "RewardKind" label as a number: 1 and 2 open cv7, 3 and 4 open cv8.
    // Zero, an empty text and letters give "Error", while other numbers such as 5 and -1 change
    // nothing that is checked here.
    const Case cases[] = {{"1", "cv7", false},   {"2", "cv7", false},   {"3", "cv8", false},
                          {"4", "cv8", false},   {"0", nullptr, true},  {"", nullptr, true},
                          {"ab", nullptr, true}, {"5", nullptr, false}, {"-1", nullptr, false}};
    for (const Case& c : cases) {
        // Cleared for each case, so that a panel or message left by the previous one cannot make
        // this one pass.
        for (const char* o : {"cv1", "cv7", "cv8"}) game.scene().FindAny(o)->shown = false;
        game.scene().FindAny("Message")->label->text = "";
        game.scene().FindAny("RewardKind")->label->text = c.label;
        game.engine().CallHandler("RewardedAds.OKBtnTransition");
        // The null check comes first because a std::string must not be built from a null pointer.
        EXPECT_EQ(game.Shown("cv7"), c.shown && std::string(c.shown) == "cv7") << c.label;
        EXPECT_EQ(game.Shown("cv8"), c.shown && std::string(c.shown) == "cv8") << c.label;
        EXPECT_EQ(game.TextOf("Message"), c.error ? "Error" : "") << c.label;
    }
}

TEST_F(RewardsTest, EarlyClosesAndFailedShowsChangeTheirKindsPanels) {
    record().SetInt(ThemeKey, 15);
    record().SetString(Theme3C3ExpiryKey, "01/01/2099");
    Start();
    // Turns the panels on before each case. A panel in the hidden list must then have been
    // switched off by the handler, and one in the shown list must have been left alone or shown
    // again.
    auto reset = [&] {
        for (const char* o : {"cv1", "cv2", "cv3", "cv4", "cv5", "cv6", "cv8"}) {
            game.scene().FindAny(o)->shown = true;
        }
        game.scene().FindAny("Message")->label->text = "";
    };
    struct Case {
        const char* handler;
        bool failShow;  // else closed early
        const char* text;
        std::vector<const char*> shown, hidden;
    };
    // The hint and theme videos appear with both endings. Coins appear only with an early close,
    // and lives only with a failed show, because an early close there depends on the stored lives
    // and is checked after the loop.
    const Case cases[] = {
        {"RewardedAds.WatchVideoHint",
         false,
         "Watch complete video.",
         {"cv1", "cv6"},
         {"cv2", "cv3", "cv4", "cv5"}},
        {"RewardedAds.WatchVideoTheme", false, "Watch complete video.", {"cv1", "cv2"}, {"cv8"}},
        {"RewardedAds.AddGoldCoin", false, "Watch complete video.", {"cv1", "cv8"}, {}},
        {"RewardedAds.WatchVideo",
         true,
         "Something went wrong. Retry!!",
         {"cv1", "cv5"},
         {"cv2", "cv3", "cv4"}},
        {"RewardedAds.WatchVideoHint",
         true,
         "Something went wrong. Retry!!",
         {"cv1", "cv2"},
         {"cv3", "cv4", "cv5", "cv6"}},
        {"RewardedAds.WatchVideoTheme", true, "Something went wrong. Retry!!", {"cv1", "cv8"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + (c.failShow ? " failed show" : " closed early"));
        reset();
        game.engine().CallHandler("ThemeSelection.Theme1C4");  // a preview under way
        // One life is below the full three, so the lives video takes its ordinary path; the check
        // further down proves that no ending here changes the number.
        record().SetInt(LivesKey, 1);
        // Taken anew in each round because the count keeps growing; every case must add exactly
        // one request.
        const int before = Requests("test-rewarded");
        Newest("test-rewarded").FinishLoad();
        game.engine().CallHandler(c.handler);
        if (c.failShow) {
            Newest("test-rewarded").FailShow("no fill");
        } else {
            Newest("test-rewarded").Close(false);
        }
        game.Frames(2);
        EXPECT_EQ(game.TextOf("Message"), c.text);
        for (const char* o : c.shown) EXPECT_TRUE(game.Shown(o)) << o;
        for (const char* o : c.hidden) EXPECT_FALSE(game.Shown(o)) << o;
        EXPECT_EQ(Requests("test-rewarded"), before + 1);
        EXPECT_EQ(record().GetInt(LivesKey), 1);
        if (std::string(c.handler) == "RewardedAds.WatchVideoTheme") {
            EXPECT_EQ(Material("Quad"), "thm3c3");  // the stored colour, not the preview
        }
    }

    // Lives closed early with fewer than three lives: a new request.
    const int before = Requests("test-rewarded");
    // With three lives the same early close reports success and requests nothing, as the first
    // test shows. Two is the nearest value below that limit.
    record().SetInt(LivesKey, 2);
    Watch("RewardedAds.WatchVideo", false);
    EXPECT_EQ(game.TextOf("Message"), "Watch complete video.");
    EXPECT_EQ(Requests("test-rewarded"), before + 1);
}

TEST_F(RewardsTest, AnEventAfterTheSceneIsGoneDoesNothing) {
    Start();
    FakeRewardedVideo& video = Newest("test-rewarded");
    video.FinishLoad();
    game.engine().CallHandler("RewardedAds.AddGoldCoin");
    // The reward is earned here, but no frame runs before the scene is replaced, so its effect is
    // still pending when RewardedAds goes away.
    video.Close(true);
    game.engine().LoadSceneText("<scene name=\"Empty\"/>", "empty.xml");
    game.Frames(2);
    // The frames on the empty scene must not pay the 100 coins. This test never stores a balance,
    // so it reads as 0.
    EXPECT_EQ(record().GetInt(CoinsKey), 0);
}

TEST_F(RewardsTest, LivesPanelCountsDownAndRefillsAfterSixHundredSeconds) {
    struct Case {
        double secondsAgo;
        const char* text;
        bool refilled;
    };
    // The text shows 600 minus the elapsed seconds as a whole number, never rounded up: 598.8
    // leaves 1.2 and shows 1, 599.6 leaves 0.4 and shows 0. Exactly 600 seconds is not yet enough
    // for a refill, but 601 is. A clock 300 seconds behind the stored moment lengthens the wait to
    // 900.
    const Case cases[] = {{0.0, "600 seconds left", false}, {598.8, "1 seconds left", false},
                          {599.6, "0 seconds left", false}, {600.0, "0 seconds left", false},
                          {601.0, "-1 seconds left", true}, {-300.0, "900 seconds left", false}};
    for (const Case& c : cases) {
        record().SetInt(LivesKey, 0);
        LocalTime lost{2026, 12, 27, 15, 30, 0};
        // The clock is put back to the moment of loss in each round, because Advance moves the
        // shared clock and the rounds would otherwise add up.
        platform.clock.Set(lost);
        platform.clock.Advance(c.secondsAgo);
        record().SetString(LivesOutTimeKey, FormatDateTime(lost));
        Start();
        EXPECT_EQ(game.TextOf("Countdown"), c.text) << c.secondsAgo;
        EXPECT_EQ(record().GetInt(LivesKey), c.refilled ? 3 : 0) << c.secondsAgo;
        EXPECT_EQ(game.Shown("NoLives"), !c.refilled) << c.secondsAgo;
        EXPECT_TRUE(game.Shown("Difficulty"));
    }
    // The scene is not loaded again here, so the refill shows that the panel looks at the record
    // during ordinary frames too. The empty text reads as the earliest moment, far more than 600
    // seconds ago.
    record().SetString(LivesOutTimeKey, "");
    record().SetInt(LivesKey, 0);
    game.Frames(1);
    EXPECT_EQ(record().GetInt(LivesKey), 3);  // an unreadable moment is long ago
}

TEST_F(RewardsTest, LivesPanelVideoRefillsAtOnce) {
    record().SetInt(LivesKey, 0);
    // The lives ran out just now, so the countdown still has its full 600 seconds and the refill
    // can come only from the video.
    record().SetString(LivesOutTimeKey, FormatDateTime(platform.clock.Now()));
    Start();
    Newest("test-lives-rewarded").FinishLoad();
    game.engine().CallHandler("LifeLeft.WatchVideo1");
    Newest("test-lives-rewarded").Close(true);
    game.Frames(2);
    EXPECT_EQ(record().GetInt(LivesKey), 3);
    EXPECT_EQ(game.TextOf("LivesText"), "Successfully loaded Lives");
    EXPECT_FALSE(game.Shown("NoLives"));
    // One request from the start and one to replace the watched video.
    EXPECT_EQ(Requests("test-lives-rewarded"), 2);
}

TEST_F(RewardsTest, LivesPanelLeavesOtherLivesAloneAndReportsEveryOutcome) {
    record().SetString(LivesOutTimeKey, FormatDateTime(platform.clock.Now()));
    // Only 0 means out of lives. Negative and oversized numbers are neither counted down nor
    // corrected, and the stored value must come through unchanged.
    for (int lives : {1, 2, 3, -1, 7}) {
        record().SetInt(LivesKey, lives);
        // Start is not used because the panel has to be forced visible between the load and the
        // first frame, to show that this frame hides it.
        game.engine().LoadSceneText(kScene, "rewards.xml");
        game.scene().FindAny("NoLives")->shown = true;
        game.Frames(1);
        EXPECT_EQ(game.TextOf("Countdown"), "") << lives;
        EXPECT_FALSE(game.Shown("NoLives")) << lives;
        EXPECT_TRUE(game.Shown("Difficulty")) << lives;
        EXPECT_EQ(record().GetInt(LivesKey), lives);
    }

    record().SetInt(LivesKey, 0);
    Start();
    // Each scene load above made its own request, so only the difference from here on says
    // anything.
    const int before = Requests("test-lives-rewarded");
    Newest("test-lives-rewarded").FinishLoad();
    game.engine().CallHandler("LifeLeft.WatchVideo1");
    Newest("test-lives-rewarded").Close(false);
    game.Frames(2);
    EXPECT_EQ(game.TextOf("LivesText"), "Watch complete video.");
    EXPECT_TRUE(game.Shown("LivesMessage"));
    EXPECT_EQ(record().GetInt(LivesKey), 0);
    EXPECT_EQ(Requests("test-lives-rewarded"), before + 1);

    // A failed load reports even without a press, and asks again at once.
    game.scene().FindAny("LivesMessage")->shown = false;
    // This is the video requested after the early close, and no button has been pressed for it.
    // The message panel was hidden first so that its return can be seen.
    Newest("test-lives-rewarded").FailLoad("offline");
    game.Frames(1);
    EXPECT_EQ(game.TextOf("LivesText"), "Something went wrong. Retry!!");
    EXPECT_TRUE(game.Shown("LivesMessage"));
    EXPECT_EQ(Requests("test-lives-rewarded"), before + 2);

    // Nothing loaded: the button does nothing at all.
    game.engine().CallHandler("LifeLeft.WatchVideo1");
    EXPECT_EQ(Requests("test-lives-rewarded"), before + 2);
}

TEST_F(RewardsTest, ThemeShopFallsBackLocksSellsAndApplies) {
    // First-launch values: slot 11 current, its expiry the launch moment.
    record().SetInt(ThemeKey, 11);
    // Slot 11 is group 2, colour 5, since 10 / 6 + 1 = 2 and 10 % 6 + 1 = 5.
    record().SetString(Theme2C5ExpiryKey, FormatDateTime(platform.clock.Now()));
    record().SetString(Theme3C3ExpiryKey, "01/01/2099");
    // One second later the launch-moment expiry has passed. This comes before Start because the
    // fallback to slot 15 happens as the scene starts.
    platform.clock.Advance(1.0);
    Start();
    EXPECT_EQ(record().GetInt(ThemeKey), 15);
    EXPECT_EQ(Material("Background"), "thm3c3");

    // An expiry exactly now: not usable (purchase offered) but not expired (no lock).
    platform.clock.Set(LocalTime{2026, 12, 27, 15, 31, 0});
    record().SetString(Theme1C2ExpiryKey, FormatDateTime(platform.clock.Now()));
    game.engine().CallHandler("ThemeSelection.SetTheme1Screen");
    EXPECT_FALSE(game.Shown("lock12"));
    // No expiry is stored for Theme1C3 in this test, and that counts as expired, unlike the expiry
    // of exactly now on its neighbour.
    EXPECT_TRUE(game.Shown("lock13"));
    game.engine().CallHandler("ThemeSelection.Theme1C2");
    EXPECT_EQ(game.TextOf("T1Header"), "Purchasing Options");
    EXPECT_TRUE(game.Shown("T1BuyBtn"));
    EXPECT_FALSE(game.Shown("T1ApplyBtn"));

    // One coin short of the price of 100. The refusal must take nothing, put the stored colour
    // back in place of the preview and set the reward kind to 3, one of the kinds for which the OK
    // button opens cv8.
    record().SetInt(CoinsKey, 99);
    game.engine().CallHandler("ThemeSelection.BuyGoldTheme");
    EXPECT_EQ(game.TextOf("msgText"), "You do not have enough Gold Coins");
    EXPECT_EQ(record().GetInt(CoinsKey), 99);
    EXPECT_EQ(Material("Background"), "thm3c3");
    EXPECT_EQ(game.TextOf("RewardKind"), "3");

    record().SetInt(CoinsKey, 100);
    // The colour is chosen again because the refused purchase ended the preview. Exactly 100 coins
    // are enough and leave 0.
    game.engine().CallHandler("ThemeSelection.Theme1C2");
    game.engine().CallHandler("ThemeSelection.BuyGoldTheme");
    EXPECT_EQ(game.TextOf("msgText"), "Theme successfully loaded");
    EXPECT_EQ(record().GetInt(CoinsKey), 0);
    EXPECT_EQ(record().GetInt(ThemeKey), 2);
    EXPECT_EQ(Material("Background"), "thm1c2");
    EXPECT_FALSE(game.Shown("themeScn1"));

    // The fallback colour is usable: apply, then back keeps it.
    game.engine().CallHandler("ThemeSelection.Theme3C3");
    EXPECT_TRUE(game.Shown("T3ApplyBtn"));
    game.engine().CallHandler("ThemeSelection.ApplyTheme");
    // Going back restores the stored colour, which is now the applied slot 15, so nothing visible
    // changes.
    game.engine().CallHandler("ThemeSelection.GoBack");
    EXPECT_EQ(record().GetInt(ThemeKey), 15);
    EXPECT_EQ(Material("Background"), "thm3c3");

    // A current value that names no slot leaves the background alone and stores nothing.
    record().SetInt(ThemeKey, 19);
    game.engine().CallHandler("ThemeSelection.Theme2C1");
    // Slots end at 18, so 19 gives no colour to go back to and the previewed thm2c1 stays on the
    // background.
    game.engine().CallHandler("ThemeSelection.GoBack");
    EXPECT_EQ(Material("Background"), "thm2c1");
    EXPECT_EQ(record().GetInt(ThemeKey), 19);
}

}  // namespace
}  // namespace zk
