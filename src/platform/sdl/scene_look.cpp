/*
 * Turns the geometry and style attributes of scene objects into plain values a renderer can use,
 * and folds what decides an object's pixels into 64-bit hashes. SceneSignature takes the objects
 * in the order ForEachDrawn visits them and mixes ObjectLook of each into one number for the whole
 * picture. Nothing is cached, so a call reflects the scene as it is at that moment. A new object
 * field that affects painting has to be mixed into ObjectLook too, while a new style attribute is
 * covered already because the whole style map is mixed in.
 */
#include "platform/sdl/scene_look.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "platform/scene_file.h"
#include "platform/text_number.h"

namespace zk {

namespace {

constexpr std::uint64_t kHashSeed = 1469598103934665603ULL;

// The shifted old state is fed back in, so the same values in another order give another hash.
void Mix(std::uint64_t& h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

// Hashes the bit pattern, not the numeric value: 0.0 and -0.0 count as different.
void MixFloat(std::uint64_t& h, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Mix(h, bits);
}

void MixString(std::uint64_t& h, std::string_view s) { Mix(h, std::hash<std::string_view>{}(s)); }

void MixColor(std::uint64_t& h, Color c) {
    Mix(h,
        (std::uint64_t{c.r} << 24) | (std::uint64_t{c.g} << 16) | (std::uint64_t{c.b} << 8) | c.a);
}

void MixLabel(std::uint64_t& h, const TextPart& label) {
    MixString(h, label.text);
    MixFloat(h, label.fontSize);
    MixColor(h, label.color);
    MixString(h, label.align);
    Mix(h, label.bold ? 1 : 0);
}

}  // namespace

const std::string* StyleOf(const SceneObject& o, StyleKey key) {
    auto it = o.style.find(key.name);
    return it == o.style.end() ? nullptr : &it->second;
}

// The fallback serves both a missing attribute and text that does not parse as a number.
float StyleNumber(const SceneObject& o, StyleKey key, float fallback) {
    const std::string* s = StyleOf(o, key);
    if (s == nullptr) return fallback;
    return static_cast<float>(ParseDecimal(*s).value_or(fallback));
}

// Without the attribute `out` keeps what the caller put there, so a default can be set beforehand.
bool StyleColor(const SceneObject& o, StyleKey key, Color& out) {
    const std::string* s = StyleOf(o, key);
    return s != nullptr && ParseColor(*s, out);
}

ScreenRect RectOf(const SceneObject& o) {
    const Vec3 c = o.ScreenCenter();
    const Vec2 s = o.ScreenSize();
    return ScreenRect{c.x - s.x / 2, c.y - s.y / 2, s.x, s.y};
}

float UnitOf(const SceneObject& o) { return o.Canvas()->canvasScale * o.scale; }

ScreenRect FaceOf(const SceneObject& o, const ScreenRect& whole) {
    const float unit = UnitOf(o);
    // Keeps the divisions below away from a zero scale; written this way round, the test also
    // catches NaN.
    if (!(unit > 0.0f)) return whole;
    // With unit 2, a face-width of 60 in a 200 wide rectangle gives 120, inset by 40 on both
    // sides.
    const float w = std::min(whole.w, StyleNumber(o, "face-width", whole.w / unit) * unit);
    const float h = std::min(whole.h, StyleNumber(o, "face-height", whole.h / unit) * unit);
    return ScreenRect{whole.x + (whole.w - w) / 2, whole.y + (whole.h - h) / 2, w, h};
}

Color Shaded(Color c, float shade) {
    if (shade == 1.0f) return c;
    const auto dim = [shade](std::uint8_t v) {
        return static_cast<std::uint8_t>(
            std::clamp(std::lround(static_cast<float>(v) * shade), 0L, 255L));
    };
    return Color{dim(c.r), dim(c.g), dim(c.b), c.a};
}

std::uint64_t ObjectLook(const SceneObject& o, const DrawnAs& as) {
    std::uint64_t h = kHashSeed;
    Mix(h, as.place);
    MixFloat(h, as.alpha);
    MixFloat(h, as.shade);
    const ScreenRect whole = RectOf(o);
    MixFloat(h, whole.x);
    MixFloat(h, whole.y);
    MixFloat(h, whole.w);
    MixFloat(h, whole.h);
    // Text size, corners, the face and the shadow's offset scale with it.
    MixFloat(h, UnitOf(o));
    MixFloat(h, o.cornerRadius);
    Mix(h, o.hasRenderer ? 1 : 0);
    // The flag keeps an absent colour distinct from a present one.
    Mix(h, o.imageColor ? 1 : 0);
    if (o.imageColor) MixColor(h, *o.imageColor);
    Mix(h, o.material != nullptr ? 1 : 0);
    if (o.material != nullptr) MixColor(h, o.material->color);
    MixString(h, o.sprite);
    for (const auto& [key, value] : o.style) {
        MixString(h, key);
        MixString(h, value);
    }
    Mix(h, o.label && !o.label->text.empty() ? 1 : 0);
    if (o.label && !o.label->text.empty()) MixLabel(h, *o.label);
    return h;
}

std::uint64_t SceneSignature(const Scene& scene) {
    std::uint64_t h = kHashSeed;
    // The addresses tie a signature to this run of the program, so it is no use in a file.
    Mix(h, reinterpret_cast<std::uintptr_t>(&scene));
    ForEachDrawn(scene, [&h](const SceneObject& o, const DrawnAs& as) {
        Mix(h, reinterpret_cast<std::uintptr_t>(&o));
        Mix(h, ObjectLook(o, as));
    });
    return h;
}

}  // namespace zk
