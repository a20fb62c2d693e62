/*
 * Follows a link from OpenUrl to the program that is started for it, and checks what is logged and
 * shown when a step refuses or fails. Tests of DesktopApp's decisions use a launcher that only
 * records calls, so no process starts. Those built on SpawnTest run the real SpawnLauncher, with a
 * scratch directory first on PATH that holds a small script in place of xdg-open. A real child
 * counts as running until Reap has collected it, so these tests poll Reap before they read its
 * output or its failure.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/fakes/fakes.h"
#include "platform/sdl/desktop_services.h"

namespace zk {
namespace {

// Starts nothing: the two flags decide its answers, and a test fills the list of failed programs
// by hand.
class RecordingLauncher : public ProcessLauncher {
public:
    bool Installed(const std::string& program) override { return installed && !program.empty(); }
    bool Start(const std::vector<std::string>& argv, std::string& error) override {
        // Recorded before the outcome is decided, so a refused start is listed too.
        started.push_back(argv);
        if (!startWorks) error = "refused by the test";
        return startWorks;
    }
    // Hands the list over and leaves it empty, so a failure is reported once.
    std::vector<std::string> TakeFailed() override { return std::exchange(failed, {}); }
    bool installed = true;
    bool startWorks = true;
    std::vector<std::string> failed;
    std::vector<std::vector<std::string>> started;
};

struct UrlCase {
    const char* url;
    bool openable;
    // GoogleTest finds this through the argument's type. Printing the link as a string quotes it
    // and escapes its control bytes, which keeps test output readable.
    friend void PrintTo(const UrlCase& c, std::ostream* os) {
        *os << ::testing::PrintToString(std::string(c.url));
    }
};

class LinkOpenerCases : public ::testing::TestWithParam<UrlCase> {};

TEST_P(LinkOpenerCases, OpensOnlyPlainWebLinks) {
    const UrlCase& c = GetParam();
    MemoryLog log;
    RecordingLauncher launcher;
    DesktopApp app("1.0.0", log, &launcher);
    // The check alone and OpenUrl must agree: a refused link starts nothing and leaves one log
    // line.
    EXPECT_EQ(DesktopApp::IsOpenableUrl(c.url), c.openable);
    app.OpenUrl(c.url);
    if (c.openable) {
        ASSERT_EQ(launcher.started.size(), 1u);
        // xdg-open itself, the link as its one argument: no shell, no extra words.
        EXPECT_EQ(launcher.started[0], (std::vector<std::string>{"xdg-open", c.url}));
        EXPECT_EQ(log.Count("refused"), 0);
    } else {
        EXPECT_TRUE(launcher.started.empty());
        EXPECT_EQ(log.Count("refused"), 1);
    }
}

// The refused links have another scheme, a leading dash or space, no host, or a byte such as a
// space, newline, DEL, quote, backtick or one outside ASCII. The accepted ones show that the
// scheme's case does not matter and that percent escapes, parentheses and a fragment may pass.
INSTANTIATE_TEST_SUITE_P(
    Urls, LinkOpenerCases,
    ::testing::Values(
        UrlCase{"https://play.google.com/store/apps/details?id=com.zerkamo", true},
        UrlCase{"http://example.com", true}, UrlCase{"HTTPS://Example.com/Path#top", true},
        UrlCase{"https://example.com/a%20b?x=1&y=(2)", true}, UrlCase{"file:///etc/passwd", false},
        UrlCase{"javascript:alert(1)", false}, UrlCase{"-https://example.com", false},
        UrlCase{"--help", false}, UrlCase{"", false}, UrlCase{"https://", false},
        UrlCase{"https:///path", false}, UrlCase{"ftp://example.com", false},
        UrlCase{"mailto:a@example.com", false}, UrlCase{" https://example.com", false},
        UrlCase{"https://example.com/a b", false}, UrlCase{"https://example.com/\nx", false},
        UrlCase{"https://example.com/\x7f", false}, UrlCase{"https://example.com/`id`", false},
        UrlCase{"https://example.com/\"q\"", false},
        UrlCase{"https://example.com/\xc3\xa9", false}),
    [](const ::testing::TestParamInfo<UrlCase>& info) {
        // Whether it opens, the index that keeps names apart, the link in letters and digits.
        std::string name = (info.param.openable ? "Opens" : "Refuses") + std::to_string(info.index);
        // Test names must be unique and hold only letters, digits and underscores. The second link
        // becomes Opens1_httpexamplecom, and the empty one is still told apart as Refuses8_.
        name += '_';
        for (const char* c = info.param.url; *c != '\0'; ++c) {
            // The cast matters for the bytes outside ASCII: where char is signed they are
            // negative, and isalnum is undefined for such values.
            if (std::isalnum(static_cast<unsigned char>(*c)) != 0) name += *c;
        }
        return name;
    });

TEST(DesktopApp, VersionAndQuit) {
    MemoryLog log;
    RecordingLauncher launcher;
    DesktopApp app("1.2.3", log, &launcher);
    EXPECT_EQ(app.Version(), "1.2.3");
    EXPECT_FALSE(app.QuitRequested());
    app.Quit();
    EXPECT_TRUE(app.QuitRequested());
}

TEST(DesktopApp, FailedStartIsLogged) {
    MemoryLog log;
    RecordingLauncher launcher;
    launcher.startWorks = false;
    DesktopApp app("1", log, &launcher);
    app.OpenUrl("https://example.com");
    EXPECT_EQ(log.Count("xdg-open"), 1);
}

// One way a link can fail: the program is not there, does not start, or starts and later ends with
// a failure. An empty notice means that the link opened.
struct LinkFailure {
    const char* name;
    bool installed;
    bool startWorks;
    bool endsFailing;
    const char* notice;
    friend void PrintTo(const LinkFailure& c, std::ostream* os) { *os << c.name; }
};

class LinkFailures : public ::testing::TestWithParam<LinkFailure> {};

// The player sees why nothing opened, in the window's notice place.
TEST_P(LinkFailures, AreToldInTheNotice) {
    const LinkFailure& c = GetParam();
    MemoryLog log;
    RecordingLauncher launcher;
    launcher.installed = c.installed;
    launcher.startWorks = c.startWorks;
    // Declared before the app, so the pointer given to the app stays valid for the app's whole
    // life.
    DesktopNotice notice;
    DesktopApp app("1", log, &launcher);
    app.ShowNoticesIn(&notice);
    app.OpenUrl("https://example.com");
    // Set only after OpenUrl has returned, as a real child fails later. Another program is in the
    // list as well, yet just one log entry may name xdg-open and the notice must be the link's.
    if (c.endsFailing) launcher.failed = {"xdg-email", "xdg-open"};
    // The app ticks first: it holds the launcher, so it has to collect the failure before the
    // notice is ticked and read.
    app.Tick(0.1);
    notice.Tick(0.1);
    EXPECT_EQ(notice.Text(), c.notice);
    EXPECT_EQ(log.Count("xdg-open"), std::string(c.notice).empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinkFailures,
    ::testing::Values(LinkFailure{"Opens", true, true, false, ""},
                      LinkFailure{"NotInstalled", false, true, false, "Could not open the link"},
                      LinkFailure{"DoesNotStart", true, false, false, "Could not open the link"},
                      LinkFailure{"EndsWithAFailure", true, true, true, "Could not open the link"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DesktopApp, WithoutANoticePlaceAFailureIsOnlyLogged) {
    MemoryLog log;
    RecordingLauncher launcher;
    launcher.installed = false;
    DesktopApp app("1", log, &launcher);
    // ShowNoticesIn was not called, so the app has to handle the failure with no notice to write
    // to.
    app.OpenUrl("https://example.com");
    EXPECT_EQ(log.Count("not installed"), 1);
}

TEST(DesktopApp, RefusedLinkIsLoggedWithoutItsControlBytes) {
    MemoryLog log;
    RecordingLauncher launcher;
    DesktopApp app("1", log, &launcher);
    // A raw newline would split the entry, and the rest of the link would look like a log line of
    // its own.
    app.OpenUrl("javascript:x\nforged line");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].find('\n'), std::string::npos);
}

// The real launcher, with a stand-in xdg-open on PATH that writes down the arguments it got.
class SpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel runs apart. Tests within one process share the name, one
        // after another, and TearDown removes the directory in between.
        dir = std::filesystem::temp_directory_path() / ("zk-spawn-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        out = dir / "args.txt";
        std::ofstream script(dir / "xdg-open");
        // Writes one line per argument, so a link split into two words would show as two lines.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string()
               << "'\n";
        // Closed before it is run, so that its text is on disk; starting a file that is still open
        // for writing can also fail as busy.
        script.close();
        std::filesystem::permissions(dir / "xdg-open", std::filesystem::perms::owner_all);
        const char* old = std::getenv("PATH");
        // Copied at once, because the setenv below may invalidate the pointer from getenv.
        oldPath = old != nullptr ? old : "";
        // In front, the script hides any installed xdg-open; the rest of PATH stays, so other
        // programs are still found.
        setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }
    // Waits up to about five seconds (500 times 10 ms) for the children to end, so that the script
    // has finished writing before its file is read.
    std::string Recorded(SpawnLauncher& launcher) {
        for (int i = 0; i < 500 && launcher.Running() > 0; ++i) {
            launcher.Reap();
            usleep(10000);
        }
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
    std::filesystem::path out;
    std::string oldPath;
};

TEST_F(SpawnTest, LinkReachesTheProgramLiterallyAndTheChildIsReaped) {
    MemoryLog log;
    SpawnLauncher launcher;
    EXPECT_TRUE(launcher.Installed("xdg-open"));
    EXPECT_FALSE(launcher.Installed("zk-no-such-program"));
    DesktopApp app("1", log, &launcher);
    // Characters a shell would act on reach the program untouched.
    const std::string url = "https://example.com/a;b&c=$HOME*(x)'y'";
    app.OpenUrl(url);
    EXPECT_EQ(Recorded(launcher), url + "\n");
    EXPECT_EQ(launcher.Running(), 0u) << "the ended child has been waited for";
}

TEST_F(SpawnTest, AChildThatEndsWithAFailureIsReportedOnce) {
    // Rewriting the existing file keeps its permissions, so the new script can still be run.
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\nexit 3\n";
    script.close();
    SpawnLauncher launcher;
    std::string error;
    ASSERT_TRUE(launcher.Start({"xdg-open", "https://example.com"}, error)) << error;
    // Ends with success, so it must not appear among the failures.
    ASSERT_TRUE(launcher.Start({"true"}, error)) << error;
    for (int i = 0; i < 500 && launcher.Running() > 0; ++i) {
        launcher.Reap();
        usleep(10000);
    }
    EXPECT_EQ(launcher.TakeFailed(), (std::vector<std::string>{"xdg-open"}));
    EXPECT_TRUE(launcher.TakeFailed().empty());
}

// What reached this process's stdout and stderr while `run` ran.
std::string WhatReachesTheTerminal(const std::filesystem::path& scratch,
                                   const std::function<void()>& run) {
    // Text already buffered must go out now, or it would land in the scratch file and count as
    // output of the run.
    std::fflush(stdout);
    std::fflush(stderr);
    const int file = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Copies of the real descriptors, to put back afterwards. Redirecting the descriptors
    // themselves also catches what child processes write, since they inherit them.
    const int out = ::dup(STDOUT_FILENO);
    const int err = ::dup(STDERR_FILENO);
    ::dup2(file, STDOUT_FILENO);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    run();
    // Flushed again while still redirected, so that text buffered during the run is caught too.
    std::fflush(stdout);
    std::fflush(stderr);
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    ::close(out);
    ::close(err);
    std::ifstream in(scratch);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A helper's chatter (xdg-open prints a page of it when no browser takes the link) goes to
// the log when there is one and nowhere otherwise, never to the player's terminal.
TEST_F(SpawnTest, WhatAHelperPrintsGoesToTheLogNotTheTerminal) {
    std::ofstream script(dir / "xdg-open");
    script << "#!/bin/sh\necho \"said on stdout\"\necho \"said on stderr\" >&2\n";
    script.close();
    for (const bool withLog : {true, false}) {
        SCOPED_TRACE(withLog ? "with a log" : "without a log");
        const std::filesystem::path logFile = dir / "zerkamo.log";
        // Clears what the round before left, so the check below sees this round's output only.
        std::filesystem::remove(logFile);
        const std::string terminal = WhatReachesTheTerminal(dir / "terminal.txt", [&] {
            SpawnLauncher launcher(withLog ? logFile.string() : std::string());
            std::string error;
            // A failed assert leaves only this lambda, so the terminal is still restored.
            ASSERT_TRUE(launcher.Start({"xdg-open", "https://example.com"}, error)) << error;
            // The child has to end while the output is still redirected, or late text would escape
            // the check.
            for (int i = 0; i < 500 && launcher.Running() > 0; ++i) {
                launcher.Reap();
                usleep(10000);
            }
        });
        EXPECT_EQ(terminal, "");
        // In the round without a log this file does not exist, and the text read from it stays
        // empty.
        std::ifstream in(logFile);
        std::stringstream logged;
        logged << in.rdbuf();
        EXPECT_EQ(logged.str(), withLog ? "said on stdout\nsaid on stderr\n" : "");
    }
}

TEST_F(SpawnTest, MissingProgramIsAnErrorNotACrash) {
    SpawnLauncher launcher;
    std::string error;
    EXPECT_FALSE(launcher.Start({"zk-no-such-program", "x"}, error));
    EXPECT_FALSE(error.empty());
    // An empty argument list is refused as well. The error still holds the first call's text, so
    // it is not checked again.
    EXPECT_FALSE(launcher.Start({}, error));
    EXPECT_EQ(launcher.Running(), 0u);
}

}  // namespace
}  // namespace zk
