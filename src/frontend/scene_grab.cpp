#include "frontend/scene_grab.h"

#include "platform/png_encode.h"

namespace zk {

std::optional<Image> SceneGrab::CaptureFrame() {
    const Scene* scene = scene_();
    if (scene == nullptr) return std::nullopt;
    if (!screen_) screen_ = std::make_unique<SoftwareScreen>();
    screen_->Draw(*scene);
    return screen_->CaptureFrame();
}

std::optional<std::vector<std::uint8_t>> SceneGrab::EncodePng(const Image& image) {
    return EncodeScreenPng(image);
}

}  // namespace zk
