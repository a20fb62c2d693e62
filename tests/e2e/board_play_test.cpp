// A player on the real start scene: menu, difficulty, dragging digits, winning and losing.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../play/board_probe.h"
#include "../returning_player.h"
#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "record/saved_record.h"

namespace zk {
namespace {

// Plays levels by touch, with a probe reading the hidden code out of the TestTouch component so
// that a test can choose a right or a wrong digit. SetUp stores the level, walks through the menu
// and attaches the probe once the board is open. CellWith and CellWithout turn a digit into a clue
// cell, DragOnto carries that cell to a slot, and the tests then compare the screen, the probe and
// the stored lives.
struct Case {
    const char* button;
    int codeLength;
    const char* counterKey;
    int level;
};

class BoardPlay : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // Stored before the game starts, because the board shows it: a counter of 57 has to come
        // out as "Level : 57".
        platform.memoryRecord.SetInt(GetParam().counterKey, GetParam().level);
        game = StartReturningPlayer(platform, registry, 100);
        game->Tap("PlayButton");
        ASSERT_TRUE(game->Shown("DifficultyScreen"));
        game->Tap(std::string(GetParam().button) + "Button");
        board = game->engine().Find<TestTouch>("TestTouch");
        ASSERT_NE(board, nullptr);
        probe = std::make_unique<TestTouchProbe>(*board);
    }

    int Length() const { return GetParam().codeLength; }

    // A shown clue cell whose digit is `digit`, or "" when none shows it.
    std::string CellWith(const std::string& digit) {
        // Several cells may show the same digit; the lowest numbered one is taken, so repeated
        // drags of a digit start from the same place.
        for (int n = 1; n <= 20; ++n) {
            std::string name = std::string("ImageQ") + (n < 10 ? "0" : "") + std::to_string(n);
            if (game->Shown(name) && game->TextOf(name) == digit) return name;
        }
        return {};
    }
    // A shown clue cell whose digit is not `digit`.
    std::string CellWithout(const std::string& digit) {
        for (int n = 1; n <= 20; ++n) {
            std::string name = std::string("ImageQ") + (n < 10 ? "0" : "") + std::to_string(n);
            // A shown cell with no text would count as well, since it also differs from the digit.
            if (game->Shown(name) && game->TextOf(name) != digit) return name;
        }
        return {};
    }

    // Began on the cell, moved frames, ended on the slot; no extra frame after the end.
    void DragOnto(const std::string& cell, int slot) {
        const Vec2 from = game->CenterOf(cell);
        const Vec2 to = game->CenterOf("ImageA" + std::to_string(slot));
        game->TouchFrame(TouchPhase::Began, from);
        // The steps are fifths of the way: from x 100 to 200 the finger passes 120, 140, 160, 180
        // and 200. The last move is already on the slot, so the end of the touch adds no distance.
        for (int i = 1; i <= 5; ++i) {
            const float f = static_cast<float>(i) / 5.0f;
            game->TouchFrame(TouchPhase::Moved,
                             Vec2{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
        game->TouchFrame(TouchPhase::Ended, to);
    }

    // Puts a wrong digit in slot 1 and the right ones in the rest, so a single slot spoils the
    // answer. Nothing is tapped to confirm it: filling the last slot is what gets the answer
    // judged. The ASSERT leaves only this helper, not the test that called it.
    void EnterWrongAnswer() {
        const std::string wrong = CellWithout(*probe->Code(1));
        ASSERT_FALSE(wrong.empty());
        for (int s = 1; s <= Length(); ++s) {
            DragOnto(s == 1 ? wrong : CellWith(*probe->Code(s)), s);
        }
    }

    // Destruction runs backwards through these members: the probe goes before the game whose board
    // it refers to, and the game before the platform and registry it was started with.
    ComponentRegistry registry;
    HeadlessPlatform platform;
    std::unique_ptr<HeadlessGame> game;
    TestTouch* board = nullptr;
    std::unique_ptr<TestTouchProbe> probe;
};

TEST_P(BoardPlay, TheRightDigitsWinTheLevel) {
    EXPECT_TRUE(game->Shown("GameScreen"));
    EXPECT_TRUE(game->Shown("GameHud"));
    EXPECT_FALSE(game->Shown("DifficultyScreen"));
    EXPECT_EQ(game->TextOf("LevelText"), "Level : " + std::to_string(GetParam().level));
    EXPECT_EQ(game->TextOf("CodeLengthText"), std::to_string(Length()) + "-Digit Code");
    // Slots past the code length must be hidden: a two-digit code shows ImageA1 and ImageA2 but
    // not ImageA3 or ImageA4.
    for (int s = 1; s <= 4; ++s)
        EXPECT_EQ(game->Shown("ImageA" + std::to_string(s)), s <= Length());

    for (int s = 1; s <= Length(); ++s) {
        const std::optional<std::string> digit = probe->Code(s);
        ASSERT_TRUE(digit.has_value());
        const std::string cell = CellWith(*digit);
        ASSERT_FALSE(cell.empty()) << "no clue cell shows " << *digit;
        // Read before the drag, so that the cell's place right after the finger lifts can be
        // compared with it.
        const Vec2 home = game->CenterOf(cell);
        DragOnto(cell, s);
        EXPECT_EQ(game->TextOf("ImageA" + std::to_string(s)), *digit);
        EXPECT_EQ(game->CenterOf(cell), home) << "the clue cell returns after the drop";
        EXPECT_EQ(game->TextOf(cell), *digit) << "a drop copies the digit";
    }

    EXPECT_TRUE(probe->HasGameEnded());
    EXPECT_TRUE(probe->HasSucceeded());
    EXPECT_FALSE(game->Shown("HintButton"));
    EXPECT_FALSE(game->Shown("BackButton"));
    EXPECT_FALSE(game->Shown("ResetButton"));
    EXPECT_EQ(platform.memoryRecord.GetInt(LivesKey), 3);
}

TEST_P(BoardPlay, ThreeWrongAnswersLoseTheLevel) {
    // In the order they go out: the first mistake takes the lives from 3 to 2 and hides Life3.
    const char* icons[] = {"Life3", "Life2", "Life1"};
    for (int wrong = 1; wrong <= 3; ++wrong) {
        EnterWrongAnswer();
        EXPECT_EQ(platform.memoryRecord.GetInt(LivesKey), 3 - wrong) << "stored at once";
        for (int s = 1; s <= Length(); ++s) {
            EXPECT_EQ(game->TextOf("ImageA" + std::to_string(s)), "") << "slots cleared";
        }
        EXPECT_FALSE(game->Shown(icons[wrong - 1]));
        if (wrong < 3) {
            EXPECT_TRUE(game->Shown("ErrorText"));
            // Hidden on the first frame whose game time is more than 2 s after the error.
            const float shownAt = probe->ErrStartTime();
            // Exactly 2 s still counts as shown: for an error at 10.0 the message stays at 12.0
            // and is gone on the next later frame. Waiting it out also lets the next round start
            // without an old message.
            while (probe->TimeTicker() <= shownAt + 2.0f) {
                EXPECT_TRUE(game->Shown("ErrorText")) << "at " << probe->TimeTicker();
                game->Frames(1);
            }
            EXPECT_FALSE(game->Shown("ErrorText"));
        }
    }
    EXPECT_EQ(platform.memoryRecord.GetInt(LivesKey), 0);
    EXPECT_FALSE(game->Shown("ErrorText")) << "the last wrong answer hides the message at once";
    EXPECT_FALSE(probe->HasSucceeded());
    // Ended, and either waiting for or already closed by the end-of-game step.
    EXPECT_TRUE(probe->HasGameEnded() || !probe->HasGameStarted());
}

TEST_P(BoardPlay, ResetEmptiesTheSlots) {
    DragOnto(CellWith(*probe->Code(1)), 1);
    ASSERT_EQ(game->TextOf("ImageA1"), *probe->Code(1));
    game->Tap("ResetButton");
    EXPECT_EQ(game->TextOf("ImageA1"), "");
    // The slot's text and the board's own idea of the slot are checked separately, as a cleared
    // text alone would not show that the board forgot the digit.
    EXPECT_FALSE(probe->SlotFilled(1));
    EXPECT_FALSE(probe->HasGameEnded());
}

TEST_P(BoardPlay, BackReturnsToTheDifficultyScreen) {
    game->Tap("BackButton");
    EXPECT_TRUE(game->Shown("DifficultyScreen"));
    EXPECT_FALSE(game->Shown("GameScreen"));
    EXPECT_FALSE(game->Shown("GameHud"));
}

// The four levels differ, so a level text fixed for one difficulty could not pass for the others.
INSTANTIATE_TEST_SUITE_P(Difficulties, BoardPlay,
                         ::testing::Values(Case{"Beginner", 2, "B66L76", 1},
                                           Case{"Easy", 3, "S69E76", 57},
                                           Case{"Difficult", 3, "F68L86", 5},
                                           Case{"Insane", 4, "N73V86", 617}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace zk
