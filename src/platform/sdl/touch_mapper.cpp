/*
 * Turns SDL pointer events into at most one touch per frame, in two stages joined by the queue
 * pending_. Handle() runs as events arrive: holder_ decides which device owns the press, and
 * accepted events are queued in logical pixels. NextFrame() then replays the queue into active_,
 * position_ and current_, so holder_ can be ahead of active_. Positions are converted on arrival,
 * so SetWindowSize() must come before the events that depend on it.
 */
#include "platform/sdl/touch_mapper.h"

#include <stdexcept>

namespace zk {

void TouchMapper::SetWindowSize(int width, int height) {
    // An empty size keeps the last usable one, so ToLogical never fits a letterbox to a window
    // without area.
    if (width > 0 && height > 0) {
        windowWidth_ = width;
        windowHeight_ = height;
    }
}

Vec2 TouchMapper::ToLogical(float windowX, float windowY) const {
    const Letterbox box = Letterbox::Fit(windowWidth_, windowHeight_);
    const float x = (windowX - static_cast<float>(box.offsetX)) / box.scale;
    const float yDown = (windowY - static_cast<float>(box.offsetY)) / box.scale;
    // Window y grows downwards, logical y upwards. With scale 0.5 and no offsets, (90, 160)
    // becomes x 180, yDown 320, y 960. Points on the bars are not clamped.
    return Vec2{x, kScreenHeight - yDown};
}

void TouchMapper::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(e.button);
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || holder_ != Device::Mouse) return;
            Push(Kind::Move,
                 ToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e.tfinger);
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                if (holder_ != Device::None) {
                    // Clearing the holder here makes the button or finger release that may still
                    // follow be ignored.
                    holder_ = Device::None;
                    Push(Kind::Cancel, Vec2{});
                }
            }
            return;
        default:
            return;
    }
}

void TouchMapper::HandleMouseButton(const SDL_MouseButtonEvent& b) {
    if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return;
    const Vec2 at = ToLogical(static_cast<float>(b.x), static_cast<float>(b.y));
    if (b.type == SDL_MOUSEBUTTONDOWN) {
        if (holder_ == Device::Finger) return;  // the finger came first
        holder_ = Device::Mouse;
        Push(Kind::Down, at);
        return;
    }
    if (holder_ != Device::Mouse) return;
    holder_ = Device::None;
    Push(Kind::Up, at);
}

void TouchMapper::HandleFinger(const SDL_TouchFingerEvent& f) {
    if (f.touchId == SDL_MOUSE_TOUCHID) return;
    // SDL gives finger positions as fractions of the window: 0.5 across a 720-point window is 360.
    const Vec2 at =
        ToLogical(f.x * static_cast<float>(windowWidth_), f.y * static_cast<float>(windowHeight_));
    if (f.type == SDL_FINGERDOWN) {
        // A finger on the screen while the mouse is pressed: the mouse's touch ends unfinished
        // and the finger does not start one (it is not the first touch). A second finger
        // does not start one either.
        if (holder_ != Device::None) return;
        holder_ = Device::Finger;
        finger_ = f.fingerId;
        Push(Kind::Down, at);
        return;
    }
    if (holder_ != Device::Finger || f.fingerId != finger_) return;
    if (f.type == SDL_FINGERUP) holder_ = Device::None;
    Push(f.type == SDL_FINGERUP ? Kind::Up : Kind::Move, at);
}

// Down, Move and Up queued together take two calls: the first reports Began, the second consumes
// the rest and reports Ended at the release position.
void TouchMapper::NextFrame() {
    current_.reset();
    bool moved = false;
    while (!pending_.empty()) {
        const Raw r = pending_.front();
        if (!active_) {
            pending_.pop_front();
            if (r.kind != Kind::Down) continue;  // nothing pressed: nothing to move or end
            active_ = true;
            position_ = r.at;
            current_ = Touch{position_, TouchPhase::Began};
            return;  // what follows the press waits for later frames
        }
        if (r.kind == Kind::Move || r.kind == Kind::Down) {
            pending_.pop_front();
            // Compared step by step, so moving away and back within one frame still counts as
            // Moved.
            moved = moved || !(r.at == position_);
            position_ = r.at;
            continue;
        }
        pending_.pop_front();
        active_ = false;
        if (r.kind == Kind::Up) {
            position_ = r.at;
            current_ = Touch{position_, TouchPhase::Ended};
        } else {
            // A Cancel carries no real position, so the last known one is reported.
            current_ = Touch{position_, TouchPhase::Canceled};
        }
        // A press queued behind this end waits for the next call.
        return;
    }
    if (active_) current_ = Touch{position_, moved ? TouchPhase::Moved : TouchPhase::Stationary};
}

void TouchMapper::Hold() {
    current_.reset();
    if (active_) current_ = Touch{position_, TouchPhase::Stationary};
}

Touch TouchMapper::GetTouch(int index) {
    if (index != 0 || !current_) throw std::out_of_range("no touch with that index this frame");
    return *current_;
}

}  // namespace zk
