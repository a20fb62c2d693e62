/*
 * Runs the built program as a child process and checks its answers, exit status and files from
 * outside. Start connects pipes to the child's input and output, Ask sends a line and reads one
 * back, and Finish closes the input and collects the status; TearDown cleans up what a test left
 * open. Tests that need the error text, or a script from a path, use RunToTheEnd instead, because
 * Start sends the child's error output to /dev/null.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../program_path.h"

namespace zk {
namespace {

namespace fs = std::filesystem;

// zerkamo --headless with its script on a pipe: each command is sent only after the answer to
// the one before has come back, so the program must answer as lines arrive.
class ScriptPipe : public ::testing::Test {
protected:
    void SetUp() override {
        program_ = ProgramPath();
        if (!fs::exists(program_)) GTEST_SKIP() << "zerkamo is not built at " << program_;
        dir_ = ::testing::TempDir() + "/zk-pipe-" + std::to_string(::getpid());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (toChild_ >= 0) ::close(toChild_);
        if (fromChild_ >= 0) ::close(fromChild_);
        if (pid_ > 0) {
            int status = 0;
            // With WNOHANG a result of 0 means the child is still running, so it is killed and
            // then waited for, which leaves no zombie. After Finish pid_ is -1 and this is
            // skipped.
            if (::waitpid(pid_, &status, WNOHANG) == 0) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, &status, 0);
            }
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    void Start(std::vector<std::string> extra) {
        int in[2];
        int out[2];
        ASSERT_EQ(::pipe(in), 0);
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // The child must not keep the parent's ends: with a copy of in[1] open in the child,
        // closing toChild_ would not give it the end of its input.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {
            program_,  "--headless",    "--record", dir_ + "/record.sqlite",
            "--cache", dir_ + "/cache", "--script", "-"};
        args.insert(args.end(), extra.begin(), extra.end());
        // argv points into the strings of args, so args must not change from here to the spawn;
        // the list has to end with a null pointer.
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ASSERT_EQ(::posix_spawn(&pid_, program_.c_str(), &actions, nullptr, argv.data(), environ),
                  0);
        // The parent then closes the child's ends. While it held out[1] itself, a read would go on
        // waiting instead of reporting the end once the child is gone.
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }

    // Sends one command and waits (up to 10 s) for its one answer line.
    std::string Ask(const std::string& command) {
        const std::string line = command + "\n";
        if (::write(toChild_, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return "<write failed>";
        std::string answer;
        // A read may bring part of a line or more than one, so the buffer is searched before
        // waiting, and what follows the newline stays there for the next call.
        for (;;) {
            const auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                answer = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return answer;
            }
            pollfd p{fromChild_, POLLIN, 0};
            // The ten seconds count for each poll, so an answer arriving in pieces can take
            // longer. Failures come back as texts in angle brackets, which then show up in the
            // failed comparison.
            if (::poll(&p, 1, 10000) <= 0) return "<no answer>";
            char chunk[512];
            const ssize_t n = ::read(fromChild_, chunk, sizeof chunk);
            if (n <= 0) return "<closed>";
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Returns the exit status, or -1 if the child did not exit normally. The input is closed
    // first, since its end is what stops a script without quit; the wait has no time limit.
    // Resetting both members keeps TearDown from closing or waiting a second time.
    int Finish() {
        ::close(toChild_);
        toChild_ = -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string program_;
    std::string dir_;
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string buffer_;
};

TEST_F(ScriptPipe, TheTutorialAnswersPrintAndShownAsItIsDriven) {
    Start({"--scene", "HowToPlay", "--clock", "12/27/2026 12:00:00"});
    EXPECT_EQ(Ask("print StepNumber"), "1");
    EXPECT_EQ(Ask("shown BackButton"), "0");
    EXPECT_EQ(Ask("shown TextBox1"), "1");
    EXPECT_EQ(Ask("tap ForwardButton"), "ok");
    EXPECT_EQ(Ask("wait 0.6"), "ok");
    EXPECT_EQ(Ask("print StepNumber"), "2");
    EXPECT_EQ(Ask("shown BackButton"), "1");
    EXPECT_EQ(Ask("shown TextBox1"), "0");
    EXPECT_EQ(Ask("print TextBox2Title"), "Clue rows");
    EXPECT_EQ(Ask("launch rockets"), "error: unknown command \"launch\"");
    EXPECT_EQ(Ask("shown TextBox2"), "1");  // still going after the error
    EXPECT_EQ(Ask("screenshot " + dir_ + "/step2.png"), "ok");
    EXPECT_TRUE(fs::exists(dir_ + "/step2.png"));
    EXPECT_EQ(Ask("quit"), "bye");
    // quit was answered with bye, but the unknown launch command counts as a failed line and makes
    // the status 1.
    EXPECT_EQ(Finish(), 1) << "a line failed, so the run does";
}

TEST_F(ScriptPipe, TheEndOfTheInputEndsTheRun) {
    Start({"--scene", "HowToPlay"});
    EXPECT_EQ(Ask("shown ForwardButton"), "1");
    // No quit was sent: closing the pipe ends the script, and with no failed line the status is 0.
    EXPECT_EQ(Finish(), 0);
}

// A script that cannot be read is one line that says so and a failed run, and nothing runs.
TEST_F(ScriptPipe, AScriptThatCannotBeReadStopsWithOneLine) {
    fs::create_directories(dir_ + "/a folder");
    struct Case {
        std::string script;
        const char* says;
    };
    for (const Case& c : {Case{dir_ + "/a folder", "it is a folder"},
                          Case{dir_ + "/no such script", "No such file"}}) {
        const Ended ended =
            RunToTheEnd({program_, "--headless", "--record", dir_ + "/record.sqlite", "--script",
                         c.script, "--screenshot", dir_ + "/shot.png"});
        EXPECT_NE(ended.status, 0) << c.script;
        EXPECT_EQ(std::count(ended.stderrText.begin(), ended.stderrText.end(), '\n'), 1)
            << ended.stderrText;
        EXPECT_NE(ended.stderrText.find(c.says), std::string::npos) << ended.stderrText;
        EXPECT_FALSE(fs::exists(dir_ + "/shot.png")) << "the run went on";
        // The script has to be read before the record is opened, so a bad script path leaves no
        // record file behind.
        EXPECT_FALSE(fs::exists(dir_ + "/record.sqlite")) << "the record was opened";
    }
}

// A script from a file whose lines fail still runs to its end, and the run fails.
TEST_F(ScriptPipe, AFailedLineInAScriptFileFailsTheRun) {
    const std::string script = dir_ + "/script.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the program reads it.
    std::ofstream(script) << "shown ForwardButton\nprint NoSuchThing\nframes 2\n";
    const Ended ended = RunToTheEnd({program_, "--headless", "--scene", "HowToPlay", "--script",
                                     script, "--screenshot", dir_ + "/shot.png"});
    EXPECT_EQ(ended.status, 1);
    EXPECT_NE(ended.stderrText.find("1 script line failed"), std::string::npos) << ended.stderrText;
    EXPECT_TRUE(fs::exists(dir_ + "/shot.png")) << "the lines after the failure ran";
}

TEST_F(ScriptPipe, AnUnknownSceneStopsWithAnError) {
    Start({"--scene", "NoSuchScene"});
    EXPECT_NE(Finish(), 0);
}

TEST_F(ScriptPipe, ARecordThatCannotBeOpenedStopsWithAnError) {
    // A folder where the record file should be.
    program_ = ProgramPath();
    // This must be the path that Start passes as --record, since the failure comes from the folder
    // standing there.
    fs::create_directories(dir_ + "/record.sqlite");
    Start({"--scene", "HowToPlay"});
    EXPECT_NE(Finish(), 0);
}

}  // namespace
}  // namespace zk
