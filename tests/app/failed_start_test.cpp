/*
 * Starts the built program with arguments or a video driver that must make it fail, and compares
 * the data folder before and after. Each case runs twice in a private folder tree, first with no
 * record and then with one made by a short successful run. The snapshot is taken after that run,
 * so only changes made by the failing start can show up.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../program_path.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Every file under `dir` with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& dir) {
    std::map<std::string, std::string> files;
    // With the error code, a folder that cannot be opened gives an empty map instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // Subfolders get entries too, without bytes, so a newly made empty folder also counts as a
        // change.
        files[fs::relative(entry.path(), dir).string()] = bytes.str();
    }
    return files;
}

// The text in what only labels failures; says must appear in the program's error output.
struct StartCase {
    const char* what;
    std::vector<std::string> args;
    const char* videoDriver;
    const char* says;
};

class FailedStart : public ::testing::TestWithParam<StartCase> {};

// A start that cannot go on says why in one line on stderr, fails, and leaves the player's data
// folder as it was: nothing made in an empty one; a record there, its log and nothing else,
// byte for byte as they were.
TEST_P(FailedStart, SaysWhyAndLeavesThePlayersDataAlone) {
    const std::string program = ProgramPath();
    // Without a built program there is nothing to start, so the test is skipped rather than
    // failed.
    if (!fs::exists(program)) GTEST_SKIP() << "zerkamo is not built at " << program;
    const StartCase& c = GetParam();
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path root = ::testing::TempDir() + "/zk-start-" + std::to_string(::getpid());
    const fs::path data = root / "data";
    const std::string record = (data / "Zerkamo" / "zerkamo" / "record.sqlite").string();
    for (bool playedBefore : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (playedBefore ? ", a record there" : ", no record"));
        // The second round must not inherit anything from the first.
        fs::remove_all(root);
        for (const char* d : {"data", "home", "cache", "tmp"}) fs::create_directories(root / d);
        // The home, data, cache and temporary folders all point inside root, away from those of
        // the person running the tests. The dummy audio driver needs no sound device.
        const std::vector<std::string> env = {"HOME=" + (root / "home").string(),
                                              "XDG_DATA_HOME=" + data.string(),
                                              "XDG_CACHE_HOME=" + (root / "cache").string(),
                                              "TMPDIR=" + (root / "tmp").string(),
                                              "TZ=UTC",
                                              "SDL_AUDIODRIVER=dummy",
                                              std::string("SDL_VIDEODRIVER=") + c.videoDriver};
        if (playedBefore) {
            fs::create_directories(fs::path(record).parent_path());
            // Makes a real record and must succeed, or the round would repeat the one without a
            // record.
            ASSERT_EQ(
                RunToTheEnd({program, "--headless", "--record", record, "--frames", "2"}, &env)
                    .status,
                0);
        }
        const std::map<std::string, std::string> before = FilesUnder(data);
        std::vector<std::string> args = {program};
        for (std::string a : c.args) {
            // The record's path is known only at run time, so the table holds this word in its
            // place.
            if (a == "RECORD") a = record;
            args.push_back(a);
        }
        const Ended ended = RunToTheEnd(args, &env);
        EXPECT_NE(ended.status, 0);
        EXPECT_EQ(std::count(ended.stderrText.begin(), ended.stderrText.end(), '\n'), 1)
            << ended.stderrText;
        EXPECT_NE(ended.stderrText.find(c.says), std::string::npos) << ended.stderrText;
        // Compared inside EXPECT_TRUE, since EXPECT_EQ would print the bytes of both maps on
        // failure.
        EXPECT_TRUE(FilesUnder(data) == before) << "the data folder changed";
    }
    std::error_code ec;
    // The error code keeps a failed clean-up from throwing and failing the test.
    fs::remove_all(root, ec);
}

// The dummy video driver lets the scene cases get by without a display, while the third case names
// a driver that does not exist. In the headless case the record may not exist yet, and the failed
// start must not create it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedStart,
    ::testing::Values(
        StartCase{"no such start scene", {"--scene", "Nope"}, "dummy", "Nope"},
        StartCase{"not a scene name", {"--scene", "../GameScreens"}, "dummy", "not a scene name"},
        StartCase{"no display", {}, "no-such-driver", "cannot start"},
        StartCase{"headless, no such scene",
                  {"--headless", "--record", "RECORD", "--scene", "Nope"},
                  "dummy",
                  "Nope"}),
    [](const ::testing::TestParamInfo<StartCase>& info) {
        return "N" + std::to_string(info.index);
    });

}  // namespace
}  // namespace zk
