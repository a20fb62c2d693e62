#include "app/registry.h"

#include "fixedboard/game_scene.h"
#include "fixedboard/move_by_touch.h"

// One line per component type; each subsystem adds its own.

namespace zk {

void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Register<MoveByTouch>("MoveByTouch");
    registry.Register<GameScene>("GameScene");
}

}  // namespace zk
