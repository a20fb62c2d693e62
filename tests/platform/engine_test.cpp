#include "platform/engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/fakes/fakes.h"

namespace zk {
namespace {

// Shared record of what the probe components saw, in order.
std::vector<std::string> calls;

// The tests steer this component from outside: they reach its handlers by name, as in
// "Probe.Press", and set useUnbound to make its frame step fail.
class Probe : public SceneComponent {
public:
    static void Describe(Fields<Probe>& f) {
        // The strings are the names scene text uses in field and handler attributes, so renaming
        // one means changing the scenes too. The scenes here leave target unbound, and the failure
        // tests depend on that.
        f.Label("label", &Probe::label);
        f.Object("target", &Probe::target);
        f.Number("speed", &Probe::speed);
        f.Handler("Press", &Probe::Press);
        f.Handler("Fail", &Probe::Fail);
        f.Handler("Wait", &Probe::Wait);
        f.Handler("WaitThenFail", &Probe::WaitThenFail);
    }
    void OnCreate() override { calls.push_back(Owner().name + ".create"); }
    void OnStart() override { calls.push_back(Owner().name + ".start"); }
    void OnFrame() override {
        // Recorded before target is touched, so a frame step that fails still leaves its entry in
        // calls.
        calls.push_back(Owner().name + ".frame");
        if (useUnbound) target.Show();  // throws when the scene left it unbound
    }
    void Press() {
        ++presses;
        calls.push_back("press");
    }
    void Fail() {
        // Has to come before the failing lookup: the test reads "changed" afterwards, which shows
        // both that earlier work is kept and that the last line was not reached.
        label.SetText("changed");
        Find("NoSuchObject").Hide();
        label.SetText("not reached");
    }
    void Wait() {
        // The Probe is passed as a parameter, not captured. A coroutine keeps its parameters in
        // its own frame, while captures live in the lambda object, a temporary that is gone when
        // the routine resumes.
        StartRoutine([](Probe* self) -> TimedRoutine {
            calls.push_back("routine.first");
            co_await WaitForSeconds{0.5};
            calls.push_back("routine.seconds");
            co_await WaitForEndOfFrame{};
            calls.push_back("routine.end-of-frame");
            self->label.SetText("done");
        }(this));
    }

    void WaitThenFail() {
        StartRoutine([](Probe* self) -> TimedRoutine {
            // Waiting first moves the failure to a later resume by the engine, outside the handler
            // call that started the routine.
            co_await WaitForEndOfFrame{};
            self->label.SetText("before");
            self->target.Show();  // unbound: the routine ends here
            self->label.SetText("after");
        }(this));
    }

    UiText label;
    ObjectRef target;
    float speed = 0;
    int presses = 0;
    bool useUnbound = false;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The list is shared by the whole test program, so entries from an earlier test would
        // otherwise show up here.
        calls.clear();
        registry.Register<Probe>("Probe");
    }
    void Load(const std::string& body) {
        game.engine().LoadSceneText("<scene name=\"T\">" + body + "</scene>", "test.xml");
    }

    ComponentRegistry registry;
    HeadlessPlatform platform;
    // Built from the two members above, so it must stay below them: members are destroyed in
    // reverse order, and the game goes first.
    HeadlessGame game{platform, registry, "/nonexistent"};
};

// The first Probe has its label bound to Shown, so handler effects can be read from that object's
// text. The order of the component elements is the order in which the tests expect their calls.
const char* kTwoPanels = R"(
  <object name="Canvas" canvas="screen">
    <object name="Shown" w="100" h="100" color="#FFFFFF" text="a"/>
    <object name="Hidden" shown="false" w="100" h="100"/>
  </object>
  <component type="Probe" on="Shown"><label field="label" object="Shown"/></component>
  <component type="Probe" on="Hidden"/>
)";

TEST_F(EngineTest, ComponentsStartAndRunOnlyWhileShown) {
    Load(kTwoPanels);
    EXPECT_EQ(calls, (std::vector<std::string>{"Shown.create", "Hidden.create"}));
    calls.clear();
    game.Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"Shown.start", "Shown.frame", "Shown.frame"}));
    calls.clear();
    // Showing the object is enough to start its component. The start comes before the frame steps
    // of that frame, even that of Shown, which stands earlier in the scene.
    game.scene().FindAny("Hidden")->shown = true;
    game.Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Hidden.start", "Shown.frame", "Hidden.frame"}));
}

TEST_F(EngineTest, AFailingCallEndsOnlyThatCallAndKeepsItsChanges) {
    Load(kTwoPanels);
    auto* probe = game.engine().Find<Probe>("Probe");
    ASSERT_NE(probe, nullptr);
    // The result is true although the handler stops halfway; the failure shows in the log alone.
    EXPECT_TRUE(game.engine().CallHandler("Probe.Fail"));
    EXPECT_EQ(game.TextOf("Shown"), "changed");
    EXPECT_EQ(platform.log.Count("NoSuchObject"), 1);

    // An unbound field in a frame step: one line per frame, later components still run.
    game.scene().FindAny("Hidden")->shown = true;
    probe->useUnbound = true;
    calls.clear();
    game.Frames(2);
    EXPECT_EQ(platform.log.Count("Probe.target is missing"), 2);
    // Shown.start appears this late because the handler call above ran before any frame had
    // started the component.
    EXPECT_EQ(calls, (std::vector<std::string>{"Shown.start", "Hidden.start", "Shown.frame",
                                               "Hidden.frame", "Shown.frame", "Hidden.frame"}));
}

// Cover has the same centre as Covered and comes after it, so a press there meets an object
// without a button. In Menu's list the handler call stands after the load, so a press count of
// zero shows that the list ended at the load.
const char* kButtons = R"(
  <object name="Canvas" canvas="screen">
    <object name="Go" x="0" y="0" w="200" h="100" color="#00FF00">
      <object name="GoIcon" w="40" h="40" color="#000000"/>
    </object>
    <object name="Panel" x="0" y="300" w="200" h="200" color="#222222"/>
    <object name="Covered" x="0" y="300" w="100" h="100" color="#FF0000"/>
    <object name="Cover" x="0" y="300" w="300" h="300" color="#333333"/>
    <object name="Menu" x="0" y="-300" w="100" h="100" color="#0000FF"/>
  </object>
  <component type="Probe" on="Canvas"/>
  <button object="Go"><call handler="Probe.Press"/><hide object="Go"/><show object="Menu"/></button>
  <button object="Covered"><call handler="Probe.Press"/></button>
  <button object="Menu"><hide object="Menu"/><load scene="Elsewhere"/><call handler="Probe.Press"/></button>
)";

TEST_F(EngineTest, ButtonsFireOnReleaseInsideTheTopmostShownButton) {
    Load(kButtons);
    auto* probe = game.engine().Find<Probe>("Probe");
    // Kept from before Go is hidden, so the final tap aims at the spot where the button was.
    const Vec2 go = game.CenterOf("Go");
    const Vec2 icon = game.CenterOf("GoIcon");

    struct Case {
        const char* what;
        Vec2 press, release;
        int presses;
    };
    // Go is 200 wide, so a release 300 to the right of its centre is 200 past its edge. The icon
    // row must stay last, because it fires the button and thereby hides Go.
    const Case cases[] = {
        {"release outside", go, Vec2{go.x + 300, go.y}, 0},
        {"covered by a later panel", game.CenterOf("Covered"), game.CenterOf("Covered"), 0},
        {"on the button's own icon", icon, icon, 1},
    };
    for (const Case& c : cases) {
        // The rows share one scene and one Probe, so a row is judged by the difference it makes.
        const int before = probe->presses;
        game.TouchFrame(TouchPhase::Began, c.press);
        game.TouchFrame(TouchPhase::Ended, c.release);
        EXPECT_EQ(probe->presses - before, c.presses) << c.what;
    }
    // The last press ran the whole action list in order.
    EXPECT_FALSE(game.Shown("Go"));
    EXPECT_TRUE(game.Shown("Menu"));
    // A hidden button does not fire.
    game.TapAt(go);
    EXPECT_EQ(probe->presses, 1);
}

TEST_F(EngineTest, ACancelledTouchPressesNothingAndALoadEndsTheActionList) {
    Load(kButtons);
    auto* probe = game.engine().Find<Probe>("Probe");
    const Vec2 go = game.CenterOf("Go");
    game.TouchFrame(TouchPhase::Began, go);
    game.TouchFrame(TouchPhase::Canceled, go);
    // The finger lifts inside the button, yet the cancel has already dropped the press.
    game.TouchFrame(TouchPhase::Ended, go);
    EXPECT_EQ(probe->presses, 0);

    game.scene().FindAny("Menu")->shown = true;
    game.Tap("Menu");
    // The load failed (no such scene): logged, the scene stays, nothing after the load ran.
    EXPECT_EQ(probe->presses, 0);
    EXPECT_EQ(platform.log.Count("Elsewhere"), 1);
    // The hide stands before the load in the list, and the failed load does not undo it.
    EXPECT_FALSE(game.Shown("Menu"));
}

// A pressed button is held (drawn pressed) exactly while a release would run it, as the frame
// is drawn; when it runs does not change.
TEST_F(EngineTest, APressedButtonIsHeldWhileTheFingerStaysOnIt) {
    Load(kButtons);
    auto* probe = game.engine().Find<Probe>("Probe");
    bool heldWhenDrawn = false;
    game.engine().SetDrawer([&](const Scene& s) { heldWhenDrawn = s.FindAny("Go")->held; });
    const Vec2 go = game.CenterOf("Go");
    const Vec2 off{go.x + 300, go.y};
    struct Step {
        TouchPhase phase;
        Vec2 at;
        bool held;
        int presses;
    };
    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"dragged off and released there",
         {{TouchPhase::Began, go, true, 0},
          {TouchPhase::Moved, off, false, 0},
          {TouchPhase::Stationary, off, false, 0},
          {TouchPhase::Ended, off, false, 0}}},
        {"cancelled", {{TouchPhase::Began, go, true, 0}, {TouchPhase::Canceled, go, false, 0}}},
        {"pressed elsewhere and moved onto it",
         {{TouchPhase::Began, off, false, 0},
          {TouchPhase::Moved, go, false, 0},
          {TouchPhase::Ended, go, false, 0}}},
        {"dragged off, back onto its icon and released",
         {{TouchPhase::Began, go, true, 0},
          {TouchPhase::Moved, off, false, 0},
          {TouchPhase::Moved, game.CenterOf("GoIcon"), true, 0},
          {TouchPhase::Stationary, game.CenterOf("GoIcon"), true, 0},
          {TouchPhase::Ended, go, false, 1}}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            game.TouchFrame(step.phase, step.at);
            EXPECT_EQ(game.scene().FindAny("Go")->held, step.held) << c.what << ", step " << i;
            EXPECT_EQ(heldWhenDrawn, step.held) << c.what << ", step " << i;
            EXPECT_EQ(probe->presses, step.presses) << c.what << ", step " << i;
        }
    }
}

TEST_F(EngineTest, RoutinesRunTheirFirstPartAtOnceThenWaitOnGameTimeAndEndOfFrame) {
    Load(kTwoPanels);
    game.engine().SetDrawer([&](const Scene&) { calls.push_back("draw"); });
    // Five frames of 0.1 s make up the routine's 0.5 s wait.
    platform.frameTime.dt = 0.1f;
    // Uses up Shown.start, which would otherwise appear in the lists compared below.
    game.Frames(1);
    calls.clear();
    game.engine().CallHandler("Probe.Wait");
    EXPECT_EQ(calls, (std::vector<std::string>{"routine.first"}));
    calls.clear();
    game.Frames(4);  // 0.4 s of game time: still waiting
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "routine.seconds"), 0);
    calls.clear();
    game.Frames(1);  // 0.5 s: resumed after the frame steps, then after that frame's drawing
    EXPECT_EQ(calls, (std::vector<std::string>{"Shown.frame", "routine.seconds", "draw",
                                               "routine.end-of-frame"}));
    EXPECT_EQ(game.TextOf("Shown"), "done");
}

TEST_F(EngineTest, ARoutineStepThatFailsEndsTheRoutineOnly) {
    Load(kTwoPanels);
    game.engine().CallHandler("Probe.WaitThenFail");
    // The routine resumes and fails at the end of the first frame. The two further frames show
    // that the component keeps stepping and that the failure is logged once.
    game.Frames(3);
    EXPECT_EQ(game.TextOf("Shown"), "before");
    EXPECT_EQ(platform.log.Count("Probe routine failed: Probe.target is missing"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Shown.frame"), 3);
}

TEST_F(EngineTest, RoutinesEndWithTheirScene) {
    Load(kTwoPanels);
    game.engine().CallHandler("Probe.Wait");
    Load(kTwoPanels);
    calls.clear();
    // Twice the routine's 0.5 s wait, so a routine that outlived the second Load would have shown
    // itself.
    game.Wait(1.0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "routine.seconds"), 0);
}

TEST_F(EngineTest, EventsPostedDuringAFrameArriveAtItsEndAndLaterOnesWait) {
    Load(kTwoPanels);
    std::vector<int> seen;
    game.engine().Events().Post([&] {
        seen.push_back(1);
        // Posted while events are being delivered. It has to wait for the next frame, or an event
        // that posts itself again could keep a frame from ending.
        game.engine().Events().Post([&] { seen.push_back(2); });
    });
    game.Frames(1);
    EXPECT_EQ(seen, (std::vector<int>{1}));
    game.Frames(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

// A component without its own OnFrame: between frames it changes nothing by itself.
class Still : public SceneComponent {
public:
    static void Describe(Fields<Still>& f) { f.Handler("Later", &Still::Later); }
    void Later() {
        StartRoutine([]() -> TimedRoutine { co_await WaitForSeconds{2.0}; }());
    }
};

TEST_F(EngineTest, TellsHowSoonAFrameCanChangeAnythingByItself) {
    registry.Register<Still>("Still");
    Load(R"(
  <timeline name="Fade" duration="0.5" wrap="none"><track object="Panel" property="alpha"/></timeline>
  <object name="Canvas" canvas="screen">
    <object name="Panel" w="100" h="100"/>
    <object name="Stepper" shown="false" w="100" h="100"/>
  </object>
  <component type="Still" on="Panel"/>
  <component type="Probe" on="Stepper"/>
)");
    Engine& engine = game.engine();
    constexpr double kPoll = 0.25;
    game.Frames(1);
    // Infinite because the one component with a frame step sits on the hidden Stepper and the
    // timeline has not been played.
    EXPECT_TRUE(std::isinf(engine.SecondsUntilBusy(kPoll))) << "only input can change it";

    ASSERT_TRUE(engine.CallHandler("Still.Later"));
    EXPECT_NEAR(engine.SecondsUntilBusy(kPoll), 2.0, 1e-6) << "the routine's wait";
    game.Wait(1.0);
    EXPECT_NEAR(engine.SecondsUntilBusy(kPoll), 1.0, 0.02);

    engine.Events().Post([] {});
    EXPECT_EQ(engine.SecondsUntilBusy(kPoll), 0.0) << "a queued event";
    // Delivers the queued event, so the next zero can come from the timeline alone.
    game.Frames(1);

    game.scene().timelines.at("Fade")->Play();
    EXPECT_EQ(engine.SecondsUntilBusy(kPoll), 0.0) << "a running timeline";
    // Outlasts the 0.5 s timeline but not the routine, which has about 0.4 s of its 2 s left.
    game.Wait(0.6);
    EXPECT_GT(engine.SecondsUntilBusy(kPoll), 0.0) << "the timeline has ended";

    game.scene().FindAny("Stepper")->shown = true;
    // The poll interval of 0.25 s is shorter than the routine's remaining wait, and the nearer of
    // the two is the answer.
    EXPECT_EQ(engine.SecondsUntilBusy(kPoll), kPoll) << "a shown component that steps";
}

}  // namespace
}  // namespace zk
