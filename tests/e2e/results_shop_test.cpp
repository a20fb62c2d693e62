// Buying lives and hints with coins on the real scene, through touches.

#include "results_e2e.h"

namespace zk {
namespace {

// Drives the shop paths by tapping named buttons, then compares what the scene shows with what the
// saved record holds. Tests that need particular coins or a level write them to the record before
// Start; the others rely on the 100 coins the fixture begins with. Purchases are checked at their
// limits, with exactly the price and with one coin less, and a refusal has to leave the record as
// it was.
TEST_F(ResultsE2E, LivesForAHundredCoinsAfterALoss) {
    Start("Beginner");
    LoseLevel();
    game->Tap("BuyLivesButton");
    Keep("lives-bought");
    EXPECT_EQ(record().GetInt(CoinsKey), 0);
    EXPECT_EQ(record().GetInt(LivesKey), 3);
    EXPECT_TRUE(game->Shown("MessageScreen"));
    EXPECT_EQ(game->TextOf("MessageText"), "Lives successfully loaded");
    EXPECT_FALSE(game->Shown("EndGameFailure"));
    EXPECT_FALSE(game->Shown("GameScreen"));
    EXPECT_FALSE(game->Shown("GameHud"));

    game->Tap("MessagePlayButton");  // the same level again, with the new lives
    EXPECT_FALSE(game->Shown("MessageScreen"));
    EXPECT_TRUE(game->Shown("GameScreen"));
    EXPECT_TRUE(game->Shown("Life3"));
    EXPECT_TRUE(probe->HasGameStarted());
}

TEST_F(ResultsE2E, LivesWithNinetyNineCoinsAreRefused) {
    record().SetInt(CoinsKey, 99);
    Start("Beginner");
    LoseLevel();
    // Read after the loss and before the tap, so the comparison below sees only what the refused
    // purchase does to it.
    const std::string livesOut = record().GetString(LivesOutTimeKey);
    game->Tap("BuyLivesButton");
    Keep("lives-refused");
    EXPECT_EQ(game->TextOf("MessageText"), "You do not have enough Gold Coins");
    EXPECT_TRUE(game->Shown("MessageScreen"));
    EXPECT_EQ(record().GetInt(CoinsKey), 99);
    EXPECT_EQ(record().GetInt(LivesKey), 0);
    EXPECT_EQ(record().GetString(LivesOutTimeKey), livesOut);

    game->Tap("MessageMenuButton");
    EXPECT_TRUE(game->Shown("DifficultyScreen"));
    EXPECT_FALSE(game->Shown("MessageScreen"));
}

TEST_F(ResultsE2E, AHintOnDifficultShowsTheCodeAndSkipsTheLevel) {
    record().SetInt(CoinsKey, 400);
    record().SetInt(DifficultLevelKey, 30);
    Start("Difficult");
    game->Tap("HintButton");
    Keep("hint-offer");
    EXPECT_TRUE(game->Shown("HintOffer"));
    EXPECT_EQ(game->TextOf("HintPriceText"), "150");
    EXPECT_EQ(game->TextOf("HintLevelLabel"), "3");

    game->Tap("HintBuyButton");
    Keep("hint-result");
    EXPECT_FALSE(game->Shown("HintOffer"));
    EXPECT_TRUE(game->Shown("HintResultScreen"));
    EXPECT_EQ(game->TextOf("HintResultText"), "Code is " + CodeText());
    // The offer's price of 150 comes off the 400 set above, leaving 250.
    EXPECT_EQ(record().GetInt(CoinsKey), 250);
    // The saved level moves from 30 to 31 with the purchase itself, before HintNextButton is
    // tapped.
    EXPECT_EQ(record().GetInt(DifficultLevelKey), 31);
    EXPECT_FALSE(game->Shown("GameScreen"));
    EXPECT_TRUE(probe->HasGameStarted()) << "the game behind the panel goes on";

    game->Tap("HintNextButton");
    EXPECT_FALSE(game->Shown("HintResultScreen"));
    EXPECT_EQ(game->TextOf("LevelText"), "Level : 31");
}

TEST_F(ResultsE2E, AHintOnTheLastLevelGoesBackToLevelOne) {
    // Exactly the price of a hint on Difficult, so the purchase goes through and leaves 0.
    record().SetInt(CoinsKey, 150);
    record().SetInt(DifficultLevelKey, 856);
    Start("Difficult");
    game->Tap("HintButton");
    game->Tap("HintBuyButton");
    // Level 856 is followed by 1, not 857.
    EXPECT_EQ(record().GetInt(DifficultLevelKey), 1);
    EXPECT_EQ(record().GetInt(CoinsKey), 0);
}

TEST_F(ResultsE2E, AHintOneCoinShortIsRefused) {
    // A hint on Insane costs 200, so 199 is the largest amount that is still refused.
    record().SetInt(CoinsKey, 199);
    record().SetInt(InsaneLevelKey, 5);
    Start("Insane");
    game->Tap("HintButton");
    EXPECT_EQ(game->TextOf("HintPriceText"), "200");
    game->Tap("HintBuyButton");
    EXPECT_TRUE(game->Shown("MessageScreen"));
    EXPECT_EQ(game->TextOf("MessageText"), "You do not have enough Gold Coins");
    EXPECT_FALSE(game->Shown("HintResultScreen"));
    EXPECT_EQ(record().GetInt(CoinsKey), 199);
    // The level must stay at 5, because a bought hint would have moved it on.
    EXPECT_EQ(record().GetInt(InsaneLevelKey), 5);
}

TEST_F(ResultsE2E, NotNowClosesTheOfferAndPlayGoesOn) {
    Start("Easy");
    game->Tap("HintButton");
    game->Tap("HintCancelButton");
    EXPECT_FALSE(game->Shown("HintOffer"));
    EXPECT_TRUE(game->Shown("GameScreen"));
    // Opening and closing the offer costs nothing; coins are taken only on HintBuyButton.
    EXPECT_EQ(record().GetInt(CoinsKey), 100);
    WinLevel();
}

}  // namespace
}  // namespace zk
