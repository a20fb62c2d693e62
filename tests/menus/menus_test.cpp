/*
 * Runs the menu components on a fake platform, with small scenes written as XML text. A test loads
 * a scene, calls handlers by name or taps objects, steps frames, and then reads back texts, shown
 * objects, stored settings, sounds, banners and shares. The platform belongs to the fixture and
 * outlasts a Load, so a second Load in one test meets the settings and counters the first one
 * left. Settings that a component reads at its start must therefore be stored before its first
 * frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/registry.h"
#include "menus/new_launch_check.h"
#include "menus/score_disp.h"
#include "menus/tap_to_continue.h"
#include "menus/toggle_btn.h"
#include "platform/fakes/fakes.h"
#include "record/date_time_text.h"
#include "record/saved_record.h"

namespace zk {

// Gives the tests the switch's inner state, which tells a finished slide from one under way. It
// stands outside the unnamed namespace because a class inside it would be a different type from
// any zk::ToggleBtnProbe named in a header.
class ToggleBtnProbe {
public:
    static bool IsOn(ToggleBtn& b) { return b.isOn; }
    static bool Switching(ToggleBtn& b) { return b.switching; }
    static float OnPosX(ToggleBtn& b) { return b.onPosX; }
};

namespace {

class MenusTest : public ::testing::Test {
protected:
    // Scenes name their components by type, so the types are registered before any Load.
    MenusTest() { RegisterGameComponents(registry); }
    // Wraps the body in a scene element and makes it the current scene. Components are looked up
    // again after a Load, since a pointer found earlier belongs to the previous scene.
    void Load(const std::string& body) {
        game.engine().LoadSceneText("<scene name=\"Menus\">" + body + "</scene>", "menus.xml");
    }
    // The same store as platform.memoryRecord. The tests' own stores go through here too, so they
    // take their write counts after these calls.
    StoredSettings& record() { return platform.memoryRecord; }

    ComponentRegistry registry;
    HeadlessPlatform platform;
    // Built from the platform and the registry, so it must be declared after both: members are
    // constructed in order of declaration and destroyed in reverse.
    HeadlessGame game{platform, registry, "/nonexistent"};
};

// The knob's resting places follow from these numbers: half the track less half the knob less the
// offset, 80 - 25 - 5 = 50, is the on position and -50 the off position. With moveSpeed 2, a
// slide's progress t grows by 2 * dt a frame.
const char* kSwitch = R"(
  <object name="Menu" canvas="camera">
    <object name="Track" w="160" h="60" color="#2A3558">
      <object name="Knob" w="50" h="50" color="#FFFFFF"/>
    </object>
    <object name="OnIcon" w="10" h="10"/><object name="OffIcon" w="10" h="10"/>
  </object>
  <component type="ToggleBtn" on="Menu">
    <object field="handle" object="Knob"/><object field="onIcon" object="OnIcon"/>
    <object field="offIcon" object="OffIcon"/><object field="toggle" object="Track"/>
    <number field="handleOffset" value="5"/><number field="moveSpeed" value="2"/>
  </component>
  <button object="Track"><call handler="ToggleBtn.OnClickBtn"/></button>
)";

TEST_F(MenusTest, SoundSwitchSlidesOnAtStartAndStoresEveryFrameOfASlide) {
    record().SetInt(SoundKey, 1);
    Load(kSwitch);
    auto* sw = game.engine().Find<ToggleBtn>("ToggleBtn");
    EXPECT_FLOAT_EQ(ToggleBtnProbe::OnPosX(*sw), 0.5f * 160 - 0.5f * 50 - 5);
    platform.frameTime.dt = 0.1f;
    // Counted before the first frame, because that frame already takes a step of the slide and
    // stores the setting.
    const int writesBefore = platform.memoryRecord.writes;
    game.Frames(1);  // start draws the off end, the first frame step starts sliding on
    EXPECT_TRUE(game.Shown("OnIcon"));
    EXPECT_FALSE(game.Shown("OffIcon"));
    game.Frames(5);  // t passes 1 on the sixth frame (0.2 per frame)
    EXPECT_TRUE(ToggleBtnProbe::IsOn(*sw));
    EXPECT_FALSE(ToggleBtnProbe::Switching(*sw));
    // One write for each of the six frames of the slide, though the value stays the same.
    EXPECT_EQ(platform.memoryRecord.writes - writesBefore, 6);
    EXPECT_FLOAT_EQ(game.scene().FindAny("Knob")->localPosition.x, ToggleBtnProbe::OnPosX(*sw));

    // A click slides off: the icon and the key change on the first frame.
    game.Tap("Track");
    EXPECT_EQ(record().GetInt(SoundKey), 0);
    EXPECT_TRUE(game.Shown("OffIcon"));
}

TEST_F(MenusTest, SoundSwitchRestsOffUnlessTheSettingIsExactlyOne) {
    for (int stored : {0, 2, -1}) {
        record().SetInt(SoundKey, stored);
        Load(kSwitch);
        const int writes = platform.memoryRecord.writes;
        game.Frames(3);
        EXPECT_TRUE(game.Shown("OffIcon")) << stored;
        // A switch at rest stores nothing, so an odd value such as 2 or -1 also stays in the
        // record as it was.
        EXPECT_EQ(platform.memoryRecord.writes, writes) << stored;
    }
}

TEST_F(MenusTest, SoundSwitchSlideTimingAndPause) {
    struct Case {
        float dt;
        int framesToRest;  // frame steps until the slide has ended
    };
    // moveSpeed 2: t rises by 2 * dt a frame and the slide ends on the first t above 1; a t
    // of exactly 1 (dt 0.5, 0.25) takes one frame more.
    const Case cases[] = {{1.0f, 1}, {0.5f, 2}, {0.25f, 3}, {0.3f, 2}};
    // For dt 0.25, t goes 0.5, 1.0, 1.5 and the third frame ends the slide; for dt 0.3 it goes
    // 0.6, 1.2 and the second does.
    for (const Case& c : cases) {
        record().SetInt(SoundKey, 0);
        Load(kSwitch);
        auto* sw = game.engine().Find<ToggleBtn>("ToggleBtn");
        platform.frameTime.dt = c.dt;
        // With 0 stored, this frame leaves the switch resting at off, so the slide timed below
        // begins with the click and not with the start.
        game.Frames(1);
        game.engine().CallHandler("ToggleBtn.OnClickBtn");
        // Taken after the click, so the difference holds just what the frames write.
        const int writes = platform.memoryRecord.writes;
        for (int f = 1; f <= c.framesToRest; ++f) {
            // Checked before every frame, so a slide that ends too early fails here and one that
            // ends too late fails after the loop.
            EXPECT_TRUE(ToggleBtnProbe::Switching(*sw)) << c.dt << " frame " << f;
            game.Frames(1);
        }
        EXPECT_FALSE(ToggleBtnProbe::Switching(*sw)) << c.dt;
        EXPECT_TRUE(ToggleBtnProbe::IsOn(*sw)) << c.dt;
        EXPECT_EQ(platform.memoryRecord.writes - writes, c.framesToRest) << c.dt;
        EXPECT_EQ(record().GetInt(SoundKey), 1) << c.dt;
        EXPECT_FLOAT_EQ(game.scene().FindAny("Knob")->localPosition.x, ToggleBtnProbe::OnPosX(*sw));
    }

    // A click mid-slide pauses it where it is; the next one resumes in the same direction.
    platform.frameTime.dt = 0.1f;
    auto* sw = game.engine().Find<ToggleBtn>("ToggleBtn");
    // The last case left the switch resting at on, so this click starts a slide to off. Two frames
    // at 0.2 bring t to 0.4, and the key and icon already say off.
    game.engine().CallHandler("ToggleBtn.OnClickBtn");
    game.Frames(2);
    EXPECT_EQ(record().GetInt(SoundKey), 0);
    EXPECT_TRUE(game.Shown("OffIcon"));
    game.engine().CallHandler("ToggleBtn.OnClickBtn");
    const float paused = game.scene().FindAny("Knob")->localPosition.x;
    const int writes = platform.memoryRecord.writes;
    game.Frames(3);
    EXPECT_FLOAT_EQ(game.scene().FindAny("Knob")->localPosition.x, paused);
    EXPECT_EQ(platform.memoryRecord.writes, writes);
    // isOn changes when a slide ends, not when it starts: here the key is already 0 while isOn
    // still says on.
    EXPECT_TRUE(ToggleBtnProbe::IsOn(*sw));
    game.engine().CallHandler("ToggleBtn.OnClickBtn");
    // Ten frames add 2.0 to t, enough for a whole slide and so for the rest of this one.
    game.Frames(10);
    EXPECT_FALSE(ToggleBtnProbe::IsOn(*sw));
    EXPECT_FLOAT_EQ(game.scene().FindAny("Knob")->localPosition.x, -ToggleBtnProbe::OnPosX(*sw));
}

// The panel and the version label start hidden and empty, so seeing them shown and filled proves
// that the component did it.
const char* kMenu = R"(
  <audio name="MenuAudio"/><clip name="Click" frequency="880" seconds="0.05"/>
  <object name="Menu" canvas="screen">
    <object name="FirstLaunch" shown="false"/>
    <object name="Version" text=""/>
  </object>
  <component type="NewLaunchCheck" on="Menu">
    <sound field="adoSrc" name="MenuAudio"/><clip field="aClip1" name="Click"/>
    <object field="cv1" object="FirstLaunch"/><label field="appVersion" object="Version"/>
  </component>
)";

TEST_F(MenusTest, FirstStartWritesTheDefaultsOnceAndShowsTheVersion) {
    platform.app.version = "1.0.0";
    Load(kMenu);
    game.Frames(1);
    EXPECT_TRUE(game.Shown("FirstLaunch"));
    EXPECT_EQ(game.TextOf("Version"), "Ver: 1.0.0");
    game.engine().CallHandler("NewLaunchCheck.ClickSound");  // the default sound 1: not muted
    EXPECT_EQ(platform.sound.played.size(), 1u);
    // Goes through the whole key table: every key must exist, and those with a number must hold
    // their first value. Of the texts, three are checked by hand below.
    for (const RecordKey& k : kRecordKeys) {
        ASSERT_TRUE(record().HasKey(k.key)) << k.constant;
        if (k.first == FirstValue::Number) {
            EXPECT_EQ(record().GetInt(k.key), k.number) << k.constant;
        }
    }
    EXPECT_EQ(record().GetString(LivesOutTimeKey), "");
    // The two expiry defaults differ in form: this one is a bare date, while the next is compared
    // with a formatted date and time.
    EXPECT_EQ(record().GetString(Theme3C3ExpiryKey), "01/01/2099");
    EXPECT_EQ(record().GetString(Theme2C5ExpiryKey),
              FormatDateTime(LocalTime{2026, 12, 27, 12, 0, 0}));

    // A later start writes nothing and leaves the panel alone.
    const int writes = platform.memoryRecord.writes;
    // The record lives in the platform, not in the scene, so loading the menu again acts as the
    // next launch by the same player.
    Load(kMenu);
    game.Frames(1);
    EXPECT_EQ(platform.memoryRecord.writes, writes);
    EXPECT_FALSE(game.Shown("FirstLaunch"));

    platform.app.version = "";
    Load(kMenu);
    game.Frames(1);
    // An empty version leaves the prefix, with its trailing space.
    EXPECT_EQ(game.TextOf("Version"), "Ver: ");
}

// A store whose n-th write fails, as a full disk would make it.
class FailingRecord : public MemoryRecord {
public:
    // Counts before storing, so the write that fails leaves no value behind. Numbers and texts
    // share one counter, which makes failAt a position in the whole sequence of writes.
    void SetInt(std::string_view key, std::int32_t value) override {
        Count();
        MemoryRecord::SetInt(key, value);
    }
    void SetString(std::string_view key, std::string_view value) override {
        Count();
        MemoryRecord::SetString(key, value);
    }
    // The first attempt is number 1, so 0 means that no write fails.
    int failAt = 0;

private:
    void Count() {
        // Equality lets just one attempt fail; writes before and after it go through.
        if (++attempts_ == failAt) throw std::runtime_error("disk full");
    }
    int attempts_ = 0;
};

TEST_F(MenusTest, FirstStartWritesTheDefaultsInOneBatchInTableOrder) {
    Load(kMenu);
    game.Frames(1);
    // The braces make a list with the single element 39, one committed batch of that size, and not
    // 39 elements. Defaults written in two batches would give two elements.
    EXPECT_EQ(platform.memoryRecord.committedBatches, std::vector<int>{39});
}

TEST_F(MenusTest, AFirstStartThatFailsHalfWayLeavesNoDefaults) {
    // The marker is the sixth write; the failure comes after it.
    FailingRecord failing;
    // Nine writes, the marker among them, succeed before the tenth throws. If they stayed, the
    // next start would find the marker and never write the remaining defaults.
    failing.failAt = 10;
    platform.recordOverride = &failing;
    // The fixture's game was built before the override was set, so a new one is made that starts
    // out with the failing store.
    HeadlessGame fresh{platform, registry, "/nonexistent"};
    try {
        fresh.engine().LoadSceneText("<scene name=\"Menus\">" + std::string(kMenu) + "</scene>",
                                     "menus.xml");
        fresh.Frames(1);
    } catch (const std::exception&) {
        // Whether the engine lets it through is the engine's business; the record is ours.
    }
    // The panel must not open for a start whose defaults were not stored.
    EXPECT_FALSE(fresh.Shown("FirstLaunch"));
    // Looks for every key, so the nine values written before the failure must be gone too.
    for (const RecordKey& k : kRecordKeys) EXPECT_FALSE(failing.HasKey(k.key)) << k.constant;
    EXPECT_TRUE(failing.committedBatches.empty());
}

TEST_F(MenusTest, MenuMutesUnlessSoundIsOneAndMuteTogglesWithoutStoring) {
    // With this key present the start counts as a later one; otherwise the defaults would
    // overwrite the sound setting under test with 1.
    record().SetInt(BeginnerTotalScoreKey, 0);
    for (int stored : {1, 0, 2, -1}) {
        record().SetInt(SoundKey, stored);
        Load(kMenu);
        game.Frames(1);
        // The list of played sounds outlasts a Load, so it is emptied before the click that is
        // counted.
        platform.sound.played.clear();
        game.engine().CallHandler("NewLaunchCheck.ClickSound");
        EXPECT_EQ(platform.sound.played.size(), stored == 1 ? 1u : 0u) << stored;
    }
    // The loop ended with -1 stored, so the menu is muted and the list is empty. This call lifts
    // the mute, and the next click is the one sound counted.
    game.engine().CallHandler("NewLaunchCheck.TestMute");
    game.engine().CallHandler("NewLaunchCheck.ClickSound");
    EXPECT_EQ(platform.sound.played.size(), 1u);
    // The stored value is still -1: the toggle changes what is heard now, not what the next start
    // reads.
    EXPECT_EQ(record().GetInt(SoundKey), -1);
}

TEST_F(MenusTest, LinkButtonsOpenTheirConfiguredLinks) {
    platform.config.values["StoreLink"] = "https://store.example/zerkamo";
    platform.config.values["VideoLink"] = "https://video.example/learn";
    Load(kMenu);
    // RateUsBtn opens the StoreLink value and LearnToPlay the VideoLink value; the expected list
    // follows the order of the calls.
    game.engine().CallHandler("NewLaunchCheck.RateUsBtn");
    game.engine().CallHandler("NewLaunchCheck.LearnToPlay");
    EXPECT_EQ(platform.app.opened, (std::vector<std::string>{"https://store.example/zerkamo",
                                                             "https://video.example/learn"}));
}

// The transition lasts 0.5 s, the time that the waits and frame counts of the tutorial tests have
// to pass. The part objects are listed in another order than the steps show them.
const char* kTutorial = R"(
  <animator name="Fade" default="Idle">
    <state name="Fading" trigger="StartTransition" object="Overlay" from="0" to="1" duration="0.5"/>
  </animator>
  <object name="Tutorial" canvas="screen">
    <object name="Back"/><object name="Fwd"/>
    <object name="Q1"/><object name="Answer"/><object name="Reset"/><object name="Lvl"/>
    <object name="Life"/><object name="Hint"/><object name="Timer"/><object name="Coins"/>
    <object name="T1"/><object name="T2"/><object name="T3"/><object name="T4"/>
    <object name="T5"/><object name="T6"/><object name="T7"/><object name="T8"/>
    <object name="Overlay" shown="false"/><object name="Step" text=""/>
  </object>
  <component type="TapToContinue" on="Tutorial">
    <object field="backBtn" object="Back"/><object field="fwdBtn" object="Fwd"/>
    <object field="Q1Obj" object="Q1"/><object field="AnswerObj" object="Answer"/>
    <object field="ResetBtn" object="Reset"/><object field="Lvl" object="Lvl"/>
    <object field="Life" object="Life"/><object field="Hint" object="Hint"/>
    <object field="Timer" object="Timer"/><object field="Coins" object="Coins"/>
    <object field="TextBox1" object="T1"/><object field="TextBox2" object="T2"/>
    <object field="TextBox3" object="T3"/><object field="TextBox4" object="T4"/>
    <object field="TextBox5" object="T5"/><object field="TextBox6" object="T6"/>
    <object field="TextBox7" object="T7"/><object field="TextBox8" object="T8"/>
    <object field="screenTransition" object="Overlay"/><label field="seqText" object="Step"/>
    <animator field="transition" name="Fade"/>
  </component>
)";

TEST_F(MenusTest, TutorialStepsShowOnePartAndOneBoxEach) {
    Load(kTutorial);
    game.Frames(1);
    // The order of the steps: the part at index p belongs to step p + 1, together with box T(p +
    // 1).
    const char* parts[] = {"Answer", "Q1", "Life", "Coins", "Lvl", "Timer", "Reset", "Hint"};
    platform.frameTime.dt = 0.1f;
    for (int step = 1; step <= 8; ++step) {
        EXPECT_EQ(game.TextOf("Step"), std::to_string(step));
        EXPECT_EQ(game.Shown("Back"), step != 1) << step;
        EXPECT_EQ(game.Shown("Fwd"), step != 8) << step;
        for (int p = 0; p < 8; ++p) {
            EXPECT_EQ(game.Shown(parts[p]), p == step - 1) << step << " " << parts[p];
            EXPECT_EQ(game.Shown("T" + std::to_string(p + 1)), p == step - 1) << step;
        }
        if (step == 8) break;
        game.engine().CallHandler("TapToContinue.ForwardBtn");
        // The overlay appears within the handler, before any frame has run.
        EXPECT_TRUE(game.Shown("Overlay"));
        // Four frames make 0.4 s, short of the 0.5 s transition; the two after them make 0.6 s and
        // pass its end, when the new step is drawn.
        game.Frames(4);
        EXPECT_EQ(game.TextOf("Step"), std::to_string(step));  // still the old step
        game.Frames(2);
        EXPECT_FALSE(game.Shown("Overlay"));
    }
}

TEST_F(MenusTest, TwoQuickPressesOnStepSevenReachNineAndKeepStepSeven) {
    Load(kTutorial);
    game.Frames(1);
    for (int i = 0; i < 6; ++i) {
        // Six presses, each waited out, lead from step 1 to step 7.
        game.engine().CallHandler("TapToContinue.ForwardBtn");
        game.Wait(0.6);
    }
    ASSERT_EQ(game.TextOf("Step"), "7");
    game.engine().CallHandler("TapToContinue.ForwardBtn");
    game.Frames(3);
    // Calling the handler by name bypasses the overlay, which would catch a tap on the screen, so
    // this press counts although the first transition has not ended. The number goes from 7 to 9.
    game.engine().CallHandler("TapToContinue.ForwardBtn");
    game.Wait(0.6);
    EXPECT_EQ(game.TextOf("Step"), "9");
    // No part or box belongs to a step 9, so those drawn for step 7 stay while the number moves
    // on.
    EXPECT_TRUE(game.Shown("Reset"));
    EXPECT_TRUE(game.Shown("T7"));
    // Going back counts from 9, so one press draws step 8 and not step 6.
    game.engine().CallHandler("TapToContinue.BackwardBtn");
    game.Wait(0.6);
    EXPECT_EQ(game.TextOf("Step"), "8");
    EXPECT_TRUE(game.Shown("Hint"));
}

TEST_F(MenusTest, TutorialBackReturnsAndEachPressDrawsAtTheEndOfItsOwnTransition) {
    Load(kTutorial);
    game.Frames(1);
    game.engine().CallHandler("TapToContinue.ForwardBtn");
    game.Wait(0.6);
    ASSERT_EQ(game.TextOf("Step"), "2");
    game.engine().CallHandler("TapToContinue.BackwardBtn");
    game.Wait(0.6);
    EXPECT_EQ(game.TextOf("Step"), "1");
    EXPECT_FALSE(game.Shown("Back"));
    EXPECT_TRUE(game.Shown("Answer"));
    EXPECT_TRUE(game.Shown("T1"));

    // Second press 0.3 s after the first: the first routine hides the overlay and draws step 3
    // (both presses counted); the second shows nothing new when it ends.
    platform.frameTime.dt = 0.1f;
    game.engine().CallHandler("TapToContinue.ForwardBtn");
    game.Frames(3);
    game.engine().CallHandler("TapToContinue.ForwardBtn");
    // Now 0.6 s have passed since the first press but only 0.3 s since the second, so what is seen
    // here is the work of the first routine.
    game.Frames(3);
    EXPECT_FALSE(game.Shown("Overlay"));
    EXPECT_EQ(game.TextOf("Step"), "3");
    EXPECT_TRUE(game.Shown("Life"));
    // Brings the second press to 0.6 s too, past the end of its own transition; the step must not
    // move again.
    game.Frames(3);
    EXPECT_EQ(game.TextOf("Step"), "3");
    EXPECT_FALSE(game.Shown("Overlay"));
}

// Labels are named by row and column. Rows 2 to 5 are Beginner, Easy, Difficult and Insane;
// columns 2 to 5 are the level less one, the average time, the best time and the total score. c63
// holds the coins.
const char* kScoreBoard = R"(
  <object name="Board" canvas="screen">
    <object name="Share"/><object name="Back"/><object name="Caption"/>
    <object name="c22" text=""/><object name="c23" text=""/><object name="c24" text=""/><object name="c25" text=""/>
    <object name="c32" text=""/><object name="c33" text=""/><object name="c34" text=""/><object name="c35" text=""/>
    <object name="c42" text=""/><object name="c43" text=""/><object name="c44" text=""/><object name="c45" text=""/>
    <object name="c52" text=""/><object name="c53" text=""/><object name="c54" text=""/><object name="c55" text=""/>
    <object name="c63" text=""/>
  </object>
  <component type="ScoreDisp" on="Board">
    <label field="scrr2c2" object="c22"/><label field="scrr2c3" object="c23"/><label field="scrr2c4" object="c24"/><label field="scrr2c5" object="c25"/>
    <label field="scrr3c2" object="c32"/><label field="scrr3c3" object="c33"/><label field="scrr3c4" object="c34"/><label field="scrr3c5" object="c35"/>
    <label field="scrr4c2" object="c42"/><label field="scrr4c3" object="c43"/><label field="scrr4c4" object="c44"/><label field="scrr4c5" object="c45"/>
    <label field="scrr5c2" object="c52"/><label field="scrr5c3" object="c53"/><label field="scrr5c4" object="c54"/><label field="scrr5c5" object="c55"/>
    <label field="scrr6c3" object="c63"/>
    <object field="shareBtn" object="Share"/><object field="backBtn" object="Back"/><object field="dnldTxt" object="Caption"/>
  </component>
)";

TEST_F(MenusTest, ScoreBoardRowsFromTheRecordWithABanner) {
    Load(kScoreBoard);
    record().SetInt(BeginnerLevelKey, 4);
    record().SetInt(BeginnerTotalTimeKey, 100);
    record().SetInt(BeginnerBestTimeKey, 21);
    record().SetInt(BeginnerTotalScoreKey, 150);
    record().SetInt(EasyLevelKey, 2);
    record().SetInt(EasyTotalTimeKey, 59);
    record().SetInt(DifficultLevelKey, 1);
    record().SetInt(CoinsKey, 100);
    // The board reads the record when this handler runs, so values stored after Load still count.
    game.engine().CallHandler("ScoreDisp.ShowScore");
    // Level 4 means three levels done: 100 / 3 gives 33 in whole numbers, followed by the best
    // time 21 and the total score 150.
    EXPECT_EQ(game.TextOf("c22") + " " + game.TextOf("c23") + " " + game.TextOf("c24") + " " +
                  game.TextOf("c25"),
              "3 33 21 150");
    EXPECT_EQ(game.TextOf("c32") + " " + game.TextOf("c33"), "1 59");
    // Level 1 means none done, and the average is then 0 instead of a division by zero.
    EXPECT_EQ(game.TextOf("c42") + " " + game.TextOf("c43"), "0 0");
    EXPECT_EQ(game.TextOf("c52") + " " + game.TextOf("c53"), "-1 0");  // a missing counter reads 0
    EXPECT_EQ(game.TextOf("c63"), "100");
    // The caption is shown when the scene loads, so ShowScore must have hidden it.
    EXPECT_FALSE(game.Shown("Caption"));
    ASSERT_EQ(platform.banners.banners.size(), 1u);
    EXPECT_EQ(platform.banners.banners[0]->adUnitId, "test-banner");
    EXPECT_EQ(platform.banners.Visible(), 1);
    game.engine().CallHandler("ScoreDisp.CloseBannerAds");
    EXPECT_EQ(platform.banners.Visible(), 0);
}

TEST_F(MenusTest, ScoreBoardAfterACounterResetAndOpenedTwice) {
    Load(kScoreBoard);
    game.engine().CallHandler("ScoreDisp.CloseBannerAds");  // nothing made yet: nothing to do
    EXPECT_TRUE(platform.banners.banners.empty());
    record().SetInt(InsaneLevelKey, 1);
    record().SetInt(InsaneTotalTimeKey, 5000);
    record().SetInt(InsaneBestTimeKey, 42);
    record().SetInt(InsaneTotalScoreKey, 9100);
    game.engine().CallHandler("ScoreDisp.ShowScore");
    // The level counter is back at 1 while 5000 of total time is still stored. With no level done
    // the average is 0, and the best time and score are shown as stored.
    EXPECT_EQ(game.TextOf("c52") + " " + game.TextOf("c53") + " " + game.TextOf("c54") + " " +
                  game.TextOf("c55"),
              "0 0 42 9100");
    // Reopened without closing: a second banner, the first one stays up.
    record().SetInt(InsaneLevelKey, 3);
    game.engine().CallHandler("ScoreDisp.ShowScore");
    // Level 3 means two levels done, and 5000 / 2 = 2500.
    EXPECT_EQ(game.TextOf("c52") + " " + game.TextOf("c53"), "2 2500");
    EXPECT_EQ(platform.banners.banners.size(), 2u);
    // Closing acts on the banner made last, the one at index 1, so one of the two remains visible.
    game.engine().CallHandler("ScoreDisp.CloseBannerAds");
    EXPECT_EQ(platform.banners.Visible(), 1);
    EXPECT_TRUE(platform.banners.banners[1]->destroyed);
}

TEST_F(MenusTest, ScoreBoardShareHidesItsButtonsForThePictureAndSharesIt) {
    // Adds a second component bound to the same three objects as the board. Its field names are
    // spelt differently, BackBtn and dwnldTxt here against backBtn and dnldTxt there, and must
    // match the component they belong to.
    Load(std::string(kScoreBoard) + R"(
      <component type="ShareScreen" on="Board">
        <object field="shareBtn" object="Share"/><object field="BackBtn" object="Back"/>
        <object field="dwnldTxt" object="Caption"/>
      </component>)");
    bool buttonsHiddenWhenDrawn = false;
    // Called when a frame is drawn, the one moment at which the swapped buttons can be seen: by
    // the end of the frame they are back. Each drawing overwrites the flag, so it tells of the
    // latest one.
    game.engine().SetDrawer([&](const Scene& s) {
        buttonsHiddenWhenDrawn = !s.FindAny("Share")->shown && s.FindAny("Caption")->shown;
    });
    // Shares twice to show that the first round leaves everything ready for another. The frame
    // after each call draws the picture that is shared.
    for (int i = 0; i < 2; ++i) {
        game.engine().CallHandler("ShareScreen.ClickToShare");
        game.Frames(1);
    }
    EXPECT_TRUE(buttonsHiddenWhenDrawn);
    ASSERT_EQ(platform.share.requests.size(), 2u);
    const ShareRequest& r = platform.share.requests[1];
    EXPECT_EQ(r.subject, "My Score of Zerkamo");
    EXPECT_EQ(r.text, "@Zerkamo4You This is my score in Zerkamo. What's your score.");
    ASSERT_EQ(r.files.size(), 1u);
    // The picture goes to a fixed name in the cache folder, so this is the same path in both
    // rounds.
    EXPECT_EQ(r.files[0], platform.cacheFolder + "/shared img.png");
    EXPECT_TRUE(game.Shown("Share"));
    EXPECT_TRUE(game.Shown("Back"));
    EXPECT_FALSE(game.Shown("Caption"));

    // A full disk: the buttons come back, nothing is shared.
    platform.cache.simulateFullDisk = true;
    game.engine().CallHandler("ShareScreen.ClickToShare");
    game.Frames(1);
    // Still the two requests from before: a picture that could not be saved must not be shared,
    // not even as the older one under the same name.
    EXPECT_EQ(platform.share.requests.size(), 2u);
    EXPECT_TRUE(game.Shown("Share"));
    EXPECT_EQ(platform.log.Count("nothing shared"), 1);
    // And the player is told, as after a failed challenge picture.
    EXPECT_EQ(platform.notices.posted, std::vector<std::string>{"The picture could not be saved"});
}

}  // namespace
}  // namespace zk
