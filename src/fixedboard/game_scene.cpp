/*
 * Binds the board's labels to their scene names and can write one built-in level into them.
 * Describe makes the bindings, and GameCodes copies a table row into the labels digit by digit,
 * chosen by `levels`.
 */
#include "fixedboard/game_scene.h"

#include <string>

namespace zk {

// The fourth labels of the clue rows are bound too, although GameCodes skips them.
void GameScene::Describe(Fields<GameScene>& f) {
    f.Label("a11", &GameScene::a11);
    f.Label("a12", &GameScene::a12);
    f.Label("a13", &GameScene::a13);
    f.Label("q01", &GameScene::q01);
    f.Label("q02", &GameScene::q02);
    f.Label("q03", &GameScene::q03);
    f.Label("q04", &GameScene::q04);
    f.Label("q05", &GameScene::q05);
    f.Label("q06", &GameScene::q06);
    f.Label("q07", &GameScene::q07);
    f.Label("q08", &GameScene::q08);
    f.Label("q09", &GameScene::q09);
    f.Label("q10", &GameScene::q10);
    f.Label("q11", &GameScene::q11);
    f.Label("q12", &GameScene::q12);
    f.Label("q13", &GameScene::q13);
    f.Label("q14", &GameScene::q14);
    f.Label("q15", &GameScene::q15);
    f.Label("q16", &GameScene::q16);
    f.Label("q17", &GameScene::q17);
    f.Label("q18", &GameScene::q18);
    f.Label("q19", &GameScene::q19);
}

void GameScene::GameCodes() {
    // `levels` starts at 0, so until it is set this returns and the labels keep their texts.
    if (levels < 1 || levels > kLevelCount) return;
    const char* row = kLevelTable[static_cast<std::size_t>(levels - 1)];

    // The fourth label of each clue row (q04, q08, ...) belongs to four-digit rows: untouched.
    const std::array<UiText GameScene::*, kDigitsPerLevel> order{
        &GameScene::a11, &GameScene::a12, &GameScene::a13, &GameScene::q01, &GameScene::q02,
        &GameScene::q03, &GameScene::q05, &GameScene::q06, &GameScene::q07, &GameScene::q09,
        &GameScene::q10, &GameScene::q11, &GameScene::q13, &GameScene::q14, &GameScene::q15,
        &GameScene::q17, &GameScene::q18, &GameScene::q19};
    // Position in `order` is position in the row: characters 0 to 2 go to a11 to a13, character 3
    // to q01, and character 6 to q05, past q04. Reordering the list would put digits in the wrong
    // labels.
    for (std::size_t i = 0; i < order.size(); ++i) {
        (this->*order[i]).SetText(std::string(1, row[i]));
    }
}

}  // namespace zk
