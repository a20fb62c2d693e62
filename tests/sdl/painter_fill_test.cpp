// The painter's own fills on a software surface against the renderer's: byte for byte the same.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/sdl/scene_painter.h"
#include "platform/sdl/software_screen.h"

namespace zk {
namespace {

// A software renderer on a 720 x 1280 RGB888 surface whose pixels hold every value of every
// channel (and a non-zero unused byte, which a blend must not carry).
class Canvas {
public:
    Canvas() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                                  SDL_PIXELFORMAT_RGB888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        for (int y = 0; y < kScreenHeight; ++y) {
            auto* row =
                reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                 static_cast<std::ptrdiff_t>(y) * surface_->pitch);
            for (int x = 0; x < kScreenWidth; ++x) {
                const auto r = static_cast<std::uint32_t>(x & 0xFF);
                const auto g = static_cast<std::uint32_t>(y & 0xFF);
                const auto b = static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF);
                row[x] = ((x % 3 == 0) ? 0xFF000000u : 0u) | (r << 16) | (g << 8) | b;
            }
        }
    }
    ~Canvas() {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    std::vector<std::uint8_t> Bytes() {
        SDL_RenderFlush(renderer_);
        const auto* p = static_cast<const std::uint8_t*>(surface_->pixels);
        return {p, p + static_cast<std::size_t>(surface_->pitch) * surface_->h};
    }
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

struct FillCase {
    ScreenRect rect;
    float radius;
    Color color;
    float alpha;
};

const FillCase kCases[] = {
    {{0, 0, 720, 1280}, 0, {0x1B, 0x24, 0x40, 0xE6}, 1.0f},      // a screen's dim
    {{0, 0, 720, 1280}, 0, {0x1B, 0x24, 0x40, 0xF0}, 1.0f},      // the darker dim
    {{60, 334, 601, 600}, 28, {0, 0, 0, 70}, 1.0f},              // a panel's shadow, odd width
    {{13, 7, 3, 5}, 0, {0xFF, 0xFF, 0xFF, 1}, 1.0f},             // narrower than one step
    {{-50, 1200, 200, 200}, 0, {0xEF, 0x47, 0x6F, 0x80}, 1.0f},  // partly off the screen
    {{100, 100, 333, 77}, 12, {0x06, 0xD6, 0xA0, 0xFF}, 0.37f},  // faded by its parents
    {{100, 100, 333, 77}, 12, {0x06, 0xD6, 0xA0, 0xFF}, 1.0f},   // opaque
    {{0, 0, 720, 1280}, 0, {0xFF, 0xFF, 0xFF, 254}, 1.0f},
    {{5, 5, 700, 9}, 0, {0, 0, 0, 255}, 1.0f},
};

TEST(PainterFillTest, FillsOnTheSurfaceMatchTheRenderersOwn) {
    std::string error;
    ASSERT_TRUE(InitSdl(false, error)) << error;
    for (const FillCase& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h << " r"
                     << c.radius << " a" << int(c.color.a) << "*" << c.alpha);
        Canvas byRenderer;
        Canvas direct;
        ScenePainter plain(byRenderer.renderer_, "");
        ScenePainter fast(direct.renderer_, "");
        fast.SetSoftwareTarget(direct.surface_);
        // Twice: the second fill lands on the first one's result.
        for (int i = 0; i < 2; ++i) {
            plain.FillRounded(c.rect, c.radius, c.color, c.alpha);
            fast.FillRounded(c.rect, c.radius, c.color, c.alpha);
        }
        const auto expected = byRenderer.Bytes();
        const auto got = direct.Bytes();
        ASSERT_EQ(got.size(), expected.size());
        EXPECT_TRUE(std::memcmp(got.data(), expected.data(), got.size()) == 0);
    }
}

}  // namespace
}  // namespace zk
