/*
 * Finds the part of the output a frame must repaint, and paints it. RepaintTracker::Changed
 * compares the scene's drawn objects, the overlays and the backdrop with what it stored at the
 * call before, and PaintFrame clips its drawing to the resulting rectangle. Changed stores the new
 * state as it answers, so a rectangle it returns has to be painted, or Forget called; otherwise
 * the next comparison starts from a picture the output does not hold.
 */
#include "frontend/window/repaint.h"

#include <cmath>

#include "platform/sdl/ad_overlays.h"

namespace zk {

Color BackdropColor(const Scene& scene) {
    for (const auto& owned : scene.objects) {
        const SceneObject& o = *owned;
        if (!o.ShownInHierarchy()) continue;
        const Vec3 c = o.ScreenCenter();
        const Vec2 size = o.ScreenSize();
        // Touching the edges is enough: a 720 x 1280 object centred at 360, 640 spans exactly 0 to
        // 720 and 0 to 1280. A covering object with neither a material to draw nor an image colour
        // is passed over, and the search goes on.
        const bool covers = c.x - size.x / 2 <= 0 && c.x + size.x / 2 >= kScreenWidth &&
                            c.y - size.y / 2 <= 0 && c.y + size.y / 2 >= kScreenHeight;
        if (!covers) continue;
        if (o.hasRenderer && o.material != nullptr) return o.material->color;
        if (o.imageColor) return *o.imageColor;
    }
    return kBackdropFallback;
}

void PaintLetterboxBars(SDL_Renderer* renderer, const Letterbox& box, Color color) {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
    // At scale 0.5 the game is 360 pixels wide; with offsetX 70 in an output 500 wide, the right
    // bar starts at 430 and is 70 wide.
    const int gameW = static_cast<int>(std::lround(kScreenWidth * box.scale));
    const int gameH = static_cast<int>(std::lround(kScreenHeight * box.scale));
    // Left and right, then top and bottom; whichever have room.
    const SDL_Rect bars[] = {
        {0, 0, box.offsetX, h},
        {box.offsetX + gameW, 0, w - box.offsetX - gameW, h},
        {0, 0, w, box.offsetY},
        {0, box.offsetY + gameH, w, h - box.offsetY - gameH},
    };
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, 255);
    for (const SDL_Rect& r : bars) {
        if (r.w > 0 && r.h > 0) SDL_RenderFillRect(renderer, &r);
    }
}

SDL_Rect RepaintTracker::Changed(ScenePainter& painter, const Scene& scene,
                                 const Overlays& overlays, int w, int h) {
    std::map<const SceneObject*, DrawnObject> objects = painter.DrawnObjects(scene);
    const std::uint64_t overlaySignature = OverlaySignature(overlays);
    const Color backdrop = BackdropColor(scene);
    const SDL_Rect output{0, 0, w, h};
    // Only scene objects have bounds to compare, so a change in anything tested here cannot be
    // narrowed to a rectangle.
    bool whole = !valid_ || w != width_ || h != height_ || &scene != scene_ ||
                 overlaySignature != overlays_ || !(backdrop == backdrop_);
    SDL_Rect dirty{0, 0, 0, 0};
    const auto grow = [&dirty](const SDL_Rect& r) {
        if (SDL_RectEmpty(&r)) return;
        if (SDL_RectEmpty(&dirty))
            dirty = r;
        else
            SDL_UnionRect(&dirty, &r, &dirty);
    };
    if (!whole) {
        for (const auto& [o, now] : objects) {
            auto was = objects_.find(o);
            // A changed object adds its old bounds as well as its new ones, so the place it moved
            // away from is painted over.
            if (was != objects_.end() && was->second.look == now.look) continue;
            grow(now.bounds);
            if (was != objects_.end()) grow(was->second.bounds);
        }
        // Objects that went may already be destroyed: their pointers serve as keys only and must
        // not be followed.
        for (const auto& [o, was] : objects_) {
            if (!objects.contains(o)) grow(was.bounds);
        }
        // Clipped before the area is measured, so changes outside the output neither count nor
        // force a full repaint.
        if (!SDL_IntersectRect(&dirty, &output, &dirty)) dirty = SDL_Rect{0, 0, 0, 0};
        // For a 720 x 1280 output the limit is 230400 pixels: a 480 x 480 change is still painted
        // alone, a larger one repaints everything.
        whole = static_cast<long>(dirty.w) * dirty.h * 4 > static_cast<long>(w) * h;
    }
    valid_ = true;
    width_ = w;
    height_ = h;
    scene_ = &scene;
    overlays_ = overlaySignature;
    backdrop_ = backdrop;
    objects_ = std::move(objects);
    return whole ? output : dirty;
}

void PaintFrame(ScenePainter& painter, SDL_Renderer* renderer, const Scene& scene,
                const Overlays& overlays, const SDL_Rect& area) {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const bool part = area.x > 0 || area.y > 0 || area.w < w || area.h < h;
    // Everything is drawn, but only the pixels inside the clip change.
    if (part) SDL_RenderSetClipRect(renderer, &area);
    painter.Paint(scene);
    painter.PaintOverlays(overlays);
    PaintLetterboxBars(renderer, painter.GetLetterbox(), BackdropColor(scene));
    // The clip stays set on the renderer, so without this reset it would also cut off later
    // drawing.
    if (part) SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace zk
