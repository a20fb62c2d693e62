/*
 * Drives the tutorial scene through text commands and compares the replies with what each step
 * should show. The fixture loads the scene into a headless runner, so every test starts at step 1
 * with its own log. The tests tap a button, wait 0.6 s for the transition to end, and then check
 * the whole step in one go.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "app/registry.h"
#include "frontend/headless/headless_runner.h"
#include "platform/files.h"

namespace zk {
namespace {

// The board parts and explanation boxes of the tutorial scene, step by step.
const char* const kParts[8] = {"PicAnswer", "PicClueRow", "PicLives", "PicCoins",
                               "PicLevel",  "PicTimer",   "PicReset", "PicHint"};

class TutorialScene : public ::testing::Test {
protected:
    TutorialScene() {
        RegisterGameComponents(registry_);
        // The log is attached before the runner is built, so lines written while the scene loads
        // are kept for the first test, which fails on each of them.
        setup_.log = &log_;
        setup_.cacheDir = ::testing::TempDir() + "/zk-tutorial-cache";
        runner_ = std::make_unique<HeadlessRunner>(registry_, setup_);
        runner_->LoadScene("HowToPlay");
        runner_->Frames(1);
    }
    std::string Ask(const std::string& c) { return runner_->Command(c); }

    void ExpectStep(int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_EQ(Ask("print StepNumber"), std::to_string(step));
        for (int i = 0; i < 8; ++i) {
            // Part and box i belong to step i + 1: at step 3, PicLives and TextBox3 answer "1" and
            // the other fourteen answer "0".
            const char* want = i == step - 1 ? "1" : "0";
            EXPECT_EQ(Ask(std::string("shown ") + kParts[i]), want) << kParts[i];
            EXPECT_EQ(Ask("shown TextBox" + std::to_string(i + 1)), want);
        }
        EXPECT_EQ(Ask("shown BackButton"), step == 1 ? "0" : "1");
        EXPECT_EQ(Ask("shown ForwardButton"), step == 8 ? "0" : "1");
        // This fails while a transition runs, so callers wait it out first.
        EXPECT_EQ(Ask("shown TransitionOverlay"), "0");
    }

    ComponentRegistry registry_;
    MemoryLog log_;
    HeadlessSetup setup_;
    // Declared last and so destroyed first, while the registry, log and setup it was built from
    // still exist.
    std::unique_ptr<HeadlessRunner> runner_;
};

TEST_F(TutorialScene, WalksForwardAndBackThroughTheEightSteps) {
    ExpectStep(1);
    for (int step = 2; step <= 8; ++step) {
        ASSERT_EQ(Ask("tap ForwardButton"), "ok");
        EXPECT_EQ(Ask("shown TransitionOverlay"), "1");  // the transition is running
        ASSERT_EQ(Ask("wait 0.6"), "ok");
        ExpectStep(step);
    }
    ASSERT_EQ(Ask("tap BackButton"), "ok");
    ASSERT_EQ(Ask("wait 0.6"), "ok");
    ExpectStep(7);
    // The whole scene binds: no field or handler was reported missing.
    for (const std::string& line : log_.lines) ADD_FAILURE() << line;
}

TEST_F(TutorialScene, TheOverlayHoldsPressesWhileAStepChanges) {
    ASSERT_EQ(Ask("tap ForwardButton"), "ok");
    ASSERT_EQ(Ask("tap ForwardButton"), "ok");  // lands on the overlay
    ASSERT_EQ(Ask("wait 0.6"), "ok");
    // Had the second tap counted, the step would be 3.
    ExpectStep(2);
}

TEST_F(TutorialScene, EveryExplanationHasATitleAndAText) {
    for (int i = 1; i <= 8; ++i) {
        EXPECT_FALSE(Ask("print TextBox" + std::to_string(i) + "Title").empty());
        EXPECT_GT(Ask("print TextBox" + std::to_string(i) + "Text").size(), 40u);
    }
}

TEST_F(TutorialScene, ExitLeavesForTheGameScreens) {
    if (!std::filesystem::exists(DefaultResourceDir() + "/scenes/GameScreens.xml")) {
        GTEST_SKIP() << "GameScreens.xml is not there yet";
    }
    ASSERT_EQ(Ask("tap ExitButton"), "ok");
    // No wait follows the tap, so the scene must have changed by the time the tap is answered.
    EXPECT_EQ(runner_->GetEngine().CurrentScene().name, "GameScreens");
}

}  // namespace
}  // namespace zk
