// Placeholders for the board's end of game, coin shop and challenge picture until their own
// files land; this file goes away then.

#include "play/test_touch.h"

namespace zk {

void TestTouch::EndOfGameStep() {}
std::int32_t TestTouch::GetScoreInt() { return 0; }
std::int32_t TestTouch::GetGoldCoins() { return 0; }
std::string TestTouch::SuccessText() { return {}; }
std::string TestTouch::FailureText() { return {}; }
void TestTouch::RequestBanner() {}
void TestTouch::PlayNext() {}
void TestTouch::CloseBannerAds() {}
void TestTouch::BuyGoldLife() {}
void TestTouch::HintScreen() {}
void TestTouch::BuyGoldHint() {}
void TestTouch::HintMoveAhead() {}
void TestTouch::HintChallenge() {}
void TestTouch::ChallengeFreinds() {}
TimedRoutine TestTouch::ChallengeAndShare() { co_return; }

}  // namespace zk
