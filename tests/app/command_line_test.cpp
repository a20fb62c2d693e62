/*
 * Runs argument lists through the command-line parser and checks the resulting fields or the
 * refusal text, then does the same for the data folder choice and the clock text. The parser tests
 * share the Parse helper, which turns success into an empty error, so one string tells both
 * whether a line was accepted and why it was not. The tables of cases feed parameterised tests,
 * whose generated names begin with the index of the case.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/data_folder.h"

namespace zk {
namespace {

// Returns the CommandLine even after a refusal, so tests of bad input look only at the error.
// Callers that pass no error pointer get no sign of a refusal.
CommandLine Parse(const std::vector<std::string>& args, std::string* error = nullptr) {
    CommandLine cl;
    std::string e;
    const bool ok = ParseCommandLine(args, cl, e);
    // Forced to empty on success, so that comparing with "" is a full test of acceptance.
    if (error != nullptr) *error = ok ? std::string() : e;
    return cl;
}

TEST(CommandLineParse, DefaultsOpenTheStartScene) {
    std::string error;
    const CommandLine cl = Parse({}, &error);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(cl.headless);
    EXPECT_EQ(cl.scene, "GameScreens");
    EXPECT_DOUBLE_EQ(cl.dt, 1.0 / 60.0);
    // frames is unset rather than 0, which keeps "no limit given" apart from a given number.
    EXPECT_FALSE(cl.frames);
}

TEST(CommandLineParse, ReadsEveryOption) {
    std::string error;
    const CommandLine cl = Parse({"--headless",
                                  "--scene",
                                  "HowToPlay",
                                  "--record",
                                  "/tmp/r.sqlite",
                                  "--cache",
                                  "/tmp/c",
                                  "--seed",
                                  "42",
                                  "--ads-offline",
                                  "--dt",
                                  "0.05",
                                  "--clock",
                                  "12/27/2026 23:59:30",
                                  "--frames",
                                  "3",
                                  "--screenshot",
                                  "/tmp/s.png",
                                  "--script",
                                  "-",
                                  "--config",
                                  "StoreLink=https://x.example/a=b"},
                                 &error);
    // Stops here on a refusal, because the fields below would then say nothing useful about each
    // option.
    ASSERT_EQ(error, "");
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.scene, "HowToPlay");
    EXPECT_EQ(cl.record, "/tmp/r.sqlite");
    EXPECT_EQ(cl.cache, "/tmp/c");
    EXPECT_EQ(cl.seed, 42u);
    EXPECT_TRUE(cl.adsOffline);
    EXPECT_DOUBLE_EQ(cl.dt, 0.05);
    // The next line dereferences the clock, so an unset one must end the test first.
    ASSERT_TRUE(cl.clock);
    EXPECT_EQ(*cl.clock, (LocalTime{2026, 12, 27, 23, 59, 30.0}));
    EXPECT_EQ(cl.frames, 3);
    EXPECT_EQ(cl.screenshot, "/tmp/s.png");
    EXPECT_EQ(cl.script, "-");
    ASSERT_EQ(cl.config.size(), 1u);
    EXPECT_EQ(cl.config[0].first, "StoreLink");
    // The value contains an equals sign of its own, so the pair has to be split at the first one
    // and the rest kept whole.
    EXPECT_EQ(cl.config[0].second, "https://x.example/a=b");
}

// One argument list and the logStderr value it must lead to.
struct FlagCase {
    std::vector<std::string> args;
    bool logStderr;
};

class CommandLineLogStderr : public ::testing::TestWithParam<FlagCase> {};

// The log writes to the terminal only when asked, in either front end.
TEST_P(CommandLineLogStderr, IsSetOnlyByItsFlag) {
    std::string error;
    const CommandLine cl = Parse(GetParam().args, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(cl.logStderr, GetParam().logStderr);
}

// The flag is tried alone, with --headless and after an option that takes a value; the lists
// without it must leave the field false.
INSTANTIATE_TEST_SUITE_P(Cases, CommandLineLogStderr,
                         ::testing::Values(FlagCase{{}, false}, FlagCase{{"--headless"}, false},
                                           FlagCase{{"--log-stderr"}, true},
                                           FlagCase{{"--headless", "--log-stderr"}, true},
                                           FlagCase{{"--scene", "HowToPlay", "--log-stderr"},
                                                    true}),
                         [](const ::testing::TestParamInfo<FlagCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // index serves instead of the arguments.
                             return "N" + std::to_string(info.index);
                         });

// An argument list that must be refused, with a piece of text that the reason must contain.
struct BadCase {
    std::vector<std::string> args;
    const char* mentions;
};

class CommandLineBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(CommandLineBad, IsRefusedWithAClearReason) {
    std::string error;
    Parse(GetParam().args, &error);
    // If the line were accepted by mistake, the error would be empty, the text would not be found,
    // and the test would fail too.
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineBad,
    ::testing::Values(BadCase{{"--bogus"}, "unknown option \"--bogus\""},
                      BadCase{{"--scene"}, "--scene needs a value"},
                      BadCase{{"--seed", "-3"}, "--seed"}, BadCase{{"--seed", "12x"}, "--seed"},
                      BadCase{{"--headless", "--dt", "0"}, "--dt"},
                      BadCase{{"--headless", "--dt", "nan"}, "--dt"},
                      BadCase{{"--headless", "--frames", "many"}, "--frames"},
                      BadCase{{"--headless", "--clock", "2026-12-27 10:00:00"}, "--clock"},
                      BadCase{{"--headless", "--clock", "02/30/2026 10:00:00"}, "--clock"},
                      BadCase{{"--config", "NoEquals"}, "NAME=VALUE"},
                      BadCase{{"--frames", "2"}, "only with --headless"},
                      BadCase{{"--headless", "--dt", "0.00009"}, "from 0.0001 to 1"},
                      BadCase{{"--headless", "--dt", "1.5"}, "from 0.0001 to 1, not \"1.5\""},
                      BadCase{{"--headless", "--dt", "-0.01"}, "--dt"},
                      BadCase{{"--headless", "--dt", " 0.1"}, "--dt"},
                      BadCase{{"--record", ""}, "--record needs a file name"},
                      BadCase{{"--cache", ""}, "--cache needs a folder"},
                      BadCase{{"--headless", "--script", ""}, "--script needs a file name"},
                      BadCase{{"--headless", "--screenshot", ""}, "--screenshot needs a file"},
                      BadCase{{"--seed", "+4"}, "--seed"},
                      BadCase{{"--headless", "--frames", "100000001"}, "--frames"},
                      BadCase{{"--log-stderr=1"}, "unknown option \"--log-stderr=1\""}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
        // The arguments in letters and digits, after the index that keeps names apart.
        std::string name = "N" + std::to_string(info.index);
        // The third case, "--seed" with "-3", becomes "N2_seed_3".
        for (const std::string& a : info.param.args) {
            name += '_';
            for (const char c : a) {
                // isalnum is undefined for negative values, which a plain char can hold, hence the
                // cast.
                if (std::isalnum(static_cast<unsigned char>(c)) != 0) name += c;
            }
        }
        return name;
    });

// Both ends of the range belong to it, and 1e-4 shows that exponent notation reaches the lower
// bound as well as 0.0001 does.
TEST(CommandLineParse, TheFrameTimeBoundsAreAccepted) {
    for (const char* dt : {"0.0001", "1", "1e-4", "0.5"}) {
        std::string error;
        const CommandLine cl = Parse({"--headless", "--dt", dt}, &error);
        EXPECT_EQ(error, "") << dt;
    }
}

// Two environment values and the folder expected from them; null stands for an unset variable and
// "" for one set to nothing.
struct FolderCase {
    const char* xdgDataHome;  // null: unset
    const char* home;
    const char* folder;
};

class DataFolderOf : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderOf, IsUnderAnAbsoluteDataHomeElseUnderHome) {
    EXPECT_EQ(DataFolder(GetParam().xdgDataHome, GetParam().home), GetParam().folder);
}

// A trailing slash must not be doubled, so "/data" and "/data/" give the same folder. An unset,
// empty or relative data home is passed over for the home folder, and if that is not absolute
// either, the result is empty rather than a path relative to the working directory.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderOf,
    ::testing::Values(FolderCase{"/data", "/home/p", "/data/Zerkamo/zerkamo/"},
                      FolderCase{"/data/", "/home/p", "/data/Zerkamo/zerkamo/"},
                      FolderCase{nullptr, "/home/p", "/home/p/.local/share/Zerkamo/zerkamo/"},
                      FolderCase{"", "/home/p", "/home/p/.local/share/Zerkamo/zerkamo/"},
                      FolderCase{"data", "/home/p/", "/home/p/.local/share/Zerkamo/zerkamo/"},
                      FolderCase{"", "", ""}, FolderCase{nullptr, nullptr, ""},
                      FolderCase{"rel", "home", ""}));

// The month comes first, so 13/02 is refused as month 13. A time of day is required, and nothing
// may follow the seconds.
TEST(ClockText, AcceptsOneDigitFieldsAndRefusesTrailingText) {
    EXPECT_EQ(ParseClockText("1/2/2027 3:04:05"), (LocalTime{2027, 1, 2, 3, 4, 5.0}));
    EXPECT_FALSE(ParseClockText("01/02/2027 03:04:05 pm"));
    EXPECT_FALSE(ParseClockText("01/02/2027"));
    EXPECT_FALSE(ParseClockText("13/02/2027 03:04:05"));
    EXPECT_EQ(ParseClockText("12/27/2026 23:59:30"), (LocalTime{2026, 12, 27, 23, 59, 30.0}));
    // Each of these is close to a good text: a sign, a space inside a field, a doubled separator,
    // a three-digit month or a space at the end. A lenient number reader would let several of them
    // through.
    for (const char* bad :
         {"+1/02/2027 03:04:05", "1/ 2/2027 3:04:05", "01/02/2027  03:04:05", "01/02/2027 03:04:-5",
          "001/02/2027 03:04:05", "01/02/2027 03:04:05 ", ""}) {
        EXPECT_FALSE(ParseClockText(bad)) << bad;
    }
}

TEST(ClockText, TheYearHasFourDigits) {
    for (const char* shortYear : {"12/27/26 12:00:00", "1/2/027 3:04:05", "1/2/7 3:04:05"})
        EXPECT_FALSE(ParseClockText(shortYear)) << shortYear;
    // Four digits are taken literally, so 0026 is the year 26; a short year is refused above
    // instead of being read as some century.
    EXPECT_EQ(ParseClockText("12/27/0026 12:00:00"), (LocalTime{26, 12, 27, 12, 0, 0.0}));
}

}  // namespace
}  // namespace zk
