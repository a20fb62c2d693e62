#pragma once

// Every screen of the start scene, reached as a player reaches it, for the tests that look at
// what each screen draws and where: the drawn boxes of its shown objects, in drawing order.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "record/date_time_text.h"
#include "results_e2e.h"

namespace zk {

// A box in screen pixels, origin bottom left.
struct Rect {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool Empty() const { return right <= left || top <= bottom; }
    bool Contains(const Rect& r, float margin = 0) const {
        return r.left >= left + margin && r.right <= right - margin &&
               r.bottom >= bottom + margin && r.top <= top - margin;
    }
    // Boxes that only touch do not overlap.
    bool Overlaps(const Rect& r, float margin = 0) const {
        return r.left < right + margin && left < r.right + margin && r.bottom < top + margin &&
               bottom < r.top + margin;
    }
};

inline Rect ToRect(const ScreenRect& r) { return Rect{r.x, r.y, r.x + r.w, r.y + r.h}; }

inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.left << ", " << r.bottom << ")-(" << r.right << ", " << r.top << ")";
}

// One thing a shown object draws: its colour box, its sprite or its text.
struct Drawn {
    enum class Kind { Box, Sprite, Text };
    const SceneObject* object = nullptr;
    std::size_t order = 0;  // in drawing order; an object's box, sprite and text in that order
    Kind kind = Kind::Box;
    Rect rect;
    float alpha = 1;

    bool Content() const { return kind != Kind::Box; }
    std::string What() const {
        const char* kinds[] = {"box", "picture", "text"};
        return object->name + " (" + kinds[static_cast<int>(kind)] + ")";
    }
};

inline bool IsUnder(const SceneObject* o, const SceneObject* ancestor) {
    for (; o != nullptr; o = o->parent) {
        if (o == ancestor) return true;
    }
    return false;
}

// The object itself or the button it is part of.
inline const SceneObject* ButtonOf(const SceneObject* o) {
    for (; o != nullptr; o = o->parent) {
        if (o->isButton) return o;
    }
    return nullptr;
}

inline float StyleValue(const SceneObject& o, const char* key, float fallback) {
    const auto it = o.style.find(key);
    return it == o.style.end() ? fallback : std::strtof(it->second.c_str(), nullptr);
}

// What the shown objects of the scene draw, in drawing order, as the painter places it.
inline std::vector<Drawn> DrawnThings(const Scene& scene, ScenePainter& painter) {
    std::vector<Drawn> out;
    std::map<const SceneObject*, float> alphaOf;
    for (const auto& owned : scene.objects) {
        const SceneObject& o = *owned;
        if (!o.shown) continue;
        float a = std::clamp(o.alpha, 0.0f, 1.0f) * StyleValue(o, "opacity", 1.0f);
        if (o.parent != nullptr) {
            const auto it = alphaOf.find(o.parent);
            if (it == alphaOf.end()) continue;
            a *= it->second;
        }
        alphaOf[&o] = a;
        if (a <= 0) continue;
        const Vec3 c = o.ScreenCenter();
        const Vec2 s = o.ScreenSize();
        const Rect whole{c.x - s.x / 2, c.y - s.y / 2, c.x + s.x / 2, c.y + s.y / 2};
        if (o.imageColor || (o.hasRenderer && o.material != nullptr)) {
            const float unit = o.Canvas()->canvasScale * o.scale;
            const float w = std::min(s.x, StyleValue(o, "face-width", s.x / unit) * unit);
            const float h = std::min(s.y, StyleValue(o, "face-height", s.y / unit) * unit);
            out.push_back(Drawn{&o, out.size(), Drawn::Kind::Box,
                                Rect{c.x - w / 2, c.y - h / 2, c.x + w / 2, c.y + h / 2}, a});
        }
        if (!o.sprite.empty()) out.push_back(Drawn{&o, out.size(), Drawn::Kind::Sprite, whole, a});
        const Rect text = ToRect(painter.TextBox(o));
        if (!text.Empty()) out.push_back(Drawn{&o, out.size(), Drawn::Kind::Text, text, a});
    }
    return out;
}

// The frame's pixels, rows from the top.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* At(int x, int y) const {  // y from the bottom, as screen pixels
        return rgb.data() + (static_cast<std::size_t>(height - 1 - y) * width + x) * 3;
    }
};

inline Pixels Frame(SoftwareScreen& screen, const Scene& scene) {
    screen.Draw(scene);
    std::optional<Image> image = screen.CaptureFrame();
    if (!image) return {};
    return Pixels{image->width, image->height, std::move(image->rgb)};
}

struct Ink {
    // Screen pixels, y from the bottom, that lie in no other text's box (so are this text's).
    std::vector<std::pair<int, int>> pixels;
};

// The pixels inside `rect` that differ between `red` and `other`: their bounding box in
// `box`, and as ink those in none of `others`.
inline Ink InkInside(const Rect& rect, const Pixels& red, const Pixels& other,
                     const std::vector<Rect>& others, Rect& box) {
    const auto shared = [&](int x, int y) {
        const auto px = static_cast<float>(x);
        const auto py = static_cast<float>(y);
        return std::any_of(others.begin(), others.end(), [&](const Rect& r) {
            return px >= r.left && px < r.right && py >= r.bottom && py < r.top;
        });
    };
    Ink ink;
    box = Rect{1e9f, 1e9f, -1e9f, -1e9f};
    const int x0 = std::max(0, static_cast<int>(std::floor(rect.left)));
    const int x1 = std::min(red.width, static_cast<int>(std::ceil(rect.right)));
    const int y0 = std::max(0, static_cast<int>(std::floor(rect.bottom)));
    const int y1 = std::min(red.height, static_cast<int>(std::ceil(rect.top)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (std::equal(red.At(x, y), red.At(x, y) + 3, other.At(x, y))) continue;
            if (!shared(x, y)) ink.pixels.emplace_back(x, y);
            box = Rect{std::min(box.left, float(x)), std::min(box.bottom, float(y)),
                       std::max(box.right, float(x + 1)), std::max(box.top, float(y + 1))};
        }
    }
    return ink;
}

// Where each text and picture is inked: the pixels inside its box that change with the
// texts' colour, or with the pictures left out. Texts and pictures take those pixels' bounding
// boxes for theirs; one with no ink (all of it under other things) is dropped.
inline std::map<const SceneObject*, Ink> InkOf(SoftwareScreen& screen, Scene& scene,
                                               std::vector<Drawn>& drawn) {
    std::vector<std::pair<SceneObject*, Color>> colors;
    std::vector<std::pair<SceneObject*, std::string>> sprites;
    for (const auto& o : scene.objects) {
        if (o->label) colors.emplace_back(o.get(), o->label->color);
        if (!o->sprite.empty()) sprites.emplace_back(o.get(), o->sprite);
    }
    const auto paintedIn = [&](Color c) {
        for (auto& [o, was] : colors) o->label->color = c;
        return Frame(screen, scene);
    };
    const Pixels red = paintedIn(Color{255, 0, 0, 255});
    const Pixels green = paintedIn(Color{0, 255, 0, 255});
    for (auto& [o, was] : sprites) o->sprite.clear();
    const Pixels redWithout = paintedIn(Color{255, 0, 0, 255});
    for (auto& [o, was] : sprites) o->sprite = was;
    for (auto& [o, was] : colors) o->label->color = was;

    std::vector<Drawn> texts;
    std::copy_if(drawn.begin(), drawn.end(), std::back_inserter(texts),
                 [](const Drawn& d) { return d.kind == Drawn::Kind::Text; });
    std::map<const SceneObject*, Ink> inks;
    for (Drawn& d : drawn) {
        if (!d.Content()) continue;
        const bool text = d.kind == Drawn::Kind::Text;
        const Pixels& other = text ? green : redWithout;
        std::vector<Rect> others;
        for (const Drawn& t : texts) {
            if (text && t.object != d.object && t.rect.Overlaps(d.rect)) others.push_back(t.rect);
        }
        Rect box;
        Ink ink = InkInside(d.rect, red, other, others, box);
        d.rect = box;
        if (text) inks[d.object] = std::move(ink);
    }
    std::erase_if(drawn, [](const Drawn& d) { return d.Content() && d.rect.Empty(); });
    for (std::size_t i = 0; i < drawn.size(); ++i) drawn[i].order = i;
    return inks;
}

// Hidden from the player: a box drawn later, not part of the thing's own object, covers it.
inline bool Covered(const std::vector<Drawn>& drawn, const Drawn& d) {
    return std::any_of(drawn.begin() + static_cast<std::ptrdiff_t>(d.order) + 1, drawn.end(),
                       [&](const Drawn& later) {
                           return later.kind == Drawn::Kind::Box && later.alpha >= 0.5f &&
                                  !IsUnder(later.object, d.object) && later.rect.Contains(d.rect);
                       });
}

class ScreensTour : public ResultsE2E {
protected:
    // Calls `visit` with the name of each screen in turn. A screen that moves (the win) is
    // visited on several frames under one name.
    void Tour(const std::function<void(const std::string&)>& visit) {
        record().SetInt(CoinsKey, 1000);
        game->Tap("DifficultyBack");
        visit("Main menu");
        Showing("WelcomeScreen", [&] { visit("Welcome"); });

        game->Tap("ScoresButton");
        visit("Score board");
        Showing("ScoreCaption", [&] {
            for (const char* button : {"ScoreShareButton", "ScoreBackButton"}) {
                game->scene().FindAny(button)->shown = false;
            }
            visit("Score board picture");
            for (const char* button : {"ScoreShareButton", "ScoreBackButton"}) {
                game->scene().FindAny(button)->shown = true;
            }
        });
        game->Tap("ScoreBackButton");

        // No video has loaded: the message says so.
        game->Tap("FreeCoinsButton");
        visit("Reward message");
        game->Tap("RewardMessageOK");

        game->Tap("ThemesButton");
        for (const char* group : {"1", "2", "3"}) {
            game->Tap(std::string("ThemeTab") + group);
            game->Tap(std::string("Theme") + group + "C2");
            visit("Theme shop");
        }
        record().SetInt(CoinsKey, 0);
        game->Tap("T3BuyBtn");
        visit("Theme message");
        game->Tap("ThemeMessageOK");
        game->Tap("ThemeBack");

        game->Tap("PlayButton");
        visit("Difficulty");
        for (const char* difficulty : {"Beginner", "Easy", "Insane"}) {
            game->Tap(std::string(difficulty) + "Button");
            visit(std::string("Board, ") + difficulty);
            if (std::string(difficulty) != "Insane") game->Tap("BackButton");
        }
        EnterWrongCode();
        visit("Wrong answer");
        game->Wait(2.1);

        EnterCode();
        for (int frame = 0; !game->Shown("EndGameSuccess"); ++frame) {
            if (frame % 2 == 0) visit("Win");
            game->Frames(1);
            ASSERT_LT(frame, 200) << "no success panel";
        }
        visit("Success panel");
        game->Tap("NextLevelButton");

        record().SetInt(CoinsKey, 1000);
        game->Tap("HintButton");
        visit("Hint offer");
        game->Tap("HintCancelButton");
        game->Tap("HintButton");
        game->Tap("HintBuyButton");
        visit("Code of the level");
        game->Tap("HintNextButton");

        record().SetInt(CoinsKey, 20);
        game->Tap("HintButton");
        game->Tap("HintBuyButton");
        visit("Message");
        game->Tap("MessagePlayButton");

        LoseLevel();
        visit("Failure panel");
        record().SetInt(CoinsKey, 500);
        game->Tap("BuyLivesButton");
        visit("Message");
        game->Tap("MessageMenuButton");

        record().SetInt(LivesKey, 0);
        record().SetString(LivesOutTimeKey, FormatDateTime(platform.clock.Now()));
        game->Tap("BeginnerButton");
        visit("No lives");
        platform.rewarded.videos.back()->FinishLoad();
        game->Tap("NoLivesVideoButton");
        platform.rewarded.videos.back()->Close(true);
        game->Frames(2);
        visit("Lives message");
    }

    // The named object shown for `look`, then hidden again.
    void Showing(const char* name, const std::function<void()>& look) {
        SceneObject* o = game->scene().FindAny(name);
        ASSERT_NE(o, nullptr) << name;
        o->shown = true;
        look();
        o->shown = false;
    }

    // What the screen draws now, texts and pictures by their ink.
    std::vector<Drawn> DrawnNow(std::map<const SceneObject*, Ink>* inks = nullptr) {
        std::vector<Drawn> drawn = DrawnThings(game->scene(), grab.screen.Painter());
        auto found = InkOf(grab.screen, game->scene(), drawn);
        if (inks != nullptr) *inks = std::move(found);
        return drawn;
    }
};

}  // namespace zk
