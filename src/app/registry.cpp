#include "app/registry.h"

// One line per component type; each subsystem adds its own.

namespace zk {

void RegisterGameComponents(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace zk
