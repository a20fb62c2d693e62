#include "frontend/window/event_wait.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace zk {

double SdlEventWait::Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool SdlEventWait::Next(SDL_Event& e, double seconds) {
    if (seconds > 86400.0) return SDL_WaitEvent(&e) == 1;
    if (seconds > 0.0) {
        // SDL waits in whole milliseconds: round up, so the frame is not early.
        const int ms = std::max(1, static_cast<int>(std::ceil(seconds * 1000)));
        return SDL_WaitEventTimeout(&e, ms) == 1;
    }
    return SDL_PollEvent(&e) == 1;
}

}  // namespace zk
