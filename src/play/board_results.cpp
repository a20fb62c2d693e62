// End of game: score, stars and coins of a win, the stored statistics, the result panels and
// the bottom banner.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/saturating.h"
#include "play/board.h"
#include "play/difficulty.h"
#include "play/time_band.h"
#include "record/date_time_text.h"
#include "record/saved_record.h"

namespace zk {

namespace {

constexpr std::array<std::string_view, 5> kSuccessSentences{
    "Congratulations !!!", "Awesome !!!", "You are Brilliant", "You are Genius", "Intelligent!!!"};
constexpr std::array<std::string_view, 5> kFailureSentences{
    "Oops. You missed it", "Lost all your Lives", "Better try next time", "Try Harder",
    "Arrrr.. Try once again"};

// Whole seconds of a game time, truncated; stored times use these.
std::int32_t WholeSeconds(float t) {
    // The negated test also catches a value that is not a number, which would pass a plain `t <=
    // 0` check and reach the cast.
    if (!(t > 0.0f)) return 0;
    // As a float this constant rounds up to 2147483648, one more than an int32 can hold. Values
    // from there on take the maximum here, because casting them would be undefined.
    if (t >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(t);
}

// A game time as the labels show it: to the nearest whole number.
std::string ShownSeconds(float t) {
    // Rounding an infinity or a value that is not a number has no defined result, so the label
    // shows 0 instead.
    if (!std::isfinite(t)) return "0";
    return std::to_string(std::llround(static_cast<double>(t)));
}

}  // namespace

// Runs in each frame while `hasGameEnded` is set. A loss clears the flag at once; a win keeps it,
// and comes back here, until the success animation has ended.
void TestTouch::EndOfGameStep() {
    cond11 = cond12 = cond13 = cond14 = false;
    hasGameStarted = false;

    const ObjectRef rising = gSucText.Object();
    Vec3 p = rising.WorldPosition();
    // Scaled by the frame time, so the text rises one world unit per second at any frame rate.
    // SetGame puts it back to its start.
    p.y += Frame().DeltaTime();
    rising.SetWorldPosition(p);

    if (!hasSucceeded) {
        LostGameResults();
        return;
    }

    // Scores and pays once per game: the two calls set `getScoreCond`, and without it the coins
    // would be added again in each frame of the animation.
    if (!getScoreCond) {
        lScr = GetScoreInt();
        lgCoins = GetGoldCoins();
        gSucText.SetText(std::string("+").append(std::to_string(lScr)));
        play1.Play();
    }
    succTxt.Show();
    if (!(play1.Time() >= play1.Duration() && play1.WrapMode() == Timeline::WrapMode::Hold)) return;
    WonGameResults();
}

void TestTouch::LostGameResults() {
    // Cleared first, so the next frame does not enter the end of game again.
    hasGameEnded = false;
    endScreenTxt1.SetText(FailureText());
    gTime1.SetText(ShownSeconds(timeTicker) + " seconds taken");
    gScores1.SetText("Score : 0");
    tranNo.SetText("1");
    // CheckLifeBalance measures the wait for new lives from this time.
    Record().SetString(LivesOutTimeKey, FormatDateTime(LocalClock().Now()));
    endGameFailure.Show();
}

void TestTouch::WonGameResults() {
    hasGameEnded = false;
    play1.SetTime(0.0);
    play1.Stop();
    play1.SetInitialTime(0.0);
    play1.Evaluate();
    gSucText.SetText("");
    succTxt.Hide();

    endScreenTxt.SetText(SuccessText());
    gTime.SetText(ShownSeconds(timeTicker) + " seconds taken");
    gScores.SetText(std::string("Score : ").append(std::to_string(lScr)));
    GoldCoinEarned.SetText(std::to_string(lgCoins) + " Gold coins earned");
    hasSucceeded = false;

    // Comes after `endScreenTxt` is set, because a new best time replaces that sentence.
    StoreWinStatistics();
    RequestBanner();
    endGameSuccess.Show();
}

void TestTouch::StoreWinStatistics() {
    const DifficultyInfo* info = InfoOf(LevelOpt);
    const DifficultyKeys* keys = DifficultyKeysOf(LevelOpt);
    if (info == nullptr || keys == nullptr) return;
    StoredSettings& s = Record();
    const std::int32_t secs = WholeSeconds(timeTicker);
    // The counter moves past the level just won. That is why a set-up for the challenge picture
    // goes back by one.
    s.SetInt(keys->level, NextLevelCounter(s.GetInt(keys->level), info->levelCount));
    const std::int32_t best = s.GetInt(keys->bestTime);
    // A stored 0 means no best time yet. With 45 stored, a win in 40 seconds stores 40 and changes
    // the sentence; another 45 changes nothing.
    if (best == 0) {
        s.SetInt(keys->bestTime, secs);
    } else if (best > secs) {
        endScreenTxt.SetText("This is your Best Score");
        s.SetInt(keys->bestTime, secs);
    }
    s.SetInt(keys->totalTime, SaturatingAdd(s.GetInt(keys->totalTime), secs));
    s.SetInt(keys->totalScore, SaturatingAdd(s.GetInt(keys->totalScore), lScr));
}

std::int32_t TestTouch::GetScoreInt() {
    const TimeBandRow& band = BandOf(timeTicker);
    std::int32_t score = 0;
    // For a difficulty without an entry the score stays 0 and the stars keep their state.
    if (InfoOf(LevelOpt) != nullptr) {
        score = BandScore(band, LevelOpt);
        star1.SetShown(band.stars >= 1);
        star2.SetShown(band.stars >= 2);
        star3.SetShown(band.stars >= 3);
    }
    getScoreCond = true;
    return score;
}

std::int32_t TestTouch::GetGoldCoins() {
    const std::int32_t coins = BandCoins(BandOf(timeTicker), LevelOpt);
    // The coins are stored as soon as the win is seen, not when the result panel opens.
    Record().SetInt(CoinsKey, SaturatingAdd(Record().GetInt(CoinsKey), coins));
    getScoreCond = true;
    return coins;
}

std::string TestTouch::SuccessText() {
    // The clamp keeps the index within the five sentences whatever the random source returns: row
    // 3 reads index 2, "You are Brilliant".
    const int row = std::clamp(Random().Range(1, 6), 1, 5);
    return std::string(kSuccessSentences[static_cast<std::size_t>(row - 1)]);
}

std::string TestTouch::FailureText() {
    const int row = std::clamp(Random().Range(1, 6), 1, 5);
    return std::string(kFailureSentences[static_cast<std::size_t>(row - 1)]);
}

void TestTouch::RequestBanner() {
    std::shared_ptr<BannerAd> banner = Banners().CreateBottomBanner(Config().Get("BannerAdUnitId"));
    keptBanner = banner;  // an earlier kept banner is replaced, not destroyed
    if (!banner) return;
    banner->Load(AdRequest{});
    banner->Show();
}

void TestTouch::PlayNext() {
    // A set-up that throws leaves the banner open, since the next line is then not reached.
    SetUpCurrentDifficulty();
    CloseBannerAds();
}

void TestTouch::CloseBannerAds() {
    if (!keptBanner) return;
    // The member gives up the banner before it is destroyed, so a second call finds nothing to
    // close.
    std::shared_ptr<BannerAd> banner = std::move(keptBanner);
    keptBanner.reset();
    banner->Destroy();
}

}  // namespace zk
