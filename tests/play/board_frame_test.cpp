// The board's frame step: timer, pick-up and drop, cancelled touches, overlapping boxes,
// missing objects, the reset and quit buttons, and its diagnostic lines.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board_fixture.h"

namespace zk {
namespace {

// Starts every test on a board with a running game: the base SetUp builds the returning player's
// scene, then the level handler is called. Call counts log lines, so a handler that logs anything
// at all fails the setup.
class Frame : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_TRUE(Call("InsaneLevel"));
    }
    Vec2 Center(const std::string& name) {
        const Vec3 c = Object(name).ScreenCenter();
        return Vec2{c.x, c.y};
    }
    void Touch(TouchPhase phase, Vec2 at) { game->TouchFrame(phase, at); }
    // Positions go through world units and back, so allow for rounding.
    void ExpectAt(const std::string& name, Vec2 at) {
        const Vec2 c = Center(name);
        EXPECT_NEAR(c.x, at.x, 1e-3) << name;
        EXPECT_NEAR(c.y, at.y, 1e-3) << name;
    }
};

TEST_F(Frame, TimerLabelRoundsToWholeSeconds) {
    struct Row {
        float before, dt;
        const char* label;
    };
    // The sum is rounded to the nearest second, with the half going up: 0.49 shows 0, 0.5 shows 1,
    // and 1.0 + 0.6 shows 2. The last row gives 59.6 and must read "60 sec", with no change to
    // minutes.
    const Row rows[] = {{0.0f, 0.4f, "0 sec"}, {0.0f, 0.49f, "0 sec"}, {0.0f, 0.5f, "1 sec"},
                        {1.0f, 0.4f, "1 sec"}, {1.0f, 0.6f, "2 sec"},  {59.0f, 0.6f, "60 sec"}};
    for (const Row& r : rows) {
        probe->SetTimeTicker(r.before);
        platform.frameTime.dt = r.dt;
        game->Frames(1);
        EXPECT_EQ(Text("TimerText"), r.label) << r.before << " + " << r.dt;
    }
}

TEST_F(Frame, TheTimerStandsStillDuringAChallenge) {
    game->Frames(3);
    const float t = probe->TimeTicker();
    probe->SetChallengeFriends(true);
    game->Frames(3);
    // Exact equality is meant: a frame during a challenge must add nothing, not merely little.
    EXPECT_EQ(probe->TimeTicker(), t);
}

TEST_F(Frame, PickUpBoxEdgesAreInclusive) {
    // About 39.01 pixels to each side of the cell's centre.
    const float reach = 60.0f / 1.538f;
    const Vec2 c = Center(CellName(1));
    const float right = c.x + reach, left = c.x - reach, top = c.y + reach, bottom = c.y - reach;
    const float inf = INFINITY;
    struct Row {
        Vec2 at;
        bool hit;
    };
    // The edge values themselves must hit, and nextafter gives the closest float beyond each edge,
    // which must miss. A comparison changed from inclusive to strict would fail here.
    const Row rows[] = {{{right, c.y}, true},
                        {{left, c.y}, true},
                        {{c.x, top}, true},
                        {{c.x, bottom}, true},
                        {{right, top}, true},
                        {{std::nextafter(right, inf), c.y}, false},
                        {{std::nextafter(left, -inf), c.y}, false},
                        {{c.x, std::nextafter(top, inf)}, false},
                        {{c.x, std::nextafter(bottom, -inf)}, false}};
    for (const Row& r : rows) {
        Touch(TouchPhase::Began, r.at);
        EXPECT_EQ(probe->Dragging(), r.hit) << r.at.x << ", " << r.at.y;
        if (r.hit) {
            EXPECT_EQ(probe->MovedObj(), CellName(1));
            ExpectAt(CellName(1), r.at);  // the cell jumps under the finger
        }
        // Ending the touch at the same spot finds no slot, so the cell returns to its start and
        // the next row meets the same layout.
        Touch(TouchPhase::Ended, r.at);
        ExpectAt(CellName(1), c);
        EXPECT_FALSE(probe->Dragging());
    }
}

TEST_F(Frame, TheDraggedDigitFollowsFiftyPixelsAboveTheFinger) {
    const Vec2 home = Center(CellName(6));
    Touch(TouchPhase::Began, home);
    // The spot where the cell lay is remembered at pick-up, and a drop that finds no slot sends it
    // back there.
    EXPECT_EQ(probe->MovedObjVect(), (Vec3{home.x, home.y, 7.0f}));
    Touch(TouchPhase::Moved, Vec2{200, 300});
    // The finger is at y 300, so the digit is drawn at 350 and stays visible above it.
    ExpectAt(CellName(6), Vec2{200.0f, 350.0f});
    Touch(TouchPhase::Stationary, Vec2{10, 10});
    EXPECT_NEAR(Center(CellName(6)).y, 350.0f, 1e-3) << "a stationary touch changes nothing";
    // No slot is near this point, so the cell goes home and slot 1 stays empty.
    Touch(TouchPhase::Ended, Vec2{5, 5});
    ExpectAt(CellName(6), Vec2{home.x, home.y});
    EXPECT_FALSE(probe->SlotFilled(1));
}

TEST_F(Frame, ADropCopiesTheDigitIntoAnEmptySlotOnly) {
    const std::string digit = Text(CellName(1));
    game->Drag(CellName(1), "ImageA1");
    EXPECT_EQ(Text("ImageA1"), digit);
    // The cell keeps its digit after the drop, so the same digit can be used again.
    EXPECT_EQ(Text(CellName(1)), digit);
    EXPECT_TRUE(probe->SlotFilled(1));

    // On the filled slot: nothing changes and the cell goes home.
    const Vec2 home = Center(CellName(2));
    // Cell 2 gets a digit that differs from the one in the slot; with equal digits an overwrite
    // would go unnoticed.
    Cell(2).label->text = digit == "9" ? "8" : "9";
    game->Drag(CellName(2), "ImageA1");
    EXPECT_EQ(Text("ImageA1"), digit);
    ExpectAt(CellName(2), Vec2{home.x, home.y});
    EXPECT_FALSE(probe->Dragging());
}

TEST_F(Frame, ATouchOutsideEveryBoxDoesNothing) {
    // The touch begins off every cell, so no drag opens, and the move and release over a slot have
    // nothing to drop.
    Touch(TouchPhase::Began, Vec2{360, 1100});
    Touch(TouchPhase::Moved, Center("ImageA1"));
    Touch(TouchPhase::Ended, Center("ImageA1"));
    EXPECT_FALSE(probe->Dragging());
    EXPECT_FALSE(probe->SlotFilled(1));
}

TEST_F(Frame, ACancelledTouchKeepsTheDragOpen) {
    const std::string digit = Text(CellName(3));
    Touch(TouchPhase::Began, Center(CellName(3)));
    // A cancel neither drops the cell nor sends it home, so the drag lasts until a touch ends,
    // here over ImageA2.
    Touch(TouchPhase::Canceled, Vec2{100, 100});
    EXPECT_TRUE(probe->Dragging());
    Touch(TouchPhase::Moved, Vec2{300, 400});
    EXPECT_NEAR(Center(CellName(3)).y, 450.0f, 1e-3) << "the next touch's moves continue it";
    Touch(TouchPhase::Ended, Center("ImageA2"));
    EXPECT_EQ(Text("ImageA2"), digit);
}

TEST_F(Frame, OverlappingPickUpBoxesMoveOnlyTheDraggedCell) {
    // Cell 2 laid 40 px right of cell 1: the boxes overlap between them. Cell 2 is tested after
    // cell 1, so it is the one picked up.
    Cell(2).localPosition = Cell(1).localPosition;
    Cell(2).localPosition.x += 40.0f;
    const Vec2 home1 = Center(CellName(1));
    // Each box reaches about 39 pixels from its centre. Seen from cell 1, its own box ends near
    // +39 and that of cell 2 starts near +1, so +20 lies in both.
    const Vec2 at{home1.x + 20.0f, home1.y};
    Touch(TouchPhase::Began, at);
    EXPECT_EQ(probe->MovedObj(), CellName(2));
    EXPECT_NEAR(Center(CellName(1)).x, home1.x, 1e-3) << "cell 1 stays where it was";
    EXPECT_NEAR(Center(CellName(2)).x, at.x, 1e-3);
    Touch(TouchPhase::Ended, at);
    EXPECT_NEAR(Center(CellName(2)).x, home1.x + 40.0f, 1e-3);
}

TEST_F(Frame, PickingUpAnotherCellDuringAnOpenDragSendsTheFirstHome) {
    const Vec2 home3 = Center(CellName(3));
    Touch(TouchPhase::Began, home3);
    Touch(TouchPhase::Moved, Vec2{100, 800});
    Touch(TouchPhase::Canceled, Vec2{100, 800});
    // The drag of cell 3 is still open after the cancel. Taking up cell 4 must first put cell 3
    // back, or it would be left lying at its last position.
    Touch(TouchPhase::Began, Center(CellName(4)));
    EXPECT_EQ(probe->MovedObj(), CellName(4));
    ExpectAt(CellName(3), Vec2{home3.x, home3.y});

    // The same cell picked up again keeps its real home.
    const Vec2 home4 = Vec2{probe->MovedObjVect().x, probe->MovedObjVect().y};
    Touch(TouchPhase::Moved, Vec2{500, 800});
    Touch(TouchPhase::Canceled, Vec2{500, 800});
    // The move to y 800 drew the cell at 850, so this touch hits it where it now lies.
    Touch(TouchPhase::Began, Vec2{500, 850});
    EXPECT_EQ(probe->MovedObj(), CellName(4));
    Touch(TouchPhase::Ended, Vec2{5, 5});
    // Had the second pick-up saved the cell's current place as its home, it would come back to
    // (500, 850) instead.
    ExpectAt(CellName(4), Vec2{home4.x, home4.y});
}

TEST_F(Frame, ADropFillsOneSlotEvenWhereSlotBoxesOverlap) {
    // Both slots now share one spot, so the drop lies in both boxes and only the first may take
    // the digit.
    Object("ImageA2").localPosition = Object("ImageA1").localPosition;
    const std::string digit = Text(CellName(1));
    game->Drag(CellName(1), "ImageA1");
    EXPECT_EQ(Text("ImageA1"), digit);
    EXPECT_TRUE(probe->SlotFilled(1));
    EXPECT_FALSE(probe->SlotFilled(2)) << "not marked filled with an empty text";
}

TEST_F(Frame, ResetDuringADragEmptiesTheSlotsAndKeepsTheDrag) {
    game->Drag(CellName(1), "ImageA1");
    // The drag opens after slot 1 is filled, so the reset has both a slot to empty and a drag it
    // must leave alone.
    Touch(TouchPhase::Began, Center(CellName(5)));
    Touch(TouchPhase::Moved, Vec2{200, 700});
    ASSERT_TRUE(Call("ResetBtn"));
    EXPECT_EQ(Text("ImageA1"), "");
    EXPECT_FALSE(probe->SlotFilled(1));
    EXPECT_TRUE(probe->Dragging());
    // The finger was last at y 700, so 750 shows that the cell was not sent home by the reset.
    EXPECT_NEAR(Center(CellName(5)).y, 750.0f, 1e-3);
}

TEST_F(Frame, AMissingObjectEndsOnlyThatFrame) {
    Touch(TouchPhase::Began, Center(CellName(1)));
    Cell(1).shown = false;  // the dragged cell can no longer be found
    const std::size_t before = platform.log.lines.size();
    Touch(TouchPhase::Moved, Vec2{300, 300});
    // The failed lookup costs one log line and the rest of that frame; it must not stop the game.
    EXPECT_EQ(platform.log.lines.size(), before + 1);
    const float t = probe->TimeTicker();
    game->Frames(2);
    EXPECT_GT(probe->TimeTicker(), t) << "the next frames run";
}

TEST_F(Frame, TouchesBeforeAnyGameAreIgnored) {
    BoardFixture::TearDown();
    // A separate registry, platform and game are used because the fixture has already started a
    // level. This scene is loaded without one, so its board has no running game.
    ComponentRegistry r;
    RegisterGameComponents(r);
    HeadlessPlatform p;
    HeadlessGame g(p, r);
    g.engine().LoadSceneNow("GameScreens");
    g.Frames(1);
    g.TouchFrame(TouchPhase::Began, g.CenterOf(CellName(1)));
    // A touch that starts a drag logs "Began" on a running board, so a count of zero shows that
    // this one was dropped early.
    EXPECT_EQ(p.log.Count("Began"), 0);
    EXPECT_EQ(g.TextOf("TimerText"), "0 sec");
}

TEST_F(Frame, DiagnosticLines) {
    platform.log.lines.clear();
    game->Drag(CellName(1), "ImageA1", 1);
    const auto& lines = platform.log.lines;
    // One line for the start, twenty for the cells, one for the end and one for the home position
    // make 23, so the last index is 22.
    ASSERT_EQ(lines.size(), 1u + 20u + 1u + 1u);
    EXPECT_EQ(lines[0], "Began");
    EXPECT_EQ(lines[1].rfind("ImageQ01 : (", 0), 0u) << lines[1];
    EXPECT_EQ(lines[8].rfind("ImageQ04 : (", 0), 0u) << "column 4 after column 3: " << lines[8];
    EXPECT_EQ(lines[21], "Ended");
    // Read after the drag, when the cell is back in place, so it matches the home position that
    // the last line prints with one decimal.
    const Vec2 home = Center(CellName(1));
    char point[96];
    std::snprintf(point, sizeof point, "(%.1f, %.1f, 7.0)", static_cast<double>(home.x),
                  static_cast<double>(home.y));
    EXPECT_EQ(lines[22], point);
}

TEST_F(Frame, QuitAsksTheAppToEnd) {
    EXPECT_FALSE(platform.app.quitRequested);
    game->Tap("BackButton");
    game->Tap("BackButton");  // hidden now: nothing
    EXPECT_FALSE(platform.app.quitRequested);
    // Tapping the back button did not ask to quit; the request comes only from this handler.
    ASSERT_TRUE(Call("QuitBtn"));
    EXPECT_TRUE(platform.app.quitRequested);
}

}  // namespace
}  // namespace zk
