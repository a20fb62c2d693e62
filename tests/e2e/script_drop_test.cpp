// Drops on the board as a script plays them: the slots' places come from `where`, the touches
// from `touch`, the result from `print`, at every difficulty.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../returning_player.h"
#include "app/registry.h"
#include "frontend/headless/headless_runner.h"
#include "platform/fakes/fakes.h"
#include "record/saved_record.h"

namespace zk {
namespace {

struct Case {
    const char* difficulty;
    int slots;
};

class ScriptDrop : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        RegisterGameComponents(registry);
        // A returning player: no welcome panel over the board.
        RecordReturningPlayer(record, 100);
        HeadlessSetup setup;
        setup.record = &record;
        setup.cacheDir = ::testing::TempDir() + "/zk-script-drop-cache";
        runner = std::make_unique<HeadlessRunner>(registry, setup);
        runner->LoadScene("GameScreens");
        const std::vector<std::string> start{
            "frames 2", "tap PlayButton", std::string("tap ") + GetParam().difficulty + "Button"};
        for (const std::string& line : start) ASSERT_EQ(Run(line), "ok") << line;
        ASSERT_EQ(Run("shown GameScreen"), "1");
    }

    std::string Run(const std::string& line) { return runner->Command(line); }

    static std::string Slot(int s) { return "ImageA" + std::to_string(s); }

    // The centre `where` answers.
    Vec2 Where(const std::string& name) {
        const std::string answer = Run("where " + name);
        std::istringstream in(answer);
        Vec2 c;
        float w = 0;
        float h = 0;
        in >> c.x >> c.y >> w >> h;
        EXPECT_TRUE(in && w > 0 && h > 0) << name << ": " << answer;
        return c;
    }

    static std::string Touch(const char* phase, Vec2 at) {
        std::ostringstream line;
        line << "touch " << phase << ' ' << at.x << ' ' << at.y;
        return line.str();
    }

    // Picks up the first clue cell, moves in steps and lets go with the finger at `end`;
    // then which slots hold a digit ("1" or "0" each), and the board is reset.
    std::string DropAt(Vec2 end) {
        const Vec2 from = Where("ImageQ01");
        std::vector<std::string> lines{Touch("began", from)};
        for (int i = 1; i <= 3; ++i) {
            const float f = static_cast<float>(i) / 3.0f;
            lines.push_back(
                Touch("moved", Vec2{from.x + (end.x - from.x) * f, from.y + (end.y - from.y) * f}));
        }
        lines.push_back(Touch("ended", end));
        lines.push_back("frames 1");
        for (const std::string& line : lines) EXPECT_EQ(Run(line), "ok") << line;
        std::string filled;
        for (int s = 1; s <= GetParam().slots; ++s)
            filled += Run("print " + Slot(s)).empty() ? '0' : '1';
        EXPECT_EQ(Run("tap ResetButton"), "ok");
        return filled;
    }

    std::string Only(int s) const {
        std::string out(static_cast<std::size_t>(GetParam().slots), '0');
        out[static_cast<std::size_t>(s - 1)] = '1';
        return out;
    }

    ComponentRegistry registry;
    MemoryRecord record;
    std::unique_ptr<HeadlessRunner> runner;
};

TEST_P(ScriptDrop, FillsTheSlotUnderTheDrawnDigitOrTheFingerAndNoneAway) {
    for (int s = 1; s <= GetParam().slots; ++s) {
        const Vec2 c = Where(Slot(s));
        // The digit is drawn 50 px above the finger: it covers the face.
        EXPECT_EQ(DropAt(Vec2{c.x, c.y - 50}), Only(s)) << Slot(s) << " with the digit over it";
        EXPECT_EQ(DropAt(c), Only(s)) << Slot(s) << " with the finger on it";
    }
    const std::string none(static_cast<std::size_t>(GetParam().slots), '0');
    const Vec2 first = Where(Slot(1));
    for (const Vec2 away : {Vec2{360, 120}, Vec2{4, first.y}}) {
        EXPECT_EQ(DropAt(away), none) << "at " << away.x << ", " << away.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, ScriptDrop,
                         ::testing::Values(Case{"Beginner", 2}, Case{"Easy", 3},
                                           Case{"Difficult", 3}, Case{"Insane", 4}),
                         [](const auto& info) { return std::string(info.param.difficulty); });

}  // namespace
}  // namespace zk
