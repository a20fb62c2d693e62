#pragma once

// The window loop's clock and its wait for events. The game waits on SDL's event queue by the
// steady clock; a test gives the loop events and time of its own, so it can follow the loop's
// pacing frame by frame without sleeping.

#include <SDL.h>

namespace zk {

class EventWait {
public:
    virtual ~EventWait() = default;
    // Seconds on a clock that never goes back.
    virtual double Now() = 0;
    // The next event, waiting at most `seconds` for one (0: only what has arrived; infinity:
    // until one comes). False when none came in that time.
    virtual bool Next(SDL_Event& e, double seconds) = 0;
};

class SdlEventWait : public EventWait {
public:
    double Now() override;
    bool Next(SDL_Event& e, double seconds) override;
};

}  // namespace zk
