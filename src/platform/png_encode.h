#pragma once

// A fast PNG encoder for screen frames: 24-bit RGB, every row filtered with Sub, compressed
// with fixed-code deflate whose matches repeat the byte before or the row above. Screens are
// mostly flat colour, so this stays small while taking a few milliseconds for a full frame,
// where a general-purpose encoder takes tens.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/services.h"

namespace zk {

// PNG bytes of a 24-bit RGB image; nullopt when the image is empty or its pixels do not match
// its size.
std::optional<std::vector<std::uint8_t>> EncodeScreenPng(const Image& image);

}  // namespace zk
