#pragma once

// The one PNG writer for screen pictures (libpng, on the calling thread): 24-bit RGB, every
// row filtered with Sub, zlib's fastest level. Screens are mostly flat colour, which Sub turns
// into runs of zeros, so the fastest level stays small.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/services.h"

namespace zk {

// PNG bytes of a 24-bit RGB image; nullopt when the image is empty, its pixels do not match
// its size, or libpng fails.
std::optional<std::vector<std::uint8_t>> EncodeScreenPng(const Image& image);

}  // namespace zk
