#include <gtest/gtest.h>

#include <string>

#include "record/saved_record.h"
#include "results_fixture.h"

namespace zk {
namespace {

class ShopTest : public testing::Test {
protected:
    void Call(const char* handler) {
        ASSERT_TRUE(w.game->engine().CallHandler(std::string("TestTouch.") + handler));
    }
    // The board as it stands during play or on the failure panel.
    void OnBoard() {
        w.game->scene().FindAny("GameScreen")->shown = true;
        w.game->scene().FindAny("GameScreen1")->shown = true;
    }
    ResultsWorld w;
};

TEST_F(ShopTest, LivesForExactlyTheirPrice) {
    w.record().SetInt(CoinsKey, 100);
    w.record().SetInt(LivesKey, 0);
    w.game->scene().FindAny("EndGameFailure")->shown = true;
    OnBoard();
    Call("BuyGoldLife");
    EXPECT_EQ(w.record().GetInt(CoinsKey), 0);
    EXPECT_EQ(w.record().GetInt(LivesKey), 3);
    EXPECT_EQ(w.Text("MessageText"), "Lives successfully loaded");
    EXPECT_TRUE(w.Shown("MessagePanel"));
    EXPECT_FALSE(w.Shown("EndGameFailure"));
    EXPECT_FALSE(w.Shown("GameScreen"));
    EXPECT_FALSE(w.Shown("GameScreen1"));
}

TEST_F(ShopTest, LivesOneCoinShortStoreNothing) {
    w.record().SetInt(CoinsKey, 99);
    w.record().SetInt(LivesKey, 0);
    const int writes = w.platform.memoryRecord.writes;
    w.game->scene().FindAny("EndGameFailure")->shown = true;
    OnBoard();
    Call("BuyGoldLife");
    EXPECT_EQ(w.platform.memoryRecord.writes, writes);
    EXPECT_EQ(w.record().GetInt(CoinsKey), 99);
    EXPECT_EQ(w.record().GetInt(LivesKey), 0);
    EXPECT_EQ(w.Text("MessageText"), "You do not have enough Gold Coins");
    EXPECT_TRUE(w.Shown("MessagePanel"));
    EXPECT_FALSE(w.Shown("EndGameFailure"));
    EXPECT_FALSE(w.Shown("GameScreen"));
}

TEST_F(ShopTest, ARefillWithFullLivesStillCosts) {
    w.record().SetInt(CoinsKey, 250);
    w.record().SetInt(LivesKey, 3);
    Call("BuyGoldLife");
    EXPECT_EQ(w.record().GetInt(CoinsKey), 150);
    EXPECT_EQ(w.record().GetInt(LivesKey), 3);
}

TEST_F(ShopTest, TheHintOfferShowsThePriceAndWritesTheLabel) {
    const char* prices[] = {"50", "100", "150", "200"};
    for (std::int32_t d = 1; d <= 4; ++d) {
        w.probe().SetLevelOpt(d);
        Call("HintScreen");
        EXPECT_EQ(w.Text("HintPrice"), prices[d - 1]);
        EXPECT_EQ(w.Text("HintLevel"), std::to_string(d));
        EXPECT_TRUE(w.Shown("HintOffer"));
    }
}

TEST_F(ShopTest, TheHintOfferBeforeAnyLevelKeepsThePriceText) {
    Call("HintScreen");
    EXPECT_EQ(w.Text("HintPrice"), "?");
    EXPECT_EQ(w.Text("HintLevel"), "0");
    EXPECT_TRUE(w.Shown("HintOffer"));
}

struct HintCase {
    const char* name;
    std::int32_t d;
    std::int32_t coins;
    std::int32_t counter;
    bool bought;
    std::int32_t coinsAfter;
    std::int32_t counterAfter;
};

TEST_F(ShopTest, HintPurchases) {
    const HintCase cases[] = {
        {"Beginner at the price", 1, 50, 10, true, 0, 11},
        {"Beginner one short", 1, 49, 10, false, 49, 10},
        {"Easy last level", 2, 300, 894, true, 200, 1},
        {"Easy next to last", 2, 100, 893, true, 0, 894},
        {"Difficult", 3, 150, 1, true, 0, 2},
        {"Difficult one short", 3, 149, 1, false, 149, 1},
        {"Insane", 4, 1000, 40, true, 800, 41},
        {"Insane one short", 4, 199, 40, false, 199, 40},
    };
    for (const HintCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResultsWorld world;  // a fresh board and record per case
        const std::string_view key = DifficultyKeysOf(c.d)->level;
        world.record().SetInt(CoinsKey, c.coins);
        world.record().SetInt(key, c.counter);
        world.probe().SetLevelOpt(c.d);
        world.probe().SetCode("6", "7", "8", "9");
        world.game->scene().FindAny("GameScreen")->shown = true;
        world.game->engine().CallHandler("TestTouch.HintScreen");
        world.game->engine().CallHandler("TestTouch.BuyGoldHint");
        EXPECT_EQ(world.record().GetInt(CoinsKey), c.coinsAfter);
        EXPECT_EQ(world.record().GetInt(key), c.counterAfter);
        EXPECT_EQ(world.Shown("HintResult"), c.bought);
        EXPECT_EQ(world.Shown("MessagePanel"), !c.bought);
        if (c.bought) {
            const std::string code = c.d == 1 ? "67" : c.d == 4 ? "6789" : "678";
            EXPECT_EQ(world.Text("HintResultText"), "Code is " + code);
        } else {
            EXPECT_EQ(world.Text("MessageText"), "You do not have enough Gold Coins");
        }
        EXPECT_FALSE(world.Shown("HintOffer"));
        EXPECT_FALSE(world.Shown("GameScreen"));
        EXPECT_FALSE(world.Shown("GameScreen1"));
    }
}

TEST_F(ShopTest, AHintWithoutAHintLevelChargesButSkipsNothing) {
    w.record().SetInt(CoinsKey, 120);
    w.record().SetInt(EasyLevelKey, 7);
    w.probe().SetLevelOpt(2);
    w.probe().SetCode("1", "2", "3", std::nullopt);
    Call("BuyGoldHint");  // the offer was never opened: the label is empty
    EXPECT_EQ(w.record().GetInt(CoinsKey), 20);
    EXPECT_EQ(w.Text("HintResultText"), "Code is 123");
    EXPECT_EQ(w.record().GetInt(EasyLevelKey), 7);
}

TEST_F(ShopTest, TheSkipGoesByTheLabelNotTheBoard) {
    w.record().SetInt(BeginnerLevelKey, 3);
    w.record().SetInt(InsaneLevelKey, 3);
    w.probe().SetLevelOpt(4);
    w.game->scene().FindAny("HintLevel")->label->text = "1";
    Call("HintMoveAhead");
    EXPECT_EQ(w.record().GetInt(BeginnerLevelKey), 4);
    EXPECT_EQ(w.record().GetInt(InsaneLevelKey), 3);
}

}  // namespace
}  // namespace zk
