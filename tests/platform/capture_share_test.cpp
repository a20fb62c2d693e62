#include "platform/capture_share.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/fakes/fakes.h"

namespace zk {
namespace {

// A grab whose steps can each fail.
class ScriptedGrab : public ScreenGrab {
public:
    int ScreenWidth() override { return width; }
    int ScreenHeight() override { return height; }
    std::optional<Image> CaptureFrame() override {
        ++captures;
        if (failCapture) return std::nullopt;
        Image image;
        image.width = frameWidth;
        image.height = height;
        // Three bytes a pixel. The cast comes first so that the whole product is computed in
        // size_t and not in int.
        image.rgb.assign(static_cast<std::size_t>(frameWidth) * height * 3, 7);
        return image;
    }
    std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image) override {
        if (failEncode) return std::nullopt;
        if (throwEncode) throw std::runtime_error("encoder out of memory");
        // Five bytes are enough for these tests. The last one carries the width modulo 256, which
        // lets a test tell pictures apart: 72 stays 72, 300 becomes 44.
        return std::vector<std::uint8_t>{0x89, 'P', 'N', 'G',
                                         static_cast<std::uint8_t>(image.width % 256)};
    }
    // The frame has a width of its own so that a test can make it disagree with the screen.
    int width = 72, height = 128, frameWidth = 72;
    bool failCapture = false, failEncode = false, throwEncode = false;
    int captures = 0;
};

class CaptureShareTest : public testing::Test {
protected:
    // The process id and test name keep tests running side by side out of each other's folder.
    // folder_ is declared before cache, so it is ready when cache is built from it.
    CaptureShareTest()
        : folder_(std::filesystem::temp_directory_path() /
                  ("zk-capture-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name())),
          cache(folder_.string()) {
        // Clears leftovers of an earlier run. The folder does not exist when a test begins, so the
        // first write has to make it.
        std::filesystem::remove_all(folder_);
    }
    ~CaptureShareTest() override {
        std::error_code ec;
        // The error_code form reports failure without throwing, which matters in a destructor.
        std::filesystem::remove_all(folder_, ec);
    }

    bool Run() {
        return CaptureAndShare(
            grab, cache, share, log, [this] { order.push_back("restore"); }, "shared img.png",
            "Subject", "Text");
    }
    std::string PicturePath() const { return (folder_ / "shared img.png").string(); }
    // A missing file yields an empty vector, so the size checks also prove that the file exists.
    std::vector<char> Picture() const {
        std::ifstream in(PicturePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

public:
    // Public because the case table's lambdas change these through a CaptureShareTest reference,
    // which protected access would not allow from a derived test class.
    std::filesystem::path folder_;
    ScriptedGrab grab;
    DirCacheFiles cache;
    RecordingShareSheet share;
    MemoryLog log;
    std::vector<std::string> order;
};

TEST_F(CaptureShareTest, WritesThePictureRestoresThenShares) {
    ASSERT_TRUE(Run());
    EXPECT_EQ(order, std::vector<std::string>{"restore"});
    ASSERT_EQ(share.requests.size(), 1u);
    EXPECT_EQ(share.requests[0].files, std::vector<std::string>{PicturePath()});
    EXPECT_EQ(share.requests[0].subject, "Subject");
    EXPECT_EQ(share.requests[0].text, "Text");
    EXPECT_EQ(Picture().size(), 5u);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(CaptureShareTest, ASecondPictureReplacesTheFirst) {
    ASSERT_TRUE(Run());
    // Both widths change together, or the frame would be refused for not matching the screen.
    grab.width = grab.frameWidth = 300;
    ASSERT_TRUE(Run());
    const std::vector<char> bytes = Picture();
    ASSERT_EQ(bytes.size(), 5u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 300 % 256);
    // One entry in the folder means that no temporary file or second picture was left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

// Every way the picture can fail: the screen comes back, nothing is shared, one line says why.
TEST_F(CaptureShareTest, AFailedPictureRestoresAndSharesNothing) {
    struct Case {
        const char* name;
        std::function<void(CaptureShareTest&)> arrange;
        const char* logged;
    };
    const Case cases[] = {
        {"capture", [](CaptureShareTest& t) { t.grab.failCapture = true; }, "could not be read"},
        {"size", [](CaptureShareTest& t) { t.grab.frameWidth = 10; }, "not the screen's"},
        {"encode", [](CaptureShareTest& t) { t.grab.failEncode = true; }, "encoded"},
        {"encoder throws", [](CaptureShareTest& t) { t.grab.throwEncode = true; }, "out of memory"},
        {"full disk", [](CaptureShareTest& t) { t.cache.simulateFullDisk = true; },
         "No space left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so the flags, the full disk and the recorded results must
        // be reset before the next failure is arranged.
        grab = ScriptedGrab{};
        cache.simulateFullDisk = false;
        order.clear();
        share.requests.clear();
        log.lines.clear();
        c.arrange(*this);
        EXPECT_FALSE(Run());
        EXPECT_EQ(order, std::vector<std::string>{"restore"});
        EXPECT_TRUE(share.requests.empty());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
    }
}

TEST_F(CaptureShareTest, AFolderThatCannotBeWrittenFails) {
    // A plain file where the cache folder should be: no file can be made inside it.
    std::ofstream(folder_) << "not a folder";
    EXPECT_FALSE(Run());
    EXPECT_EQ(order, std::vector<std::string>{"restore"});
    EXPECT_TRUE(share.requests.empty());
    EXPECT_EQ(log.Count("could not be written"), 1);
}

TEST_F(CaptureShareTest, AFailedWriteKeepsTheEarlierPictureWhole) {
    ASSERT_TRUE(Run());
    const std::vector<char> before = Picture();
    cache.simulateFullDisk = true;
    grab.width = grab.frameWidth = 300;
    EXPECT_FALSE(Run());
    // Byte for byte the old picture, whose last byte is 72 and not 44, so a failed write must not
    // touch the existing file.
    EXPECT_EQ(Picture(), before);
    EXPECT_EQ(share.requests.size(), 1u);
}

}  // namespace
}  // namespace zk
