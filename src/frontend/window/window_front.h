#pragma once

// The game in a desktop window: logical 720 x 1280 portrait, letterboxed into a resizable
// window sized to the display, drawn at the display's pixel density. The loop runs one game
// frame per display refresh while anything moves or a press is held, redraws only when the
// picture changes, and otherwise sleeps until something can change: input, a window event, a
// routine's wait, an ad's load or countdown, a few times a second while a shown component
// steps every frame (a ticking label). It runs no frames (game time stands still) while the
// window is minimised or hidden. Where OpenGL is emulated on the CPU the window is drawn by
// SDL's software renderer into its own pixels instead, and a frame paints and sends only the
// rectangle that changed.

#include <cstdint>
#include <map>
#include <string>

#include "platform/component.h"
#include "platform/sdl/desktop_basics.h"
#include "platform/sdl/scene_painter.h"
#include "platform/services.h"

namespace zk {

// Settings, log and config are required.
struct WindowSetup : FrontEndSetup {
    std::string scene;
    // Tests: stop after this many game frames, or after this many seconds (0: run until
    // closed); the frames run are stored in `framesRun` when set.
    long maxFrames = 0;
    double maxSeconds = 0.0;
    long* framesRun = nullptr;
};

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

// Runs until the window is closed or the game quits. Returns the process exit code; a
// problem that stops the game is logged and shown in a message box.
int RunWindow(const ComponentRegistry& registry, const WindowSetup& setup);

}  // namespace zk
