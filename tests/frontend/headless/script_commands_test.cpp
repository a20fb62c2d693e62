/*
 * Feeds text commands to a headless runner on a sample scene and checks the answers, and through
 * them the state of the scene. The fixture builds a new runner for each test, so what one test
 * taps or hides does not carry over; inside a test the commands share one runner and build on each
 * other. Results that take game time are asked for after frames or waits.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/registry.h"
#include "frontend/headless/headless_runner.h"
#include "platform/files.h"

namespace zk {
namespace {

// The sample scene of these tests: a panel that its button hides.
class ScriptCommands : public ::testing::Test {
protected:
    // The settings are filled in before the runner is built from them. The clock starts at a fixed
    // local time, so a run does not depend on the day it is made.
    ScriptCommands() {
        setup_.sceneDir = std::string(ZK_SOURCE_DIR) + "/tests/sdl/scenes";
        setup_.cacheDir = ::testing::TempDir() + "/zk-script-cache";
        setup_.clockStart = LocalTime{2026, 12, 27, 12, 0, 0.0};
        runner_ = std::make_unique<HeadlessRunner>(registry_, setup_);
        runner_->LoadScene("Sample");
    }
    ComponentRegistry registry_;
    HeadlessSetup setup_;
    std::unique_ptr<HeadlessRunner> runner_;
};

struct Exchange {
    const char* command;
    const char* answer;
};

TEST_F(ScriptCommands, AnswerEachCommandWithOneLine) {
    // The rows run in order on one runner, and later ones rely on earlier ones: Cell is shown
    // until the tap on PlayButton hides its parent, and quit comes last. The rows that fail also
    // show that the runner goes on after an error.
    const Exchange script[] = {
        {"print Title", "Crack the code"},
        {"print Hidden", "secret"},  // found by name though hidden
        {"print Swatch", ""},        // no label
        {"shown Panel", "1"},
        {"shown Hidden", "0"},
        {"shown Cell", "1"},
        {"where Cell", "210 780 100 100"},  // the panel's centre plus the cell's offset
        {"where Background", "360 640 720 1280"},
        {"where Hidden", "error: \"Hidden\" is not shown"},
        {"where NoSuchThing", "error: no object named \"NoSuchThing\""},
        {"where", "error: usage: where NAME"},
        {"where Cell Slot", "error: usage: where NAME"},
        {"tap PlayButton", "ok"},  // its button hides the panel
        {"shown Panel", "0"},
        {"shown Cell", "0"},  // hidden with its parent
        {"where Cell", "error: \"Cell\" is not shown"},
        {"frames 3", "ok"},
        {"wait 0.5", "ok"},
        {"touch began 360 140", "ok"},
        {"touch moved 361 140", "ok"},
        {"touch stationary 361 140", "ok"},
        {"touch ended 361 140", "ok"},
        {"touch cancelled 1 1", "ok"},
        {"   ", ""},
        {"# a comment", ""},
        {"print NoSuchThing", "error: no object named \"NoSuchThing\""},
        {"tap NoSuchThing", "error: no object named \"NoSuchThing\""},
        {"drag Cell NoSuchThing", "error: no object named \"NoSuchThing\""},
        {"frames", "error: usage: frames N"},
        {"frames -2", "error: frames needs a whole number, not \"-2\""},
        {"wait soon", "error: wait needs seconds, not \"soon\""},
        {"touch hovered 1 2",
         "error: touch phase must be began, moved, stationary, ended or cancelled, not "
         "\"hovered\""},
        {"touch began x 2", "error: touch needs pixel numbers X Y"},
        {"jump Title", "error: unknown command \"jump\""},
        {"quit now", "error: usage: quit"},
        {"quit", "bye"},
    };
    for (const Exchange& e : script) EXPECT_EQ(runner_->Command(e.command), e.answer) << e.command;
    EXPECT_TRUE(runner_->QuitRequested());
}

// What where answers is where touch lands: a tap at its point presses the button.
TEST_F(ScriptCommands, WhereGivesThePointTouchTakes) {
    // The answer reads X Y W H, with X Y the centre. The parts stay strings, so touch gets back
    // the very digits that were answered.
    std::istringstream answer(runner_->Command("where PlayButton"));
    std::string x, y, w, h;
    answer >> x >> y >> w >> h;
    EXPECT_EQ(w + " " + h, "240 90");
    EXPECT_EQ(runner_->Command("touch began " + x + " " + y), "ok");
    EXPECT_EQ(runner_->Command("touch ended " + x + " " + y), "ok");
    EXPECT_EQ(runner_->Command("frames 1"), "ok");
    EXPECT_EQ(runner_->Command("shown Panel"), "0");
}

TEST_F(ScriptCommands, WaitRunsGameTimeAtTheFixedFrameTime) {
    // Frames may have run before the wait, so the count is taken as a difference; one second is 60
    // frames.
    const long before = runner_->GetEngine().FrameCount();
    EXPECT_EQ(runner_->Command("wait 1"), "ok");
    EXPECT_EQ(runner_->GetEngine().FrameCount() - before, 60);
    EXPECT_NEAR(runner_->GetEngine().GameTime(), 1.0, 1e-6);
}

TEST_F(ScriptCommands, ScreenshotWritesThePictureAndReportsAFailure) {
    const std::string dir = ::testing::TempDir() + "/zk-script-shot";
    std::filesystem::create_directories(dir);
    EXPECT_EQ(runner_->Command("screenshot " + dir + "/a b.png"),
              "ok");  // the path may hold blanks
    EXPECT_TRUE(std::filesystem::exists(dir + "/a b.png"));
    // Folders cannot be created under /proc, so the write fails whatever rights the test runs
    // with. The check stops at the prefix, leaving the wording of the failure open.
    const std::string answer = runner_->Command("screenshot /proc/no-such-dir/x.png");
    EXPECT_EQ(answer.rfind("error: ", 0), 0u) << answer;
    std::filesystem::remove_all(dir);
}

TEST_F(ScriptCommands, RunScriptStopsAtQuitAndAnswersLineByLine) {
    // Five lines go in and three answers come out: the blank line adds nothing to the output, and
    // the print after quit does not run.
    std::istringstream in("print Title\n\nshown Panel\nquit\nprint Title\n");
    std::ostringstream out;
    runner_->RunScript(in, out);
    EXPECT_EQ(out.str(), "Crack the code\n1\nbye\n");
}

TEST_F(ScriptCommands, ACoveringVideoTakesThePressesAndTheGameSeesNone) {
    auto video = runner_->Videos().CreateRewardedVideo("unit");
    video->Load(AdRequest{});
    // Loading takes game time, so the runner waits before IsLoaded is checked and Show is called.
    runner_->Wait(1.2);
    ASSERT_TRUE(video->IsLoaded());
    video->Show();
    runner_->Frames(1);
    ASSERT_TRUE(runner_->Videos().Covering());
    // The tap answers ok even though the button does not get the press, so the panel has to be
    // asked for as well.
    EXPECT_EQ(runner_->Command("tap PlayButton"), "ok");
    EXPECT_EQ(runner_->Command("shown Panel"), "1");  // the press went to the video
    // Once it may close, a tap on its close button closes it.
    runner_->Wait(5.2);
    const Box close = runner_->Videos().CloseButton();
    // The press goes to the middle of the close box, its corner plus half its size. Just the began
    // phase is sent, and that is enough to close the video within the next two frames.
    const std::string tap = "touch began " + std::to_string(close.x + close.w / 2) + " " +
                            std::to_string(close.y + close.h / 2);
    EXPECT_EQ(runner_->Command(tap), "ok");
    runner_->Frames(2);
    EXPECT_FALSE(runner_->Videos().Covering());
}

}  // namespace
}  // namespace zk
