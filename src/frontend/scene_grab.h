#pragma once

// A capture that draws the current scene again on a software screen of its own: the picture
// is exactly 720 x 1280 whatever the window's size and density, holds the game's picture only
// (none of the overlays the desktop services put over it), and does not depend on whether the
// frame reached the screen.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/host.h"
#include "platform/scene.h"
#include "platform/sdl/software_screen.h"
#include "platform/services.h"

namespace zk {

class SceneGrab : public ScreenGrab {
public:
    // Captures the current scene of the host, once it is made and has one.
    explicit SceneGrab(const std::unique_ptr<Host>& host) : host_(host) {}
    int ScreenWidth() override { return kScreenWidth; }
    int ScreenHeight() override { return kScreenHeight; }
    std::optional<Image> CaptureFrame() override;
    std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image) override;

private:
    const std::unique_ptr<Host>& host_;
    std::unique_ptr<SoftwareScreen> screen_;
};

}  // namespace zk
