// The fixed board's answer slots as drawn: a drop with the finger anywhere on a slot's yellow
// face fills that slot, and a drop just off the face fills nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "../pixels.h"
#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "platform/sdl/software_screen.h"

namespace zk {
namespace {

constexpr Rgb kYellow{0xFF, 0xD1, 0x66};

// The drawn face's pixels, as touch points: [left, right) x [bottom, top).
struct Face {
    float left, right, bottom, top;
};

struct Case {
    const char* where;
    float x, y;  // 0..1 across the face, or just outside it at -1 and 2
    bool lands;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.where; }
};

class FixedBoardDrop : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        RegisterGameComponents(registry);
        game = std::make_unique<HeadlessGame>(platform, registry);
        game->engine().SetDrawer(screen.Drawer());
    }

    void Load() {
        game->engine().LoadSceneNow("FixedBoard");
        game->Frames(1);
    }

    // The yellow along the slot's middle row and column, walked out from its centre.
    Face FaceOf(const std::string& slot) {
        const auto img = screen.CaptureFrame();
        EXPECT_TRUE(img);
        const Vec2 c = game->CenterOf(slot);
        auto yellow = [&](float x, float y) { return Near(PixelAt(*img, Vec2{x, y}), kYellow); };
        EXPECT_TRUE(yellow(c.x, c.y)) << slot;
        Face f{c.x, c.x, c.y, c.y};
        while (yellow(f.left - 1, c.y)) f.left -= 1;
        while (yellow(f.right + 1, c.y)) f.right += 1;
        while (yellow(c.x, f.bottom - 1)) f.bottom -= 1;
        while (yellow(c.x, f.top + 1)) f.top += 1;
        // Whole pixels: from the first yellow one's edge to the last one's far edge.
        return Face{std::floor(f.left), std::floor(f.right) + 1, std::floor(f.bottom),
                    std::floor(f.top) + 1};
    }

    // The centre of the pixel at a fraction across the face; -1 and 2 are the pixels just
    // outside it.
    static float Across(float from, float to, float t) {
        if (t < 0) return from - 0.5f;
        if (t > 1) return to + 0.5f;
        return std::clamp(from + (to - from) * t, from + 0.5f, to - 0.5f);
    }

    // Picks up the first clue and lets go with the finger at `at`.
    void DropAt(Vec2 at) {
        const Vec2 from = game->CenterOf("ImageQ1");
        game->TouchFrame(TouchPhase::Began, from);
        game->TouchFrame(TouchPhase::Moved, Vec2{(from.x + at.x) / 2, (from.y + at.y) / 2});
        game->TouchFrame(TouchPhase::Moved, at);
        game->TouchFrame(TouchPhase::Ended, at);
    }

    ComponentRegistry registry;
    HeadlessPlatform platform;
    SoftwareScreen screen;
    std::unique_ptr<HeadlessGame> game;
};

TEST_P(FixedBoardDrop, LandsExactlyOnTheYellow) {
    const Case& c = GetParam();
    for (int s = 1; s <= 3; ++s) {
        Load();  // every slot empty again
        const std::string slot = "ImageA" + std::to_string(s);
        const Face f = FaceOf(slot);
        const Vec2 at{Across(f.left, f.right, c.x), Across(f.bottom, f.top, c.y)};
        DropAt(at);
        for (int other = 1; other <= 3; ++other) {
            const std::string name = "ImageA" + std::to_string(other);
            EXPECT_EQ(!game->TextOf(name).empty(), c.lands && other == s)
                << c.where << " of " << slot << " at " << at.x << "," << at.y << ": " << name;
        }
    }
    EXPECT_TRUE(platform.log.lines.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Points, FixedBoardDrop,
    ::testing::Values(Case{"Centre", 0.5f, 0.5f, true}, Case{"LeftEdge", 0, 0.5f, true},
                      Case{"RightEdge", 1, 0.5f, true}, Case{"BottomEdge", 0.5f, 0, true},
                      Case{"TopEdge", 0.5f, 1, true}, Case{"NearTopLeft", 0.1f, 0.9f, true},
                      Case{"NearBottomRight", 0.9f, 0.1f, true}, Case{"JustLeft", -1, 0.5f, false},
                      Case{"JustRight", 2, 0.5f, false}, Case{"JustBelow", 0.5f, -1, false},
                      Case{"JustAbove", 0.5f, 2, false}, Case{"OffACorner", -1, 2, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.where); });

}  // namespace
}  // namespace zk
