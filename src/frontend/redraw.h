#pragma once

// When a front end draws: only a picture that differs from the last one drawn, or when the
// screen lost what was drawn (exposed, resized).

#include <cstdint>

#include "platform/scene.h"
#include "platform/sdl/scene_painter.h"

namespace zk {

// A hash of the whole picture, the scene and what the desktop services put over it: two
// equal signatures draw the same pixels.
std::uint64_t FrameSignature(const Scene& scene, const Overlays& overlays);

class RedrawGate {
public:
    // The screen holds the picture with this signature.
    bool Shows(std::uint64_t signature) const { return drawn_ && !lost_ && signature == last_; }
    // True when the picture with this signature must be drawn; it is then taken as drawn.
    bool Due(std::uint64_t signature) {
        if (Shows(signature)) return false;
        last_ = signature;
        drawn_ = true;
        lost_ = false;
        return true;
    }
    void Lost() { lost_ = true; }

private:
    std::uint64_t last_ = 0;
    bool drawn_ = false;
    bool lost_ = false;
};

}  // namespace zk
