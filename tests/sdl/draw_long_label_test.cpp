#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/component.h"
#include "platform/headless/headless.h"
#include "platform/scene_file.h"
#include "platform/sdl/software_screen.h"

namespace zk {
namespace {

// How long drawing a scene whose one label holds `words` words takes, in seconds.
double SecondsToDraw(int words) {
    std::string text;
    for (int i = 0; i < words; ++i) text += i % 7 == 6 ? "word\n" : "word ";
    ComponentRegistry registry;
    LoadedScene loaded = ParseScene(
        "<scene name=\"S\"><object name=\"C\" canvas=\"screen\" w=\"720\" h=\"1280\">"
        "<object name=\"Long\" w=\"600\" h=\"400\" text=\"x\" font=\"28\"/></object></scene>",
        "long.xml", registry, Services{});
    loaded.scene->FindAny("Long")->label->text = text;
    SoftwareScreen screen;
    const auto start = std::chrono::steady_clock::now();
    screen.Draw(*loaded.scene);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(screen.Painter().LabelRenders(), 1);
    return took.count();
}

TEST(DrawLongLabel, LayoutTimeGrowsLinearlyWithTheText) {
    // A quadratic layout takes sixteen times as long for four times the words; allow for
    // noise on a busy machine, but not for that.
    SecondsToDraw(500);  // fonts and glyphs cached
    const double small = SecondsToDraw(8000);
    const double large = SecondsToDraw(32000);
    EXPECT_LT(large, 8 * small + 0.05) << small << " s then " << large << " s";
    EXPECT_LT(large, 5.0);
}

}  // namespace
}  // namespace zk
