// The notice the window shows after a share or a failed link holds all of its text.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/desktop_services.h"
#include "platform/sdl/software_screen.h"

namespace zk {
namespace {

// Runs five texts with the banner off and on, ten boxes in all. NoticeBox is asked first, and the
// same text is then measured again at the box's inner width, so a box sized for other line breaks
// than the real ones fails here.
TEST(NoticeBox, HoldsEveryNoticeWithItsPadding) {
    SoftwareScreen screen;
    ScenePainter& painter = screen.Painter();
    const std::string saved = "Picture saved: shared img.png";
    for (const std::string& text :
         {saved, saved + "\n" + kNoMailNotice, std::string(kNoMailNotice),
          std::string(kLinkFailedNotice), std::string("Opening e-mail")}) {
        for (bool banner : {false, true}) {
            Overlays ov;
            ov.notice = text;
            ov.banner = banner;
            ov.bannerHeight = 100.0f;
            const ScreenRect box = painter.NoticeBox(ov);
            // Padding sits on both sides, so the text gets the box width less twice
            // kNoticePadding.
            const float inner = box.w - 2 * ScenePainter::kNoticePadding;
            const Vec2 size = painter.MeasureText(text, ScenePainter::NoticeStyle(), inner);
            EXPECT_LE(size.x, inner) << text;
            EXPECT_LE(size.y + 2 * ScenePainter::kNoticePadding, box.h) << text;
            EXPECT_GE(box.x, 0.0f);
            EXPECT_LE(box.x + box.w, static_cast<float>(kScreenWidth));
            EXPECT_GE(box.y, banner ? ov.bannerHeight : 0.0f) << "above the banner";
        }
    }
}

TEST(NoticeBox, AFileNameOnALineOfItsOwnNeverWrapsOutOfTheBox) {
    SoftwareScreen screen;
    Overlays ov;
    ov.notice = "Picture saved: shared img.png\n" + std::string(kNoMailNotice);
    // Default overlays give the base height that the two-line box must at least reach.
    const float oneLine = screen.Painter().NoticeBox(Overlays{}).h;
    const ScreenRect two = screen.Painter().NoticeBox(ov);
    EXPECT_GE(two.h, oneLine);
    const Vec2 size = screen.Painter().MeasureText(ov.notice, ScenePainter::NoticeStyle(),
                                                   two.w - 2 * ScenePainter::kNoticePadding);
    // The limit is 4.5 times the font size. At a size of 20 that is 90, so the measured text must
    // stay under 90.
    EXPECT_LT(size.y, 3 * ScenePainter::NoticeStyle().size * 1.5f) << "two lines, not more";
}

// For looking at: with ZK_SHOTS_DIR set, the longest notice over an empty screen.
TEST(NoticeBox, KeepsAPictureWhenAsked) {
    const char* shots = std::getenv("ZK_SHOTS_DIR");
    // An unset and an empty variable both skip. GTEST_SKIP leaves the test at once, so no folder
    // is created.
    if (shots == nullptr || shots[0] == '\0') GTEST_SKIP() << "ZK_SHOTS_DIR not set";
    std::filesystem::create_directories(shots);
    SoftwareScreen screen;
    Overlays ov;
    ov.notice = "Picture saved: shared img.png\n" + std::string(kNoMailNotice);
    // The overlays are set before Draw, so that the drawn picture can contain them.
    screen.SetOverlays(ov);
    Scene empty;
    screen.Draw(empty);
    EXPECT_TRUE(screen.SavePng(std::string(shots) + "/notice.png"));
}

}  // namespace
}  // namespace zk
