/*
 * Keeps one SDL surface in memory with a software renderer bound to it, and lets a ScenePainter
 * draw each scene there. Draw paints the scene, then the overlays last set, and flushes, so the
 * surface holds the finished frame until the next Draw. CaptureFrame copies that surface into a
 * packed RGB Image, and SavePng chains capture, encoding and writing. ResizeImage stands apart and
 * works on such Images alone, without SDL.
 */
#include "platform/sdl/software_screen.h"

#include <SDL.h>

#include <algorithm>
#include <stdexcept>

#include "platform/files.h"
#include "platform/png_encode.h"

namespace zk {

namespace {

// The mean of the source pixels in columns x0..x1 and rows y0..y1 (ends excluded, cut to the
// image), written at out.
void AverageBox(const Image& image, int x0, int x1, int y0, int y1, std::uint8_t* out) {
    unsigned sum[3] = {0, 0, 0};
    int n = 0;
    for (int yy = y0; yy < y1 && yy < image.height; ++yy) {
        for (int xx = x0; xx < x1 && xx < image.width; ++xx) {
            const std::size_t i = (static_cast<std::size_t>(yy) * image.width + xx) * 3;
            for (int c = 0; c < 3; ++c) sum[c] += image.rgb[i + c];
            ++n;
        }
    }
    // The division rounds down; a box wholly outside the image has n == 0 and gives black.
    for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(n > 0 ? sum[c] / n : 0);
}

}  // namespace

Image ResizeImage(const Image& image, int width, int height) {
    if (image.width == width && image.height == height) return image;
    Image out;
    out.width = width;
    out.height = height;
    out.rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
    // Box filter over the source pixels each output pixel covers (the window's frame is
    // usually an even multiple of the logical size).
    const double sx = static_cast<double>(image.width) / width;
    const double sy = static_cast<double>(image.height) / height;
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(y * sy);
        // At least one source row is taken even when enlarging, where a box can round to nothing.
        // From 360 to 720 rows the step is 0.5: y = 2 gives y0 = 1 and a raw end of 1, raised to
        // 2, so row 1 is copied. From 1440 to 720, y = 5 averages rows 10 and 11.
        const int y1 = std::max(y0 + 1, std::min(image.height, static_cast<int>((y + 1) * sy)));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(x * sx);
            const int x1 = std::max(x0 + 1, std::min(image.width, static_cast<int>((x + 1) * sx)));
            const std::size_t o = (static_cast<std::size_t>(y) * width + x) * 3;
            AverageBox(image, x0, x1, y0, y1, &out.rgb[o]);
        }
    }
    return out;
}

SoftwareScreen::SoftwareScreen(std::string imageDir) {
    std::string error;
    if (!InitSdl(false, error)) throw std::runtime_error(error);
    if (imageDir.empty()) imageDir = DefaultResourceDir() + "/images";
    surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGB888);
    if (surface_ == nullptr)
        throw std::runtime_error(std::string("cannot make the frame: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        // A constructor that throws never reaches the destructor, so the surface is freed by hand
        // here.
        SDL_FreeSurface(surface_);
        throw std::runtime_error(std::string("cannot make the software renderer: ") +
                                 SDL_GetError());
    }
    painter_ = std::make_unique<ScenePainter>(renderer_, std::move(imageDir));
    painter_->SetSoftwareTarget(surface_);
    // Gives the surface a defined colour, so a capture made before the first Draw shows plain
    // navy.
    SDL_SetRenderDrawColor(renderer_, 0x1B, 0x24, 0x40, 255);
    SDL_RenderClear(renderer_);
}

SoftwareScreen::~SoftwareScreen() {
    // The painter holds pointers to the renderer and the surface, and the renderer draws into the
    // surface, so they go in the reverse order of their making.
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

void SoftwareScreen::Draw(const Scene& scene) {
    painter_->Paint(scene);
    if (overlays_) painter_->PaintOverlays(*overlays_);
    // SDL may queue drawing commands; the flush carries them out on the surface's pixels.
    SDL_RenderFlush(renderer_);
    ++frames_;
}

std::function<void(const Scene&)> SoftwareScreen::Drawer() {
    // The function captures this, so it must not be called after the screen is destroyed.
    return [this](const Scene& scene) { Draw(scene); };
}

std::optional<Image> SoftwareScreen::CaptureFrame() {
    Image image;
    image.width = kScreenWidth;
    image.height = kScreenHeight;
    image.rgb.resize(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 3);
    SDL_RenderFlush(renderer_);
    // Drops the unused fourth byte of each surface pixel. The output rows are 720 * 3 = 2160 bytes
    // with no padding, the layout AverageBox indexes.
    if (SDL_ConvertPixels(kScreenWidth, kScreenHeight, surface_->format->format, surface_->pixels,
                          surface_->pitch, SDL_PIXELFORMAT_RGB24, image.rgb.data(),
                          kScreenWidth * 3) != 0) {
        return std::nullopt;
    }
    return image;
}

std::optional<std::vector<std::uint8_t>> SoftwareScreen::EncodePng(const Image& image) {
    return EncodeScreenPng(image);
}

bool SoftwareScreen::SavePng(const std::string& path, std::string* error) {
    std::string why;
    // Lets each failing step store its reason and return false in one statement; on success the
    // caller's error string stays untouched.
    auto fail = [&](std::string reason) {
        if (error != nullptr) *error = std::move(reason);
        return false;
    };
    const std::optional<Image> frame = CaptureFrame();
    if (!frame) return fail("cannot read the frame: " + std::string(SDL_GetError()));
    const auto png = EncodePng(*frame);
    if (!png) return fail("cannot encode the PNG");
    DirCacheFiles writer{std::string()};
    if (!writer.WriteAllBytes(path, *png, why)) return fail(why);
    return true;
}

}  // namespace zk
