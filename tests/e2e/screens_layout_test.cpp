// Nothing on a screen runs into anything else: texts and pictures keep clear of one another and
// of boxes they do not belong to, a box's own parts stay inside it, the rising score keeps clear
// of the "Code cracked!" badge on its whole way up, and the window's notices sit in free space.

#include <optional>
#include <set>
#include <sstream>

#include "platform/sdl/desktop_services.h"
#include "platform/sdl/local_ads.h"
#include "screens_tour.h"

namespace zk {
namespace {

std::string Where(const Drawn& d) {
    std::ostringstream os;
    os << d.What() << " " << d.rect;
    return os.str();
}

// How `part` runs into `other`: named, and with where each is.
struct RunIn {
    std::string what;
    std::string where;
    RunIn(const Drawn& part, const char* how, const Drawn& other)
        : what(part.What() + how + other.What()), where(Where(part) + how + Where(other)) {}
};

// Whether two drawn things, `a` drawn before `b`, run into each other.
std::optional<RunIn> RunsInto(const Drawn& a, const Drawn& b) {
    // An object's own parts, and its children's, lie inside the box it draws.
    const bool aOwns = IsUnder(b.object, a.object);
    if (aOwns || IsUnder(a.object, b.object)) {
        const Drawn& box = aOwns ? a : b;
        const Drawn& part = aOwns ? b : a;
        if (box.kind == Drawn::Kind::Box && !box.rect.Contains(part.rect, -0.5f))
            return RunIn(part, " sticks out of ", box);
        return std::nullopt;
    }
    if (!a.rect.Overlaps(b.rect, -0.5f)) return std::nullopt;
    // A picture over its own placeholder (a star over its empty star).
    if (a.kind == Drawn::Kind::Sprite && b.kind == Drawn::Kind::Sprite &&
        a.rect.Contains(b.rect, -0.5f) && b.rect.Contains(a.rect, -0.5f))
        return std::nullopt;
    // Drawn on a panel, or on a part of the same button: inside it.
    if (a.kind == Drawn::Kind::Box && a.rect.Contains(b.rect, -0.5f) &&
        (ButtonOf(a.object) == nullptr || ButtonOf(a.object) == ButtonOf(b.object)))
        return std::nullopt;
    return RunIn(b, " runs into ", a);
}

class ScreensLayout : public ScreensTour {
protected:
    // The faults of this screen, each told once (with its first place) however many frames
    // show it.
    void Check(const std::string& screen) {
        const std::vector<Drawn> drawn = DrawnNow();
        std::vector<Drawn> shown;
        std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(shown),
                     [&](const Drawn& d) { return !Covered(drawn, d); });
        const Rect whole{0, 0, kScreenWidth, kScreenHeight};
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (!whole.Contains(shown[i].rect, -0.5f) &&
                told.insert(screen + shown[i].What()).second)
                ADD_FAILURE() << screen << ": " << Where(shown[i]) << " leaves the screen";
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const std::optional<RunIn> r = RunsInto(shown[i], shown[j]);
                if (r && told.insert(screen + r->what).second)
                    ADD_FAILURE() << screen << ": " << r->where;
            }
        }
    }

    std::set<std::string> told;
};

TEST_F(ScreensLayout, NothingRunsIntoAnything) {
    Tour([&](const std::string& screen) {
        // The shop's own layout is looked at with the shop.
        if (screen != "Theme shop") Check(screen);
    });
}

// Wrapped on more than one line, a message leaves no word alone on its last line: the ink of
// its last line is wider than its last word.
TEST_F(ScreensLayout, MessagesLeaveNoWordAloneOnTheirLastLine) {
    const std::set<std::string> panels = {"Message", "Theme message", "Reward message",
                                          "Lives message"};
    std::set<std::string> seen;
    Tour([&](const std::string& screen) {
        if (!panels.contains(screen)) return;
        seen.insert(screen);
        std::map<const SceneObject*, Ink> inks;
        for (const Drawn& d : DrawnNow(&inks)) {
            const SceneObject& o = *d.object;
            if (d.kind != Drawn::Kind::Text || o.label->text.find(' ') == std::string::npos)
                continue;
            // The lowest line: the rows of ink up from the bottom to the first blank row.
            std::map<int, std::pair<int, int>> rows;  // y: leftmost and rightmost x
            for (const auto& [x, y] : inks.at(&o).pixels) {
                auto [it, fresh] = rows.try_emplace(y, x, x);
                it->second = {std::min(it->second.first, x), std::max(it->second.second, x)};
            }
            if (rows.empty()) continue;
            int left = kScreenWidth;
            int right = 0;
            for (int y = rows.begin()->first; rows.contains(y); ++y) {
                left = std::min(left, rows[y].first);
                right = std::max(right, rows[y].second + 1);
            }
            const int inked = rows.rbegin()->first - rows.begin()->first;
            if (static_cast<float>(inked) < 1.5f * o.label->fontSize) continue;
            const std::string& text = o.label->text;
            TextStyle style;
            style.size = o.label->fontSize * o.Canvas()->canvasScale * o.scale;
            style.bold = o.label->bold;
            style.align = "left";  // one line measures as wide as it is
            const float lastWord =
                grab.screen.Painter()
                    .MeasureText(text.substr(text.find_last_of(' ') + 1), style, kScreenWidth)
                    .x;
            EXPECT_GT(right - left, lastWord + 2)
                << screen << ": \"" << text << "\" ends on a line of one word in " << o.name;
        }
    });
    EXPECT_EQ(seen, panels);
}

// The panel that tells how a video went shows the icon of the reward that was asked for.
TEST_F(ScreensLayout, TheVideoMessageShowsTheRewardsIcon) {
    const auto icon = [&] {
        std::string shown;
        for (const char* name :
             {"RewardLivesIcon", "RewardHintIcon", "RewardColourIcon", "RewardCoinIcon"}) {
            if (game->Shown(name)) shown += name;
        }
        return shown;
    };
    // No video has loaded, so each button tells so at once.
    game->Tap("DifficultyBack");
    game->Tap("FreeCoinsButton");
    EXPECT_EQ(icon(), "RewardCoinIcon");
    game->Tap("RewardMessageOK");

    game->Tap("ThemesButton");
    game->Tap("Theme1C2");
    game->Tap("T1WatchBtn");
    EXPECT_EQ(icon(), "RewardColourIcon");
    game->Tap("RewardMessageOK");
    game->Tap("ThemeBack");

    game->Tap("PlayButton");
    game->Tap("BeginnerButton");
    game->Tap("HintButton");
    game->Tap("HintVideoButton");
    EXPECT_EQ(icon(), "RewardHintIcon");
    game->Tap("RewardMessageOK");

    game->Tap("BeginnerButton");
    LoseLevel();
    game->Tap("WatchLivesButton");
    EXPECT_EQ(icon(), "RewardLivesIcon");
}

// On the menu's two icon buttons each word starts as far from its icon.
TEST_F(ScreensLayout, TheMenusIconsStandAsFarFromTheirWords) {
    game->Tap("DifficultyBack");
    const std::vector<Drawn> drawn = DrawnNow();
    const auto rectOf = [&](const std::string& name) {
        const auto it = std::find_if(drawn.begin(), drawn.end(),
                                     [&](const Drawn& d) { return d.object->name == name; });
        return it == drawn.end() ? Rect{} : it->rect;
    };
    const float scores = rectOf("ScoresText").left - rectOf("ScoresIcon").right;
    const float themes = rectOf("ThemesText").left - rectOf("ThemesIcon").right;
    EXPECT_GT(scores, 6.0f);
    EXPECT_NEAR(scores, themes, 1.0f);
}

// The notices the window shows: where a shared picture went, and that a link did not open.
std::vector<std::string> ShareNotices(const std::string& picture) {
    struct Launcher : ProcessLauncher {
        bool installed = true;
        bool Installed(const std::string&) override { return installed; }
        bool Start(const std::vector<std::string>&, std::string&) override { return true; }
    } launcher;
    MemoryLog log;
    std::vector<std::string> notices;
    for (bool mail : {true, false}) {
        launcher.installed = mail;
        DesktopShareSheet sheet(log, &launcher);
        sheet.Share(ShareRequest{{picture}, "subject", "text"});
        notices.push_back(sheet.Notice());
    }
    return notices;
}

TEST_F(ScreensLayout, NoticesSitInFreeSpaceInsideTheirPanelOrScreen) {
    constexpr float kRoom = 8.0f;  // free space all round a notice
    const std::vector<std::string> shares = ShareNotices(PicturePath());
    const std::map<std::string, std::vector<std::string>> noticesOn = {
        {"Main menu", {kLinkFailedNotice}},
        {"Score board", shares},
        {"Success panel", shares},
        {"Code of the level", shares}};
    std::set<std::string> seen;
    Tour([&](const std::string& screen) {
        const auto notices = noticesOn.find(screen);
        if (notices == noticesOn.end()) return;
        seen.insert(screen);
        std::vector<Drawn> drawn = DrawnNow();
        for (const std::string& text : notices->second) {
            Overlays ov;
            ov.notice = text;
            ov.noticePlace = NoticePlace(game->scene());
            ov.banner = platform.banners.Visible() > 0;
            ov.bannerHeight = LocalBannerService::kBannerHeight;
            const Rect box = ToRect(grab.screen.Painter().NoticeBox(ov));
            const Rect free{0, ov.banner ? ov.bannerHeight : 0.0f, kScreenWidth, kScreenHeight};
            EXPECT_TRUE(free.Contains(box, kRoom)) << screen << ": " << box << " " << text;
            for (const Drawn& d : drawn) {
                if (Covered(drawn, d)) continue;
                // The panel or screen it sits in, or clear of it.
                const bool holds = d.kind == Drawn::Kind::Box && d.rect.Contains(box, kRoom);
                if (!holds && d.rect.Overlaps(box, kRoom))
                    ADD_FAILURE() << screen << ": the notice " << box << " \"" << text
                                  << "\" is not clear of " << Where(d);
            }
        }
    });
    EXPECT_EQ(seen.size(), noticesOn.size());
}

}  // namespace
}  // namespace zk
