#pragma once

// Mouse and touch-screen events become the game's first touch. SDL events go in as they
// arrive; once per frame NextFrame() turns what arrived into that frame's touch list:
//   - a press shows as Began on its own frame, a release as Ended on a later one, so a click
//     shorter than a frame still gives the game both;
//   - movement between them is Moved (coalesced per frame), no movement is Stationary;
//   - losing the window's focus while pressed, or a second pointer device taking over, is
//     Canceled;
//   - SDL's synthetic mouse events made from touches (and touch events made from the mouse)
//     are ignored, so one finger never counts twice.
// Positions are logical screen pixels (720 x 1280, origin bottom left), through the letterbox.

#include <SDL.h>

#include <deque>
#include <optional>
#include <vector>

#include "platform/sdl/scene_painter.h"
#include "platform/services.h"

namespace zk {

class TouchMapper : public TouchSource {
public:
    // The window's size in the units of its mouse events (points), so the letterbox can be
    // undone. Defaults to the logical size.
    void SetWindowSize(int width, int height);

    void Handle(const SDL_Event& event);
    // This frame's touches from what arrived since the last call.
    void NextFrame();

    int TouchCount() override { return current_ ? 1 : 0; }
    Touch GetTouch(int index) override;

    // A press is held (or its release not yet reported).
    bool Active() const { return active_; }
    // A press is held as the events have it (frames may not have reported it yet).
    bool Pressed() const { return holder_ != Device::None; }
    // This frame's touches without what arrived since the last frame (which waits for the
    // next NextFrame): a held press is Stationary, else there is no touch.
    void Hold();
    // Window points to logical pixels.
    Vec2 ToLogical(float windowX, float windowY) const;

private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Raw {
        Kind kind;
        Vec2 at;
    };
    enum class Device { None, Mouse, Finger };

    void HandleMouseButton(const SDL_MouseButtonEvent& button);
    void HandleFinger(const SDL_TouchFingerEvent& finger);
    void Push(Kind kind, Vec2 at) { pending_.push_back(Raw{kind, at}); }

    int windowWidth_ = kScreenWidth;
    int windowHeight_ = kScreenHeight;
    std::deque<Raw> pending_;
    // What holds the touch as events arrive (ahead of what frames have reported).
    Device holder_ = Device::None;
    SDL_FingerID finger_ = 0;
    // What the frames have reported.
    bool active_ = false;
    Vec2 position_;
    std::optional<Touch> current_;
};

}  // namespace zk
