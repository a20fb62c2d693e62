#pragma once

// The real start scene as a returning player meets it.

#include <memory>

#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "record/saved_record.h"

namespace zk {

// What a returning player's record holds for the tests that start on the board: the
// first-launch marker (the menu writes no defaults), full lives, `coins`, level 1 everywhere.
inline void RecordReturningPlayer(StoredSettings& record, int coins) {
    record.SetInt(BeginnerTotalScoreKey, 0);
    record.SetInt(LivesKey, 3);
    record.SetInt(CoinsKey, coins);
    for (const DifficultyKeys& k : kDifficultyKeys) record.SetInt(k.level, 1);
}

// The record already holds the first-launch marker, so the menu writes no defaults over what
// the test put there; lives are full and the balance is `coins`.
inline std::unique_ptr<HeadlessGame> StartReturningPlayer(HeadlessPlatform& platform,
                                                          ComponentRegistry& registry, int coins,
                                                          int frames = 2) {
    RegisterGameComponents(registry);
    platform.memoryRecord.SetInt(BeginnerTotalScoreKey, 0);
    platform.memoryRecord.SetInt(LivesKey, 3);
    platform.memoryRecord.SetInt(CoinsKey, coins);
    auto game = std::make_unique<HeadlessGame>(platform, registry);
    game->engine().LoadSceneNow("GameScreens");
    game->Frames(frames);
    return game;
}

}  // namespace zk
