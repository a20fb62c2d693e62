// Every text of every screen against what is drawn behind it, on each background colour of the
// theme shop: at least 4.5 to 1 (the WCAG contrast ratio for text). What is behind a text is
// the frame drawn without the texts, read pixel by pixel inside the text's box.

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "screens_tour.h"

namespace zk {
namespace {

constexpr double kLeastContrast = 4.5;

// Relative luminance of an sRGB colour.
double Luminance(double r, double g, double b) {
    const auto linear = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Lowest {
    double ratio = 1e9;
    std::string text;
    std::string background;
};

// The lowest contrast of a text drawn at `alpha` over the pixels under its ink.
double LowestOver(const Pixels& frame, const Ink& ink, Color color, float alpha) {
    double lowest = 1e9;
    for (const auto& [x, y] : ink.pixels) {
        const std::uint8_t* p = frame.At(x, y);
        // The text's colour as drawn over this pixel.
        const auto over = [&](std::uint8_t text, std::uint8_t under) {
            return alpha * static_cast<float>(text) + (1.0 - alpha) * under;
        };
        const double shown =
            Luminance(over(color.r, p[0]), over(color.g, p[1]), over(color.b, p[2]));
        lowest = std::min(lowest, Ratio(shown, Luminance(p[0], p[1], p[2])));
    }
    return lowest;
}

// The texts a player sees: drawn, and not hidden under a later box.
std::vector<Drawn> SeenTexts(const std::vector<Drawn>& drawn) {
    std::vector<Drawn> texts;
    for (const Drawn& d : drawn) {
        if (d.kind == Drawn::Kind::Text && !Covered(drawn, d)) texts.push_back(d);
    }
    return texts;
}

// Empties every label of the scene; what each held, to put back.
std::vector<std::pair<SceneObject*, std::string>> TakeTexts(Scene& scene) {
    std::vector<std::pair<SceneObject*, std::string>> words;
    for (const auto& o : scene.objects) {
        if (o->label && !o->label->text.empty()) {
            words.emplace_back(o.get(), std::exchange(o->label->text, std::string()));
        }
    }
    return words;
}

TEST_F(ScreensTour, EveryTextStandsOutOnEveryBackgroundColour) {
    std::vector<std::pair<std::string, Lowest>> table;
    int winFrames = 0;
    Tour([&](const std::string& screen) {
        // The score rises 5 px a visit: every third is close enough for colours.
        if (screen == "Win" && winFrames++ % 3 != 0) return;
        Scene& scene = game->scene();
        std::map<const SceneObject*, Ink> inks;
        const std::vector<Drawn> texts = SeenTexts(DrawnNow(&inks));
        // The frame without its texts shows what lies behind each of them.
        const auto words = TakeTexts(scene);
        auto row = std::find_if(table.begin(), table.end(),
                                [&](const auto& r) { return r.first == screen; });
        if (row == table.end()) row = table.insert(table.end(), {screen, Lowest{}});
        SceneObject* background = scene.FindAny("Background");
        ASSERT_NE(background, nullptr);
        const Material* current = background->material;
        ASSERT_FALSE(scene.materials.empty());
        for (const auto& [name, material] : scene.materials) {
            background->material = material.get();
            const Pixels frame = Frame(grab.screen, scene);
            for (const Drawn& t : texts) {
                const Color color = t.object->label->color;
                const double ratio = LowestOver(frame, inks.at(t.object), color,
                                                t.alpha * static_cast<float>(color.a) / 255.0f);
                if (ratio < row->second.ratio) row->second = Lowest{ratio, t.object->name, name};
            }
        }
        background->material = current;
        for (const auto& [o, text] : words) o->label->text = text;
    });

    std::printf("%-22s %8s  %-22s %s\n", "screen", "lowest", "text", "background");
    for (const auto& [screen, lowest] : table) {
        std::printf("%-22s %8.2f  %-22s %s\n", screen.c_str(), lowest.ratio, lowest.text.c_str(),
                    lowest.background.c_str());
        EXPECT_GE(lowest.ratio, kLeastContrast)
            << screen << ": " << lowest.text << " on " << lowest.background;
    }
}

}  // namespace
}  // namespace zk
