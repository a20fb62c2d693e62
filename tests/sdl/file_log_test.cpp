// The diagnostic log: lines go to its file only, unless stderr is asked for, and the file
// starts anew past its size cap, keeping one previous file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/sdl/desktop_basics.h"

namespace zk {
namespace {

class FileLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("zk-log-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "zerkamo.log").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    static std::string Read(const std::string& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
    std::string path;
};

TEST_F(FileLogTest, LinesGoToTheFileAndNotToTheTerminal) {
    ::testing::internal::CaptureStderr();
    {
        FileLog log(path);
        log.Log("first");
        log.Log("second");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Read(path), "first\nsecond\n");
}

TEST_F(FileLogTest, StderrTooWhenAsked) {
    ::testing::internal::CaptureStderr();
    {
        FileLog log(path, true);
        log.Log("both");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "both\n");
    EXPECT_EQ(Read(path), "both\n");
}

TEST_F(FileLogTest, PastTheCapTheFileStartsAnewKeepingOnePrevious) {
    FileLog log(path, false, 20);
    log.Log("aaaaaaaa");  // 9 bytes with its line end
    log.Log("bbbbbbbb");  // 18
    EXPECT_FALSE(std::filesystem::exists(path + ".1"));
    log.Log("cccccccc");  // would make 27: the file moves aside first
    EXPECT_EQ(Read(path + ".1"), "aaaaaaaa\nbbbbbbbb\n");
    EXPECT_EQ(Read(path), "cccccccc\n");
    log.Log("dddddddd");
    log.Log("eeeeeeee");
    // Only one previous file: the oldest lines are gone.
    EXPECT_EQ(Read(path + ".1"), "cccccccc\ndddddddd\n");
    EXPECT_EQ(Read(path), "eeeeeeee\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
}

// Helper programs append what they print to the log's file: that counts toward the cap too.
TEST_F(FileLogTest, WhatOthersAppendCountsTowardTheCap) {
    FileLog log(path, false, 20);
    log.Log("aaaa");                                          // 5 bytes
    std::ofstream(path, std::ios::app) << "helper output\n";  // 14 more
    log.Log("bbbb");                                          // would make 24
    EXPECT_EQ(Read(path + ".1"), "aaaa\nhelper output\n");
    EXPECT_EQ(Read(path), "bbbb\n");
}

TEST_F(FileLogTest, AFileAlreadyAtTheCapIsMovedAsideAtOpen) {
    {
        std::ofstream old(path);
        old << std::string(30, 'x') << "\n";
    }
    FileLog log(path, false, 20);
    log.Log("new");
    EXPECT_EQ(Read(path), "new\n");
    EXPECT_EQ(Read(path + ".1").size(), 31u);
}

TEST_F(FileLogTest, ALineLongerThanTheCapStillGetsWritten) {
    FileLog log(path, false, 10);
    log.Log("short");
    log.Log(std::string(25, 'y'));
    EXPECT_EQ(Read(path), std::string(25, 'y') + "\n");
    EXPECT_EQ(Read(path + ".1"), "short\n");
}

}  // namespace
}  // namespace zk
