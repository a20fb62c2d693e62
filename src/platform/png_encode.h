#pragma once

// The one PNG writer for screen pictures (libpng, on the calling thread): 24-bit RGB, rows
// unfiltered, zlib's fastest level. Screens are mostly flat colour, which deflate takes as long
// runs as they are; a filter would cost a share a third more time for about a tenth smaller
// files.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/services.h"

namespace zk {

// PNG bytes of a 24-bit RGB image; nullopt when the image is empty, its pixels do not match
// its size, or libpng fails.
std::optional<std::vector<std::uint8_t>> EncodeScreenPng(const Image& image);

}  // namespace zk
