// The theme shop as a player sees it: the swatch last tapped is marked while its buttons show,
// the colour in use carries a mark of its own, the message after a purchase covers the shop so
// nothing behind it takes a press, and a purchase, for coins or with a video, ends on the
// bought colour's tab.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../returning_player.h"
#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "platform/sdl/software_screen.h"
#include "record/saved_record.h"

namespace zk {
namespace {

// The navy fallback is the colour in use, and one more colour (Ocean 4) is usable.
void UsingTheFallback(HeadlessPlatform& platform) {
    platform.memoryRecord.SetInt(ThemeKey, 15);
    platform.memoryRecord.SetString(Theme3C3ExpiryKey, "01/01/2099");
    platform.memoryRecord.SetString(Theme1C4ExpiryKey, "01/01/2099");
}

// The swatch marks of one kind ("Picked", "InUse") whose own shown flag is set, as "GC" pairs.
std::string MarksOf(HeadlessGame& game, const std::string& kind) {
    std::string out;
    for (int g = 1; g <= 3; ++g) {
        for (int c = 1; c <= 6; ++c) {
            const std::string mark = kind + std::to_string(g) + std::to_string(c);
            const SceneObject* o = game.scene().FindAny(mark);
            if (o == nullptr)
                ADD_FAILURE() << "no " << mark;
            else if (o->shown)
                out += std::to_string(g) + std::to_string(c) + " ";
        }
    }
    return out;
}

class ThemeShopPanels : public testing::Test {
protected:
    void SetUp() override {
        UsingTheFallback(platform);
        game = StartReturningPlayer(platform, registry, 300);
        game->Tap("ThemesButton");
        ASSERT_TRUE(game->Shown("ThemeShop"));
    }

    std::string Marked() { return MarksOf(*game, "Picked"); }
    std::string InUse() { return MarksOf(*game, "InUse"); }

    // The shown group screen: 0 for none, -1 for more than one.
    int ShownGroup() {
        int shown = 0;
        for (int g = 1; g <= 3; ++g) {
            if (game->Shown("ThemeGroup" + std::to_string(g))) shown = shown == 0 ? g : -1;
        }
        return shown;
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
    EXPECT_EQ(ShownGroup(), 2) << "the bought colour's tab";
}

TEST_F(ThemeShopPanels, TheColourInUseIsMarked) {
    struct Step {
        std::vector<const char*> presses;
        const char* inUse;  // the one swatch marked, as "GC"
    };
    const Step steps[] = {
        {{"ThemeTab3"}, "33"},
        {{"ThemeTab1", "Theme1C4"}, "33"},  // trying a colour moves only the pick
        {{"T1ApplyBtn"}, "14"},
        {{"ThemeTab2", "Theme2C5", "T2BuyBtn", "ThemeMessageOK"}, "25"},
        {{"ThemeBack", "ThemesButton", "ThemeTab2"}, "25"},  // kept when the shop opens again
    };
    EXPECT_EQ(InUse(), "33 ");
    for (const Step& step : steps) {
        std::string path;
        for (const char* press : step.presses) {
            game->Tap(press);
            path += std::string(press) + " ";
        }
        EXPECT_EQ(InUse(), std::string(step.inUse) + " ") << "after " << path;
        // Drawn when its group is the one shown.
        const bool groupShown = game->Shown(std::string("ThemeGroup") + step.inUse[0]);
        EXPECT_EQ(game->Shown(std::string("InUse") + step.inUse), groupShown) << "after " << path;
    }
}

// A swatch carries the pick mark, and the background its colour, exactly while its group's
// buttons offer something for it.
TEST_F(ThemeShopPanels, APickedSwatchIsMarkedOnlyWhileItsButtonsShow) {
    const std::vector<std::vector<const char*>> walks = {
        {"ThemeTab1", "Theme1C2", "ThemeTab2", "ThemeTab1"},
        {"ThemeTab1", "Theme1C2", "ThemeTab3", "Theme3C5", "ThemeTab3"},
        {"ThemeTab1", "Theme1C4", "T1ApplyBtn"},
        {"ThemeTab2", "Theme2C1", "T2BuyBtn", "ThemeMessageOK"},
        {"ThemeTab3", "Theme3C1", "T3WatchBtn", "RewardMessageOK"},  // no video has loaded
    };
    for (const auto& walk : walks) {
        std::string path;
        for (const char* press : walk) {
            game->Tap(press);
            path += std::string(press) + " ";
            const int g = ShownGroup();
            if (g <= 0 || game->Shown("ThemeMessage") || game->Shown("RewardMessage")) continue;
            const std::string n = std::to_string(g);
            bool picked = false;
            for (int c = 1; c <= 6; ++c) picked |= game->Shown("Picked" + n + std::to_string(c));
            const bool offered =
                game->Shown("T" + n + "ApplyBtn") || game->Shown("T" + n + "BuyBtn");
            EXPECT_EQ(picked, offered) << "after " << path;
            // Without a pick the background shows the colour in use, not a preview.
            const int inUse = platform.memoryRecord.GetInt(ThemeKey);
            const std::string stored = "thm" + std::to_string((inUse - 1) / 6 + 1) + "c" +
                                       std::to_string((inUse - 1) % 6 + 1);
            if (!picked) {
                EXPECT_EQ(game->scene().FindAny("Background")->material->name, stored)
                    << "after " << path;
            }
        }
        EXPECT_EQ(Marked(), "") << "after " << path;
    }
}

TEST_F(ThemeShopPanels, APurchaseEndsOnTheBoughtColoursTab) {
    for (int g = 1; g <= 3; ++g) {
        const std::string n = std::to_string(g);
        game->Tap("ThemeTab" + n);
        game->Tap("Theme" + n + "C2");
        ASSERT_TRUE(game->Shown("T" + n + "BuyBtn"));
        game->Tap("T" + n + "BuyBtn");
        game->Tap("ThemeMessageOK");
        EXPECT_EQ(ShownGroup(), g);
        EXPECT_FALSE(game->Shown("lock" + n + "2")) << "bought: usable for a week";
        EXPECT_TRUE(game->Shown("InUse" + n + "2"));
        EXPECT_EQ(Marked(), "");
        EXPECT_FALSE(game->Shown("T" + n + "BuyBtn"));
        EXPECT_FALSE(game->Shown("T" + n + "WatchBtn"));
        EXPECT_EQ(game->TextOf("T" + n + "Header"), "");
    }
    // The coins are spent: a refusal returns to its tab as well.
    EXPECT_EQ(platform.memoryRecord.GetInt(CoinsKey), 0);
    game->Tap("ThemeTab2");
    game->Tap("Theme2C6");
    game->Tap("T2BuyBtn");
    EXPECT_EQ(game->TextOf("ThemeMessageText"), "You do not have enough Gold Coins");
    game->Tap("ThemeMessageOK");
    EXPECT_EQ(ShownGroup(), 2);
    EXPECT_EQ(Marked(), "");
}

// The shop after Sunset 1 was bought, with coins or with a video, drawn.
struct EndScreen {
    Image picture;
    std::string shown;
};

EndScreen BuySunsetOne(bool withVideo) {
    HeadlessPlatform platform;
    ComponentRegistry registry;
    SoftwareScreen screen;
    UsingTheFallback(platform);
    auto game = StartReturningPlayer(platform, registry, 300);
    game->engine().SetDrawer(screen.Drawer());
    const std::shared_ptr<FakeRewardedVideo> video = platform.rewarded.videos.back();
    if (withVideo) video->FinishLoad();
    game->Tap("ThemesButton");
    game->Tap("ThemeTab2");
    game->Tap("Theme2C1");
    if (withVideo) {
        game->Tap("T2WatchBtn");
        EXPECT_TRUE(video->shown);
        video->Close(true);
        game->Frames(2);
        EXPECT_EQ(game->TextOf("RewardMessageText"), "Theme successfully loaded");
        game->Tap("RewardMessageOK");
    } else {
        game->Tap("T2BuyBtn");
        EXPECT_EQ(game->TextOf("ThemeMessageText"), "Theme successfully loaded");
        game->Tap("ThemeMessageOK");
    }
    EXPECT_EQ(platform.memoryRecord.GetInt(ThemeKey), 7);
    game->Frames(1);
    EndScreen end;
    for (const char* name : {"MainMenu", "ThemeShop", "ThemeGroup1", "ThemeGroup2", "ThemeGroup3",
                             "ThemeMessage", "RewardMessage", "lock21", "InUse21", "Picked21",
                             "T2WatchBtn", "T2BuyBtn", "T2ApplyBtn"}) {
        if (game->Shown(name)) end.shown += std::string(name) + " ";
    }
    end.picture = *screen.CaptureFrame();
    return end;
}

TEST(ThemeShopPurchase, WithAVideoEndsOnTheScreenThatCoinsEndOn) {
    const EndScreen coins = BuySunsetOne(false);
    const EndScreen video = BuySunsetOne(true);
    EXPECT_EQ(coins.shown, "ThemeShop ThemeGroup2 InUse21 ");
    EXPECT_EQ(video.shown, coins.shown);
    EXPECT_TRUE(video.picture.rgb == coins.picture.rgb) << "the two screens differ";
}

}  // namespace
}  // namespace zk
