#pragma once

// The sprites a scene names, checked where the painter will find them, so that a scene whose
// image is missing or cannot be drawn stops at its load instead of drawing nothing. PNG files
// are decoded through libpng and SVG files parsed as XML, without SDL.

#include <cstdint>
#include <string>
#include <string_view>

namespace zk {

// Bounds on one sprite's file: its size on disk, and a PNG's width and height (those of the
// largest texture the painter makes).
inline constexpr std::uintmax_t kMaxImageBytes = 1u << 20;
inline constexpr int kMaxImageSide = 4096;

// The file the painter draws for sprite `name` in `dir`: the first of NAME.svg, NAME.png and
// NAME that is a regular file. Empty when none is, or when `name` is not a plain file name.
std::string FindImage(std::string_view dir, std::string_view name);

// Why the file at `path` cannot be drawn as a sprite (missing, too large, not a PNG or SVG
// image, truncated or damaged); empty when it can. The reason starts with the path.
std::string ImageProblem(const std::string& path);

}  // namespace zk
