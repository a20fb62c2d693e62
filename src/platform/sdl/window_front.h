#pragma once

// The game in a desktop window: logical 720 x 1280 portrait, letterboxed into a resizable
// window sized to the display, drawn at the display's pixel density. The loop runs one game
// frame per display refresh, redraws only when the picture changes, sleeps in between, and
// runs no frames (game time stands still) while the window is minimised or hidden.

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/services.h"
#include "platform/sdl/desktop_basics.h"

namespace zk {

// Settings, log and config are required.
struct WindowSetup : FrontEndSetup {
    std::string scene;
    // Tests: stop after this many game frames (0: run until closed).
    long maxFrames = 0;
};

// Runs until the window is closed or the game quits. Returns the process exit code; a
// problem that stops the game is logged and shown in a message box.
int RunWindow(const ComponentRegistry& registry, const WindowSetup& setup);

}  // namespace zk
