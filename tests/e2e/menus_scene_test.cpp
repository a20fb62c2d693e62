// A player on the real start scene, by touches only: the first launch, the sound switch, the
// score board and its picture, a coin video, the lives countdown and the theme shop.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "record/date_time_text.h"
#include "record/saved_record.h"

namespace zk {
namespace {

// Runs the menu scene on a fake platform whose record, clock, adverts and share service the tests
// can set and read. A test prepares the record, calls Start to load the scene, taps buttons by
// name and checks what shows and what was stored. The record belongs to the platform and not to
// the game, so it outlasts a second Start. ReturningPlayer has to run before Start, or the scene
// treats the launch as the first. Each test ends with ExpectNoErrors, which scans the log gathered
// over the whole test.
class MenusScene : public testing::Test {
protected:
    void SetUp() override { RegisterGameComponents(registry); }

    // A player who has launched the game before: the menu writes no defaults.
    void ReturningPlayer() {
        record().SetInt(BeginnerTotalScoreKey, 0);
        // Coins, lives and sound get the numbers a first launch writes, so the tests can count
        // from 100 coins and 3 lives.
        record().SetInt(CoinsKey, 100);
        record().SetInt(LivesKey, 3);
        record().SetInt(SoundKey, 1);
        for (const DifficultyKeys& k : kDifficultyKeys) record().SetInt(k.level, 1);
    }

    void Start() {
        // On a second call the new game is built before the old one is destroyed, so both exist on
        // the same platform for a moment.
        game = std::make_unique<HeadlessGame>(platform, registry);
        game->engine().LoadSceneNow("GameScreens");
        game->Frames(2);
    }

    StoredSettings& record() { return platform.memoryRecord; }
    std::string BackgroundMaterial() {
        const Material* m = game->scene().FindAny("Background")->material;
        return m != nullptr ? m->name : "";
    }
    // Measured from the knob's parent, with 0 between the two ends: -32 is off and 32 is on.
    float KnobX() { return game->scene().FindAny("SoundKnob")->localPosition.x; }
    // A call that ended with an error leaves a line named after its component; none of the
    // menu, reward and theme components may leave one.
    void ExpectNoErrors() {
        // The search is pinned to position 0, so only lines that begin with one of these names
        // count. Lines from other components pass, and each match is reported without stopping the
        // loop.
        for (const std::string& line : platform.log.lines) {
            for (const char* type :
                 {"NewLaunchCheck.", "ToggleBtn.", "ScoreDisp.", "ShareScreen.", "RewardedAds.",
                  "LifeLeft.", "ThemeSelection.", "advertising event", "ShareScreen routine"}) {
                if (line.rfind(type, 0) == 0) ADD_FAILURE() << line;
            }
        }
    }

    ComponentRegistry registry;
    HeadlessPlatform platform;
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(MenusScene, FirstLaunchWritesTheDefaultsAndWelcomesOnce) {
    // As on a device, the clock is past the whole second that the launch moment is stored in.
    platform.clock.Set(LocalTime{2026, 12, 27, 12, 0, 0.5});
    Start();
    EXPECT_TRUE(record().HasKey(BeginnerTotalScoreKey));
    EXPECT_EQ(record().GetInt(CoinsKey), 100);
    EXPECT_EQ(record().GetInt(LivesKey), 3);
    EXPECT_EQ(record().GetInt(SoundKey), 1);
    EXPECT_EQ(record().GetString(Theme3C3ExpiryKey), "01/01/2099");
    EXPECT_EQ(record().GetInt(ThemeKey), 15) << "the first colour is already expired";
    EXPECT_EQ(BackgroundMaterial(), "thm3c3");
    EXPECT_TRUE(game->Shown("WelcomeScreen"));
    EXPECT_EQ(game->TextOf("VersionText"), "Ver: 1.0.0");

    // The button is still there under the panel; this tap must not get through to it.
    game->Tap("PlayButton");
    EXPECT_TRUE(game->Shown("MainMenu")) << "the welcome panel covers the menu";
    game->Tap("WelcomeOK");
    EXPECT_FALSE(game->Shown("WelcomeScreen"));

    // An amount other than the default of 100 makes a second writing of the defaults visible.
    record().SetInt(CoinsKey, 250);
    Start();
    EXPECT_FALSE(game->Shown("WelcomeScreen"));
    EXPECT_EQ(record().GetInt(CoinsKey), 250) << "no defaults on a later start";
    ExpectNoErrors();
}

TEST_F(MenusScene, TheLinksOpenTheirPages) {
    ReturningPlayer();
    const std::pair<const char*, const char*> links[] = {{"RateUsButton", "StoreLink"},
                                                         {"SocialButton", "SocialLink"},
                                                         {"PhotoButton", "PhotoLink"},
                                                         {"MessageButton", "MessageLink"},
                                                         {"VideoButton", "VideoLink"}};
    for (const auto& [button, name] : links) {
        // Each address ends in its own link's name, so the list of opened pages tells which button
        // led where.
        platform.config.values[name] = std::string("https://example.test/") + name;
    }
    Start();
    for (const auto& [button, name] : links) game->Tap(button);
    // An ASSERT, because the loop below indexes five entries. They pair up with the table since
    // the buttons are tapped in its order.
    ASSERT_EQ(platform.app.opened.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(platform.app.opened[i], std::string("https://example.test/") + links[i].second);
    }
    EXPECT_EQ(platform.sound.played.size(), 5u) << "a click for each";
    ExpectNoErrors();
}

TEST_F(MenusScene, TheSoundSwitchSlidesAndStoresTheSetting) {
    ReturningPlayer();
    Start();
    game->Wait(0.5);
    EXPECT_GT(KnobX(), 0.0f) << "the stored setting 1 slides the knob to the on end";
    EXPECT_TRUE(game->Shown("SoundOnIcon"));
    EXPECT_FALSE(game->Shown("SoundOffIcon"));

    game->Tap("SoundSwitch");
    // The setting changes with the tap itself, while the knob needs the wait below to reach its
    // end.
    EXPECT_EQ(record().GetInt(SoundKey), 0);
    EXPECT_TRUE(game->Shown("SoundOffIcon"));
    game->Wait(0.5);
    EXPECT_FLOAT_EQ(KnobX(), -32.0f) << "half the track, less half the knob and the inset";

    // Play applies the stored setting to the menu's sound, so its click is silent now.
    const std::size_t clicks = platform.sound.played.size();
    game->Tap("PlayButton");
    EXPECT_EQ(platform.sound.played.size(), clicks);

    game->Tap("DifficultyBack");
    game->Tap("SoundSwitch");
    game->Wait(0.5);
    EXPECT_EQ(record().GetInt(SoundKey), 1);
    EXPECT_FLOAT_EQ(KnobX(), 32.0f);
    ExpectNoErrors();
}

TEST_F(MenusScene, TheScoreBoardShowsTheRecordWithABannerAndSharesItself) {
    ReturningPlayer();
    // These must be stored before the board opens. The other difficulties keep level 1 and so give
    // rows of zero finished levels.
    record().SetInt(EasyLevelKey, 4);
    record().SetInt(EasyTotalTimeKey, 100);
    record().SetInt(EasyBestTimeKey, 21);
    record().SetInt(EasyTotalScoreKey, 900);
    record().SetInt(CoinsKey, 250);
    Start();

    game->Tap("ScoresButton");
    EXPECT_TRUE(game->Shown("ScoreBoard"));
    EXPECT_FALSE(game->Shown("MainMenu"));
    // A stored level of 4 means 3 finished, and a total time of 100 over 3 levels is 33.3, shown
    // as 33.
    EXPECT_EQ(game->TextOf("scrr3c2"), "3");
    EXPECT_EQ(game->TextOf("scrr3c3"), "33");
    EXPECT_EQ(game->TextOf("scrr3c4"), "21");
    EXPECT_EQ(game->TextOf("scrr3c5"), "900");
    EXPECT_EQ(game->TextOf("scrr2c2"), "0");
    EXPECT_EQ(game->TextOf("scrr6c3"), "250");
    EXPECT_EQ(platform.banners.Visible(), 1);
    EXPECT_FALSE(game->Shown("ScoreCaption"));

    game->Tap("ScoreShareButton");
    // The request is looked for only after two more frames, which lets the sharing run on past the
    // tap.
    game->Frames(2);
    ASSERT_EQ(platform.share.requests.size(), 1u);
    const ShareRequest& r = platform.share.requests[0];
    EXPECT_EQ(r.subject, "My Score of Zerkamo");
    EXPECT_EQ(r.text, "@Zerkamo4You This is my score in Zerkamo. What's your score.");
    ASSERT_EQ(r.files.size(), 1u);
    // "shared img.png" is 14 characters long. Only the end of the path is compared, leaving the
    // folder free to differ.
    EXPECT_EQ(r.files[0].substr(r.files[0].size() - 14), "shared img.png");
    // After the share the board has to look as it did before: both buttons back and the caption
    // hidden.
    EXPECT_TRUE(game->Shown("ScoreShareButton"));
    EXPECT_TRUE(game->Shown("ScoreBackButton"));
    EXPECT_FALSE(game->Shown("ScoreCaption"));

    game->Tap("ScoreBackButton");
    EXPECT_EQ(platform.banners.Visible(), 0);
    EXPECT_FALSE(game->Shown("ScoreBoard"));
    EXPECT_TRUE(game->Shown("MainMenu"));
    ExpectNoErrors();
}

TEST_F(MenusScene, ACoinVideoWatchedToTheEndAddsAHundredCoins) {
    ReturningPlayer();
    Start();
    ASSERT_EQ(platform.rewarded.videos.size(), 1u) << "the lives panel asks only when it shows";
    game->Tap("FreeCoinsButton");
    EXPECT_EQ(game->TextOf("RewardMessageText"), "Something went wrong. Retry!!")
        << "nothing loaded yet";
    game->Tap("RewardMessageOK");
    EXPECT_FALSE(game->Shown("RewardMessage"));

    // The same video as before now counts as loaded, so the second tap can show it.
    platform.rewarded.videos.back()->FinishLoad();
    game->Tap("FreeCoinsButton");
    ASSERT_TRUE(platform.rewarded.videos.back()->shown);
    // The argument true stands for a video watched to its end, which is what earns the 100 coins:
    // 100 + 100 = 200.
    platform.rewarded.videos.back()->Close(true);
    game->Frames(2);
    EXPECT_EQ(record().GetInt(CoinsKey), 200);
    EXPECT_TRUE(game->Shown("RewardMessage"));
    EXPECT_EQ(game->TextOf("RewardMessageText"), "100 Gold coins successfully added");
    // One video at the start and two here also means that the failed first tap asked for none.
    EXPECT_EQ(platform.rewarded.videos.size(), 2u) << "a new video after the reward";

    game->Tap("RewardMessageOK");
    EXPECT_FALSE(game->Shown("RewardMessage"));
    EXPECT_TRUE(game->Shown("MainMenu"));
    ExpectNoErrors();
}

TEST_F(MenusScene, AHintVideoSkipsTheLevelAndShowsTheCode) {
    ReturningPlayer();
    Start();
    platform.rewarded.videos.back()->FinishLoad();
    game->Tap("PlayButton");
    game->Tap("BeginnerButton");
    game->Tap("HintButton");
    ASSERT_TRUE(game->Shown("HintOffer"));
    game->Tap("HintVideoButton");
    ASSERT_TRUE(platform.rewarded.videos.back()->shown);
    // The same kind of video pays differently depending on where it was started: from the hint
    // offer it moves the level from 1 to 2 and leaves the coins at 100.
    platform.rewarded.videos.back()->Close(true);
    game->Frames(2);
    EXPECT_EQ(record().GetInt(BeginnerLevelKey), 2);
    EXPECT_TRUE(game->Shown("HintResultScreen"));
    // A result of 0 means the text starts with these words. The code after them is not known to
    // the test.
    EXPECT_EQ(game->TextOf("HintResultText").rfind("Code is ", 0), 0u);
    EXPECT_FALSE(game->Shown("HintOffer"));
    EXPECT_FALSE(game->Shown("GameScreen"));
    EXPECT_FALSE(game->Shown("RewardMessage"));
    EXPECT_EQ(record().GetInt(CoinsKey), 100) << "no coins spent";
    ExpectNoErrors();
}

TEST_F(MenusScene, WithNoLivesTheNoLivesPanelCountsDownAndRefills) {
    ReturningPlayer();
    record().SetInt(LivesKey, 0);
    // The lives ran out at this very moment, so the full 600 seconds are still to come.
    record().SetString(LivesOutTimeKey, FormatDateTime(platform.clock.Now()));
    Start();
    game->Tap("PlayButton");
    game->Tap("BeginnerButton");
    EXPECT_TRUE(game->Shown("NoLives"));
    EXPECT_FALSE(game->Shown("GameScreen"));
    EXPECT_EQ(game->TextOf("NoLivesCountdown"), "600 seconds left");

    platform.clock.Advance(300.0);
    // Moving the clock changes nothing on the screen until a frame runs and the countdown is
    // worked out again.
    game->Frames(1);
    EXPECT_EQ(game->TextOf("NoLivesCountdown"), "300 seconds left");
    EXPECT_EQ(record().GetInt(LivesKey), 0);

    // 300 + 301 = 601 seconds have now passed, one more than the wait, so the lives come back.
    platform.clock.Advance(301.0);
    game->Frames(1);
    EXPECT_EQ(record().GetInt(LivesKey), 3);
    EXPECT_FALSE(game->Shown("NoLives"));
    EXPECT_TRUE(game->Shown("DifficultyScreen"));

    // The tap that led to the panel at no lives now opens the board.
    game->Tap("BeginnerButton");
    EXPECT_TRUE(game->Shown("GameScreen"));
    ExpectNoErrors();
}

TEST_F(MenusScene, TheThemeShopSellsAColourForAHundredCoins) {
    ReturningPlayer();
    // Enough for one colour at 100, leaving 50.
    record().SetInt(CoinsKey, 150);
    record().SetInt(ThemeKey, 15);
    // The colour in use needs an expiry still ahead of the clock, or the start could replace it,
    // as happens on a first launch.
    record().SetString(Theme3C3ExpiryKey, "01/01/2099");
    Start();
    EXPECT_EQ(BackgroundMaterial(), "thm3c3");

    game->Tap("ThemesButton");
    EXPECT_TRUE(game->Shown("ThemeGroup1"));
    game->Tap("ThemeTab2");
    EXPECT_FALSE(game->Shown("ThemeGroup1"));
    EXPECT_TRUE(game->Shown("lock23"));
    game->Tap("Theme2C3");
    // Only the background has changed so far; the coins and the stored theme are checked after the
    // purchase.
    EXPECT_EQ(BackgroundMaterial(), "thm2c3") << "a preview";
    EXPECT_EQ(game->TextOf("T2Header"), "Purchasing Options");
    EXPECT_TRUE(game->Shown("T2BuyBtn"));
    EXPECT_TRUE(game->Shown("T2WatchBtn"));

    game->Tap("T2BuyBtn");
    EXPECT_EQ(record().GetInt(CoinsKey), 50);
    // The stored number and the material have to agree: 9 goes with thm2c3, as 15 went with thm3c3
    // at the start.
    EXPECT_EQ(record().GetInt(ThemeKey), 9);
    EXPECT_EQ(BackgroundMaterial(), "thm2c3");
    EXPECT_TRUE(game->Shown("ThemeMessage"));
    EXPECT_EQ(game->TextOf("ThemeMessageText"), "Theme successfully loaded");

    game->Tap("ThemeMessageOK");
    game->Tap("ThemeTab2");
    EXPECT_FALSE(game->Shown("lock23")) << "bought: usable for a week";
    game->Tap("ThemeBack");
    EXPECT_TRUE(game->Shown("MainMenu"));
    EXPECT_EQ(BackgroundMaterial(), "thm2c3") << "the bought colour stays";
    ExpectNoErrors();
}

}  // namespace
}  // namespace zk
