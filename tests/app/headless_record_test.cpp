#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../program_path.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// A headless run without --record plays on a temporary record, removed at exit: the
// player's data folder and the temporary folder hold nothing afterwards.
TEST(HeadlessRecord, WithoutRecordOptionLeavesThePlayersRecordAlone) {
    const std::string program = ProgramPath();
    if (!fs::exists(program)) GTEST_SKIP() << "zerkamo is not built at " << program;
    const std::string root = ::testing::TempDir() + "/zk-record-" + std::to_string(::getpid());
    for (const char* d : {"/home", "/data", "/tmp", "/cache"}) fs::create_directories(root + d);
    const std::vector<std::string> env = {
        "HOME=" + root + "/home", "XDG_DATA_HOME=" + root + "/data", "TMPDIR=" + root + "/tmp",
        "XDG_CACHE_HOME=" + root + "/cache", "TZ=UTC"};
    EXPECT_EQ(
        RunToTheEnd({program, "--headless", "--scene", "HowToPlay", "--frames", "2"}, &env).status,
        0);
    for (const char* d : {"/home", "/data", "/tmp"}) {
        EXPECT_TRUE(fs::is_empty(root + d))
            << d << " holds " << fs::directory_iterator(root + d)->path();
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace zk
