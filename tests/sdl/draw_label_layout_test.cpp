#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/component.h"
#include "platform/fakes/fakes.h"
#include "platform/scene_file.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/software_screen.h"

namespace zk {
namespace {

// How long drawing a scene whose one label holds `text`, then measuring the text as the notice
// box does, take, in seconds.
double SecondsToDraw(const std::string& text) {
    ComponentRegistry registry;
    LoadedScene loaded = ParseScene(
        "<scene name=\"S\"><object name=\"C\" canvas=\"screen\" w=\"720\" h=\"1280\">"
        "<object name=\"Long\" w=\"600\" h=\"400\" text=\"x\" font=\"28\"/></object></scene>",
        "long.xml", registry, Services{});
    loaded.scene->FindAny("Long")->label->text = text;
    SoftwareScreen screen;
    const auto start = std::chrono::steady_clock::now();
    screen.Draw(*loaded.scene);
    const Vec2 size = screen.Painter().MeasureText(text, ScenePainter::NoticeStyle(), 600.0f);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(screen.Painter().LabelRenders(), 1);
    EXPECT_GT(size.y, 0.0f);
    return took.count();
}

// The same for a label of `words` words, seven to a line.
double SecondsToDraw(int words) {
    std::string text;
    for (int i = 0; i < words; ++i) text += i % 7 == 6 ? "word\n" : "word ";
    return SecondsToDraw(text);
}

TEST(DrawLabelLayout, LayoutTimeGrowsLinearlyWithTheText) {
    // A quadratic layout takes sixteen times as long for four times the words; allow for
    // noise on a busy machine, but not for that.
    SecondsToDraw(500);  // fonts and glyphs cached
    const double small = SecondsToDraw(8000);
    const double large = SecondsToDraw(32000);
    // With a small time of 0.1 s the limit is 0.85 s: linear growth needs about 0.4 s, quadratic
    // about 1.6 s. The added 0.05 s keeps very short times from failing on timer noise.
    EXPECT_LT(large, 8 * small + 0.05) << small << " s then " << large << " s";
    EXPECT_LT(large, 5.0);
}

// The text of a label `bytes` long in one of three shapes: one long word, words, or words
// on short lines.
std::string TextOfShape(int shape, std::size_t bytes) {
    std::string text;
    for (std::size_t i = 0; text.size() < bytes; ++i) {
        if (shape == 0)
            text += static_cast<char>('a' + i % 26);
        else
            text += shape == 2 && i % 4 == 3 ? "digits\n" : "digits ";
    }
    return text;
}

TEST(DrawLabelLayout, EveryShapeOfTextTakesTimeLinearInItsLength) {
    SecondsToDraw(TextOfShape(1, 2000));  // fonts and glyphs cached
    for (const int shape : {0, 1, 2}) {
        const double small = SecondsToDraw(TextOfShape(shape, 25000));
        const double large = SecondsToDraw(TextOfShape(shape, 100000));
        EXPECT_LT(large, 8 * small + 0.05)
            << "shape " << shape << ": " << small << " s then " << large << " s";
    }
}

// Pixels of the overlap of two ARGB8888 surfaces whose alpha differs.
int DifferingAlpha(const SDL_Surface* a, const SDL_Surface* b) {
    int differing = 0;
    for (int y = 0; y < std::min(a->h, b->h); ++y) {
        for (int x = 0; x < std::min(a->w, b->w); ++x) {
            const auto pa = static_cast<const Uint32*>(a->pixels)[y * a->pitch / 4 + x];
            const auto pb = static_cast<const Uint32*>(b->pixels)[y * b->pitch / 4 + x];
            if ((pa >> 24) != (pb >> 24)) ++differing;
        }
    }
    return differing;
}

// A short line, then one long enough that the piece measured for it has to grow.
constexpr const char* kGrowingLine =
    "x\nA much longer line comes after a short one, so the piece measured for it starts small "
    "and has to grow a few times before it holds more than one line of the label can\nend";
// One word wider than every wrap width.
constexpr const char* kLongWord =
    "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghij"
    "klmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrst";

TEST(DrawLabelLayout, LinesLandWhereSdlTtfsWrappedRenderingPutsThem) {
    std::string error;
    ASSERT_TRUE(InitSdl(false, error)) << error;
    const char* const texts[] = {
        "Crack the code",
        "One number is correct and correctly placed, and this sentence is long enough to wrap",
        "Line one\nLine two is longer\n\nafter a blank line",
        "Supercalifragilisticexpialidocious",
        "a  b   c    d",
        "tab\tsep\r\nwin",
        "caf\xC3\xA9 na\xC3\xAFve \xE2\x9C\x93 done",
        "ends with a blank ",
        kGrowingLine,
        kLongWord,
    };
    const SDL_Color fg{0xE8, 0xEC, 0xF8, 255};
    for (const char* file : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}) {
        for (const int px : {18, 28, 48}) {
            TTF_Font* font = TTF_OpenFont(file, px);
            ASSERT_NE(font, nullptr) << file;
            TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
            for (const int align :
                 {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT}) {
                TTF_SetFontWrappedAlign(font, align);
                for (const int wrap : {100, 250, 600}) {
                    for (const char* text : texts) {
                        const std::string what = std::string(file) + " " + std::to_string(px) +
                                                 " px, align " + std::to_string(align) + ", wrap " +
                                                 std::to_string(wrap) + ": " + text;
                        SDL_Surface* lib = TTF_RenderUTF8_Blended_Wrapped(font, text, fg, wrap);
                        SDL_Surface* ours = RenderWrappedText(font, text, fg, wrap, align);
                        ASSERT_NE(lib, nullptr) << what;
                        ASSERT_NE(ours, nullptr) << what;
                        EXPECT_EQ(ours->w, lib->w) << what;
                        EXPECT_EQ(ours->h, lib->h) << what;
                        EXPECT_EQ(DifferingAlpha(lib, ours), 0) << what;
                        SDL_FreeSurface(lib);
                        SDL_FreeSurface(ours);
                    }
                }
            }
            TTF_CloseFont(font);
        }
    }
}

}  // namespace
}  // namespace zk
