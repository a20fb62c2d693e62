#include "app/registry.h"

#include "fixedboard/game_scene.h"
#include "fixedboard/move_by_touch.h"
#include "menus/new_launch_check.h"
#include "menus/score_disp.h"
#include "menus/tap_to_continue.h"
#include "menus/toggle_btn.h"
#include "play/test_touch.h"

// One line per component type; each subsystem adds its own.

namespace zk {

void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Register<NewLaunchCheck>("NewLaunchCheck");
    registry.Register<ScoreDisp>("ScoreDisp");
    registry.Register<TapToContinue>("TapToContinue");
    registry.Register<ToggleBtn>("ToggleBtn");
    registry.Register<MoveByTouch>("MoveByTouch");
    registry.Register<GameScene>("GameScene");
    registry.Register<TestTouch>("TestTouch");
}

}  // namespace zk
