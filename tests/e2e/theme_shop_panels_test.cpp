// The theme shop as a player sees it: the swatch last tapped is marked, and the message after a
// purchase covers the shop so nothing behind it takes a press.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../returning_player.h"
#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "record/saved_record.h"

namespace zk {
namespace {

class ThemeShopPanels : public testing::Test {
protected:
    void SetUp() override {
        game = StartReturningPlayer(platform, registry, 300);
        game->Tap("ThemesButton");
        ASSERT_TRUE(game->Shown("ThemeShop"));
    }

    // The swatches whose mark shows, as "GC" pairs.
    std::string Marked() {
        std::string out;
        for (int g = 1; g <= 3; ++g) {
            for (int c = 1; c <= 6; ++c) {
                const std::string mark = "Picked" + std::to_string(g) + std::to_string(c);
                const SceneObject* o = game->scene().FindAny(mark);
                if (o == nullptr)
                    ADD_FAILURE() << "no " << mark;
                else if (o->shown)
                    out += std::to_string(g) + std::to_string(c) + " ";
            }
        }
        return out;
    }

    ComponentRegistry registry;
    HeadlessPlatform platform;
    std::unique_ptr<HeadlessGame> game;
};

TEST_F(ThemeShopPanels, OnlyTheSwatchLastTappedIsMarked) {
    EXPECT_EQ(Marked(), "");
    game->Tap("Theme1C2");
    EXPECT_TRUE(game->Shown("Picked12"));
    EXPECT_EQ(Marked(), "12 ");
    game->Tap("ThemeTab3");
    game->Tap("Theme3C5");
    EXPECT_EQ(Marked(), "35 ");
    // Leaving the shop drops the pick; coming back shows no mark.
    game->Tap("ThemeBack");
    EXPECT_EQ(Marked(), "");
    game->Tap("ThemesButton");
    EXPECT_EQ(Marked(), "");
}

TEST_F(ThemeShopPanels, TheMessageAfterAPurchaseBlocksTheShopBehindIt) {
    game->Tap("ThemeTab2");
    game->Tap("Theme2C1");
    ASSERT_TRUE(game->Shown("T2BuyBtn"));
    game->Tap("T2BuyBtn");
    ASSERT_TRUE(game->Shown("ThemeMessage"));
    EXPECT_EQ(game->TextOf("ThemeMessageText"), "Theme successfully loaded");
    // The back button and the tabs lie under the dim: pressing them changes nothing.
    game->Tap("ThemeBack");
    game->Tap("ThemeTab3");
    EXPECT_TRUE(game->Shown("ThemeShop"));
    EXPECT_TRUE(game->Shown("ThemeMessage"));
    EXPECT_FALSE(game->Shown("ThemeGroup3"));
    EXPECT_FALSE(game->Shown("MainMenu"));
    game->Tap("ThemeMessageOK");
    EXPECT_FALSE(game->Shown("ThemeMessage"));
    EXPECT_TRUE(game->Shown("ThemeGroup1"));
}

}  // namespace
}  // namespace zk
