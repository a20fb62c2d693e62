#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zk {

// The game built next to this test program (build/tests -> build/src/app).
inline std::string ProgramPath() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "src" / "app" / "zerkamo").string();
}

// How a run of a program ended: its exit status (-1 when it did not exit) and its stderr.
struct Ended {
    int status = -1;
    std::string stderrText;
};

// Runs `args` (the program first) to its end with no input and its output thrown away; with
// `env`, with only those environment variables.
inline Ended RunToTheEnd(std::vector<std::string> args,
                         const std::vector<std::string>* env = nullptr) {
    std::string err = (std::filesystem::temp_directory_path() / "zk-stderr-XXXXXX").string();
    const int errFd = ::mkstemp(err.data());
    Ended ended;
    if (errFd < 0) return ended;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errFd, 2);
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env != nullptr ? *env : std::vector<std::string>();
    std::vector<char*> envp;
    envp.reserve(envCopy.size() + 1);
    for (auto& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(),
                      env != nullptr ? envp.data() : environ) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(errFd);
    std::ifstream in(err);
    std::getline(in, ended.stderrText, '\0');
    std::filesystem::remove(err);
    return ended;
}

}  // namespace zk
