/*
 * Checks that painting just the changed part of a frame leaves the same pixels as painting the
 * whole frame. An Output owns a surface and the renderer and painter that draw on it; its Repaint
 * asks a RepaintTracker what changed and paints that rectangle over the pixels of the call before.
 * One tracker must therefore stay with one Output from frame to frame. A new Output with a new
 * tracker supplies the fully painted picture to compare with.
 */
#include "frontend/window/repaint.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/files.h"
#include "platform/scene_file.h"
#include "platform/sdl/desktop_basics.h"
#include "platform/sdl/scene_painter.h"

namespace zk {
namespace {

// A software renderer on its own surface, painted as the window paints its own pixels: the
// surface is the painter's software target, letterboxed.
struct Output {
    // The fields are initialized in the order of their declaration: the renderer needs the
    // surface, and the painter needs the renderer.
    Output(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888)),
          renderer(SDL_CreateSoftwareRenderer(surface)),
          painter(renderer, DefaultResourceDir() + "/images") {
        painter.SetLetterbox(Letterbox::Fit(w, h));
        painter.SetSoftwareTarget(surface);
    }
    // The renderer draws into the surface, so it is destroyed before the surface is freed.
    ~Output() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // A copy would hold the same raw pointers, and both destructors would free them.
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    // Paints what the tracker asks for; returns that rectangle.
    SDL_Rect Repaint(RepaintTracker& tracker, const Scene& scene) {
        const SDL_Rect area = tracker.Changed(painter, scene, Overlays{}, surface->w, surface->h);
        if (!SDL_RectEmpty(&area)) PaintFrame(painter, renderer, scene, Overlays{}, area);
        // SDL may queue drawing commands; the flush makes them reach the surface before Pixels
        // reads it.
        SDL_RenderFlush(renderer);
        return area;
    }
    std::vector<Uint32> Pixels() const {
        std::vector<Uint32> out;
        for (int y = 0; y < surface->h; ++y) {
            // The pitch is the length of a row in bytes and can exceed the width times 4, so rows
            // are found by pitch; dividing by 4 turns bytes into 32-bit pixels.
            const auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / 4;
            // The top byte holds no colour in this format, so it is masked out and cannot make
            // equal pictures differ.
            for (int x = 0; x < surface->w; ++x) out.push_back(row[x] & 0xFFFFFF);
        }
        return out;
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
    ScenePainter painter;
};

// Parses the scene anew on each call, so a change made by one case cannot reach the next. EXPECT
// is used because ASSERT cannot stand in a function that returns a value.
LoadedScene LoadSample(const ComponentRegistry& registry) {
    std::string text;
    EXPECT_TRUE(ReadFile(std::string(ZK_SOURCE_DIR) + "/tests/sdl/scenes/Sample.xml", text));
    return ParseScene(text, "Sample.xml", registry, Services{});
}

// How much of the frame is painted again.
enum class Painted { Part, Whole, Either };

// One edit made to the scene between two repaints, with the share of the frame it should cost; the
// text names the case in a failure.
struct Change {
    const char* what;
    std::function<void(Scene&)> apply;
    Painted painted;
};

// A frame painted only where it changed must be the very frame painted whole, at densities
// and letterboxes other than 1:1 (the clip is in output pixels).
TEST(Repaint, APartlyPaintedFrameEqualsTheWholeFrame) {
    std::string error;
    ASSERT_TRUE(InitSdl(false, error)) << error;
    const Change changes[] = {
        {"a short label's text",
         [](Scene& s) { s.FindAny("Cell")->label->text = std::string("8"); }, Painted::Part},
        {"a wrapped label's text",
         [](Scene& s) { s.FindAny("Hint")->label->text = "Nothing is correct at all"; },
         Painted::Part},
        {"an object's alpha", [](Scene& s) { s.FindAny("Faded")->alpha = 0.4f; }, Painted::Part},
        {"an object moved", [](Scene& s) { s.FindAny("Slot")->localPosition.x += 37.0f; },
         Painted::Part},
        {"an object shown", [](Scene& s) { s.FindAny("Hidden")->shown = true; }, Painted::Part},
        {"an object hidden", [](Scene& s) { s.FindAny("Title")->shown = false; }, Painted::Part},
        {"a button held", [](Scene& s) { s.FindAny("PlayButton")->held = true; }, Painted::Part},
        // Its children change too; about a quarter of the screen.
        {"a parent's alpha", [](Scene& s) { s.FindAny("Panel")->alpha = 0.5f; }, Painted::Either},
        {"the background",
         [](Scene& s) {
             s.FindAny("Background")->imageColor = Color{9, 9, 9, 255};
         },
         Painted::Whole},
    };
    // Width to height is 0.60, 0.51 and 0.83, so the nine changes are each tried under three
    // different letterboxes.
    const struct { int w, h; } sizes[] = {{600, 1000}, {720, 1400}, {1000, 1200}};
    for (const auto& size : sizes) {
        for (const Change& c : changes) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(size.w) + " x " +
                         std::to_string(size.h));
            ComponentRegistry registry;
            LoadedScene loaded = LoadSample(registry);
            Scene& scene = *loaded.scene;
            Output kept(size.w, size.h);
            RepaintTracker tracker;
            // Fills the surface and gives the tracker a frame to compare with; without it the next
            // call would have nothing to keep.
            kept.Repaint(tracker, scene);
            c.apply(scene);
            const SDL_Rect area = kept.Repaint(tracker, scene);
            // The reference is painted from the scene after the change, with no earlier pixels
            // that could hide a missed area.
            Output whole(size.w, size.h);
            RepaintTracker fresh;
            whole.Repaint(fresh, scene);
            const long painted = static_cast<long>(area.w) * area.h;
            const long all = static_cast<long>(size.w) * size.h;
            if (c.painted == Painted::Part) {
                EXPECT_GT(painted, 0);
                // Less than a quarter of the output: at 600 x 1000, fewer than 150000 pixels.
                EXPECT_LT(painted * 4, all);
            } else if (c.painted == Painted::Whole) {
                EXPECT_EQ(painted, all);
            }
            // Checked for Either as well, where the size of the area is left open but the picture
            // must still match.
            EXPECT_TRUE(kept.Pixels() == whole.Pixels());
        }
    }
}

// Nothing changed: nothing is painted; the window's pixels keep the frame. Losing them
// (an expose, a resize) paints everything again.
TEST(Repaint, AnUnchangedFramePaintsNothingUntilThePixelsAreLost) {
    std::string error;
    ASSERT_TRUE(InitSdl(false, error)) << error;
    ComponentRegistry registry;
    LoadedScene loaded = LoadSample(registry);
    Output kept(600, 1000);
    RepaintTracker tracker;
    kept.Repaint(tracker, *loaded.scene);
    const std::vector<Uint32> first = kept.Pixels();
    // The cast binds the returned rectangle to a const reference, because the address of a
    // temporary cannot be taken directly; it lives until the end of this statement.
    EXPECT_TRUE(SDL_RectEmpty(&static_cast<const SDL_Rect&>(kept.Repaint(tracker, *loaded.scene))));
    tracker.Forget();
    // Wiping the surface makes the last check meaningful: without it, the old pixels would match
    // even if nothing were painted.
    SDL_FillRect(kept.surface, nullptr, 0);
    const SDL_Rect area = kept.Repaint(tracker, *loaded.scene);
    EXPECT_EQ(area.w * area.h, 600 * 1000);
    EXPECT_TRUE(kept.Pixels() == first);
}

}  // namespace
}  // namespace zk
