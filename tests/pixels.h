#pragma once

// The software screen's pixels read at the points that scene objects and touches use.

#include <cstddef>
#include <cstdlib>

#include "platform/math.h"
#include "platform/services.h"

namespace zk {

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const Image& img, Vec2 p) {
    // Screen points have y up; image rows go down from the top.
    const int x = static_cast<int>(p.x);
    const int y = img.height - 1 - static_cast<int>(p.y);
    const std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 3;
    return Rgb{img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

}  // namespace zk
