// Where a dragged digit lands: the digit is drawn 50 px above the finger, so a drop counts
// with the drawn digit over a slot's face and with the finger on the face, at every difficulty.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../returning_player.h"
#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "record/saved_record.h"

namespace zk {
namespace {

struct Case {
    const char* button;
    int slots;
};

class BoardDrop : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        game = StartReturningPlayer(platform, registry, 100);
        game->Tap("PlayButton");
        game->Tap(std::string(GetParam().button) + "Button");
        ASSERT_TRUE(game->Shown("GameScreen"));
    }

    static std::string Slot(int s) { return "ImageA" + std::to_string(s); }

    // The yellow face's half size, as the scene draws it.
    Vec2 HalfFace(int s) {
        const SceneObject* o = game->scene().FindAny(Slot(s));
        const Vec2 size = o->ScreenSize();
        auto style = [&](const char* key, float fallback) {
            auto it = o->style.find(key);
            return it == o->style.end() ? fallback : std::strtof(it->second.c_str(), nullptr);
        };
        return Vec2{style("face-width", size.x) / 2, style("face-height", size.y) / 2};
    }

    // Picks up the first clue cell, moves, and lets go with the finger at `end`.
    void DropAt(Vec2 end) {
        const Vec2 from = game->CenterOf("ImageQ01");
        game->TouchFrame(TouchPhase::Began, from);
        for (int i = 1; i <= 4; ++i) {
            const float f = static_cast<float>(i) / 4.0f;
            game->TouchFrame(TouchPhase::Moved,
                             Vec2{from.x + (end.x - from.x) * f, from.y + (end.y - from.y) * f});
        }
        game->TouchFrame(TouchPhase::Ended, end);
    }

    // Which shown slots hold a digit, slot by slot ("1" or "0").
    std::string Filled() {
        std::string out;
        for (int s = 1; s <= GetParam().slots; ++s)
            out += game->TextOf(Slot(s)).empty() ? '0' : '1';
        return out;
    }
    std::string Only(int s) {
        std::string out(static_cast<std::size_t>(GetParam().slots), '0');
        out[static_cast<std::size_t>(s - 1)] = '1';
        return out;
    }

    ComponentRegistry registry;
    HeadlessPlatform platform;
    std::unique_ptr<HeadlessGame> game;
};

TEST_P(BoardDrop, TheDrawnDigitOverTheFaceFillsThatSlot) {
    const std::string digit = game->TextOf("ImageQ01");
    ASSERT_FALSE(digit.empty());
    for (int s = 1; s <= GetParam().slots; ++s) {
        const Vec2 c = game->CenterOf(Slot(s));
        const Vec2 f = HalfFace(s);
        // The finger 50 px below the centre, and below each corner of the face (1 px inside).
        const std::vector<Vec2> ends{{c.x, c.y - 50},
                                     {c.x - f.x + 1, c.y - 50 - f.y + 1},
                                     {c.x + f.x - 1, c.y - 50 - f.y + 1},
                                     {c.x - f.x + 1, c.y - 50 + f.y - 1},
                                     {c.x + f.x - 1, c.y - 50 + f.y - 1}};
        for (const Vec2& end : ends) {
            DropAt(end);
            EXPECT_EQ(Filled(), Only(s)) << Slot(s) << " at " << end.x << ", " << end.y;
            EXPECT_EQ(game->TextOf(Slot(s)), digit);
            game->Tap("ResetButton");
        }
    }
}

TEST_P(BoardDrop, TheFingerOnTheFaceFillsThatSlot) {
    for (int s = 1; s <= GetParam().slots; ++s) {
        const Vec2 c = game->CenterOf(Slot(s));
        const Vec2 f = HalfFace(s);
        const std::vector<Vec2> ends{
            {c.x, c.y}, {c.x - f.x + 1, c.y + f.y - 1}, {c.x + f.x - 1, c.y - f.y + 1}};
        for (const Vec2& end : ends) {
            DropAt(end);
            EXPECT_EQ(Filled(), Only(s)) << Slot(s) << " at " << end.x << ", " << end.y;
            game->Tap("ResetButton");
        }
    }
}

TEST_P(BoardDrop, ADropAwayFromEverySlotFillsNone) {
    const std::string none(static_cast<std::size_t>(GetParam().slots), '0');
    std::vector<Vec2> ends{{360, 200}, {40, 980}, {360, 760}};
    // Half-way between two neighbouring slots, level with them and 50 px lower.
    for (int s = 1; s < GetParam().slots; ++s) {
        const Vec2 a = game->CenterOf(Slot(s));
        const Vec2 b = game->CenterOf(Slot(s + 1));
        ends.push_back(Vec2{(a.x + b.x) / 2, a.y});
        ends.push_back(Vec2{(a.x + b.x) / 2, a.y - 50});
    }
    // Well below the face, past where a drawn digit could still cover it.
    const Vec2 c = game->CenterOf(Slot(1));
    ends.push_back(Vec2{c.x, c.y - 50 - HalfFace(1).y - 60});
    for (const Vec2& end : ends) {
        DropAt(end);
        EXPECT_EQ(Filled(), none) << "at " << end.x << ", " << end.y;
    }
}

// Every shown slot lies inside the screen with room to spare, whatever the difficulty.
TEST_P(BoardDrop, SlotsStayClearOfTheScreenEdges) {
    for (int s = 1; s <= GetParam().slots; ++s) {
        const Vec2 c = game->CenterOf(Slot(s));
        const Vec2 size = game->scene().FindAny(Slot(s))->ScreenSize();
        EXPECT_GE(c.x - size.x / 2, 16.0f) << Slot(s);
        EXPECT_LE(c.x + size.x / 2, kScreenWidth - 16.0f) << Slot(s);
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, BoardDrop,
                         ::testing::Values(Case{"Beginner", 2}, Case{"Easy", 3},
                                           Case{"Difficult", 3}, Case{"Insane", 4}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace zk
