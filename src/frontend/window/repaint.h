#pragma once

// How the window paints a frame: the scene, its overlays and the letterbox bars in the
// scene's background colour, and, where the window's pixels keep the frame before, only the
// rectangle that changed.

#include <SDL.h>

#include <cstdint>
#include <map>

#include "platform/scene.h"
#include "platform/sdl/scene_painter.h"

namespace zk {

// The colour around the game where the window is wider or taller than 720 x 1280: the scene's
// background (the first shown object that covers the whole screen with a colour, as the theme
// shop sets it), else the game's navy.
inline constexpr Color kBackdropFallback{0x1B, 0x24, 0x40, 255};
Color BackdropColor(const Scene& scene);
// Fills the renderer's output outside the letterbox with that colour.
void PaintLetterboxBars(SDL_Renderer* renderer, const Letterbox& box, Color color);

// Which output pixels a frame must paint again, when the output still holds the frame before
// it: the rectangle around every object whose look changed, appeared or went. A new scene,
// other overlays, another backdrop or output size, a change over a quarter of the output, or
// an output that lost its pixels (Forget) paint everything.
class RepaintTracker {
public:
    // Empty when nothing drawn changed.
    SDL_Rect Changed(ScenePainter& painter, const Scene& scene, const Overlays& overlays, int w,
                     int h);
    void Forget() { valid_ = false; }

private:
    bool valid_ = false;
    int width_ = 0;
    int height_ = 0;
    const Scene* scene_ = nullptr;
    std::uint64_t overlays_ = 0;
    Color backdrop_;
    std::map<const SceneObject*, DrawnObject> objects_;
};

// Paints the scene, its overlays and the letterbox bars, only inside `area` when it is less
// than the whole output.
void PaintFrame(ScenePainter& painter, SDL_Renderer* renderer, const Scene& scene,
                const Overlays& overlays, const SDL_Rect& area);

}  // namespace zk
