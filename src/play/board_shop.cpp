// The coin shop of the board: a lives refill, and a hint that shows the code and skips the
// level.

#include <string>

#include "play/board.h"
#include "play/level_skip.h"
#include "play/time_band.h"
#include "record/saved_record.h"

namespace zk {

namespace {
constexpr std::string_view kNotEnoughCoins = "You do not have enough Gold Coins";
}

void TestTouch::BuyGoldLife() {
    const std::int32_t coins = Record().GetInt(CoinsKey);
    if (coins >= kLivesPrice) {
        messageScnText.SetText("Lives successfully loaded");
        Record().SetInt(CoinsKey, coins - kLivesPrice);
        Record().SetInt(LivesKey, kLivesRefill);
    } else {
        messageScnText.SetText(kNotEnoughCoins);
    }
    messageScreen.Show();
    endGameFailure.Hide();
    gameScreen.Hide();
    gameScreen1.Hide();
}

void TestTouch::HintScreen() {
    if (InfoOf(LevelOpt) != nullptr) hintGoldCoin.SetText(std::to_string(HintPrice(LevelOpt)));
    hintScreen.Show();
    hintLevelText.SetText(std::to_string(LevelOpt));
}

void TestTouch::BuyGoldHint() {
    const std::int32_t coins = Record().GetInt(CoinsKey);
    const std::int32_t price = HintPrice(LevelOpt);
    if (coins >= price) {
        messageScn2Text.SetText(HintText());
        Record().SetInt(CoinsKey, coins - price);
        message2Screen.Show();
        HintMoveAhead();
    } else {
        messageScnText.SetText(kNotEnoughCoins);
        messageScreen.Show();
    }
    hintScreen.Hide();
    gameScreen.Hide();
    gameScreen1.Hide();
}

void TestTouch::HintMoveAhead() { SkipLevel(Record(), hintLevelText.Text()); }

}  // namespace zk
