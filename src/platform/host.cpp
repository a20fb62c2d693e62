#include "platform/host.h"

#include "platform/files.h"

namespace zk {

Host::Host(Services services, EventQueue& events, FrontEnd& front,
           const ComponentRegistry& registry, std::string sceneDir)
    : front_(front),
      engine_(services, events, registry,
              sceneDir.empty() ? DefaultResourceDir() + "/scenes" : std::move(sceneDir)) {
    engine_.SetDrawer([this](const Scene& scene) { front_.Draw(scene); });
}

void Host::Frame() {
    FrameTime* time = engine_.Platform().frameTime;
    const float dt = time != nullptr ? time->DeltaTime() : 0.0f;
    front_.BeforeFrame(dt);
    engine_.RunFrame();
    front_.AfterFrame(dt);
}

void Host::Frames(int n) {
    for (int i = 0; i < n && !front_.Stopped(); ++i) Frame();
}

void Host::Wait(double seconds) {
    // A hair under, so float frame times that add up to the span do not run one frame more.
    const double until = engine_.GameTime() + seconds - 1e-9;
    while (engine_.GameTime() < until && engine_.HasScene() && !front_.Stopped()) {
        const double before = engine_.GameTime();
        Frame();
        if (engine_.GameTime() <= before) break;  // no frame time: waiting would never end
    }
}

}  // namespace zk
