/*
 * Draws icon.svg at the asked size and converts it to one fixed pixel format.
 */
#include "platform/sdl/window_icon.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/files.h"

namespace zk {

SDL_Surface* LoadWindowIcon(int size, const std::string& imageDir) {
    if (size <= 0) return nullptr;
    const std::string dir = imageDir.empty() ? DefaultResourceDir() + "/images" : imageDir;
    SDL_RWops* rw = SDL_RWFromFile((dir + "/icon.svg").c_str(), "rb");
    if (rw == nullptr) return nullptr;
    SDL_Surface* drawn = IMG_LoadSizedSVG_RW(rw, size, size);
    // The SVG loader leaves the stream open, so it is closed before the null check can return.
    SDL_RWclose(rw);
    if (drawn == nullptr) return nullptr;
    // One known layout for every window system.
    SDL_Surface* icon = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0);
    // The conversion is a separate surface, null on failure; the first is freed either way.
    SDL_FreeSurface(drawn);
    return icon;
}

}  // namespace zk
