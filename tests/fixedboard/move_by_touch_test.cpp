/*
 * Drives the board's drag and drop with simulated touches and checks positions, slot texts and
 * drag state. BoardLayout produces the scene text, the fixture loads it into a fresh game, and
 * touches go in frame by frame while a probe reads the component's state. A drag spans several
 * frames: began picks a clue up, moved carries it, ended fills slots and sends the image home.
 * What one touch leaves behind is the starting point of the next, so the order of calls in a test
 * matters.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "probes.h"

namespace zk {
namespace {

// A small board in world pixels: clue n sits in row (n-1)/3, column (n-1)%3 of a grid with
// 100 px pitch, 60 x 60 each, its label reading "d<n>". Slots sit low on the screen.
struct BoardLayout {
    float scale = 1.0f;
    std::map<std::string, Vec2> at;    // world position overrides
    std::map<std::string, Vec2> size;  // size overrides (canvas units)
    std::string slotText;

    Vec2 Position(const std::string& name) const {
        if (auto it = at.find(name); it != at.end()) return it->second;
        // ImageQ and ImageA are both six characters long, so the number starts at index 6 for
        // either. ImageQ7 gives n = 6, row 2, column 0, hence (100, 900); y falls as the row
        // number rises.
        if (name.rfind("ImageQ", 0) == 0) {
            const int n = std::stoi(name.substr(6)) - 1;
            const int row = n / 3;
            return Vec2{100.0f + 100.0f * static_cast<float>(n % 3),
                        1100.0f - 100.0f * static_cast<float>(row)};
        }
        const int n = std::stoi(name.substr(6)) - 1;
        return Vec2{100.0f + 150.0f * static_cast<float>(n), 300.0f};
    }

    std::string Xml() const {
        std::ostringstream x;
        x << "<scene name=\"Board\">\n<object name=\"GameScreen\" canvas=\"screen\" scale-factor=\""
          << scale << "\" w=\"720\" h=\"1280\">\n";
        // Positions are divided by the scale so that the canvas scaling restores them: at scale 2
        // the world point (600, 700) is written as (120, 30). Sizes are not divided, so a 60 unit
        // box covers 120 px there.
        auto object = [&](const std::string& name, const std::string& text) {
            const Vec2 p = Position(name);
            Vec2 s{60.0f, 60.0f};
            if (auto it = size.find(name); it != size.end()) s = it->second;
            // Local position relative to the canvas centre, in canvas units.
            x << "  <object name=\"" << name << "\" x=\"" << (p.x - 360.0f) / scale << "\" y=\""
              << (p.y - 640.0f) / scale << "\" w=\"" << s.x << "\" h=\"" << s.y
              << "\" color=\"#F5F1E6\" text=\"" << text << "\"/>\n";
        };
        for (int n = 1; n <= 15; ++n) object("ImageQ" + std::to_string(n), "d" + std::to_string(n));
        for (int n = 1; n <= 3; ++n) object("ImageA" + std::to_string(n), slotText);
        x << "</object>\n<component type=\"MoveByTouch\" on=\"GameScreen\">\n";
        for (int n = 1; n <= 15; ++n) {
            x << "  <label field=\"TA" << n << "\" object=\"ImageQ" << n << "\"/>\n";
        }
        for (int n = 1; n <= 3; ++n) {
            x << "  <label field=\"HA" << n << "\" object=\"ImageA" << n << "\"/>\n";
        }
        x << "</component>\n</scene>\n";
        return x.str();
    }
};

class MoveByTouchTest : public ::testing::Test {
protected:
    // Registration happens here, once per test, and not in Load, which can run many times on the
    // same registry.
    MoveByTouchTest() { RegisterGameComponents(registry_); }

    // A fresh platform and board each time, so a table of cases can load one per case.
    void Load(const BoardLayout& layout = {}) {
        // The old game was built on the old platform, so it has to go before that platform is
        // replaced.
        game_.reset();
        platform_ = std::make_unique<HeadlessPlatform>();
        game_ = std::make_unique<HeadlessGame>(*platform_, registry_);
        game_->engine().LoadSceneText(layout.Xml(), "board.xml");
        game_->Frames(1);  // start step
        probe_ =
            std::make_unique<MoveByTouchProbe>(game_->engine().Find<MoveByTouch>("MoveByTouch"));
    }
    Vec2 At(const std::string& name) {
        const Vec3 w = game_->scene().FindAny(name)->WorldPosition();
        return Vec2{w.x, w.y};
    }
    void Touch(TouchPhase phase, Vec2 p) { game_->TouchFrame(phase, p); }
    std::string Text(const std::string& name) { return game_->TextOf(name); }
    // Picks `clue` up at its centre, drags it to `to` and lets go.
    void DropOn(const std::string& clue, Vec2 to) { game_->DragPoints(At(clue), to, 3); }

    ComponentRegistry registry_;
    std::unique_ptr<HeadlessPlatform> platform_;
    std::unique_ptr<HeadlessGame> game_;
    std::unique_ptr<MoveByTouchProbe> probe_;
};

void ExpectAt(Vec2 actual, Vec2 expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
}

TEST_F(MoveByTouchTest, HitBoxIncludesItsEdgesAndNothingBeyond) {
    struct Case {
        float scale;
        Vec2 offset;  // from ImageQ1's centre
        bool picked;
    };
    // ImageQ1 is 60 x 60 canvas units: half box 30 px at scale 1, 60 px at scale 2.
    const std::vector<Case> cases = {
        {1, {30, 0}, true},      {1, {-30, 0}, true},     {1, {0, 30}, true},
        {1, {0, -30}, true},     {1, {30, 30}, true},     {1, {-30, -30}, true},
        {1, {30.5f, 0}, false},  {1, {-30.5f, 0}, false}, {1, {0, 30.5f}, false},
        {1, {0, -30.5f}, false}, {2, {60, -60}, true},    {2, {60.5f, 0}, false},
        {2, {0, -60.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " offset (" << c.offset.x
                                          << ", " << c.offset.y << ")");
        BoardLayout layout;
        layout.scale = c.scale;
        layout.at["ImageQ1"] = {600, 700};  // clear of the other boxes at either scale
        Load(layout);
        const Vec2 centre = At("ImageQ1");
        const Vec2 touch{centre.x + c.offset.x, centre.y + c.offset.y};
        Touch(TouchPhase::Began, touch);
        // The half sizes are measured on a miss as well, so they are checked before the two
        // outcomes part.
        EXPECT_FLOAT_EQ(probe_->HalfWidth(), 30.0f * c.scale);
        EXPECT_FLOAT_EQ(probe_->HalfHeight(), 30.0f * c.scale);
        EXPECT_EQ(probe_->Dragging(), c.picked);
        if (c.picked) {
            EXPECT_EQ(probe_->MovedObj(), "ImageQ1");
            // A picked image jumps so that its centre is under the finger; the grab offset is not
            // kept. The probe's vector holds the place it came from.
            ExpectAt(At("ImageQ1"), touch);
            const Vec3 start = probe_->MovedObjVector();
            ExpectAt(Vec2{start.x, start.y}, centre);
        } else {
            EXPECT_EQ(probe_->MovedObj(), "");
            ExpectAt(At("ImageQ1"), centre);
        }
    }
}

TEST_F(MoveByTouchTest, EveryBoxHasTheSizeOfImageQ1) {
    BoardLayout layout;
    layout.size["ImageQ5"] = {200, 200};
    Load(layout);
    const Vec2 c = At("ImageQ5");
    // ImageQ5 is centred at (200, 1000). The touch at (240, 1000) is within its own half width of
    // 100 px but past the 30 px taken from ImageQ1, and the box of ImageQ6 starts at x 270.
    Touch(TouchPhase::Began, {c.x + 40, c.y});  // inside its own rectangle, outside the box
    EXPECT_FALSE(probe_->Dragging());
    ExpectAt(At("ImageQ5"), c);
}

TEST_F(MoveByTouchTest, DroppingImageQ7OnAnEmptySlotWritesItsDigit) {
    Load();
    const Vec2 start = At("ImageQ7");
    const Vec2 slot = At("ImageA2");
    Touch(TouchPhase::Began, start);
    EXPECT_EQ(probe_->MovedObj(), "ImageQ7");
    EXPECT_EQ(probe_->MovedText(), "d7");

    const Vec2 halfway{(start.x + slot.x) / 2, (start.y + slot.y) / 2};
    Touch(TouchPhase::Moved, halfway);
    ExpectAt(At("ImageQ7"), halfway);  // follows the finger
    Touch(TouchPhase::Stationary, {slot.x + 5, slot.y});
    ExpectAt(At("ImageQ7"), halfway);  // a resting finger moves nothing
    // The drop point is 10 px off the slot's centre on both axes, inside the 30 px half box, while
    // the other two slots are at least 140 px away.
    Touch(TouchPhase::Moved, {slot.x + 10, slot.y - 10});
    Touch(TouchPhase::Ended, {slot.x + 10, slot.y - 10});

    EXPECT_EQ(Text("ImageA1"), "");
    EXPECT_EQ(Text("ImageA2"), "d7");
    EXPECT_EQ(Text("ImageA3"), "");
    EXPECT_FALSE(probe_->Filled(1));
    EXPECT_TRUE(probe_->Filled(2));
    EXPECT_FALSE(probe_->Filled(3));
    ExpectAt(At("ImageQ7"), start);  // back at once
    EXPECT_FALSE(probe_->Dragging());
    EXPECT_EQ(probe_->MovedObj(), "");
    EXPECT_EQ(probe_->MovedObjVector(), (Vec3{0, 0, 0}));
    EXPECT_EQ(probe_->MovedText(), "d7");  // kept until the next pick-up
}

TEST_F(MoveByTouchTest, DropAwayFromEverySlotOnlyReturnsTheImage) {
    Load();
    const Vec2 start = At("ImageQ3");
    DropOn("ImageQ3", {600, 600});
    for (const char* slot : {"ImageA1", "ImageA2", "ImageA3"}) EXPECT_EQ(Text(slot), "") << slot;
    ExpectAt(At("ImageQ3"), start);
    EXPECT_FALSE(probe_->Dragging());
}

TEST_F(MoveByTouchTest, TouchBeganDuringAnOpenDragPicksNothingUp) {
    Load();
    const Vec2 q1 = At("ImageQ1");
    const Vec2 q4 = At("ImageQ4");
    Touch(TouchPhase::Began, q1);
    Touch(TouchPhase::Moved, {500, 900});
    Touch(TouchPhase::Canceled, {500, 900});
    EXPECT_TRUE(probe_->Dragging());  // a cancelled touch leaves the drag open
    ExpectAt(At("ImageQ1"), {500, 900});

    Touch(TouchPhase::Began, q4);
    EXPECT_EQ(probe_->MovedObj(), "ImageQ1");
    ExpectAt(At("ImageQ4"), q4);

    const Vec2 slot = At("ImageA1");
    // The new touch carries on the old drag. Its end returns ImageQ1 to where it was first picked
    // up, since the second began did not replace the stored start.
    Touch(TouchPhase::Moved, slot);
    ExpectAt(At("ImageQ1"), slot);
    ExpectAt(At("ImageQ4"), q4);
    Touch(TouchPhase::Ended, slot);
    EXPECT_EQ(Text("ImageA1"), "d1");
    ExpectAt(At("ImageQ1"), q1);
    ExpectAt(At("ImageQ4"), q4);
}

TEST_F(MoveByTouchTest, OverlappingBoxesDragTheLaterImageAndLeaveTheEarlierInPlace) {
    BoardLayout layout;
    layout.at["ImageQ2"] = {120, 1100};  // ImageQ1 is at (100, 1100): boxes overlap by 40 px
    layout.at["ImageQ9"] = {110, 1120};
    Load(layout);
    // The touch is 10 px from the centres of ImageQ1 and ImageQ2 and 20 px below that of ImageQ9,
    // all within 30 px. The clues are tested in number order and the last hit wins.
    const Vec2 touch{110, 1100};  // inside the boxes of ImageQ1, ImageQ2 and ImageQ9
    Touch(TouchPhase::Began, touch);
    EXPECT_EQ(probe_->MovedObj(), "ImageQ9");
    EXPECT_EQ(probe_->MovedText(), "d9");
    ExpectAt(At("ImageQ9"), touch);
    // The earlier hits must not be left at the touch point when the later one takes over, nor
    // follow the finger afterwards.
    ExpectAt(At("ImageQ1"), {100, 1100});
    ExpectAt(At("ImageQ2"), {120, 1100});

    const Vec2 slot = At("ImageA3");
    Touch(TouchPhase::Moved, slot);
    ExpectAt(At("ImageQ1"), {100, 1100});
    ExpectAt(At("ImageQ2"), {120, 1100});
    Touch(TouchPhase::Ended, slot);
    EXPECT_EQ(Text("ImageA3"), "d9");
    ExpectAt(At("ImageQ9"), {110, 1120});
    ExpectAt(At("ImageQ1"), {100, 1100});
    ExpectAt(At("ImageQ2"), {120, 1100});
}

TEST_F(MoveByTouchTest, OneDropFillsEveryEmptySlotInItsBox) {
    BoardLayout layout;
    layout.at["ImageA1"] = {100, 300};
    layout.at["ImageA2"] = {150, 300};  // 50 px apart: one 60 px box can hold both centres
    Load(layout);
    // x 125 is 25 px from both slot centres, inside the 30 px half box, so one drop writes d5
    // twice; ImageA3 at x 400 stays out.
    DropOn("ImageQ5", {125, 300});
    EXPECT_EQ(Text("ImageA1"), "d5");
    EXPECT_EQ(Text("ImageA2"), "d5");
    EXPECT_EQ(Text("ImageA3"), "");
    EXPECT_TRUE(probe_->Filled(1));
    EXPECT_TRUE(probe_->Filled(2));
    EXPECT_FALSE(probe_->Filled(3));
}

TEST_F(MoveByTouchTest, FilledSlotKeepsItsDigit) {
    BoardLayout layout;
    // A text that is not empty shows that a slot counts as filled by its own flag and not by what
    // its label reads.
    layout.slotText = "?";
    Load(layout);
    // The start step marks the slots empty whatever they show.
    EXPECT_EQ(Text("ImageA1"), "?");
    DropOn("ImageQ1", At("ImageA1"));
    EXPECT_EQ(Text("ImageA1"), "d1");

    const Vec2 start = At("ImageQ2");
    // This drop hits a filled slot: d1 stays, yet the drag ends and the image goes home as after a
    // miss.
    DropOn("ImageQ2", At("ImageA1"));
    EXPECT_EQ(Text("ImageA1"), "d1");
    EXPECT_TRUE(probe_->Filled(1));
    ExpectAt(At("ImageQ2"), start);
    EXPECT_FALSE(probe_->Dragging());

    // All full: drags still work and still return, and no slot changes.
    DropOn("ImageQ3", At("ImageA2"));
    DropOn("ImageQ4", At("ImageA3"));
    const Vec2 q6 = At("ImageQ6");
    for (const char* slot : {"ImageA1", "ImageA2", "ImageA3"}) DropOn("ImageQ6", At(slot));
    EXPECT_EQ(Text("ImageA1"), "d1");
    EXPECT_EQ(Text("ImageA2"), "d3");
    EXPECT_EQ(Text("ImageA3"), "d4");
    ExpectAt(At("ImageQ6"), q6);
}

TEST_F(MoveByTouchTest, OnlyTheFirstFingerCounts) {
    Load();
    const Vec2 q1 = At("ImageQ1");
    const Vec2 q3 = At("ImageQ3");
    const Vec2 a1 = At("ImageA1");
    const Vec2 a3 = At("ImageA3");
    // Sends several touches in one frame, which the fixture's Touch does not do. The type needs
    // its zk:: prefix because that method hides the name inside the test.
    auto frame = [&](std::vector<zk::Touch> touches) {
        platform_->touch.Queue(std::move(touches));
        game_->Frames(1);
    };
    // The first finger is the first entry in the list. Here it lands on empty board, so the second
    // one, right on ImageQ1, picks nothing up.
    frame({{{600, 600}, TouchPhase::Began}, {q1, TouchPhase::Began}});
    EXPECT_FALSE(probe_->Dragging());
    ExpectAt(At("ImageQ1"), q1);

    // The second entry ends a touch in the same frame; it must not end the drag that the first has
    // just begun.
    frame({{q3, TouchPhase::Began}, {q1, TouchPhase::Ended}});
    EXPECT_EQ(probe_->MovedObj(), "ImageQ3");
    frame({{a1, TouchPhase::Moved}, {a3, TouchPhase::Moved}});
    ExpectAt(At("ImageQ3"), a1);
    frame({{a1, TouchPhase::Ended}, {a3, TouchPhase::Ended}});
    EXPECT_EQ(Text("ImageA1"), "d3");
    EXPECT_EQ(Text("ImageA3"), "");
    ExpectAt(At("ImageQ3"), q3);
}

TEST_F(MoveByTouchTest, BoxIsMeasuredAgainOnEveryFrameWithATouch) {
    Load();
    Touch(TouchPhase::Began, At("ImageQ8"));
    const Vec2 a2 = At("ImageA2");
    const Vec2 near{a2.x + 80, a2.y};  // outside a 30 px box, inside a 100 px one
    Touch(TouchPhase::Moved, near);
    // Growing ImageQ1 in mid-drag widens the box for the drop: 200 units give a half width of 100
    // px at scale 1. The finger, 80 px from ImageA2, was outside the old box and is inside the new
    // one.
    game_->scene().FindAny("ImageQ1")->sizeDelta = {200, 200};
    Touch(TouchPhase::Ended, near);
    EXPECT_FLOAT_EQ(probe_->HalfWidth(), 100.0f);
    EXPECT_EQ(Text("ImageA2"), "d8");
}

TEST_F(MoveByTouchTest, MissingClueImageEndsThePickUpTestsThere) {
    Load();
    // Hiding the image makes the component's lookup miss it, while FindAny still reaches it.
    game_->scene().FindAny("ImageQ3")->shown = false;
    Touch(TouchPhase::Began, At("ImageQ5"));  // tested after the missing image: never reached
    EXPECT_FALSE(probe_->Dragging());
    Touch(TouchPhase::Ended, At("ImageQ5"));

    Touch(TouchPhase::Began, At("ImageQ1"));  // a hit before it stays a drag
    // The hit on ImageQ1 came before the failed lookup of ImageQ3, and what it set is not undone.
    EXPECT_TRUE(probe_->Dragging());
    EXPECT_EQ(probe_->MovedObj(), "ImageQ1");
    EXPECT_GE(platform_->log.lines.size(), 2u);
}

TEST_F(MoveByTouchTest, MissingSlotEndsTheDropThere) {
    BoardLayout layout;
    layout.at["ImageA1"] = {100, 300};
    layout.at["ImageA3"] = {120, 300};
    Load(layout);
    game_->scene().FindAny("ImageA2")->shown = false;
    const Vec2 q2 = At("ImageQ2");
    // The drop is 10 px from ImageA1 and from ImageA3, so it is the missing ImageA2, tested
    // between them, that keeps ImageA3 from its digit.
    const Vec2 drop{110, 300};
    Touch(TouchPhase::Began, q2);
    Touch(TouchPhase::Moved, drop);
    Touch(TouchPhase::Ended, drop);
    EXPECT_EQ(Text("ImageA1"), "d2");  // before the missing slot
    EXPECT_EQ(Text("ImageA3"), "");    // after it
    // Closing the drag and sending the image home come after the slot tests, so a stop among them
    // leaves the drag open and the image at the drop point.
    EXPECT_TRUE(probe_->Dragging());
    ExpectAt(At("ImageQ2"), drop);

    // With the slot back the next end drops it.
    game_->scene().FindAny("ImageA2")->shown = true;
    // No new began is needed, as the drag is still open. ImageA1 is passed over as filled, ImageA3
    // now gets its digit and the image goes home.
    Touch(TouchPhase::Ended, drop);
    EXPECT_EQ(Text("ImageA1"), "d2");
    EXPECT_EQ(Text("ImageA3"), "d2");
    ExpectAt(At("ImageQ2"), q2);
}

}  // namespace
}  // namespace zk
