#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>

#include "play/time_band.h"
#include "record/date_time_text.h"
#include "record/saved_record.h"
#include "results_fixture.h"

namespace zk {
namespace {

const char* const kSuccess[] = {"Congratulations !!!", "Awesome !!!", "You are Brilliant",
                                "You are Genius", "Intelligent!!!"};
const char* const kFailure[] = {"Oops. You missed it", "Lost all your Lives",
                                "Better try next time", "Try Harder", "Arrrr.. Try once again"};

bool IsSuccessSentence(const std::string& s) {
    return std::find(std::begin(kSuccess), std::end(kSuccess), s) != std::end(kSuccess);
}

// Every band edge with every difficulty: what the panel says and what is stored.
TEST(ResultsTest, AWinAtEachBandEdgeForEachDifficulty) {
    struct Case {
        float t;
        const char* shown;
        std::int32_t secs;
        int stars;
    };
    const Case cases[] = {{59.6f, "60", 59, 3},
                          {60.0f, "60", 60, 2},
                          {120.0f, "120", 120, 2},
                          {180.0f, "180", 180, 1},
                          {300.0f, "300", 300, 0}};
    for (const Case& c : cases) {
        for (std::int32_t d = 1; d <= 4; ++d) {
            SCOPED_TRACE(testing::Message() << "t = " << c.t << ", difficulty " << d);
            ResultsWorld w;
            const DifficultyKeys& keys = *DifficultyKeysOf(d);
            w.record().SetInt(CoinsKey, 7);
            w.record().SetInt(keys.level, 12);
            w.record().SetInt(keys.totalTime, 1000);
            w.record().SetInt(keys.totalScore, 2000);
            w.Win(d, c.t);

            const TimeBandRow& band = BandOf(c.t);
            const std::int32_t score = BandScore(band, d);
            const std::int32_t coins = BandCoins(band, d);
            EXPECT_EQ(band.stars, c.stars);
            EXPECT_EQ(w.Shown("Star1"), c.stars >= 1);
            EXPECT_EQ(w.Shown("Star2"), c.stars >= 2);
            EXPECT_EQ(w.Shown("Star3"), c.stars >= 3);
            EXPECT_EQ(w.Text("SuccessTime"), std::string(c.shown) + " seconds taken");
            EXPECT_EQ(w.Text("SuccessScore"), "Score : " + std::to_string(score));
            EXPECT_EQ(w.Text("SuccessCoins"), std::to_string(coins) + " Gold coins earned");
            EXPECT_TRUE(IsSuccessSentence(w.Text("SuccessSentence"))) << w.Text("SuccessSentence");
            EXPECT_EQ(w.record().GetInt(CoinsKey), 7 + coins);
            EXPECT_EQ(w.record().GetInt(keys.level), 13);
            EXPECT_EQ(w.record().GetInt(keys.bestTime), c.secs);
            EXPECT_EQ(w.record().GetInt(keys.totalTime), 1000 + c.secs);
            EXPECT_EQ(w.record().GetInt(keys.totalScore), 2000 + score);
            EXPECT_TRUE(w.Shown("EndGameSuccess"));
            EXPECT_FALSE(w.probe().HasGameEnded());
            EXPECT_FALSE(w.probe().HasSucceeded());
        }
    }
}

TEST(ResultsTest, CoinsComeAtOnceAndTheRestAfterTheAnimation) {
    ResultsWorld w;
    w.record().SetInt(CoinsKey, 100);
    w.record().SetInt(BeginnerLevelKey, 5);
    w.End(1, 30.0f, true);
    w.Step();
    EXPECT_EQ(w.record().GetInt(CoinsKey), 110);
    EXPECT_EQ(w.Text("ScorePop"), "+50");
    EXPECT_TRUE(w.Shown("SuccessText"));
    EXPECT_FALSE(w.probe().HasGameStarted());
    EXPECT_TRUE(w.probe().GetScoreCond());
    EXPECT_EQ(w.record().GetInt(BeginnerLevelKey), 5);
    EXPECT_EQ(w.record().GetInt(BeginnerBestTimeKey), 0);
    EXPECT_FALSE(w.Shown("EndGameSuccess"));

    // The scoring does not repeat while the animation runs (1.5 s at 60 frames a second).
    for (int i = 0; i < 60; ++i) w.Step();
    EXPECT_EQ(w.record().GetInt(CoinsKey), 110);
    EXPECT_TRUE(w.probe().HasGameEnded());
    EXPECT_EQ(w.record().GetInt(BeginnerLevelKey), 5);

    const int more = w.RunEnd();
    EXPECT_GT(more, 20);
    EXPECT_LT(more, 40);
    EXPECT_EQ(w.record().GetInt(CoinsKey), 110);
    EXPECT_EQ(w.record().GetInt(BeginnerLevelKey), 6);
    EXPECT_EQ(w.Text("ScorePop"), "");
    EXPECT_FALSE(w.Shown("SuccessText"));
    EXPECT_TRUE(w.Shown("EndGameSuccess"));
    const Timeline& anim = *w.game->scene().timelines.at("SuccessAnim");
    EXPECT_EQ(anim.time, 0.0);
    EXPECT_FALSE(anim.playing);
}

TEST(ResultsTest, TheScoreLabelRisesByTheFrameTime) {
    ResultsWorld w;
    w.platform.frameTime.dt = 0.25f;
    SceneObject& pop = *w.game->scene().FindAny("ScorePop");
    const float y0 = pop.WorldPosition().y;
    w.End(2, 10.0f, true);
    w.Step();
    w.Step();
    EXPECT_NEAR(pop.WorldPosition().y - y0, 0.5f, 1e-4f);
}

TEST(ResultsTest, AnAnimationThatDoesNotHoldNeverShowsTheResults) {
    ResultsWorld w("LoopAnim");
    w.End(1, 10.0f, true);
    for (int i = 0; i < 600; ++i) w.Step();
    EXPECT_TRUE(w.probe().HasGameEnded());
    EXPECT_FALSE(w.Shown("EndGameSuccess"));
    EXPECT_EQ(w.record().GetInt(BeginnerLevelKey), 0);
}

TEST(ResultsTest, BestTimeRules) {
    struct Case {
        const char* name;
        std::int32_t storedBest;
        float t;
        std::int32_t best;
        bool bestSentence;
    };
    const Case cases[] = {
        {"first win", 0, 42.7f, 42, false},      {"faster", 50, 42.7f, 42, true},
        {"equal", 42, 42.9f, 42, false},         {"slower", 30, 42.0f, 30, false},
        {"under one second", 0, 0.8f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsWorld w;
        w.record().SetInt(EasyBestTimeKey, c.storedBest);
        w.Win(2, c.t);
        EXPECT_EQ(w.record().GetInt(EasyBestTimeKey), c.best);
        if (c.bestSentence)
            EXPECT_EQ(w.Text("SuccessSentence"), "This is your Best Score");
        else
            EXPECT_TRUE(IsSuccessSentence(w.Text("SuccessSentence"))) << w.Text("SuccessSentence");
    }
}

TEST(ResultsTest, TheCounterWrapsAfterTheLastLevel) {
    struct Case {
        std::int32_t d, stored, after;
    };
    const Case cases[] = {{1, 1227, 1},  {2, 894, 1},  {3, 856, 1}, {4, 617, 1},
                          {4, 616, 617}, {1, 2000, 1}, {3, 0, 1}};
    for (const Case& c : cases) {
        ResultsWorld w;
        const std::string_view key = DifficultyKeysOf(c.d)->level;
        w.record().SetInt(key, c.stored);
        w.Win(c.d, 20.0f);
        EXPECT_EQ(w.record().GetInt(key), c.after) << c.d << " from " << c.stored;
    }
}

TEST(ResultsTest, NoDifficultyScoresAndStoresNothing) {
    ResultsWorld w;
    w.game->scene().FindAny("Star2")->shown = false;
    w.record().SetInt(CoinsKey, 5);
    w.Win(0, 20.0f);
    EXPECT_EQ(w.Text("SuccessScore"), "Score : 0");
    EXPECT_EQ(w.Text("SuccessCoins"), "0 Gold coins earned");
    EXPECT_FALSE(w.Shown("Star2"));  // the stars keep what they showed
    EXPECT_TRUE(w.Shown("Star3"));
    EXPECT_EQ(w.record().GetInt(CoinsKey), 5);
    for (const DifficultyKeys& k : kDifficultyKeys) {
        EXPECT_FALSE(w.record().HasKey(k.level));
        EXPECT_FALSE(w.record().HasKey(k.bestTime));
    }
    EXPECT_TRUE(w.Shown("EndGameSuccess"));
}

TEST(ResultsTest, StoredSumsDoNotWrapToNegative) {
    ResultsWorld w;
    const std::int32_t top = std::numeric_limits<std::int32_t>::max();
    w.record().SetInt(CoinsKey, top - 3);
    w.record().SetInt(InsaneTotalScoreKey, top - 3);
    w.record().SetInt(InsaneTotalTimeKey, top - 3);
    w.Win(4, 30.0f);
    EXPECT_EQ(w.record().GetInt(CoinsKey), top);
    EXPECT_EQ(w.record().GetInt(InsaneTotalScoreKey), top);
    EXPECT_EQ(w.record().GetInt(InsaneTotalTimeKey), top);
}

TEST(ResultsTest, ALossShowsTheFailurePanelInOneFrame) {
    ResultsWorld w;
    w.platform.clock.Set(LocalTime{2027, 3, 4, 5, 6, 7.5});
    w.End(3, 44.5f, false);
    w.Step();
    EXPECT_FALSE(w.probe().HasGameEnded());
    EXPECT_FALSE(w.probe().HasGameStarted());
    EXPECT_TRUE(w.Shown("EndGameFailure"));
    EXPECT_FALSE(w.Shown("EndGameSuccess"));
    EXPECT_TRUE(std::find(std::begin(kFailure), std::end(kFailure), w.Text("FailureSentence")) !=
                std::end(kFailure))
        << w.Text("FailureSentence");
    EXPECT_EQ(w.Text("FailureTime"), "45 seconds taken");
    EXPECT_EQ(w.Text("FailureScore"), "Score : 0");
    EXPECT_EQ(w.Text("RewardKind"), "1");
    EXPECT_EQ(w.record().GetString(LivesOutTimeKey), "03/04/2027 05:06:07");
    EXPECT_FALSE(w.record().HasKey(CoinsKey));
    EXPECT_FALSE(w.record().HasKey(DifficultLevelKey));
}

TEST(ResultsTest, EachSentenceIsOneDraw) {
    ResultsWorld w;
    for (int row = 1; row <= 5; ++row) {
        w.platform.random.Force(row);
        EXPECT_EQ(w.probe().SuccessText(), kSuccess[row - 1]);
        w.platform.random.Force(row);
        EXPECT_EQ(w.probe().FailureText(), kFailure[row - 1]);
    }
}

TEST(ResultsTest, EveryWinMakesABannerAndCloseDestroysTheLast) {
    ResultsWorld w;
    EXPECT_TRUE(w.game->engine().CallHandler("TestTouch.CloseBannerAds"));  // none yet: nothing
    EXPECT_TRUE(w.platform.log.lines.empty());
    w.Win(1, 10.0f);
    ASSERT_EQ(w.platform.banners.banners.size(), 1u);
    const auto first = w.platform.banners.banners[0];
    EXPECT_EQ(first->adUnitId, "banner-unit");
    EXPECT_TRUE(first->loaded);
    EXPECT_TRUE(first->shown);
    w.Win(1, 10.0f);
    ASSERT_EQ(w.platform.banners.banners.size(), 2u);
    EXPECT_FALSE(first->destroyed);  // replaced as the kept banner, still on screen
    w.game->engine().CallHandler("TestTouch.CloseBannerAds");
    EXPECT_TRUE(w.platform.banners.banners[1]->destroyed);
    EXPECT_FALSE(first->destroyed);
    EXPECT_EQ(w.platform.banners.Visible(), 1);
    w.game->engine().CallHandler("TestTouch.CloseBannerAds");  // already gone: nothing more
    EXPECT_EQ(w.platform.banners.Visible(), 1);
}

}  // namespace
}  // namespace zk
