#include "play/board_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace zk {
namespace {

TEST(BoardRules, CellsAndSlotsTestedByDifficulty) {
    const std::vector<int> two{1, 2, 5, 6, 9, 10, 13, 14, 17, 18};
    const std::vector<int> three{1, 2, 3, 7, 11, 15, 19, 5, 6, 9, 10, 13, 14, 17, 18};
    const std::vector<int> four{1,  2,  3, 7, 11, 15, 19, 4,  8,  12,
                                16, 20, 5, 6, 9,  10, 13, 14, 17, 18};
    struct Row {
        std::int32_t levelOpt;
        const std::vector<int>* cells;
        int slots;
    };
    // Outside 1..4 (before the first set-up, or a stray value) the lists still name shown cells.
    const Row rows[] = {{-1, &two, 2},  {0, &two, 2},  {1, &two, 2}, {2, &three, 3},
                        {3, &three, 3}, {4, &four, 4}, {5, &four, 4}};
    for (const Row& r : rows) {
        const std::span<const int> cells = CellsTestedAtTouch(r.levelOpt);
        EXPECT_EQ(std::vector<int>(cells.begin(), cells.end()), *r.cells) << r.levelOpt;
        EXPECT_EQ(SlotsTestedAtDrop(r.levelOpt), r.slots) << r.levelOpt;
    }
}

TEST(BoardRules, PickUpAndDropBoxes) {
    const Vec2 c{100.0f, 200.0f};
    const float w = 60.0f, h = 80.0f;
    const float pickX = w / 1.538f, pickY = h / 1.538f;  // a little more than the cell
    const float dropX = w * 0.5f, dropY = h * 0.5f;      // the slot itself
    const float inf = INFINITY, nan = NAN;
    struct Row {
        Vec2 at;
        bool pickUp, drop;
    };
    const Row rows[] = {
        {c, true, true},
        {{c.x + dropX, c.y + dropY}, true, true},
        {{c.x - dropX, c.y - dropY}, true, true},
        {{std::nextafter(c.x + dropX, inf), c.y}, true, false},
        {{c.x, std::nextafter(c.y - dropY, -inf)}, true, false},
        {{c.x + pickX, c.y + pickY}, true, false},
        {{c.x - pickX, c.y - pickY}, true, false},
        {{std::nextafter(c.x + pickX, inf), c.y}, false, false},
        {{c.x, std::nextafter(c.y + pickY, inf)}, false, false},
        {{std::nextafter(c.x - pickX, -inf), c.y}, false, false},
        {{c.x, std::nextafter(c.y - pickY, -inf)}, false, false},
        {{nan, c.y}, false, false},
        {{c.x, nan}, false, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(InPickUpBox(r.at, c, w, h), r.pickUp) << r.at.x << ", " << r.at.y;
        EXPECT_EQ(InDropBox(r.at, c, w, h), r.drop) << r.at.x << ", " << r.at.y;
    }
    EXPECT_FALSE(InPickUpBox(c, c, nan, h)) << "a size that is not a number is a miss";
    EXPECT_FALSE(InDropBox(c, {nan, c.y}, w, h));
}

TEST(BoardRules, AnswerCheck) {
    using Code = std::array<std::optional<std::string>, 4>;
    struct Row {
        std::int32_t levelOpt;
        std::array<bool, 4> filled;
        Code code;
        std::array<std::string, 4> answer;
        AnswerVerdict verdict;
        std::size_t reads;  // slot texts read: the comparison stops at the first difference
    };
    const Code c1234{"1", "2", "3", "4"};
    const std::array<bool, 4> all{true, true, true, true};
    const Row rows[] = {
        {1, {true, true, false, false}, c1234, {"1", "2", "", ""}, AnswerVerdict::Right, 2},
        {1, {true, false, true, true}, c1234, {"1", "", "3", "4"}, AnswerVerdict::NotComplete, 0},
        {1, all, c1234, {"1", "3", "9", "9"}, AnswerVerdict::Wrong, 2},
        {2, {true, true, false, true}, c1234, {"1", "2", "", "4"}, AnswerVerdict::NotComplete, 0},
        {2, all, c1234, {"1", "2", "3", "9"}, AnswerVerdict::Right, 3},
        {3, all, c1234, {"9", "2", "3", "4"}, AnswerVerdict::Wrong, 1},
        {4, {true, true, true, false}, c1234, {"1", "2", "3", ""}, AnswerVerdict::NotComplete, 0},
        {4, all, c1234, {"1", "2", "3", "4"}, AnswerVerdict::Right, 4},
        {4, all, c1234, {"1", "2", "3", "5"}, AnswerVerdict::Wrong, 4},
        // Exact text: no trimming, case counts.
        {1, all, {"a", "2", "", ""}, {"A", "2", "", ""}, AnswerVerdict::Wrong, 1},
        {1, all, c1234, {"1 ", "2", "", ""}, AnswerVerdict::Wrong, 1},
        // A code digit that matched no token matches nothing, not even an empty slot.
        {1, all, {"1", std::nullopt, "", ""}, {"1", "", "", ""}, AnswerVerdict::Wrong, 1},
        // No difficulty, no check.
        {0, all, c1234, {"9", "9", "9", "9"}, AnswerVerdict::NotComplete, 0},
        {5, all, c1234, {"9", "9", "9", "9"}, AnswerVerdict::NotComplete, 0},
    };
    for (const Row& r : rows) {
        std::size_t reads = 0;
        const auto* digit = r.code.data();
        const AnswerVerdict verdict = JudgeAnswer(
            r.levelOpt, r.filled, {digit, digit + 1, digit + 2, digit + 3}, [&](std::size_t s) {
                ++reads;
                return r.answer[s];
            });
        EXPECT_EQ(verdict, r.verdict) << r.levelOpt << " " << r.answer[0] << r.answer[1];
        EXPECT_EQ(reads, r.reads) << r.levelOpt << " " << r.answer[0] << r.answer[1];
    }
}

TEST(BoardRules, AWrongAnswerCostsOneLife) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Row {
        std::int32_t before, after;
        int icon;
        bool lost;
    };
    const Row rows[] = {{3, 2, 3, false}, {2, 1, 2, false}, {1, 0, 1, true},
                        {0, -1, 1, true}, {4, 3, 0, false}, {kMin, kMin, 1, true}};
    for (const Row& r : rows) {
        const LifeCharge charge = ChargeLife(r.before);
        EXPECT_EQ(charge.livesLeft, r.after) << r.before;
        EXPECT_EQ(charge.iconToHide, r.icon) << r.before;
        EXPECT_EQ(charge.lost, r.lost) << r.before;
    }
}

TEST(BoardRules, TheErrorMessageHidesOnlyAfterTwoSeconds) {
    const float inf = INFINITY;
    struct Row {
        float shownAt, now;
        bool due;
    };
    const Row rows[] = {{1.0f, 3.0f, false},   {1.0f, std::nextafter(3.0f, inf), true},
                        {0.5f, 2.4f, false},   {0.5f, 2.6f, true},
                        {0.0f, 100.0f, false},  // nothing timed
                        {-1.0f, 100.0f, false}};
    for (const Row& r : rows) EXPECT_EQ(ErrorTimedOut(r.shownAt, r.now), r.due) << r.now;
}

}  // namespace
}  // namespace zk
