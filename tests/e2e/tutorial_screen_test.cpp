// The tutorial as drawn: its picture of the board is the board the game lays out, at half
// size; "Step N of 8" stands centred under the title and the button row is balanced on every
// step, the first and the last included.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../pixels.h"
#include "../returning_player.h"
#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "platform/sdl/software_screen.h"

namespace zk {
namespace {

// DrawnAcross takes a pixel within 6 of this colour as empty, so it has to match what the tutorial
// shows behind its title, badge and buttons.
constexpr Rgb kBackground{0x1B, 0x24, 0x40};

struct Placed {
    Vec2 at;  // centre, relative to what it is placed in
    Vec2 size;
};

// Undoes a parent's position and scale so that objects from two scenes can be compared in board
// pixels. At scale 0.5, an object 90 px right of the origin and 40 px wide comes out at x 180 with
// width 80.
Placed PlaceIn(const SceneObject& o, Vec3 origin, float scale) {
    const Vec3 c = o.ScreenCenter();
    const Vec2 s = o.ScreenSize();
    return Placed{Vec2{(c.x - origin.x) / scale, (c.y - origin.y) / scale},
                  Vec2{s.x / scale, s.y / scale}};
}

// Plain containers have no colour, material, sprite or text of their own, so they fall out here
// and need no copy in the picture.
bool Draws(const SceneObject& o) {
    return o.imageColor || o.material != nullptr || !o.sprite.empty() ||
           (o.label && !o.label->text.empty());
}

// The walk starts at the object itself, so a root counts as being under itself.
bool Under(const SceneObject& o, std::string_view root) {
    for (const SceneObject* p = &o; p != nullptr; p = p->parent) {
        if (p->name == root) return true;
    }
    return false;
}

// Measures the real board first, then loads the tutorial and compares in both directions: each
// copy must match a board object, and each drawn board object must have a copy. The measurements
// are kept by value and by name because loading HowToPlay replaces the scene they came from.
TEST(TutorialPicture, IsTheBoardAsTheGameLaysItOutAtHalfSize) {
    HeadlessPlatform platform;
    ComponentRegistry registry;
    auto game = StartReturningPlayer(platform, registry, 250);
    game->Tap("PlayButton");
    game->Tap("EasyButton");  // three digits, as the picture shows
    ASSERT_TRUE(game->Shown("GameScreen"));
    const Vec3 screenCentre{kScreenWidth / 2.0f, kScreenHeight / 2.0f, 0.0f};
    std::map<std::string, Placed> board;
    std::vector<std::string> drawn;  // what a player sees of the board and its top bar
    // The map takes hidden objects too, so a copy can be looked up whatever state the board is in.
    // The drawn list is narrower, since it decides which objects must have a copy.
    for (const auto& o : game->scene().objects) {
        board[o->name] = PlaceIn(*o, screenCentre, 1.0f);
        if (o->ShownInHierarchy() && Draws(*o) &&
            (Under(*o, "GameScreen") || Under(*o, "GameHud"))) {
            drawn.push_back(o->name);
        }
    }

    game->engine().LoadSceneNow("HowToPlay");
    game->Frames(1);
    const SceneObject* picture = game->scene().FindAny("BoardMiniature");
    ASSERT_NE(picture, nullptr);
    const float scale = picture->canvasScale;
    EXPECT_FLOAT_EQ(scale, 0.5f);
    // Measured from its own centre and divided by its scale, the picture must come out as large as
    // the whole screen; otherwise the positions compared below would not share the board's frame.
    const Placed screen = PlaceIn(*picture, picture->ScreenCenter(), scale);
    EXPECT_FLOAT_EQ(screen.size.x, kScreenWidth);
    EXPECT_FLOAT_EQ(screen.size.y, kScreenHeight);

    // The board under the dim ("Mini") and the parts the steps light ("Lit") are copies of
    // board objects, placed and sized as the board's.
    std::map<std::string, int> copies;
    for (const auto& o : game->scene().objects) {
        for (const std::string_view prefix : {"Mini", "Lit"}) {
            // Searching from position 0 accepts the prefix at the start of a name and nowhere
            // else. MiniImageA1 is then compared with ImageA1.
            if (o->name.rfind(prefix, 0) != 0) continue;
            const std::string of = o->name.substr(prefix.size());
            const auto it = board.find(of);
            if (it == board.end()) {
                ADD_FAILURE() << o->name << " copies nothing of the board";
                continue;
            }
            const Placed p = PlaceIn(*o, picture->ScreenCenter(), scale);
            // The tolerance is in board pixels, after the division by scale, so half a pixel here
            // is a quarter of a pixel in the picture.
            EXPECT_NEAR(p.at.x, it->second.at.x, 0.5f) << o->name;
            EXPECT_NEAR(p.at.y, it->second.at.y, 0.5f) << o->name;
            EXPECT_NEAR(p.size.x, it->second.size.x, 0.5f) << o->name;
            EXPECT_NEAR(p.size.y, it->second.size.y, 0.5f) << o->name;
            ++copies[std::string(prefix)];
        }
    }
    // The loop above cannot notice a board object that was never copied, so this one goes from the
    // board to the picture.
    for (const std::string& name : drawn) {
        EXPECT_NE(game->scene().FindAny("Mini" + name), nullptr) << name << " is left out";
    }
    // Without a floor, a scene with no lit parts would pass the comparison, as there would be
    // nothing to compare.
    EXPECT_GE(copies["Lit"], 20) << "each step's part";
}

// The parameter is the step number, counted from 1. SetUp walks to that step and keeps one
// captured frame, which the tests measure in pixels, while positions and sizes still come from the
// live scene.
class TutorialScreen : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        RegisterGameComponents(registry);
        game = std::make_unique<HeadlessGame>(platform, registry);
        game->engine().LoadSceneNow("HowToPlay");
        game->Frames(1);
        // The tutorial opens on step 1, so step 4 takes three taps and step 8 takes seven. The
        // check of StepNumber afterwards is fatal, so a tap that did not advance stops the test
        // before anything is measured on the wrong step.
        for (int step = 1; step < GetParam(); ++step) {
            game->Tap("ForwardButton");
            game->Wait(0.6);
        }
        ASSERT_EQ(game->TextOf("StepNumber"), std::to_string(GetParam()));
        game->engine().SetDrawer(screen.Drawer());  // only the step's own frame is drawn
        game->Frames(1);
        img = *screen.CaptureFrame();
    }

    struct Span {
        float left, right;
        float Middle() const { return (left + right) / 2; }
    };

    // The leftmost and rightmost drawn pixels in the rows of an object's rectangle.
    Span DrawnAcross(const std::string& name) {
        const SceneObject* o = game->scene().FindAny(name);
        const float mid = o->ScreenCenter().y;
        const float half = o->ScreenSize().y / 2;
        // The span starts inside out, left at the far right and right at 0, so the first drawn
        // pixel sets both ends.
        Span s{kScreenWidth, 0};
        // The object gives just the rows, less one pixel at its top and bottom edges; the columns
        // run over the full screen width. Anything else drawn in those rows therefore widens the
        // span, which is how one button's name can measure a whole row.
        for (float y = mid - half + 1; y < mid + half - 1; y += 1) {
            for (float x = 0.5f; x < kScreenWidth; x += 1) {
                if (Near(PixelAt(img, Vec2{x, y}), kBackground, 6)) continue;
                // Samples sit at pixel centres, so half a pixel is taken off or added to reach the
                // edges: a lone pixel sampled at 10.5 gives a span from 10 to 11.
                s.left = std::min(s.left, x - 0.5f);
                s.right = std::max(s.right, x + 0.5f);
            }
        }
        return s;
    }

    // Screen y grows upwards, so the top edge is the centre plus half the height and the bottom
    // edge is the centre minus it.
    float Top(const std::string& name) {
        const SceneObject* o = game->scene().FindAny(name);
        return o->ScreenCenter().y + o->ScreenSize().y / 2;
    }
    float Bottom(const std::string& name) {
        const SceneObject* o = game->scene().FindAny(name);
        return o->ScreenCenter().y - o->ScreenSize().y / 2;
    }

    ComponentRegistry registry;
    HeadlessPlatform platform;
    SoftwareScreen screen;
    std::unique_ptr<HeadlessGame> game;
    Image img;
};

TEST_P(TutorialScreen, TheStepStandsCentredUnderTheTitle) {
    const Span title = DrawnAcross("TutorialTitle");
    const Span step = DrawnAcross("StepBadge");
    EXPECT_NEAR(step.Middle(), title.Middle(), 3.0f)
        << "step " << step.left << ".." << step.right << ", title " << title.left << ".."
        << title.right;
    // Agreeing with the title is not enough, as both could be shifted together, so the badge is
    // also held to the middle of the screen.
    EXPECT_NEAR(step.Middle(), kScreenWidth / 2.0f, 2.0f);
}

// ExitButton stands for the row: the scan takes in all that is drawn at its height. The space left
// of the row must equal the space right of it, so a row starting at 40 has to end at kScreenWidth
// minus 40, within 2 px.
TEST_P(TutorialScreen, TheButtonRowIsBalanced) {
    const Span row = DrawnAcross("ExitButton");
    EXPECT_NEAR(row.Middle(), kScreenWidth / 2.0f, 1.0f) << row.left << ".." << row.right;
    EXPECT_NEAR(row.left, kScreenWidth - row.right, 2.0f);
}

TEST_P(TutorialScreen, TitleStepPictureTextAndButtonsStandApartTopToBottom) {
    const std::string box = "TextBox" + std::to_string(GetParam());
    ASSERT_TRUE(game->Shown(box));
    // Listed from top to bottom. The text box has a different name on each step, so its entry is a
    // placeholder that the loop replaces with box.
    const char* const order[] = {"TutorialTitle", "StepBadge", "BoardPicture", "", "ExitButton"};
    // Holds the bottom edge of the previous object, starting from the top of the screen. Each top
    // may touch that edge but not pass it, and no bottom may fall below 0.
    float above = kScreenHeight;
    for (const char* name : order) {
        const std::string n = *name != '\0' ? name : box;
        EXPECT_LE(Top(n), above) << n;
        EXPECT_GE(Bottom(n), 0.0f) << n;
        above = Bottom(n);
    }
}

// The first, a middle and the last step are run; they appear as Step1, Step4 and Step8 in the test
// names.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialScreen, ::testing::Values(1, 4, 8),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Step" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace zk
