/*
 * Wraps a board or a scene in a thin probe, so that a test can read its private fields and force a
 * level on it. The probes hold plain pointers and own nothing, so the wrapped object must outlive
 * them.
 */
#pragma once

// Test-side access to the fixed board's private state.

#include <cstdint>
#include <string>

#include "fixedboard/game_scene.h"
#include "fixedboard/move_by_touch.h"

namespace zk {

class MoveByTouchProbe {
public:
    explicit MoveByTouchProbe(MoveByTouch* board) : b_(board) {}
    bool Dragging() const { return b_->cond1; }
    // Slots 1 and 2 are matched by number; any other value, not just 3, reads condA3.
    bool Filled(int slot) const {
        return slot == 1 ? b_->condA1 : slot == 2 ? b_->condA2 : b_->condA3;
    }
    const std::string& MovedObj() const { return b_->movedObj; }
    const std::string& MovedText() const { return b_->movedText; }
    Vec3 MovedObjVector() const { return b_->movedObjVector; }
    float HalfWidth() const { return b_->widthImage; }
    float HalfHeight() const { return b_->heightImage; }

private:
    MoveByTouch* b_;
};

class GameSceneProbe {
public:
    explicit GameSceneProbe(GameScene* scene) : s_(scene) {}
    std::int32_t Level() const { return s_->levels; }
    // The field alone would leave the scene unaware of the new level, so GameCodes runs straight
    // after it.
    void Write(std::int32_t level) {
        s_->levels = level;
        s_->GameCodes();
    }

private:
    GameScene* s_;
};

}  // namespace zk
