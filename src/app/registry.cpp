#include "app/registry.h"

#include "play/test_touch.h"

// One line per component type; each subsystem adds its own.

namespace zk {

void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Register<TestTouch>("TestTouch");
}

}  // namespace zk
