#pragma once

// The window's icon: resources/images/icon.svg, drawn for the game.

#include <string>

struct SDL_Surface;

namespace zk {

// The icon rasterised at `size` x `size` pixels (32-bit with alpha), from `imageDir` (default:
// the resources' images/). The caller owns the surface: SDL_SetWindowIcon, then
// SDL_FreeSurface. Null when the picture cannot be read.
SDL_Surface* LoadWindowIcon(int size = 256, const std::string& imageDir = {});

}  // namespace zk
