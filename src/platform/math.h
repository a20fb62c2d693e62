/*
 * Plain value types for positions and colours, compared field by field.
 */
#pragma once

#include <cmath>
#include <cstdint>

namespace zk {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
    // Exact float comparison with no tolerance; a NaN field makes a value unequal even to itself.
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Left unset, a colour is opaque white.
struct Color {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;
    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace zk
