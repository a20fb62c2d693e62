// The game on a record whose writes fail (a full disk): a win and a purchase go on from the
// values in memory, the player is told once, and the next change saves them all.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../failing_record.h"
#include "../play/board_probe.h"
#include "../returning_player.h"
#include "app/registry.h"
#include "frontend/headless/headless_runner.h"
#include "platform/fakes/fakes.h"
#include "record/saved_record.h"

namespace zk {
namespace {

class RecordWriteFailure : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents(registry);
        // A returning player with 100 coins on Beginner level 7.
        RecordReturningPlayer(memory, 100);
        memory.SetInt(BeginnerLevelKey, 7);
        HeadlessSetup setup;
        setup.record = &record;
        setup.log = &log;
        setup.cacheDir = ::testing::TempDir() + "/zk-record-failure-cache";
        runner = std::make_unique<HeadlessRunner>(registry, setup);
        runner->LoadScene("GameScreens");
        for (const char* line : {"frames 2", "tap PlayButton", "tap BeginnerButton"})
            ASSERT_EQ(runner->Command(line), "ok") << line;
        board = runner->GetEngine().Find<TestTouch>("TestTouch");
        ASSERT_NE(board, nullptr);
        probe = std::make_unique<TestTouchProbe>(*board);
    }

    std::string Run(const std::string& line) { return runner->Command(line); }
    std::string CellWith(const std::string& digit) {
        for (int n = 1; n <= 20; ++n) {
            std::string cell = std::string("ImageQ") + (n < 10 ? "0" : "") + std::to_string(n);
            if (Run("shown " + cell) == "1" && Run("print " + cell) == digit) return cell;
        }
        return {};
    }
    // The code of the Beginner level in play, dragged onto the slots.
    void EnterCode() {
        for (int s = 1; s <= 2; ++s) {
            const std::string cell = CellWith(probe->Code(s).value_or("?"));
            ASSERT_FALSE(cell.empty());
            ASSERT_EQ(Run("drag " + cell + " ImageA" + std::to_string(s)), "ok");
        }
    }
    void Keep(const std::string& name) {
        const char* shots = std::getenv("ZK_SHOTS_DIR");
        if (shots == nullptr || shots[0] == '\0') return;
        std::filesystem::create_directories(shots);
        EXPECT_EQ(Run("screenshot " + std::string(shots) + "/" + name + ".png"), "ok");
    }

    ComponentRegistry registry;
    MemoryRecord memory;
    FailingRecord record{memory};
    MemoryLog log;
    std::unique_ptr<HeadlessRunner> runner;
    TestTouch* board = nullptr;
    std::unique_ptr<TestTouchProbe> probe;
};

TEST_F(RecordWriteFailure, AWinAndAPurchaseGoOnFromMemoryAndTheNextChangeSavesThem) {
    record.failing = WriteFailure::DiskFull;
    EnterCode();
    ASSERT_EQ(Run("wait 2"), "ok");
    Keep("record-disk-full");
    // The coins of the win could not be written, and the results came all the same.
    EXPECT_EQ(Run("shown EndGameSuccess"), "1");
    EXPECT_EQ(Run("print SuccessCoins"), "10 Gold coins earned");
    EXPECT_EQ(runner->Notices().Text(), "Progress could not be saved: the disk is full");
    EXPECT_GT(record.failed, 0);
    EXPECT_EQ(memory.GetInt(CoinsKey), 100);
    EXPECT_EQ(memory.GetInt(BeginnerLevelKey), 7);

    // The next level and a hint bought with the coins won: still nothing goes to disk, and
    // the player is not told again.
    ASSERT_EQ(Run("wait 4.5"), "ok");
    EXPECT_EQ(runner->Notices().Text(), "");
    ASSERT_EQ(Run("tap NextLevelButton"), "ok");
    EXPECT_EQ(Run("print LevelText"), "Level : 8");
    EXPECT_EQ(Run("print CoinsText"), "110");
    ASSERT_EQ(Run("tap HintButton"), "ok");
    ASSERT_EQ(Run("tap HintBuyButton"), "ok");
    EXPECT_EQ(Run("shown HintResultScreen"), "1");
    EXPECT_EQ(Run("print HintResultText"), "Code is " + probe->CodeText(2));
    EXPECT_EQ(runner->Notices().Text(), "");
    EXPECT_EQ(memory.GetInt(CoinsKey), 100);

    // The disk has room again: the next change saves everything kept in memory.
    record.failing.reset();
    ASSERT_EQ(Run("tap HintNextButton"), "ok");
    EXPECT_EQ(Run("print LevelText"), "Level : 9");
    EXPECT_EQ(Run("print CoinsText"), "60");
    EnterCode();
    ASSERT_EQ(Run("wait 2"), "ok");
    EXPECT_EQ(memory.GetInt(CoinsKey), 70);
    EXPECT_EQ(memory.GetInt(BeginnerLevelKey), 10);
    EXPECT_EQ(memory.GetInt(BeginnerTotalScoreKey), 100);
    EXPECT_EQ(log.Count("saved again"), 1);
}

}  // namespace
}  // namespace zk
