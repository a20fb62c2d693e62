/*
 * Runs DesktopShareSheet against a launcher that starts no process and a log kept in memory, so
 * the mail command, the notice and its timing can be checked exactly. Share asks whether xdg-email
 * is installed, tries to start it if so, and puts up the notice. Tick moves the notice's time on,
 * reaps children and picks up programs that failed after starting. The launcher is handed over by
 * pointer, so it is declared before the sheet and outlives it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/fakes/fakes.h"
#include "platform/sdl/desktop_services.h"

namespace zk {
namespace {

// Tests set installed, startWorks and failed to choose the answers; asked, started and reaps
// record the calls.
class RecordingLauncher : public ProcessLauncher {
public:
    bool Installed(const std::string& program) override {
        asked.push_back(program);
        return installed;
    }
    bool Start(const std::vector<std::string>& argv, std::string& error) override {
        // Recorded before the answer is given, so a refused start still counts as an attempt, as
        // the DoesNotStart case expects.
        started.push_back(argv);
        if (!startWorks) error = "refused by the test";
        return startWorks;
    }
    void Reap() override { ++reaps; }
    // Hands the list over and leaves it empty, so one failure is reported to one Tick only.
    // Reported again, it could renew the notice each time.
    std::vector<std::string> TakeFailed() override { return std::exchange(failed, {}); }
    bool installed = true;
    std::vector<std::string> failed;
    bool startWorks = true;
    int reaps = 0;
    std::vector<std::string> asked;
    std::vector<std::vector<std::string>> started;
};

// Both the folder and the file name hold a space, which would show any splitting of the path.
const ShareRequest kChallenge{{"/tmp/zk cache/shared img.png"},
                              "Solve This If You Can",
                              "@Zerkamo4You - To my genius friends, Solve and open the Zerkamo"};

// expectStart says whether a start is attempted, not whether it works: DoesNotStart has startWorks
// false and expectStart true.
struct ShareCase {
    const char* name;
    bool installed;
    bool startWorks;
    bool expectStart;
    int expectLogLines;  // lines naming xdg-email
    const char* expectNotice;
    // gtest finds this by argument lookup and prints the case's name instead of its raw bytes.
    friend void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }
};

class ShareSheetCases : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ShareSheetCases, MailsThePictureWhenPossibleAndAlwaysSaysWhereItIs) {
    const ShareCase& c = GetParam();
    MemoryLog log;
    RecordingLauncher launcher;
    launcher.installed = c.installed;
    launcher.startWorks = c.startWorks;
    DesktopShareSheet sheet(log, &launcher);
    EXPECT_EQ(sheet.Notice(), "");

    sheet.Share(kChallenge);

    // Asked exactly once, also when the answer is no.
    EXPECT_EQ(launcher.asked, (std::vector<std::string>{"xdg-email"}));
    if (c.expectStart) {
        ASSERT_EQ(launcher.started.size(), 1u);
        // Each value its own argument, spaces and all: nothing is split or quoted.
        EXPECT_EQ(launcher.started[0],
                  (std::vector<std::string>{"xdg-email", "--subject", kChallenge.subject, "--body",
                                            kChallenge.text, "--attach",
                                            "/tmp/zk cache/shared img.png"}));
    } else {
        EXPECT_TRUE(launcher.started.empty());
    }
    EXPECT_EQ(log.Count("xdg-email"), c.expectLogLines);
    EXPECT_EQ(sheet.Notice(), c.expectNotice);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShareSheetCases,
    ::testing::Values(ShareCase{"Installed", true, true, true, 0, "Picture saved: shared img.png"},
                      ShareCase{"NotInstalled", false, true, false, 1,
                                "Picture saved: shared img.png\nNo mail program to share with"},
                      ShareCase{"DoesNotStart", true, false, true, 1,
                                "Picture saved: shared img.png\nNo mail program to share with"}),
    [](const ::testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.name); });

TEST(ShareSheet, NoticeShowsForAFewSecondsAndChildrenAreReaped) {
    MemoryLog log;
    RecordingLauncher launcher;
    DesktopShareSheet sheet(log, &launcher);
    sheet.Share(kChallenge);
    sheet.Tick(DesktopShareSheet::kNoticeSeconds - 0.5);
    EXPECT_FALSE(sheet.Notice().empty());
    // The ticks now add up to kNoticeSeconds + 0.5, just past the end.
    sheet.Tick(1.0);
    EXPECT_EQ(sheet.Notice(), "");
    EXPECT_EQ(launcher.reaps, 2);
    // A second share brings it back with the full time.
    sheet.Share(kChallenge);
    sheet.Tick(DesktopShareSheet::kNoticeSeconds - 0.5);
    EXPECT_FALSE(sheet.Notice().empty());
}

TEST(ShareSheet, AMailProgramThatFailsLaterIsToldInTheNotice) {
    MemoryLog log;
    RecordingLauncher launcher;
    DesktopShareSheet sheet(log, &launcher);
    sheet.Share(kChallenge);
    sheet.Tick(0.1);
    EXPECT_EQ(sheet.Notice(), "Picture saved: shared img.png");
    launcher.failed = {"xdg-open", "xdg-email"};  // only its own program counts
    // This one tick both passes the time and collects the failure.
    sheet.Tick(DesktopShareSheet::kNoticeSeconds - 0.5);
    EXPECT_EQ(sheet.Notice(), "Picture saved: shared img.png\nNo mail program to share with");
    EXPECT_EQ(log.Count("xdg-email ended"), 1);
    // Since Share, 2 * kNoticeSeconds - 0.9 seconds have passed, but only kNoticeSeconds - 0.5
    // since the failure was told. The notice is still up only because its time started again.
    sheet.Tick(DesktopShareSheet::kNoticeSeconds - 0.5);
    EXPECT_FALSE(sheet.Notice().empty()) << "told for the full time from the failure on";
}

TEST(ShareSheet, RelativePictureBecomesAbsoluteSoItIsNeverAnOption) {
    ShareRequest request{{"-picture.png"}, "S", "T"};
    const auto argv = DesktopShareSheet::MailArguments(request);
    // The program name and three pairs of option and value, with the picture last.
    ASSERT_EQ(argv.size(), 7u);
    EXPECT_EQ(argv[5], "--attach");
    EXPECT_EQ(argv[6].front(), '/');
    // The slash now stands in front of the dash, so the argument cannot be read as an option.
    EXPECT_TRUE(argv[6].ends_with("/-picture.png"));
}

TEST(ShareSheet, ValuesThatLookLikeOptionsStayValues) {
    // The value always follows its option, so xdg-email never reads it as one.
    ShareRequest request{{}, "--cc", "--bcc x@example.com"};
    // Without a picture the --attach pair is left out altogether, which leaves five arguments.
    EXPECT_EQ(DesktopShareSheet::MailArguments(request),
              (std::vector<std::string>{"xdg-email", "--subject", "--cc", "--body",
                                        "--bcc x@example.com"}));
}

}  // namespace
}  // namespace zk
