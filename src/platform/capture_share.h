#pragma once

// Capture and share: the drawn frame as a PNG in the cache folder, then the caller's screen
// back, then the share sheet. Run it after the frame has been drawn (a routine resumed at the
// end of the frame). The file's name and the texts are the caller's.

#include <functional>
#include <string_view>

#include "platform/services.h"

namespace zk {

// Captures the whole frame, encodes it as PNG and writes it over `fileName` in the temporary
// cache folder; then runs `restore`; then, only when the file was written, shares it with
// `subject` and `text`.
// When the capture, the encoding or the write fails, the screen is still restored, nothing
// is shared, one log line says why, and the result is false: the caller tells the player.
bool CaptureAndShare(ScreenGrab& grab, CacheFiles& cache, ShareSheet& share, DiagnosticLog& log,
                     const std::function<void()>& restore, std::string_view fileName,
                     std::string_view subject, std::string_view text);

}  // namespace zk
