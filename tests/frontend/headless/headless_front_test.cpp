#include "frontend/headless/headless_front.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/services.h"

namespace zk {
namespace {

// The share picture is the game's picture: the banner strip over it is the ad service's,
// drawn on the screen and left out of the picture, as the window's capture leaves it out.
TEST(HeadlessFront, TheSharePictureLeavesOutTheBanner) {
    ComponentRegistry registry;
    HeadlessSetup setup;
    setup.sceneDir = std::string(ZK_SOURCE_DIR) + "/tests/sdl/scenes";
    setup.cacheDir = ::testing::TempDir() + "/zk-headless-front-cache";
    HeadlessFront front(registry, setup);
    front.LoadScene("Sample");
    ScreenGrab& grab = *front.GetEngine().Platform().screenGrab;
    front.Frames(1);
    const std::optional<Image> plain = grab.CaptureFrame();
    const std::optional<Image> screenPlain = front.Screen().CaptureFrame();

    auto banner = front.Banners().CreateBottomBanner("unit");
    banner->Load(AdRequest{});
    banner->Show();
    front.Frames(1);
    ASSERT_TRUE(front.Banners().BannerVisible());
    const std::optional<Image> withBanner = grab.CaptureFrame();
    const std::optional<Image> screenWithBanner = front.Screen().CaptureFrame();

    ASSERT_TRUE(plain && withBanner && screenPlain && screenWithBanner);
    EXPECT_FALSE(screenWithBanner->rgb == screenPlain->rgb) << "the screen shows the banner";
    EXPECT_TRUE(withBanner->rgb == plain->rgb) << "the share picture holds the banner";
    EXPECT_TRUE(plain->rgb == screenPlain->rgb) << "without overlays both are the game";
}

}  // namespace
}  // namespace zk
