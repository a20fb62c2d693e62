/*
 * Ties the component names written in scene files to the C++ types that implement them. The
 * registry is filled before any scene is read, since main hands the same one to the scene check
 * and then to the front end.
 */
#include "app/registry.h"

#include "fixedboard/game_scene.h"
#include "fixedboard/move_by_touch.h"
#include "menus/new_launch_check.h"
#include "menus/score_disp.h"
#include "menus/share_screen.h"
#include "menus/tap_to_continue.h"
#include "menus/toggle_btn.h"
#include "play/board.h"
#include "rewards/life_left.h"
#include "rewards/rewarded_ads.h"
#include "rewards/theme_selection.h"

// One line per component type, under the name scene files use.

namespace zk {

void RegisterGameComponents(ComponentRegistry& registry) {
    // The string is the scene files' spelling, separate from the class name; changing it would
    // leave scenes that use the old name without a registered type.
    registry.Register<TestTouch>("TestTouch");
    registry.Register<NewLaunchCheck>("NewLaunchCheck");
    registry.Register<ScoreDisp>("ScoreDisp");
    registry.Register<ShareScreen>("ShareScreen");
    registry.Register<TapToContinue>("TapToContinue");
    registry.Register<ToggleBtn>("ToggleBtn");
    registry.Register<MoveByTouch>("MoveByTouch");
    registry.Register<GameScene>("GameScene");
    registry.Register<LifeLeft>("LifeLeft");
    registry.Register<RewardedAds>("RewardedAds");
    registry.Register<ThemeSelection>("ThemeSelection");
}

}  // namespace zk
