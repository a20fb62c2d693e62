// The board as laid out for each difficulty: clue cells and hint labels inside the screen and
// the clue panel with a margin, the two-digit rows centred in their panel, and every hint
// wording inside its label, measured by the painter that draws it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../returning_player.h"
#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "platform/sdl/software_screen.h"
#include "play/hint_wordings.h"
#include "record/saved_record.h"

namespace zk {
namespace {

// Opens the board at four difficulties by tapping through the real menu, then reads scene geometry
// back and compares it. SetUp leaves the game screen showing, so the tests only measure. BoxOf
// turns an object's centre and size into edges, with y growing upwards, and ClueParts supplies the
// names that the margin and centring tests loop over.
struct Box {
    float left, bottom, right, top;
};

struct Case {
    const char* button;
    // SetUp only asks whether this is 2: that case opens Insane first, the others open Beginner
    // first.
    int columns;
    const char* panel;
    float margin;  // room all round (the two-digit layout puts its outer hints 8.5 px in)
    // gtest finds this by argument lookup and prints the button name in failure messages instead
    // of the raw bytes.
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.button; }
};

class BoardFit : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        game = StartReturningPlayer(platform, registry, 100);
        game->Tap("PlayButton");
        // Another layout first, so the one under test replaces it.
        game->Tap(std::string(GetParam().columns == 2 ? "Insane" : "Beginner") + "Button");
        game->Tap("BackButton");
        game->Tap(std::string(GetParam().button) + "Button");
        ASSERT_TRUE(game->Shown("GameScreen"));
    }

    // Needs a name that the scene holds. A centre of (100, 200) and a size of 40 x 20 give left
    // 80, bottom 190, right 120 and top 210.
    Box BoxOf(const std::string& name) {
        const SceneObject* o = game->scene().FindAny(name);
        const Vec3 c = o->ScreenCenter();
        const Vec2 s = o->ScreenSize();
        return Box{c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2};
    }

    // The shown clue cells and hint labels.
    std::vector<std::string> ClueParts() {
        std::vector<std::string> names;
        // Cell names carry two digits, ImageQ01 up to ImageQ20. Cells the current layout hides are
        // skipped, while the five hint labels are added without asking whether they show.
        for (int n = 1; n <= 20; ++n) {
            const std::string cell =
                std::string("ImageQ") + (n < 10 ? "0" : "") + std::to_string(n);
            if (game->Shown(cell)) names.push_back(cell);
        }
        for (int k = 1; k <= 5; ++k) names.push_back("HintText" + std::to_string(k));
        return names;
    }

    ComponentRegistry registry;
    HeadlessPlatform platform;
    std::unique_ptr<HeadlessGame> game;
};

TEST_P(BoardFit, OnlyItsOwnPanelShows) {
    EXPECT_TRUE(game->Shown(GetParam().panel));
    // The std::string makes the comparison look at the text and not at addresses. The result
    // points at a literal, so it outlives that temporary.
    const char* other =
        std::string(GetParam().panel) == "BoardPanel" ? "BoardPanelBeginner" : "BoardPanel";
    EXPECT_FALSE(game->Shown(other));
}

TEST_P(BoardFit, CluesKeepTheirMarginInsideTheScreenAndThePanel) {
    const Box panel = BoxOf(GetParam().panel);
    const Box screen{0, 0, kScreenWidth, kScreenHeight};
    for (const std::string& name : ClueParts()) {
        const Box b = BoxOf(name);
        for (const Box& outer : {screen, panel}) {
            const float m = GetParam().margin;
            EXPECT_GE(b.left - outer.left, m) << name;
            EXPECT_GE(outer.right - b.right, m) << name;
            EXPECT_GE(b.bottom - outer.bottom, m) << name;
            EXPECT_GE(outer.top - b.top, m) << name;
        }
    }
}

TEST_P(BoardFit, ClueRowsSitCentredInThePanel) {
    const Box panel = BoxOf(GetParam().panel);
    // Both start at the opposite screen edge, so the first box on the screen replaces them.
    float top = 0.0f;
    float bottom = kScreenHeight;
    for (const std::string& name : ClueParts()) {
        const Box b = BoxOf(name);
        top = std::max(top, b.top);
        bottom = std::min(bottom, b.bottom);
    }
    // Moving the rows up by 1 px shrinks one gap and widens the other, a difference of 2, so the
    // tolerance allows them 1 px off centre.
    EXPECT_NEAR(panel.top - top, bottom - panel.bottom, 2.0f);
}

TEST_P(BoardFit, EveryWordingFitsItsHintLabelWithRoomToSpare) {
    SoftwareScreen screen;
    const SceneObject* label = game->scene().FindAny("HintText1");
    ASSERT_TRUE(label->label.has_value());
    const Vec2 size = label->ScreenSize();
    const auto pad = label->style.find("padding");
    const float padding =
        pad == label->style.end() ? 0.0f : std::strtof(pad->second.c_str(), nullptr);
    TextStyle style;
    style.size = label->label->fontSize;
    style.bold = label->label->bold;
    style.align = label->label->align;
    // Padding is taken from both sides: a label 200 px wide with a padding of 10 wraps its text at
    // 180.
    const float wrap = size.x - 2 * padding;
    for (const auto& kind : kHintWordings) {
        for (const char* wording : kind) {
            const Vec2 text = screen.Painter().MeasureText(wording, style, wrap);
            EXPECT_LE(text.x, wrap) << wording;
            // The padding above and below, and some room left over.
            EXPECT_LE(text.y + 2 * padding + 8.0f, size.y)
                << wording << " is " << text.y << " px tall";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Difficulties, BoardFit,
                         ::testing::Values(Case{"Beginner", 2, "BoardPanelBeginner", 8.0f},
                                           Case{"Easy", 3, "BoardPanel", 16.0f},
                                           Case{"Difficult", 3, "BoardPanel", 16.0f},
                                           Case{"Insane", 4, "BoardPanel", 16.0f}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace zk
