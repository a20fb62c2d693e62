#pragma once

// The one frame loop of every front end. A front end makes its event queue first, then its
// services (those that post events are given the queue when they are made), then the host,
// which makes the engine on the same queue. What differs between the window, the headless
// script runner and the test harness is only what they plug in: the screen the engine draws
// on, the clock, the touch source and the service implementations.

#include <string>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/services.h"

namespace zk {

// What a front end does around each frame.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Before the frame, with its frame time: local services move on, the touch source takes
    // this frame's touches, the overlays are noted.
    virtual void BeforeFrame(float dt) = 0;
    // After the frame (a fake clock moves on).
    virtual void AfterFrame(float /*dt*/) {}
    // The engine's drawing step (the screen plug); by default nothing is drawn.
    virtual void Draw(const Scene& /*scene*/) {}
    // No more frames: the game asked to quit.
    virtual bool Stopped() { return false; }
};

class Host {
public:
    // `services.frameTime` gives each frame's time; `sceneDir` holds the scene files (empty:
    // the resources' scenes/).
    Host(Services services, EventQueue& events, FrontEnd& front, const ComponentRegistry& registry,
         std::string sceneDir = {});
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Engine& GetEngine() { return engine_; }
    const Services& Platform() const { return engine_.Platform(); }

    // One frame: the front end's step before, the engine's frame, the front end's step after.
    void Frame();
    // Up to n frames, fewer when the front end stops.
    void Frames(int n);
    // Frames until `seconds` of game time have passed (or the front end stops).
    void Wait(double seconds);

private:
    FrontEnd& front_;
    Engine engine_;
};

}  // namespace zk
