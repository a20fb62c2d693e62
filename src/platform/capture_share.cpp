/*
 * Turns the current frame into a PNG file and passes its path to the share sheet. WritePicture
 * does the capture, check, encoding and write, and reports the first failure as text.
 * CaptureAndShare then restores the screen whatever the outcome, and either logs that text or
 * shares the file.
 */
#include "platform/capture_share.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace zk {

namespace {

// The picture's bytes written to `path`; the reason in `error` otherwise.
bool WritePicture(ScreenGrab& grab, CacheFiles& cache, std::string_view fileName, std::string& path,
                  std::string& error) {
    const int width = grab.ScreenWidth();
    const int height = grab.ScreenHeight();
    std::optional<Image> image = grab.CaptureFrame();
    if (!image) {
        error = "the frame could not be read";
        return false;
    }
    // Three bytes per pixel, so a 4 x 2 screen needs 24. A negative size counts as 0 instead of
    // wrapping to a huge unsigned number.
    const std::size_t expected = static_cast<std::size_t>(width > 0 ? width : 0) *
                                 static_cast<std::size_t>(height > 0 ? height : 0) * 3;
    // A zero size is refused here as well, since an empty image would otherwise match an expected
    // length of 0.
    if (image->width != width || image->height != height || image->rgb.size() != expected ||
        expected == 0) {
        error = "the frame is " + std::to_string(image->width) + " x " +
                std::to_string(image->height) + ", not the screen's " + std::to_string(width) +
                " x " + std::to_string(height);
        return false;
    }
    // Set before the write has succeeded, so the path means something to the caller only when the
    // result is true.
    path = cache.Join(cache.TemporaryCachePath(), fileName);
    std::optional<std::vector<std::uint8_t>> png = grab.EncodePng(*image);
    image.reset();  // the frame is not needed past the encoding
    if (!png || png->empty()) {
        error = "the frame could not be encoded as PNG";
        return false;
    }
    std::string why;
    if (!cache.WriteAllBytes(path, *png, why)) {
        error = "the picture could not be written: " + why;
        return false;
    }
    return true;
}

}  // namespace

bool CaptureAndShare(ScreenGrab& grab, CacheFiles& cache, ShareSheet& share, DiagnosticLog& log,
                     const std::function<void()>& restore, std::string_view fileName,
                     std::string_view subject, std::string_view text) {
    std::string path;
    std::string error;
    bool written = false;
    // An exception from any step becomes an ordinary failure: written stays false and control
    // still reaches the restore below.
    try {
        written = WritePicture(grab, cache, fileName, path, error);
    } catch (const std::exception& e) {
        error = e.what();
    }

    // Runs before the share sheet opens and before the failure return, so neither path can leave
    // the caller's screen in its capture state.
    if (restore) restore();

    if (!written) {
        log.Log("Capture and share: " + error + "; nothing shared");
        return false;
    }
    ShareRequest request;
    request.files.push_back(path);
    request.subject = std::string(subject);
    request.text = std::string(text);
    share.Share(request);
    // True means the request was handed to the share sheet, not that the player sent anything.
    return true;
}

}  // namespace zk
