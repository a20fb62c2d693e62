#pragma once

// Reads and drives the board's private state for tests.

#include <optional>
#include <string>

#include "play/board.h"

namespace zk {

class TestTouchProbe {
public:
    explicit TestTouchProbe(TestTouch& board) : b(board) {}

    std::int32_t LevelOpt() const { return b.LevelOpt; }
    std::int32_t Lvl1() const { return b.Lvl1; }
    std::int32_t LivesLeft() const { return b.livesLeft; }
    std::optional<std::string> Code(int i) const {
        const std::optional<std::string>* code[] = {&b.a11, &b.a12, &b.a13, &b.a14};
        return *code[i - 1];
    }
    std::string CodeText(int length) const {
        std::string s;
        for (int i = 1; i <= length; ++i) s += Code(i).value_or("?");
        return s;
    }
    bool HasGameStarted() const { return b.hasGameStarted; }
    bool HasGameEnded() const { return b.hasGameEnded; }
    bool HasSucceeded() const { return b.hasSucceeded; }
    bool Dragging() const { return b.cond1; }
    std::optional<std::string> MovedObj() const { return b.movedObj; }
    std::optional<std::string> MovedObjText() const { return b.movedObjText; }
    Vec3 MovedObjVect() const { return b.movedObjVect; }
    bool SlotFilled(int s) const {
        const bool flags[] = {b.cond11, b.cond12, b.cond13, b.cond14};
        return flags[s - 1];
    }
    float TimeTicker() const { return b.timeTicker; }
    void SetTimeTicker(float t) { b.timeTicker = t; }
    float ErrStartTime() const { return b.errStartTime; }
    bool ChallengeFriends() const { return b.challengeFriends; }
    void SetChallengeFriends(bool on) { b.challengeFriends = on; }
    std::int32_t MaxLevel(int d) const {
        const std::int32_t m[] = {b.maxL1, b.maxL2, b.maxL3, b.maxL4};
        return m[d - 1];
    }

    void CheckLifeBalance() { b.CheckLifeBalance(); }
    void ReshuffleQuestion() { b.ReshuffleQuestion(); }
    void SetLevelOpt(std::int32_t d) { b.LevelOpt = d; }
    void SetCode(std::optional<std::string> d1, std::optional<std::string> d2,
                 std::optional<std::string> d3, std::optional<std::string> d4) {
        b.a11 = std::move(d1);
        b.a12 = std::move(d2);
        b.a13 = std::move(d3);
        b.a14 = std::move(d4);
    }

    // End of game, coin shop and challenge picture.
    bool GetScoreCond() const { return b.getScoreCond; }
    bool HintChallenge() const { return b.hintChallenge; }
    void SetGameFlags(bool started, bool ended, bool succeeded, bool scored) {
        b.hasGameStarted = started;
        b.hasGameEnded = ended;
        b.hasSucceeded = succeeded;
        b.getScoreCond = scored;
    }
    void EndOfGameStep() { b.EndOfGameStep(); }
    std::string SuccessText() { return b.SuccessText(); }
    std::string FailureText() { return b.FailureText(); }

private:
    TestTouch& b;
};

}  // namespace zk
