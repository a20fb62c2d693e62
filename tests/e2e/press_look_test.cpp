// A button shows that it is held: on the real start scene, every button of the main menu and
// of the difficulty screen (icons and link buttons included) is drawn pressed while the finger
// is on it, and exactly as before once the finger slides off; sliding off runs nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "platform/sdl/software_screen.h"
#include "record/saved_record.h"

namespace zk {
namespace {

// The rectangle of the pixels that differ between two frames (top-left origin, as the image
// rows run); empty when none do.
struct Changed {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool Empty() const { return right < left; }
};

Changed Difference(const Image& a, const Image& b) {
    Changed c{a.width, a.height, -1, -1};
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * a.width + x) * 3;
            if (std::equal(&a.rgb[i], &a.rgb[i] + 3, &b.rgb[i])) continue;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, y);
            c.bottom = std::max(c.bottom, y);
        }
    }
    return c;
}

class PressLook : public testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents(registry);
        // A returning player: the menu opens without its welcome panel.
        platform.memoryRecord.SetInt(BeginnerTotalScoreKey, 0);
        platform.memoryRecord.SetInt(CoinsKey, 100);
        platform.memoryRecord.SetInt(LivesKey, 3);
        platform.grabOverride = &screen;
        game = std::make_unique<HeadlessGame>(platform, registry);
        game->engine().SetDrawer(screen.Drawer());
        game->engine().LoadSceneNow("GameScreens");
        game->Frames(2);
    }
    Image Frame() { return screen.CaptureFrame().value(); }

    // Every button on top where it is drawn, in scene order.
    std::vector<const SceneObject*> ButtonsOnTop() {
        std::vector<const SceneObject*> out;
        for (const auto& o : game->scene().objects) {
            if (!o->isButton || !o->ShownInHierarchy()) continue;
            const Vec3 c = o->ScreenCenter();
            if (game->scene().ButtonAt(Vec2{c.x, c.y}) == o.get()) out.push_back(o.get());
        }
        return out;
    }

    // Presses the button, slides off it onto the empty background and lets go there.
    void PressAndSlideOff(const SceneObject& button, const Vec2 off) {
        SCOPED_TRACE(button.name);
        const Image rest = Frame();
        const Vec3 c = button.ScreenCenter();
        const Vec2 size = button.ScreenSize();
        game->TouchFrame(TouchPhase::Began, Vec2{c.x, c.y});
        const Changed held = Difference(rest, Frame());
        ASSERT_FALSE(held.Empty()) << "a held button looks as at rest";
        // Only the button and what lies on it change (its shadow falls 6 px below).
        const float top = kScreenHeight - (c.y + size.y / 2);
        EXPECT_GE(held.left, c.x - size.x / 2 - 2);
        EXPECT_LE(held.right, c.x + size.x / 2 + 2);
        EXPECT_GE(held.top, top - 2);
        EXPECT_LE(held.bottom, top + size.y + 8);
        game->TouchFrame(TouchPhase::Stationary, Vec2{c.x, c.y});
        EXPECT_FALSE(Difference(rest, Frame()).Empty()) << "still held";
        game->TouchFrame(TouchPhase::Moved, off);
        EXPECT_TRUE(Difference(rest, Frame()).Empty()) << "slid off: as at rest";
        game->TouchFrame(TouchPhase::Ended, off);
        game->Frames(1);
        EXPECT_TRUE(Difference(rest, Frame()).Empty()) << "released off it: nothing ran";
    }

    ComponentRegistry registry;
    HeadlessPlatform platform;
    SoftwareScreen screen;
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(PressLook, EveryButtonLooksPressedWhileHeldAndAsBeforeAfterSlidingOff) {
    const Vec2 off{10.0f, 640.0f};  // the menu's empty left edge
    for (const char* screenName : {"MainMenu", "DifficultyScreen"}) {
        SCOPED_TRACE(screenName);
        if (!game->Shown(screenName)) {
            game->Tap("PlayButton");
            game->Frames(1);
        }
        ASSERT_TRUE(game->Shown(screenName));
        const std::vector<const SceneObject*> buttons = ButtonsOnTop();
        EXPECT_GE(buttons.size(), 5u);
        for (const SceneObject* b : buttons) {
            ASSERT_EQ(game->scene().ButtonAt(off), nullptr);
            PressAndSlideOff(*b, off);
            EXPECT_TRUE(game->Shown(screenName)) << b->name << ": sliding off ran it";
        }
    }
}

// Released on it, the button runs as it always did, and the next frame shows no press.
TEST_F(PressLook, AReleaseOnTheButtonRunsItAndEndsThePress) {
    const Vec2 play = game->CenterOf("PlayButton");
    game->TouchFrame(TouchPhase::Began, play);
    EXPECT_TRUE(game->scene().FindAny("PlayButton")->held);
    EXPECT_TRUE(game->Shown("MainMenu")) << "nothing runs on the press";
    game->TouchFrame(TouchPhase::Ended, play);
    EXPECT_FALSE(game->scene().FindAny("PlayButton")->held);
    EXPECT_TRUE(game->Shown("DifficultyScreen"));
}

}  // namespace
}  // namespace zk
