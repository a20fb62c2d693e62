#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../program_path.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// Runs the program with only these environment variables; its exit code.
int RunProgram(const std::vector<std::string>& args, std::vector<std::string> env) {
    std::vector<char*> argv;
    std::vector<std::string> a = args;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = ::posix_spawn(&pid, a[0].c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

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
    EXPECT_EQ(RunProgram({program, "--headless", "--scene", "HowToPlay", "--frames", "2"}, env), 0);
    for (const char* d : {"/home", "/data", "/tmp"}) {
        EXPECT_TRUE(fs::is_empty(root + d))
            << d << " holds " << fs::directory_iterator(root + d)->path();
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
}  // namespace zk
