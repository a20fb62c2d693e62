#pragma once

// A player on the real start scene, drawn by the software screen, up to the end of a level
// and beyond: results, the coin shop and the challenge picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../play/board_probe.h"
#include "../returning_player.h"
#include "app/registry.h"
#include "platform/fakes/fakes.h"
#include "platform/sdl/software_screen.h"
#include "record/saved_record.h"

namespace zk {

// The software screen, noting what the board showed at each capture.
class WatchedScreen : public ScreenGrab {
public:
    struct Seen {
        std::map<std::string, std::string> texts;
        std::map<std::string, bool> shown;
    };
    int ScreenWidth() override { return screen.ScreenWidth(); }
    int ScreenHeight() override { return screen.ScreenHeight(); }
    std::optional<Image> CaptureFrame() override {
        if (onCapture) captures.push_back(onCapture());
        if (failCapture) return std::nullopt;
        return screen.CaptureFrame();
    }
    std::optional<std::vector<std::uint8_t>> EncodePng(const Image& image) override {
        return screen.EncodePng(image);
    }
    SoftwareScreen screen;
    std::function<Seen()> onCapture;
    std::vector<Seen> captures;
    bool failCapture = false;
};

inline std::string CellName(int n) {
    return std::string("ImageQ") + (n < 10 ? "0" : "") + std::to_string(n);
}

class ResultsE2E : public testing::Test {
protected:
    void SetUp() override {
        RegisterGameComponents(registry);
        // A returning player: the menu writes no first-launch defaults over the record.
        RecordReturningPlayer(record(), 100);
        platform.grabOverride = &grab;
        game = std::make_unique<HeadlessGame>(platform, registry);
        game->engine().SetDrawer(grab.screen.Drawer());
        game->engine().LoadSceneNow("GameScreens");
        board = game->engine().Find<TestTouch>("TestTouch");
        ASSERT_NE(board, nullptr);
        probe = std::make_unique<TestTouchProbe>(*board);
        grab.onCapture = [this] {
            WatchedScreen::Seen seen;
            for (const char* name : {"LevelText", "TimerText", "CoinsText", "CodeLengthText"}) {
                seen.texts[name] = game->TextOf(name);
            }
            for (int n = 1; n <= 20; ++n) seen.texts[CellName(n)] = game->TextOf(CellName(n));
            for (const char* name : {"PictureCaption", "Life1", "Life2", "Life3", "CoinIcon",
                                     "BackButton", "ResetButton", "HintButton", "GameScreen",
                                     "GameHud", "EndGameSuccess", "HintResultScreen"}) {
                seen.shown[name] = game->Shown(name);
            }
            return seen;
        };
        game->Frames(2);
        game->Tap("PlayButton");
    }

    StoredSettings& record() { return platform.memoryRecord; }

    // Taps a difficulty button on the difficulty screen.
    void Start(const std::string& difficulty) {
        ASSERT_TRUE(game->Shown("DifficultyScreen"));
        game->Tap(difficulty + "Button");
        ASSERT_TRUE(probe->HasGameStarted());
    }
    int Length() const { return probe->LevelOpt() == 1 ? 2 : probe->LevelOpt() == 4 ? 4 : 3; }

    std::string CellWith(const std::string& digit) {
        for (int n = 1; n <= 20; ++n) {
            if (game->Shown(CellName(n)) && game->TextOf(CellName(n)) == digit) return CellName(n);
        }
        return {};
    }
    std::string CellWithout(const std::string& digit) {
        for (int n = 1; n <= 20; ++n) {
            if (game->Shown(CellName(n)) && game->TextOf(CellName(n)) != digit) return CellName(n);
        }
        return {};
    }
    // Began on the cell, moved frames, ended on the slot.
    void DragOnto(const std::string& cell, int slot) {
        ASSERT_FALSE(cell.empty());
        const Vec2 from = game->CenterOf(cell);
        const Vec2 to = game->CenterOf("ImageA" + std::to_string(slot));
        game->TouchFrame(TouchPhase::Began, from);
        for (int i = 1; i <= 4; ++i) {
            const float f = static_cast<float>(i) / 4.0f;
            game->TouchFrame(TouchPhase::Moved,
                             Vec2{from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
        game->TouchFrame(TouchPhase::Ended, to);
    }
    // Drags the code's digits onto the slots; the last drop ends the game in its frame.
    void EnterCode() {
        for (int s = 1; s <= Length(); ++s) DragOnto(CellWith(*probe->Code(s)), s);
    }
    void EnterWrongCode() {
        const std::string wrong = CellWithout(*probe->Code(1));
        for (int s = 1; s <= Length(); ++s) DragOnto(s == 1 ? wrong : CellWith(*probe->Code(s)), s);
    }
    // Wins the level in play and waits for the success panel.
    void WinLevel() {
        EnterCode();
        ASSERT_TRUE(probe->HasSucceeded());
        game->Wait(2.0);
        ASSERT_TRUE(game->Shown("EndGameSuccess"));
    }
    void LoseLevel() {
        for (int i = 0; i < 3; ++i) EnterWrongCode();
        ASSERT_TRUE(game->Shown("EndGameFailure"));
    }

    // The digits of the shown clue cells, row by row, sorted (rows move between game starts).
    std::vector<std::string> ShownClues(const std::map<std::string, std::string>* at = nullptr) {
        std::vector<std::string> rows;
        for (int r = 0; r < 5; ++r) {
            std::string row;
            for (int c = 1; c <= Length(); ++c) {
                const std::string name = CellName(4 * r + c);
                row += at ? at->at(name) : game->TextOf(name);
            }
            rows.push_back(row);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    std::string CodeText() { return probe->CodeText(Length()); }

    std::string PicturePath() const { return platform.cacheFolder + "/shared img.png"; }
    std::vector<unsigned char> Picture() const {
        std::ifstream in(PicturePath(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Keeps a copy of a screen or the picture for looking at, when ZK_SHOTS_DIR names a folder.
    void Keep(const std::string& name, bool picture = false) {
        const char* shots = std::getenv("ZK_SHOTS_DIR");
        if (shots == nullptr || shots[0] == '\0') return;
        const std::string dir = shots;
        std::filesystem::create_directories(dir);
        if (picture)
            std::filesystem::copy_file(PicturePath(), dir + "/" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        else
            grab.screen.SavePng(dir + "/" + name + ".png");
    }

    ComponentRegistry registry;
    HeadlessPlatform platform;
    WatchedScreen grab;
    std::unique_ptr<HeadlessGame> game;
    TestTouch* board = nullptr;
    std::unique_ptr<TestTouchProbe> probe;
};

// Width, height, bit depth and colour type from a PNG's header; all 0 when it is not one.
struct PngHeader {
    std::uint32_t width = 0, height = 0;
    int bitDepth = 0, colourType = -1;
};
inline PngHeader ReadPngHeader(const std::vector<unsigned char>& b) {
    PngHeader h;
    const unsigned char sig[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() < 29 || !std::equal(std::begin(sig), std::end(sig), b.begin())) return h;
    if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return h;
    auto be = [&](std::size_t at) {
        return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) |
               (std::uint32_t{b[at + 2]} << 8) | std::uint32_t{b[at + 3]};
    };
    h.width = be(16);
    h.height = be(20);
    h.bitDepth = b[24];
    h.colourType = b[25];
    return h;
}

}  // namespace zk
