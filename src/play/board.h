#pragma once

// The game board: level set-up per difficulty, board layout, game start with the clue-row
// shuffle, the frame step (timer, drag and drop, answer check, lives), the end of game with
// its results, the coin shop for lives and hints, and the challenge picture.
//
// One class over several files by concern: board_setup.cpp (set-up, layout, game start,
// level-table lookups), board_frame.cpp (frame step, drag and drop, buttons),
// board_results.cpp (end of game, banner), board_shop.cpp (lives and hints for coins),
// board_challenge.cpp (challenge picture).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/services.h"

namespace zk {

class TestTouch : public SceneComponent {
public:
    TestTouch();
    static void Describe(Fields<TestTouch>& f);

    void OnStart() override;
    void OnFrame() override;

    // Level set-ups (difficulty buttons, PlayNext, ChallengeFreinds).
    void BeginnerLevel();
    void EasyLevel();
    void DifficultLevel();
    void InsaneLevel();

    // Game start.
    void SetGame();
    std::string HintText();

    // Board buttons.
    void ResetBtn();
    void QuitBtn();

    // End of game.
    void PlayNext();
    void CloseBannerAds();

    // Lives and hints for coins.
    void BuyGoldLife();
    void HintScreen();
    void BuyGoldHint();
    void HintMoveAhead();

    // Challenge picture.
    void HintChallenge();
    void ChallengeFreinds();

private:
    friend class TestTouchProbe;  // tests read the board's state through this

    // Set-up.
    void SetUp(std::int32_t difficulty);
    // The set-up of `LevelOpt`; nothing for a value outside 1..4.
    void SetUpCurrentDifficulty();
    void CheckLifeBalance();
    // Hides the slots and clue columns a code of this length does not use.
    void HideUnusedColumns(std::size_t codeLength);
    void SetScreen(float fy1, float fy2, float fy3, float fy4, float fy5, float fy6, float fy7,
                   float fy8, float fy9, float fy10, float fy11, float fw1, float fh1, float fx1,
                   float fx2, float fx3, float fx4, float fx5, float fx6, float fx7, float fx8,
                   float fx9, float fx10, float fx11, float fx12, float fx13, float fx14,
                   float fx15, float fx16, float fx17, float fx18, float fx19, float fx20,
                   float fx21, float fx22, float fx23, float fx24, float fx25, float fx26,
                   float fx27, float fx28, float fx29);
    void ReshuffleQuestion();
    std::string Q1Text();
    std::string Q2Text();
    std::string Q3Text();
    std::string Q4Text();
    std::string Q5Text();

    // Level table and digit tokens.
    std::string CdCodeGame(std::int32_t GLevel);
    std::optional<std::string> GameR1(const std::string& strGameLevel,
                                      const std::string& fileNameStr);
    std::optional<std::string> CdCode1Game(const std::string& sStr01);
    std::optional<std::string> CdCode1Ans(const std::string& sStrA01);
    std::optional<std::string> CdCode1Q1(const std::string& sStrA01);
    std::optional<std::string> CdCode1Q2(const std::string& sStrA01);
    std::optional<std::string> CdCode1Q3(const std::string& sStrA01);
    std::optional<std::string> CdCode1Q4(const std::string& sStrA01);
    std::optional<std::string> CdCode1Q5(const std::string& sStrA01);

    // Frame step, by its steps in frame order.
    void TimerStep();
    void TouchStep();
    void PickUpStep();
    void FollowFingerStep(Vec2 finger);
    void DropStep();
    void AnswerCheckStep();
    void WrongAnswerStep();
    void ErrorTimeoutStep();
    void CheckTouch(const Vec3& touch, const std::optional<std::string>& digit,
                    const std::string& objectName);
    void CheckTouchEnd(const Vec3& touch, const std::string& slotName);
    void EndOfGameStep();

    // End of game.
    void LostGameResults();
    void WonGameResults();  // once the success animation has ended
    void StoreWinStatistics();
    std::int32_t GetScoreInt();
    std::int32_t GetGoldCoins();
    std::string SuccessText();
    std::string FailureText();
    void RequestBanner();

    // Challenge picture.
    TimedRoutine ChallengeAndShare();

    // --- state ---
    std::int32_t LevelOpt = 0;
    std::int32_t Lvl1 = 0;
    std::int32_t maxL1 = 0, maxL2 = 0, maxL3 = 0, maxL4 = 0;
    std::optional<std::string> a11, a12, a13,
        a14;  // code digits; none when a token matched nothing
    std::int32_t livesLeft = 0;
    bool challengeFriends = false;
    bool hintChallenge = false;

    bool cond1 = false;  // a clue digit is being dragged
    Vec3 movedObjVect;
    std::optional<std::string> movedObj;
    std::optional<std::string> movedObjText;
    bool cond11 = false, cond12 = false, cond13 = false, cond14 = false;
    bool hasGameStarted = false, hasGameEnded = false, hasSucceeded = false, hasError = false;
    float errStartTime = 0.0f;
    float timeTicker = 0.0f;
    bool getScoreCond = false;
    Vec3 touchPos;

    std::int32_t lScr = 0;
    std::int32_t lgCoins = 0;
    std::shared_ptr<BannerAd> keptBanner;

    // --- scene-bound ---
    std::array<UiText, 20> tQ;         // tQ01..tQ20
    std::array<ObjectRef, 20> iQ;      // iQ01..iQ20
    std::array<UiText, 4> tA;          // tA1..tA4
    std::array<ObjectRef, 4> iA;       // iA1..iA4
    std::array<UiText, 5> gQuestText;  // gQuestText1..gQuestText5
    UiText gDigitText, gLevels, gTimer, gCoins, gSucText, messageScn2Text;
    ObjectRef gameScreen, gameScreen1, noLives;
    ObjectRef dnldTxt, lives1, lives2, lives3, errTxt, succTxt;
    ObjectRef HintButton, BackButton, ResetButton, goldCoin;

    TimelinePlayer play1;
    ObjectRef star1, star2, star3;
    UiText endScreenTxt, gTime, gScores, GoldCoinEarned;
    UiText endScreenTxt1, gTime1, gScores1, tranNo;
    ObjectRef endGameSuccess, endGameFailure;

    ObjectRef hintScreen, messageScreen, message2Screen, msg2Screen;
    UiText hintGoldCoin, hintLevelText, messageScnText;
};

}  // namespace zk
