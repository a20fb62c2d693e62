#pragma once

#include "platform/component.h"

namespace zk {

// Registers every component type of the game under the name scene files use.
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace zk
