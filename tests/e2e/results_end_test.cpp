// Winning and losing a level on the real scene, through touches.

#include <cmath>

#include "record/date_time_text.h"
#include "results_e2e.h"

namespace zk {
namespace {

// A test cannot know which sentence will be shown, so it accepts one out of the list.
const char* const kSuccess[] = {"Congratulations !!!", "Awesome !!!", "You are Brilliant",
                                "You are Genius", "Intelligent!!!"};
const char* const kFailure[] = {"Oops. You missed it", "Lost all your Lives",
                                "Better try next time", "Try Harder", "Arrrr.. Try once again"};

// Works on plain arrays through std::begin and std::end. The elements are C strings, but comparing
// them with a std::string compares the text, not the pointers.
template <class List>
bool OneOf(const List& list, const std::string& s) {
    return std::find(std::begin(list), std::end(list), s) != std::end(list);
}

TEST_F(ResultsE2E, ABeginnerWinFromTheFirstEndFrameToTheNextLevel) {
    record().SetInt(BeginnerLevelKey, 7);
    record().SetInt(BeginnerTotalTimeKey, 100);
    record().SetInt(BeginnerTotalScoreKey, 400);
    Start("Beginner");
    // EnterCode and not WinLevel, which would wait two seconds and miss the first end frame.
    EnterCode();

    // The first end frame: coins stored, score label, animation running, nothing else yet.
    ASSERT_TRUE(probe->HasGameEnded());
    // The win is stored in two steps: the coins at once, 100 + 10, while the level stays at 7
    // until the panel opens.
    EXPECT_EQ(record().GetInt(CoinsKey), 110);
    EXPECT_EQ(game->TextOf("ScoreRiseText"), "+50");
    EXPECT_TRUE(game->Shown("SuccessText"));
    EXPECT_FALSE(game->Shown("EndGameSuccess"));
    EXPECT_EQ(record().GetInt(BeginnerLevelKey), 7);
    game->Frames(10);
    Keep("win-animation");
    EXPECT_FALSE(game->Shown("EndGameSuccess"));

    game->Wait(1.5);
    ASSERT_TRUE(game->Shown("EndGameSuccess"));
    Keep("win-panel");
    const float t = probe->TimeTicker();
    // The time is rounded in two ways: for 12.6 seconds the panel says 13, by lround, while the
    // record gets 12, cut off by the cast.
    const int secs = static_cast<int>(t);
    EXPECT_TRUE(OneOf(kSuccess, game->TextOf("SuccessSentence")))
        << game->TextOf("SuccessSentence");
    EXPECT_EQ(game->TextOf("SuccessTime"), std::to_string(std::lround(t)) + " seconds taken");
    EXPECT_EQ(game->TextOf("SuccessScore"), "Score : 50");
    EXPECT_EQ(game->TextOf("SuccessCoins"), "10 Gold coins earned");
    EXPECT_TRUE(game->Shown("Star1"));
    EXPECT_TRUE(game->Shown("Star2"));
    EXPECT_TRUE(game->Shown("Star3"));
    EXPECT_EQ(game->TextOf("ScoreRiseText"), "");
    EXPECT_FALSE(game->Shown("SuccessText"));
    EXPECT_EQ(record().GetInt(BeginnerLevelKey), 8);
    EXPECT_EQ(record().GetInt(BeginnerBestTimeKey), secs);
    EXPECT_EQ(record().GetInt(BeginnerTotalTimeKey), 100 + secs);
    EXPECT_EQ(record().GetInt(BeginnerTotalScoreKey), 450);
    // Still 110: opening the panel does not pay the coins a second time.
    EXPECT_EQ(record().GetInt(CoinsKey), 110);
    ASSERT_EQ(platform.banners.banners.size(), 1u);
    EXPECT_EQ(platform.banners.banners[0]->adUnitId, "test-banner");
    EXPECT_EQ(platform.banners.Visible(), 1);

    game->Tap("NextLevelButton");
    EXPECT_FALSE(game->Shown("EndGameSuccess"));
    EXPECT_TRUE(game->Shown("GameScreen"));
    EXPECT_EQ(game->TextOf("LevelText"), "Level : 8");
    EXPECT_TRUE(probe->HasGameStarted());
    EXPECT_EQ(game->TextOf("CoinsText"), "110");
    EXPECT_EQ(platform.banners.Visible(), 0);
    // The fake keeps the banner in its list after it is destroyed, so the flag can still be read
    // here.
    EXPECT_TRUE(platform.banners.banners[0]->destroyed);
}

TEST_F(ResultsE2E, AFasterWinIsTheBestScore) {
    // A best time far above what the test needs, so the win beats it and the fixed sentence
    // replaces those in kSuccess.
    record().SetInt(EasyBestTimeKey, 500);
    Start("Easy");
    WinLevel();
    EXPECT_EQ(game->TextOf("SuccessSentence"), "This is your Best Score");
    EXPECT_EQ(record().GetInt(EasyBestTimeKey), static_cast<int>(probe->TimeTicker()));
}

TEST_F(ResultsE2E, TheLastLevelWinLoadsLevelOneNext) {
    // Level 617 is the last one for Insane; winning it stores 1, not 618.
    record().SetInt(InsaneLevelKey, 617);
    Start("Insane");
    WinLevel();
    EXPECT_EQ(record().GetInt(InsaneLevelKey), 1);
    game->Tap("NextLevelButton");
    EXPECT_EQ(game->TextOf("LevelText"), "Level : 1");
}

TEST_F(ResultsE2E, ALossShowsTheFailurePanelAndStoresTheMoment) {
    Start("Easy");
    // Enters three wrong codes, which use up the lives; the record must then hold 0.
    LoseLevel();
    Keep("loss-panel");
    EXPECT_TRUE(OneOf(kFailure, game->TextOf("FailureSentence")))
        << game->TextOf("FailureSentence");
    EXPECT_EQ(game->TextOf("FailureTime"),
              std::to_string(std::lround(probe->TimeTicker())) + " seconds taken");
    EXPECT_EQ(game->TextOf("FailureScore"), "Score : 0");
    EXPECT_EQ(game->TextOf("RewardKindLabel"), "1");
    EXPECT_EQ(record().GetInt(LivesKey), 0);
    // The moment of the loss: the last frame ran one frame time before the clock now reads.
    const std::string stored = record().GetString(LivesOutTimeKey);
    // The difference is taken without its sign, so the stored moment may lie up to a second to
    // either side of the clock.
    EXPECT_LE(std::abs(SecondsBetween(ParseDateTimeLenient(stored), platform.clock.Now())), 1.0)
        << stored;
    // Unlike a win, a loss does not count as an ended game: level and coins keep their values and
    // no banner is created.
    EXPECT_FALSE(probe->HasGameEnded());
    EXPECT_EQ(record().GetInt(EasyLevelKey), 1);
    EXPECT_EQ(record().GetInt(CoinsKey), 100);
    EXPECT_TRUE(platform.banners.banners.empty());
}

TEST_F(ResultsE2E, TryAgainAfterALossWaitsOutTheLives) {
    Start("Beginner");
    LoseLevel();
    // With no lives left, retrying leads to the NoLives screen and not to a new board.
    game->Tap("RetryButton");
    EXPECT_TRUE(game->Shown("NoLives"));
    EXPECT_FALSE(game->Shown("GameScreen"));
    EXPECT_EQ(game->TextOf("LevelText"), "Level : 1");
}

}  // namespace
}  // namespace zk
