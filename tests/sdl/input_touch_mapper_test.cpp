/*
 * Feeds hand-built SDL events to a TouchMapper and checks the single touch it reports per frame.
 * Each table row is a script of events and frame boundaries, which Feed plays on a new mapper and
 * turns into a short text with one entry per frame. Events only queue up changes; the result is
 * read after NextFrame. Two further tests check the mapping from window to game coordinates,
 * including windows of another shape or size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/touch_mapper.h"

namespace zk {
namespace {

// A step of a case: an event to feed, or a frame boundary ('|').
struct Step {
    // The Synth kinds are events that SDL derives from the other device, such as a mouse press
    // made from a finger press. They carry a reserved device id, by which a mapper can tell them
    // from real input.
    enum Kind {
        MouseDown,
        MouseMove,
        MouseUp,
        FingerDown,
        FingerMove,
        FingerUp,
        SynthMouseDown,
        SynthMouseUp,
        SynthFingerDown,
        SynthFingerUp,
        SecondFingerDown,
        FocusLost,
        Frame
    };
    Kind kind;
    float x = 0;  // window points (mouse) or pixels of the 720 x 1280 window (fingers)
    float y = 0;
};

// SDL_Event is a union, so motion and button events must be filled through their own members.
// Writing coordinates to the wrong one would put them in unrelated fields.
SDL_Event Mouse(Uint32 type, float x, float y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.which = which;
        e.motion.x = static_cast<int>(x);
        e.motion.y = static_cast<int>(y);
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
    }
    return e;
}

// SDL reports fingers as fractions of the window, hence the division: pixel (360,640) becomes
// (0.5,0.5). The defaults keep device and finger the same across a press, its moves and its
// release; the second finger differs only in its id, 8.
SDL_Event Finger(Uint32 type, float x, float y, SDL_TouchID device = 1, SDL_FingerID id = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / 720.0f;
    e.tfinger.y = y / 1280.0f;
    return e;
}

// Runs the steps and writes each frame's touch as "B(x,y)", "M(..)", "S", "E(..)", "C" or "-".
std::string Feed(const std::vector<Step>& steps) {
    // A new mapper per call keeps a press left open by one case from leaking into the next. The
    // window has the game's own size here, so only the y axis changes.
    TouchMapper m;
    m.SetWindowSize(720, 1280);
    std::string out;
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::MouseDown:
                m.Handle(Mouse(SDL_MOUSEBUTTONDOWN, s.x, s.y));
                break;
            case Step::MouseMove:
                m.Handle(Mouse(SDL_MOUSEMOTION, s.x, s.y));
                break;
            case Step::MouseUp:
                m.Handle(Mouse(SDL_MOUSEBUTTONUP, s.x, s.y));
                break;
            case Step::FingerDown:
                m.Handle(Finger(SDL_FINGERDOWN, s.x, s.y));
                break;
            case Step::FingerMove:
                m.Handle(Finger(SDL_FINGERMOTION, s.x, s.y));
                break;
            case Step::FingerUp:
                m.Handle(Finger(SDL_FINGERUP, s.x, s.y));
                break;
            case Step::SynthMouseDown:
                m.Handle(Mouse(SDL_MOUSEBUTTONDOWN, s.x, s.y, SDL_TOUCH_MOUSEID));
                break;
            case Step::SynthMouseUp:
                m.Handle(Mouse(SDL_MOUSEBUTTONUP, s.x, s.y, SDL_TOUCH_MOUSEID));
                break;
            case Step::SynthFingerDown:
                m.Handle(Finger(SDL_FINGERDOWN, s.x, s.y, SDL_MOUSE_TOUCHID));
                break;
            case Step::SynthFingerUp:
                m.Handle(Finger(SDL_FINGERUP, s.x, s.y, SDL_MOUSE_TOUCHID));
                break;
            case Step::SecondFingerDown:
                m.Handle(Finger(SDL_FINGERDOWN, s.x, s.y, 1, 8));
                break;
            case Step::FocusLost: {
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                m.Handle(e);
                break;
            }
            case Step::Frame: {
                m.NextFrame();
                if (!out.empty()) out += ' ';
                if (m.TouchCount() == 0) {
                    out += '-';
                    // Leaves the switch only, so the remaining steps still run after a frame
                    // without a touch.
                    break;
                }
                const Touch t = m.GetTouch(0);
                const char* names = "BMSEC";
                // The letter is picked by the numeric value of the phase, so the string must
                // follow the order of the TouchPhase enumerators. Reordering them would change the
                // letters without a compile error.
                out += names[static_cast<int>(t.phase)];
                // Stationary and canceled touches are written without a position, so these cases
                // do not check one.
                if (t.phase != TouchPhase::Stationary && t.phase != TouchPhase::Canceled) {
                    out += "(" + std::to_string(static_cast<int>(t.position.x)) + "," +
                           std::to_string(static_cast<int>(t.position.y)) + ")";
                }
                break;
            }
        }
    }
    return out;
}

// Stands for a frame boundary in the tables; its coordinates stay 0 and are not read.
constexpr Step F{Step::Frame};

struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* expected;
};

class TouchMapperCases : public ::testing::TestWithParam<Case> {};

// A frame reports one phase, so a press and release before the same boundary are spread out: down
// at x 10 and up at x 12 give B(10,100), then E(12,100) a frame later. Two such clicks take four
// frames. Moves go the other way and merge: (5,1280) and (9,1270) in one frame give a single
// M(9,10), since 1280 - 1270 is 10. A cancel in the press frame also waits, giving B and then C.
TEST_P(TouchMapperCases, GiveTheRightPhases) {
    EXPECT_EQ(Feed(GetParam().steps), GetParam().expected);
}

// Window y 1180 is screen y 100 (origin bottom left).
INSTANTIATE_TEST_SUITE_P(
    Sequences, TouchMapperCases,
    ::testing::Values(
        Case{"NothingHappens", {F, F}, "- -"},
        Case{"MouseClickOverFrames",
             {{Step::MouseDown, 10, 1180}, F, F, {Step::MouseUp, 10, 1180}, F, F},
             "B(10,100) S E(10,100) -"},
        Case{"ClickWithinOneFrame",
             {{Step::MouseDown, 10, 1180}, {Step::MouseUp, 12, 1180}, F, F, F},
             "B(10,100) E(12,100) -"},
        Case{"TwoClicksWithinOneFrame",
             {{Step::MouseDown, 10, 1180},
              {Step::MouseUp, 10, 1180},
              {Step::MouseDown, 50, 1180},
              {Step::MouseUp, 50, 1180},
              F,
              F,
              F,
              F,
              F},
             "B(10,100) E(10,100) B(50,100) E(50,100) -"},
        Case{"DragCoalescesMovesPerFrame",
             {{Step::MouseDown, 0, 1280},
              F,
              {Step::MouseMove, 5, 1280},
              {Step::MouseMove, 9, 1270},
              F,
              F,
              {Step::MouseUp, 20, 1260},
              F},
             "B(0,0) M(9,10) S E(20,20)"},
        Case{"MotionWithoutAPressIsNoTouch",
             {{Step::MouseMove, 5, 5}, F, {Step::MouseUp, 5, 5}, F},
             "- -"},
        Case{"FingerTap",
             {{Step::FingerDown, 360, 640},
              F,
              {Step::FingerMove, 370, 640},
              F,
              {Step::FingerUp, 370, 640},
              F,
              F},
             "B(360,640) M(370,640) E(370,640) -"},
        Case{"SynthMouseFromFingerIsNotCountedTwice",
             {{Step::FingerDown, 100, 1180},
              {Step::SynthMouseDown, 100, 1180},
              F,
              {Step::FingerUp, 100, 1180},
              {Step::SynthMouseUp, 100, 1180},
              F,
              F},
             "B(100,100) E(100,100) -"},
        Case{"SynthFingerFromMouseIsNotCountedTwice",
             {{Step::MouseDown, 100, 1180},
              {Step::SynthFingerDown, 100, 1180},
              F,
              {Step::SynthFingerUp, 100, 1180},
              {Step::MouseUp, 100, 1180},
              F,
              F},
             "B(100,100) E(100,100) -"},
        Case{"SecondFingerIsIgnored",
             {{Step::FingerDown, 100, 1180},
              F,
              {Step::SecondFingerDown, 500, 500},
              F,
              {Step::FingerUp, 100, 1180},
              F},
             "B(100,100) S E(100,100)"},
        Case{"FocusLostCancels",
             {{Step::MouseDown, 10, 1180}, F, {Step::FocusLost}, F, {Step::MouseUp, 10, 1180}, F},
             "B(10,100) C -"},
        Case{"CancelWithinThePressFrame",
             {{Step::FingerDown, 10, 1180}, {Step::FocusLost}, F, F, F},
             "B(10,100) C -"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TouchMapperLetterbox, WindowPointsMapThroughTheBars) {
    TouchMapper m;
    // Twice as wide as the game at the same height: bars of 360 points on each side.
    m.SetWindowSize(1440, 1280);
    // The left bar ends at x 360, so this is the lower left corner of the game area and maps to
    // the origin.
    Vec2 p = m.ToLogical(360, 1280);
    EXPECT_FLOAT_EQ(p.x, 0);
    EXPECT_FLOAT_EQ(p.y, 0);
    // Half size window: one point is two logical pixels.
    m.SetWindowSize(360, 640);
    // The scale is 2, so x is 180 * 2 = 360. The y axis is flipped before scaling: (640 - 160) * 2
    // = 960.
    p = m.ToLogical(180, 160);
    EXPECT_FLOAT_EQ(p.x, 360);
    EXPECT_FLOAT_EQ(p.y, 960);
}

// The fractions refer to the whole window, bars included. Here 0.5 * 1440 = 720, less the bar of
// 360, gives x 360; 0.25 * 1280 = 320 from the top gives y 960.
TEST(TouchMapperLetterbox, FingersUseTheSameMapping) {
    TouchMapper m;
    m.SetWindowSize(1440, 1280);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    m.Handle(e);
    m.NextFrame();
    ASSERT_EQ(m.TouchCount(), 1);
    EXPECT_FLOAT_EQ(m.GetTouch(0).position.x, 360);
    EXPECT_FLOAT_EQ(m.GetTouch(0).position.y, 960);
    // With one touch present, index 1 is out of range and must throw rather than return an empty
    // touch.
    EXPECT_THROW(m.GetTouch(1), std::out_of_range);
}

}  // namespace
}  // namespace zk
