/*
 * Combines the scene's and the overlays' signatures into one number for RedrawGate to compare.
 */
#include "frontend/redraw.h"

#include "platform/sdl/ad_overlays.h"

namespace zk {

std::uint64_t FrameSignature(const Scene& scene, const Overlays& overlays) {
    // The product is taken before the XOR, so equal scene and overlay signatures do not simply
    // cancel out.
    return SceneSignature(scene) * 1099511628211ULL ^ OverlaySignature(overlays);
}

}  // namespace zk
