#pragma once

// The fixed board's built-in levels: 530 three-digit puzzles held as constants. GameCodes
// writes the level numbered `levels` into the code labels a11..a13 and the clue labels
// (digits 1 to 3 of each clue row of four: q01-q03, q05-q07, q09-q11, q13-q15, q17-q19).
// The game itself never picks a level; the scene's own texts stay until a caller does.

#include <array>
#include <cstdint>

#include "platform/component.h"

namespace zk {

class GameScene : public SceneComponent {
public:
    static constexpr int kLevelCount = 530;
    static constexpr int kDigitsPerLevel = 18;  // code, then clue rows 1 to 5, three digits each
    // Row i holds level i + 1 as eighteen characters '0'..'9'.
    static const std::array<const char*, kLevelCount> kLevelTable;

    static void Describe(Fields<GameScene>& f);

    void OnStart() override {}
    void OnFrame() override {}

private:
    friend class GameSceneProbe;  // tests pick a level and write it

    void GameCodes();

    std::int32_t levels = 0;

    // --- scene-bound ---
    UiText a11, a12, a13;
    UiText q01, q02, q03, q04, q05, q06, q07, q08, q09, q10;
    UiText q11, q12, q13, q14, q15, q16, q17, q18, q19;
};

}  // namespace zk
