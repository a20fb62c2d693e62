// The score board shared while its picture cannot be written: the player reads why, over the
// board, and nothing is shared.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/registry.h"
#include "frontend/headless/headless_runner.h"
#include "platform/fakes/fakes.h"
#include "record/saved_record.h"

namespace zk {
namespace {

TEST(ScoreShareFailure, APictureThatCannotBeWrittenIsToldInANotice) {
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    MemoryRecord memory;
    memory.SetInt(BeginnerTotalScoreKey, 0);  // a returning player: no welcome panel
    MemoryLog log;
    // The cache folder lies under a plain file, so it can be neither made nor written.
    const std::string blocker =
        ::testing::TempDir() + "/zk-share-blocker-" + std::to_string(getpid());
    std::ofstream(blocker) << "a file, not a folder";
    HeadlessSetup setup;
    setup.record = &memory;
    setup.log = &log;
    setup.cacheDir = blocker + "/cache";
    HeadlessRunner runner(registry, setup);
    runner.LoadScene("GameScreens");
    for (const char* line : {"frames 2", "tap ScoresButton", "tap ScoreShareButton", "frames 2"})
        ASSERT_EQ(runner.Command(line), "ok") << line;
    EXPECT_EQ(runner.Notices().Text(), "The picture could not be saved");
    EXPECT_EQ(runner.Shares().shared, 0);
    EXPECT_EQ(runner.Command("shown ScoreShareButton"), "1");
    EXPECT_EQ(log.Count("nothing shared"), 1);
    if (const char* shots = std::getenv("ZK_SHOTS_DIR"); shots != nullptr && shots[0] != '\0') {
        std::filesystem::create_directories(shots);
        EXPECT_EQ(runner.Command("screenshot " + std::string(shots) + "/score-share-failed.png"),
                  "ok");
    }
    std::filesystem::remove(blocker);
}

}  // namespace
}  // namespace zk
