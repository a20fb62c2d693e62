/*
 * Answers questions about a tree of scene objects (visibility, position, size, what lies under a
 * point) and moves timelines and animators forward in time. Positions are worked out on demand by
 * walking up the parent links, with the nearest canvas setting the units; nothing is cached, so a
 * moved parent counts at the next call. ButtonAt builds on this: it turns shown objects into
 * screen boxes and looks for a button among their ancestors. Timelines and animators keep their
 * own clock and write alpha or scale straight into the objects they point to.
 */
#include "platform/scene.h"

#include <algorithm>

namespace zk {

namespace {

const Vec3 kScreenCenter{kScreenWidth / 2.0f, kScreenHeight / 2.0f, 0.0f};

}  // namespace

bool SceneObject::ShownInHierarchy() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent) {
        if (!o->shown) return false;
    }
    return true;
}

const SceneObject* SceneObject::Canvas() const {
    const SceneObject* o = this;
    while (o->parent != nullptr && !o->canvas) o = o->parent;
    return o;
}

float SceneObject::WorldScale() const {
    const SceneObject* c = Canvas();
    const float factor = c->canvasScale;
    // A camera canvas fills the camera's view: canvas units become hundredths of world units.
    return c->canvas == CanvasMode::Camera ? factor / kPixelsPerWorldUnit : factor;
}

Vec3 SceneObject::WorldPosition() const {
    if (parent == nullptr) {
        // A canvas root sits at the centre of what it covers.
        return canvas == CanvasMode::Camera ? Vec3{0.0f, 0.0f, 0.0f} : kScreenCenter;
    }
    // Recurses to the root, adding offsets on the way. On a camera canvas of factor 1 the scale is
    // 0.01, so a child of the root at x = 200 lies at world x = 2.
    const Vec3 p = parent->WorldPosition();
    const float s = parent->WorldScale();
    return Vec3{p.x + localPosition.x * s, p.y + localPosition.y * s, p.z + localPosition.z * s};
}

void SceneObject::SetWorldPosition(const Vec3& world) {
    if (parent == nullptr) return;  // canvases do not move
    const Vec3 p = parent->WorldPosition();
    const float s = parent->WorldScale();
    // Exact reverse of WorldPosition, so the canvas scale must not be zero; the scene loader
    // insists on a positive one.
    localPosition = Vec3{(world.x - p.x) / s, (world.y - p.y) / s, (world.z - p.z) / s};
}

Vec3 SceneObject::ScreenCenter() const {
    const Vec3 w = WorldPosition();
    return Canvas()->canvas == CanvasMode::Camera ? CameraView::WorldToScreenPoint(w) : w;
}

Vec2 SceneObject::ScreenSize() const {
    // The same factor serves both canvas modes: for a camera canvas the division by 100 in
    // WorldScale and the 100 pixels per unit would cancel out.
    const float pixelsPerUnit = Canvas()->canvasScale;
    return Vec2{sizeDelta.x * pixelsPerUnit * scale, sizeDelta.y * pixelsPerUnit * scale};
}

SceneObject* Scene::Find(std::string_view objectName) const {
    for (const auto& o : objects) {
        if (o->name == objectName && o->ShownInHierarchy()) return o.get();
    }
    return nullptr;
}

SceneObject* Scene::FindAny(std::string_view objectName) const {
    for (const auto& o : objects) {
        if (o->name == objectName) return o.get();
    }
    return nullptr;
}

SceneObject* Scene::ButtonAt(Vec2 point) const {
    // Later objects are drawn on top, so the last hit in tree order is the topmost.
    SceneObject* hit = nullptr;
    for (const auto& o : objects) {
        if (!o->ShownInHierarchy()) continue;
        const Vec3 c = o->ScreenCenter();
        const Vec2 size = o->ScreenSize();
        const bool inside =
            InBox(point, c.x - size.x / 2, c.y - size.y / 2, c.x + size.x / 2, c.y + size.y / 2);
        if (!inside) continue;
        // Any drawn object covers what lies below it; the press goes to the button it belongs
        // to (a button's icon or caption is part of the button).
        const bool opaque = o->isButton || o->imageColor || o->hasRenderer || !o->sprite.empty();
        if (!opaque) continue;
        // Forgets a button found lower down, so an opaque object that belongs to no button blocks
        // the press.
        hit = nullptr;
        for (SceneObject* a = o.get(); a != nullptr; a = a->parent) {
            if (a->isButton) {
                hit = a;
                break;
            }
        }
    }
    return hit;
}

Vec3 CameraView::WorldToScreenPoint(const Vec3& world) {
    return Vec3{kScreenWidth / 2.0f + world.x * kPixelsPerWorldUnit,
                kScreenHeight / 2.0f + world.y * kPixelsPerWorldUnit, world.z + kCanvasDepth};
}

Vec3 CameraView::ScreenToWorldPoint(const Vec3& screen) {
    return Vec3{(screen.x - kScreenWidth / 2.0f) / kPixelsPerWorldUnit,
                (screen.y - kScreenHeight / 2.0f) / kPixelsPerWorldUnit, screen.z - kCanvasDepth};
}

void Timeline::Play() { playing = true; }

void Timeline::Stop() { playing = false; }

void Timeline::Evaluate() {
    // Avoids dividing by zero: without a positive duration the tracks run over one second.
    const double span = duration > 0.0 ? duration : 1.0;
    const float f = static_cast<float>(std::clamp(time / span, 0.0, 1.0));
    for (const Track& t : tracks) {
        if (t.object == nullptr) continue;
        const float v = t.from + (t.to - t.from) * f;
        if (t.property == "alpha") t.object->alpha = v;
        if (t.property == "scale") t.object->scale = v;
    }
}

void Timeline::Advance(double seconds) {
    if (!playing) return;
    time += seconds;
    if (time >= duration) {
        switch (wrapMode) {
            case WrapMode::Hold:
                time = duration;  // stays on its last frame, still playing
                break;
            case WrapMode::Loop:
                // Keeps the overshoot, so loops do not drift: with duration 2, a time of 4.5
                // becomes 0.5.
                time = duration > 0.0 ? std::fmod(time, duration) : 0.0;
                break;
            case WrapMode::None:
                time = 0.0;
                playing = false;
                break;
        }
    }
    // Runs after a None timeline has rewound too, which puts its objects back at their `from`
    // values.
    Evaluate();
}

void Animator::SetTrigger(std::string_view trigger) {
    for (const State& s : states) {
        if (s.trigger == trigger) {
            // Points into `states`, so that vector must not grow or shrink while a state is
            // current. If several states share the trigger, the last one wins.
            current = &s;
            stateTime = 0.0;
        }
    }
    activeTriggers.emplace_back(trigger);
}

void Animator::ResetTrigger(std::string_view trigger) {
    std::erase(activeTriggers, std::string(trigger));
}

void Animator::Rebind() {
    current = nullptr;
    stateTime = 0.0;
    for (const State& s : states) {
        if (s.object != nullptr) s.object->alpha = s.from;
    }
}

void Animator::Advance(double seconds) {
    if (current == nullptr || current->object == nullptr) return;
    stateTime += seconds;
    const double span = current->duration > 0.0 ? current->duration : 1.0;
    // The clamp holds the object at `to` once the state's duration is over.
    const float f = static_cast<float>(std::clamp(stateTime / span, 0.0, 1.0));
    current->object->alpha = current->from + (current->to - current->from) * f;
}

}  // namespace zk
