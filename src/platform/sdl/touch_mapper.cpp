/*
 * Turns SDL mouse, finger and window events into at most one touch per frame, in two stages.
 * Handle() filters events as they arrive and queues the accepted ones in pending_, with holder_
 * naming the device that owns the press. NextFrame() later drains that queue into current_, which
 * GetTouch() returns. So holder_ runs ahead of active_, which follows only what frames have
 * reported.
 */
#include "platform/sdl/touch_mapper.h"

#include <stdexcept>

namespace zk {

void TouchMapper::SetWindowSize(int width, int height) {
    // A zero or negative size is ignored and the last usable one stays, since both the letterbox
    // and finger positions are computed from it.
    if (width > 0 && height > 0) {
        windowWidth_ = width;
        windowHeight_ = height;
    }
}

// Undoes the letterbox, then flips y: with scale 0.5 and no offset, windowY 160 gives yDown 320
// and a logical y of 960. Nothing is clamped, so a point over the bars lands outside the logical
// screen.
Vec2 TouchMapper::ToLogical(float windowX, float windowY) const {
    const Letterbox box = Letterbox::Fit(windowWidth_, windowHeight_);
    const float x = (windowX - box.offsetX) / box.scale;
    const float yDown = (windowY - box.offsetY) / box.scale;
    return Vec2{x, kScreenHeight - yDown};
}

void TouchMapper::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (holder_ == Device::Finger) return;  // the finger came first
            holder_ = Device::Mouse;
            Push(Kind::Down,
                 ToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return;
        case SDL_MOUSEMOTION:
            // Hovering queues nothing; only motion during a mouse press counts.
            if (e.motion.which == SDL_TOUCH_MOUSEID || holder_ != Device::Mouse) return;
            Push(Kind::Move,
                 ToLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (holder_ != Device::Mouse) return;
            holder_ = Device::None;
            Push(Kind::Up,
                 ToLogical(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return;
        case SDL_FINGERDOWN:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            if (holder_ == Device::Mouse) {
                // A finger on the screen while the mouse is pressed: the mouse's touch ends
                // unfinished and the finger does not start one (it is not the first touch).
                return;
            }
            if (holder_ == Device::Finger) return;  // a second finger
            holder_ = Device::Finger;
            finger_ = e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window, so 0.5 in a 360-point width
            // becomes 180 before the letterbox is undone.
            Push(Kind::Down, ToLogical(e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_));
            return;
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            if (holder_ != Device::Finger || e.tfinger.fingerId != finger_) return;
            Push(Kind::Move, ToLogical(e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_));
            return;
        case SDL_FINGERUP:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            if (holder_ != Device::Finger || e.tfinger.fingerId != finger_) return;
            holder_ = Device::None;
            Push(Kind::Up, ToLogical(e.tfinger.x * windowWidth_, e.tfinger.y * windowHeight_));
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                if (holder_ != Device::None) {
                    holder_ = Device::None;
                    // The empty position is never used: NextFrame() reports a cancel at the last
                    // known position_.
                    Push(Kind::Cancel, Vec2{});
                }
            }
            return;
        default:
            return;
    }
}

// Reports one phase per call. Down, Move, Up queued together give Began on this call and Ended on
// the next, with the move folded in; a further Down waits for a third call.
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
            // Each step is compared with the one before, so moving away and back within a frame
            // still counts as Moved.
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
            current_ = Touch{position_, TouchPhase::Canceled};
        }
        return;
    }
    if (active_) current_ = Touch{position_, moved ? TouchPhase::Moved : TouchPhase::Stationary};
}

void TouchMapper::Hold() {
    // Leaves pending_ untouched, so a queued press still gets its Began from NextFrame().
    current_.reset();
    if (active_) current_ = Touch{position_, TouchPhase::Stationary};
}

Touch TouchMapper::GetTouch(int index) {
    if (index != 0 || !current_) throw std::out_of_range("no touch with that index this frame");
    return *current_;
}

}  // namespace zk
