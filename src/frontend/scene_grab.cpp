/*
 * Draws the host's current scene on a private software screen, made at the first capture and
 * reused afterwards, and encodes images as PNG.
 */
#include "frontend/scene_grab.h"

#include "platform/png_encode.h"

namespace zk {

std::optional<Image> SceneGrab::CaptureFrame() {
    // host_ refers to the owner's pointer, which may still be null when a capture is asked for.
    if (!host_ || !host_->GetEngine().HasScene()) return std::nullopt;
    if (!screen_) screen_ = std::make_unique<SoftwareScreen>();
    screen_->Draw(host_->GetEngine().CurrentScene());
    return screen_->CaptureFrame();
}

std::optional<std::vector<std::uint8_t>> SceneGrab::EncodePng(const Image& image) {
    return EncodeScreenPng(image);
}

}  // namespace zk
