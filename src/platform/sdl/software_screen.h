#pragma once

// The game drawn without a display: an SDL software renderer on a 720 x 1280 surface in
// memory. The headless command line, the end-to-end tests and the window's screen captures use
// it; it is also the ScreenGrab of the headless mode.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/sdl/scene_painter.h"
#include "platform/services.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace zk {

class SoftwareScreen : public ScreenGrab {
public:
    // `imageDir`: where the sprites are (default: the resources' images/). Throws
    // std::runtime_error when SDL cannot make the surface or its renderer.
    explicit SoftwareScreen(std::string imageDir = {});
    ~SoftwareScreen() override;
    SoftwareScreen(const SoftwareScreen&) = delete;
    SoftwareScreen& operator=(const SoftwareScreen&) = delete;

    // Draws the scene (and the overlays, when set) into the surface.
    void Draw(const Scene& scene);
    void SetOverlays(std::optional<Overlays> overlays) { overlays_ = std::move(overlays); }

    // ScreenGrab: the last drawn frame.
    int ScreenWidth() override { return kScreenWidth; }
    int ScreenHeight() override { return kScreenHeight; }
    std::optional<Image> CaptureFrame() override;
    std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image) override;

    // The last drawn frame as a PNG file, written to a temporary name and renamed over `path`.
    // False (with the reason in `error`, when given) on failure.
    bool SavePng(const std::string& path, std::string* error = nullptr);

    // For Engine::SetDrawer.
    std::function<void(const Scene&)> Drawer();

    ScenePainter& Painter() { return *painter_; }
    long FramesDrawn() const { return frames_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<ScenePainter> painter_;
    std::optional<Overlays> overlays_;
    long frames_ = 0;
};

// Scales an RGB image to the given size (smooth); the input when it already has that size.
Image ResizeImage(const Image& image, int width, int height);

}  // namespace zk
