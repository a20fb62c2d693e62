/*
 * Checks the window icon by its pixels: size, format, a clear corner and a solid centre, and null
 * when there is no picture or the size is 0. The caller owns the surface and frees it. With
 * ZK_SHOTS_DIR set, a 256-pixel copy is also saved there.
 */
#include "platform/sdl/window_icon.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace zk {
namespace {

// The pitch counts bytes, so the row is found before the cast to 32-bit pixels. The top byte is
// alpha: 0xFF102030 gives 255.
std::uint32_t Alpha(SDL_Surface* s, int x, int y) {
    const auto* row =
        static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    return reinterpret_cast<const std::uint32_t*>(row)[x] >> 24;  // ARGB8888
}

TEST(WindowIcon, IsDrawnAtTheAskedSizeWithRoundedTransparentCorners) {
    SDL_Surface* icon = LoadWindowIcon(64);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->w, 64);
    EXPECT_EQ(icon->h, 64);
    EXPECT_EQ(icon->format->format, SDL_PIXELFORMAT_ARGB8888);
    EXPECT_EQ(Alpha(icon, 0, 0), 0u) << "corners see through";
    EXPECT_EQ(Alpha(icon, 32, 32), 255u);
    SDL_FreeSurface(icon);
    // For looking at.
    if (const char* shots = std::getenv("ZK_SHOTS_DIR"); shots != nullptr && shots[0] != '\0') {
        SDL_Surface* big = LoadWindowIcon(256);
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(IMG_SavePNG(big, (std::string(shots) + "/window_icon.png").c_str()), 0);
        SDL_FreeSurface(big);
    }
}

TEST(WindowIcon, AMissingPictureGivesNoIcon) {
    EXPECT_EQ(LoadWindowIcon(64, "/nonexistent-zk-images"), nullptr);
    EXPECT_EQ(LoadWindowIcon(0), nullptr);
}

}  // namespace
}  // namespace zk
