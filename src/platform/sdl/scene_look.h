#pragma once

// How a scene's objects look, apart from any renderer: the drawing attributes read from
// SceneObject::style, the objects drawn in paint order with their alpha, the rectangles they
// draw in, and one hash of an object's look. The painter draws from the same walk and the
// same attributes, so the window's change check and its repaint tracker, which compare these
// hashes, see every change that the painter would draw.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/scene.h"

namespace zk {

// A rectangle in logical screen pixels, origin bottom left, y up.
struct ScreenRect {
    float x = 0.0f;  // left
    float y = 0.0f;  // bottom
    float w = 0.0f;
    float h = 0.0f;
    bool Contains(Vec2 p) const { return InBox(p, x, y, x + w, y + h); }
};

// A style attribute the painter reads; only the declared ones (kStyleAttributes) compile, and
// the loader has checked their values by kind.
struct StyleKey {
    consteval StyleKey(const char* key) : name(key) {  // NOLINT: implicit from a literal
        if (!IsStyleAttribute(key)) throw "not a declared style attribute";
    }
    std::string_view name;
};

// The attribute's text, or null when the object has none.
const std::string* StyleOf(const SceneObject& o, StyleKey key);
float StyleNumber(const SceneObject& o, StyleKey key, float fallback);
bool StyleColor(const SceneObject& o, StyleKey key, Color& out);

// The object's whole rectangle on screen.
ScreenRect RectOf(const SceneObject& o);
// face-width / face-height: the colour box's size, centred in the rectangle (never larger).
ScreenRect FaceOf(const SceneObject& o, const ScreenRect& whole);
// Canvas pixels per object unit: what sizes its text, corners and shadow.
float UnitOf(const SceneObject& o);

// A held button, and what lies on it (its icon and caption), is drawn this much darker.
inline constexpr float kHeldShade = 0.78f;

// How an object is drawn beyond its own parts: its place in the tree, which is its paint
// order; its alpha, its own times its ancestors'; its shade, kHeldShade on a held button and
// what lies on it, else 1.
struct DrawnAs {
    std::size_t place = 0;
    float alpha = 1.0f;
    float shade = 1.0f;
};

// The colour darkened by `shade` (1 leaves it as it is); alpha stays.
Color Shaded(Color c, float shade);

// Tree order puts parents before their children; an object's alpha multiplies down, and a
// hidden ancestor hides the whole branch. Each object that draws anything (shown, alpha above
// 0) is visited with how it is drawn.
template <typename Visit>
void ForEachDrawn(const Scene& scene, Visit visit) {
    std::map<const SceneObject*, DrawnAs> drawnAs;
    for (std::size_t place = 0; place < scene.objects.size(); ++place) {
        const SceneObject& o = *scene.objects[place];
        if (!o.shown) continue;
        DrawnAs as{place,
                   std::clamp(o.alpha, 0.0f, 1.0f) *
                       std::clamp(StyleNumber(o, "opacity", 1.0f), 0.0f, 1.0f),
                   1.0f};
        if (o.parent != nullptr) {
            auto it = drawnAs.find(o.parent);
            if (it == drawnAs.end()) continue;
            as.alpha *= it->second.alpha;
            as.shade = it->second.shade;
        }
        if (o.held) as.shade = kHeldShade;
        drawnAs[&o] = as;
        if (as.alpha > 0.0f) visit(o, as);
    }
}

// A hash of everything that decides the pixels an object draws: equal hashes, the same pixels.
std::uint64_t ObjectLook(const SceneObject& o, const DrawnAs& as);

// A hash of everything the painter draws: two equal signatures draw the same picture.
std::uint64_t SceneSignature(const Scene& scene);

}  // namespace zk
