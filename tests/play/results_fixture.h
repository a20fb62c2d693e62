#pragma once

// A board on a small scene that holds only what the end of game and the coin shop touch. The
// board's object is hidden, so no frame step runs: the tests drive the end-of-game step
// themselves, and the engine's frames only move the success animation on.

#include <memory>
#include <string>

#include "board_probe.h"
#include "platform/engine.h"
#include "platform/fakes/fakes.h"
#include "play/board.h"

namespace zk {

inline constexpr const char* kResultsScene = R"(<scene name="Results">
  <timeline name="SuccessAnim" duration="1.5" wrap="hold"/>
  <timeline name="LoopAnim" duration="1.5" wrap="loop"/>
  <object name="Board" shown="false"/>
  <object name="GameScreen" canvas="camera"/>
  <object name="GameScreen1" canvas="camera">
    <object name="ScorePop" x="160" y="90" w="200" h="60" text=""/>
    <object name="SuccessText"/>
  </object>
  <object name="Panels" canvas="screen">
    <object name="EndGameSuccess" shown="false">
      <object name="Star1"/> <object name="Star2"/> <object name="Star3"/>
      <object name="SuccessSentence" text=""/> <object name="SuccessTime" text=""/>
      <object name="SuccessScore" text=""/> <object name="SuccessCoins" text=""/>
    </object>
    <object name="EndGameFailure" shown="false">
      <object name="FailureSentence" text=""/> <object name="FailureTime" text=""/>
      <object name="FailureScore" text=""/> <object name="RewardKind" text=""/>
    </object>
    <object name="HintOffer" shown="false"><object name="HintPrice" text="?"/></object>
    <object name="HintLevel" text=""/>
    <object name="MessagePanel" shown="false"><object name="MessageText" text=""/></object>
    <object name="Msg2Screen" shown="false">
      <object name="HintResult" shown="false"><object name="HintResultText" text=""/></object>
    </object>
  </object>
  <component type="TestTouch" on="Board">
    <label field="gSucText" object="ScorePop"/>  <object field="succTxt" object="SuccessText"/>
    <timeline field="play1" name="%TIMELINE%"/>
    <object field="star1" object="Star1"/> <object field="star2" object="Star2"/>
    <object field="star3" object="Star3"/>
    <label field="endScreenTxt" object="SuccessSentence"/> <label field="gTime" object="SuccessTime"/>
    <label field="gScores" object="SuccessScore"/> <label field="GoldCoinEarned" object="SuccessCoins"/>
    <label field="endScreenTxt1" object="FailureSentence"/> <label field="gTime1" object="FailureTime"/>
    <label field="gScores1" object="FailureScore"/> <label field="tranNo" object="RewardKind"/>
    <object field="endGameSuccess" object="EndGameSuccess"/>
    <object field="endGameFailure" object="EndGameFailure"/>
    <object field="gameScreen" object="GameScreen"/> <object field="gameScreen1" object="GameScreen1"/>
    <object field="hintScreen" object="HintOffer"/> <label field="hintGoldCoin" object="HintPrice"/>
    <label field="hintLevelText" object="HintLevel"/>
    <object field="messageScreen" object="MessagePanel"/> <label field="messageScnText" object="MessageText"/>
    <object field="message2Screen" object="HintResult"/> <label field="messageScn2Text" object="HintResultText"/>
    <object field="msg2Screen" object="Msg2Screen"/>
  </component>
</scene>)";

// One board on the small scene, with its headless platform.
struct ResultsWorld {
    explicit ResultsWorld(const std::string& timeline = "SuccessAnim") {
        registry.Register<TestTouch>("TestTouch");
        platform.config.values["BannerAdUnitId"] = "banner-unit";
        game = std::make_unique<HeadlessGame>(platform, registry);
        std::string text = kResultsScene;
        text.replace(text.find("%TIMELINE%"), 10, timeline);
        game->engine().LoadSceneText(text, "results.xml");
        board = game->engine().Find<TestTouch>("TestTouch");
    }

    StoredSettings& record() { return platform.memoryRecord; }
    TestTouchProbe probe() { return TestTouchProbe(*board); }
    std::string Text(const char* object) { return game->TextOf(object); }
    bool Shown(const char* object) { return game->scene().FindAny(object)->shown; }

    // A game that has just ended, as the frame step leaves it.
    void End(std::int32_t levelOpt, float t, bool won) {
        probe().SetLevelOpt(levelOpt);
        probe().SetTimeTicker(t);
        probe().SetGameFlags(true, true, won, false);
    }
    // The end-of-game step once, then one engine frame (the animation moves on).
    void Step() {
        probe().EndOfGameStep();
        game->Frames(1);
    }
    // Steps until the end of game is over; the number of steps it took.
    int RunEnd() {
        int steps = 0;
        while (probe().HasGameEnded() && steps < 10000) {
            Step();
            ++steps;
        }
        return steps;
    }
    void Win(std::int32_t levelOpt, float t) {
        End(levelOpt, t, true);
        RunEnd();
    }

    HeadlessPlatform platform;
    ComponentRegistry registry;
    std::unique_ptr<HeadlessGame> game;
    TestTouch* board = nullptr;
};

}  // namespace zk
