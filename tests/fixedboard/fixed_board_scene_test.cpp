/*
 * Loads the FixedBoard scene in a headless game and checks its layout, its digits and one drag.
 * The fixture registers the components before it builds the game, then loads the scene and runs
 * one frame, so each test starts from a freshly loaded board. Layout is read from the scene
 * objects, digits from their text, and the second level is written through a probe around the
 * running GameScene component. Two of the tests also require the platform log to stay empty.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "probes.h"

namespace zk {
namespace {

class FixedBoardSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents(registry_);
        game_ = std::make_unique<HeadlessGame>(platform_, registry_);
        game_->engine().LoadSceneNow("FixedBoard");
        game_->Frames(1);
    }
    // Throws instead of returning null, so a missing object fails the test with its name and
    // callers can use the reference directly.
    SceneObject& Get(const std::string& name) {
        SceneObject* o = game_->scene().Find(name);
        if (o == nullptr) throw std::runtime_error("not shown: " + name);
        return *o;
    }

    HeadlessPlatform platform_;
    ComponentRegistry registry_;
    // Declared last so that it is destroyed first, before the platform and the registry it was
    // built from.
    std::unique_ptr<HeadlessGame> game_;
};

// The fifteen clues followed by the three answer slots, 18 names in all.
std::vector<std::string> BoardObjects() {
    std::vector<std::string> names;
    for (int n = 1; n <= 15; ++n) names.push_back("ImageQ" + std::to_string(n));
    for (int n = 1; n <= 3; ++n) names.push_back("ImageA" + std::to_string(n));
    return names;
}

TEST_F(FixedBoardSceneTest, CarriesBothComponentsOnAScreenCanvas) {
    EXPECT_NE(game_->engine().Find<MoveByTouch>("MoveByTouch"), nullptr);
    EXPECT_NE(game_->engine().Find<GameScene>("GameScene"), nullptr);
    const SceneObject& screen = Get("GameScreen");
    ASSERT_TRUE(screen.canvas.has_value());
    EXPECT_EQ(*screen.canvas, CanvasMode::Screen);
    EXPECT_FLOAT_EQ(screen.canvasScale, 1.0f);
    for (const std::string& name : BoardObjects()) {
        const SceneObject& o = Get(name);
        // World units are pixels: the drawn centre is the world position.
        EXPECT_EQ(o.ScreenCenter(), o.WorldPosition()) << name;
    }
    EXPECT_TRUE(platform_.log.lines.empty());
}

TEST_F(FixedBoardSceneTest, CluesShareTheSizeOfImageQ1AndNoBoxesOverlap) {
    const Vec2 size = Get("ImageQ1").sizeDelta;
    for (int n = 2; n <= 15; ++n) {
        EXPECT_EQ(Get("ImageQ" + std::to_string(n)).sizeDelta, size) << n;
    }
    const std::vector<std::string> names = BoardObjects();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Starting at i + 1 compares each pair once and no object with itself, which makes 153
        // pairs for 18 objects.
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            const SceneObject& a = Get(names[i]);
            const SceneObject& b = Get(names[j]);
            const Vec3 ca = a.ScreenCenter(), cb = b.ScreenCenter();
            const Vec2 sa = a.ScreenSize(), sb = b.ScreenSize();
            // Two boxes are apart when their centres differ on either axis by more than half the
            // sum of their sizes. Widths of 80 and 60 need more than 70 between centres; boxes
            // that just touch count as overlapping.
            const bool apart = std::abs(ca.x - cb.x) > (sa.x + sb.x) / 2 ||
                               std::abs(ca.y - cb.y) > (sa.y + sb.y) / 2;
            EXPECT_TRUE(apart) << names[i] << " and " << names[j];
        }
    }
    // A drop can reach one slot at a time.
    for (const char* a : {"ImageA1", "ImageA2"}) {
        // Pairs each slot with its right-hand number, A1 with A2 and A2 with A3. The gap between
        // centres must exceed the width of a clue, which is the size of the digit being dragged.
        const std::string b = a == std::string("ImageA1") ? "ImageA2" : "ImageA3";
        EXPECT_GT(std::abs(Get(a).WorldPosition().x - Get(b).WorldPosition().x), size.x);
    }
}

TEST_F(FixedBoardSceneTest, ShownDigitsAreLevelOne) {
    // The scene's hint sentences are written for the digits it ships with.
    std::string shown;
    // Joined in clue order, so character n of the string is the digit on ImageQn and a mismatch
    // shows which clue is wrong.
    for (int n = 1; n <= 15; ++n) shown += game_->TextOf("ImageQ" + std::to_string(n));
    EXPECT_EQ(shown, "237706102503352");
    GameSceneProbe probe(game_->engine().Find<GameScene>("GameScene"));
    // Writing another level and reading the same images again shows that the digits follow the
    // level and are not fixed in the scene.
    probe.Write(2);
    shown.clear();
    for (int n = 1; n <= 15; ++n) shown += game_->TextOf("ImageQ" + std::to_string(n));
    EXPECT_EQ(shown, "038497918724391");  // the clue images carry the table's clue digits
}

TEST_F(FixedBoardSceneTest, DraggingImageQ7FillsASlot) {
    // Taken before the drag, because the clue has to be back at this place once it is dropped.
    const Vec2 start = game_->CenterOf("ImageQ7");
    game_->Drag("ImageQ7", "ImageA3");
    // ImageQ7 carries the seventh digit of 237706102503352, which is 1. Just the slot under the
    // drop may receive it.
    EXPECT_EQ(game_->TextOf("ImageA3"), "1");
    EXPECT_EQ(game_->TextOf("ImageA1"), "");
    EXPECT_EQ(game_->TextOf("ImageA2"), "");
    EXPECT_EQ(game_->CenterOf("ImageQ7").x, start.x);
    EXPECT_EQ(game_->CenterOf("ImageQ7").y, start.y);
    EXPECT_TRUE(platform_.log.lines.empty());
}

}  // namespace
}  // namespace zk
