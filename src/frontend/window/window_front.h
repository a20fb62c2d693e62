#pragma once

// The game in a desktop window: logical 720 x 1280 portrait, letterboxed into a resizable
// window sized to the display, drawn at the display's pixel density. The loop runs one game
// frame per display refresh while anything moves or a press is held, redraws only when the
// picture changes, and otherwise sleeps until something can change: input, a window event, a
// routine's wait, an ad's load or countdown, a few times a second while a shown component
// steps every frame (a ticking label). It runs no frames (game time stands still) while the
// window is minimised or hidden. Where OpenGL is emulated on the CPU the window is drawn by
// SDL's software renderer into its own pixels instead, and a frame paints and sends only the
// rectangle that changed.

#include <string>

#include "frontend/local_services.h"
#include "platform/component.h"
#include "platform/services.h"

namespace zk {

// Settings, log and config are required.
struct WindowSetup : FrontEndSetup {
    std::string scene;
    // Tests: stop after this many game frames, or after this many seconds (0: run until
    // closed); the frames run are stored in `framesRun` when set.
    long maxFrames = 0;
    double maxSeconds = 0.0;
    long* framesRun = nullptr;
};

// Runs until the window is closed or the game quits. Returns the process exit code; a
// problem that stops the game is logged and shown in a message box.
int RunWindow(const ComponentRegistry& registry, const WindowSetup& setup);

}  // namespace zk
