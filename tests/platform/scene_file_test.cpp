/*
 * Tests the reader that turns scene XML into a tree of objects with bound components, mostly by
 * what it must refuse. Tables of BadScene texts go through ExpectRefused, which parses each one
 * and checks that the SceneError carries the file, the line and the name at fault. The expected
 * lines rest on counting the breaks in the shared opening text, so a change there shifts them. The
 * last tests check bound fields, positions on both kinds of canvas and the end of a timeline.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/engine.h"
#include "platform/errors.h"
#include "platform/fakes/fakes.h"
#include "platform/image_file.h"
#include "platform/png_encode.h"

namespace zk {
namespace {

// Has one field for each kind of binding the scenes use, and one handler. The strings in Describe
// are the names a scene writes, and the call that registers a field fixes its kind: an object
// binding to "label" is refused although the field exists.
class Holder : public SceneComponent {
public:
    static void Describe(Fields<Holder>& f) {
        f.Label("label", &Holder::label);
        f.Object("panel", &Holder::panel);
        f.Number("speed", &Holder::speed);
        f.Timeline("anim", &Holder::anim);
        f.Handler("Go", &Holder::Go);
    }
    void Go() {}
    UiText label;
    ObjectRef panel;
    float speed = 0;
    TimelinePlayer anim;
};

// A scene that must not load, and where and what its error must name.
struct BadScene {
    const char* what;
    std::string text;
    std::string line;
    std::string name;
};

const char* const kHead = "<scene name=\"S\">\n<object name=\"A\" text=\"x\"/>\n";

class SceneFileTest : public ::testing::Test {
protected:
    SceneFileTest() { registry.Register<Holder>("Holder"); }
    LoadedScene Parse(const std::string& text) {
        // The text comes from memory; menu.xml is just the name that errors give. A SceneError is
        // let through, so a sound scene that is refused fails the test.
        return ParseScene(text, "menu.xml", registry, platform.MakeServices());
    }
    // Wraps a scene lookup into SceneChecks; without one, sceneExists stays empty and the other
    // checks keep their defaults.
    void ExpectRefused(const BadScene& c,
                       const std::function<bool(std::string_view)>& scenes = {}) {
        SceneChecks checks;
        checks.sceneExists = scenes;
        ExpectRefused(c, checks);
    }
    void ExpectRefused(const BadScene& c, const SceneChecks& checks) {
        // A scene that loads adds a failure without stopping, so the remaining cases of a table
        // still run. An exception of another type is not caught here and ends the test as failed.
        try {
            ParseScene(c.text, "menu.xml", registry, platform.MakeServices(), checks);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const SceneError& e) {
            const std::string m = e.what();
            // The added colon keeps menu.xml:3 from matching menu.xml:30.
            EXPECT_NE(m.find(c.line + ":"), std::string::npos) << c.what << ": " << m;
            EXPECT_NE(m.find(c.name), std::string::npos) << c.what << ": " << m;
        }
    }
    ComponentRegistry registry;
    HeadlessPlatform platform;
};

TEST_F(SceneFileTest, BadScenesStopWithFileLineAndName) {
    const std::string head = kHead;
    const BadScene cases[] = {
        {"syntax error", head + "<object name=\"B\"\n</scene>", "menu.xml:4", "well-formed"},
        {"unknown component type", head + "<component type=\"Nope\" on=\"A\"/></scene>",
         "menu.xml:3", "\"Nope\""},
        {"unknown field",
         head + "<component type=\"Holder\" on=\"A\"><label field=\"lable\" "
                "object=\"A\"/></component></scene>",
         "menu.xml:3", "\"lable\""},
        {"binding to a missing object",
         head + "<component type=\"Holder\" on=\"A\">\n<object field=\"panel\" "
                "object=\"Ghost\"/></component></scene>",
         "menu.xml:4", "\"Ghost\""},
        {"unknown handler",
         head + "<component type=\"Holder\" on=\"A\"/>\n<button object=\"A\"><call "
                "handler=\"Holder.Stop\"/></button></scene>",
         "menu.xml:4", "\"Stop\""},
        {"handler of a type not in the scene",
         head + "<button object=\"A\"><call handler=\"Holder.Go\"/></button></scene>", "menu.xml:3",
         "\"Holder\""},
        {"label on an object without text",
         head + "<object name=\"B\"/>\n<component type=\"Holder\" on=\"A\"><label field=\"label\" "
                "object=\"B\"/></component></scene>",
         "menu.xml:4", "\"B\""},
        {"field bound with the wrong kind",
         head + "<component type=\"Holder\" on=\"A\"><object field=\"label\" "
                "object=\"A\"/></component></scene>",
         "menu.xml:3", "\"label\""},
        {"not a number", head + "<object name=\"C\" x=\"ten\"/></scene>", "menu.xml:3", "\"ten\""},
        {"missing timeline",
         head + "<component type=\"Holder\" on=\"A\"><timeline field=\"anim\" "
                "name=\"Pop\"/></component></scene>",
         "menu.xml:3", "\"Pop\""},
    };
    for (const BadScene& c : cases) ExpectRefused(c);
}

TEST_F(SceneFileTest, QuietMistakesStopTheLoadWithFileLineAndName) {
    const std::string head = kHead;
    const std::string holder = "<component type=\"Holder\" on=\"A\">\n";
    const BadScene cases[] = {
        {"two objects of one name",
         head + "<object name=\"P\">\n<object name=\"A\"/></object></scene>", "menu.xml:4",
         "\"A\""},
        {"a field bound twice",
         head + holder +
             "<label field=\"label\" object=\"A\"/>\n<label field=\"label\" "
             "object=\"A\"/></component></scene>",
         "menu.xml:5", "\"label\""},
        {"two materials of one name",
         "<scene name=\"S\">\n<material name=\"m\" color=\"#FFFFFF\"/>\n<material name=\"m\" "
         "color=\"#000000\"/></scene>",
         "menu.xml:3", "\"m\""},
        {"two timelines of one name",
         head + "<timeline name=\"Pop\"/>\n<timeline name=\"Pop\"/></scene>", "menu.xml:4",
         "\"Pop\""},
        {"a misspelt object attribute", head + "<object name=\"B\" shwon=\"false\"/></scene>",
         "menu.xml:3", "\"shwon\""},
        {"an attribute written twice", head + "<object name=\"B\" x=\"1\" x=\"2\"/></scene>",
         "menu.xml:3", "\"x\""},
        {"a misspelt binding attribute",
         head + holder + "<label field=\"label\" objet=\"A\"/></component></scene>", "menu.xml:4",
         "\"objet\""},
        {"a misspelt action attribute",
         head + holder +
             "</component>\n<button object=\"A\"><call handler=\"Holder.Go\" "
             "onn=\"A\"/></button></scene>",
         "menu.xml:5", "\"onn\""},
        {"a misspelt track",
         head +
             "<timeline name=\"Pop\">\n<trak object=\"A\" property=\"alpha\"/></timeline></scene>",
         "menu.xml:4", "<trak>"},
        {"a style colour that is no colour", head + "<object name=\"B\" outline=\"blue\"/></scene>",
         "menu.xml:3", "\"blue\""},
        {"a style number that is no number", head + "<object name=\"B\" padding=\"8px\"/></scene>",
         "menu.xml:3", "\"8px\""},
        {"a vertical alignment that does not exist",
         head + "<object name=\"B\" valign=\"middle\"/></scene>", "menu.xml:3", "\"middle\""},
        {"a load of a scene that is not there",
         head + "<button object=\"A\">\n<load scene=\"Nowhere\"/></button></scene>", "menu.xml:4",
         "\"Nowhere\""},
        {"not a number: nan", head + "<object name=\"B\" x=\"nan\"/></scene>", "menu.xml:3",
         "\"nan\""},
        {"not a number: inf", head + "<object name=\"B\" w=\"inf\"/></scene>", "menu.xml:3",
         "\"inf\""},
        {"not a number: blanks", head + "<object name=\"B\" w=\" 4\"/></scene>", "menu.xml:3",
         "\" 4\""},
        {"a number too large for the screen", head + "<object name=\"B\" h=\"1e300\"/></scene>",
         "menu.xml:3", "\"1e300\""},
        {"a number binding that is not finite",
         head + holder + "<number field=\"speed\" value=\"-inf\"/></component></scene>",
         "menu.xml:4", "\"-inf\""},
        {"a font too large", head + "<object name=\"B\" text=\"big\" font=\"100000\"/></scene>",
         "menu.xml:3", "\"B\""},
        {"a font too small", head + "<object name=\"B\" text=\"tiny\" font=\"0\"/></scene>",
         "menu.xml:3", "\"B\""},
        {"an unknown entity", head + "<object name=\"B\" text=\"&bogus;\"/></scene>", "menu.xml:3",
         "&bogus;"},
        {"an ampersand that starts no entity",
         head + "<object name=\"B\" text=\"fish & chips\"/></scene>", "menu.xml:3", "\"& chips\""},
        {"a reference to a character XML does not have",
         head + "<object name=\"B\" text=\"a&#0;b\"/></scene>", "menu.xml:3", "&#0;"},
        {"a byte that is not UTF-8", head + "<object name=\"B\" text=\"caf\xE9\"/></scene>",
         "menu.xml:3", "0xE9"},
        {"a UTF-8 surrogate", head + "<!-- \xED\xA0\x80 -->\n</scene>", "menu.xml:3", "0xED"},
        {"a UTF-8 sequence cut short", head + "<object name=\"B\" text=\"\xE2\x82\"/></scene>",
         "menu.xml:3", "0xE2"},
        {"a control character", head + "<object name=\"B\" text=\"a\x01\"/></scene>", "menu.xml:3",
         "0x01"},
        {"a negative width", head + "<object name=\"B\" w=\"-10\"/></scene>", "menu.xml:3",
         "negative width"},
        {"a negative height", head + "<object name=\"B\" h=\"-0.5\"/></scene>", "menu.xml:3",
         "negative height"},
        {"a negative clip length", head + "<clip name=\"Click\" seconds=\"-0.05\"/></scene>",
         "menu.xml:3", "\"Click\""},
        {"a negative timeline", head + "<timeline name=\"Pop\" duration=\"-1\"/></scene>",
         "menu.xml:3", "\"-1\""},
        {"a timeline that never ends", head + "<timeline name=\"Pop\" duration=\"1e30\"/></scene>",
         "menu.xml:3", "\"1e30\""},
        {"an animator state of over an hour",
         head +
             "<animator name=\"Fade\">\n<state name=\"In\" duration=\"3601\"/></animator></scene>",
         "menu.xml:4", "\"3601\""},
        {"a label over the bound",
         head + "<object name=\"B\" text=\"" + std::string(kMaxLabelBytes + 1, 'x') +
             "\"/></scene>",
         "menu.xml:3", "\"B\""},
    };
    // HowToPlay is the one scene that exists for this test, so a load of Nowhere is refused.
    const std::function<bool(std::string_view)> scenes = [](std::string_view name) {
        return name == "HowToPlay";
    };
    for (const BadScene& c : cases) ExpectRefused(c, scenes);
    // The same scene with a load of a scene that is there loads.
    EXPECT_NO_THROW(
        ParseScene(head + "<button object=\"A\"><load scene=\"HowToPlay\"/></button></scene>",
                   "menu.xml", registry, platform.MakeServices(), scenes));
    // So do the values at the bounds, and what XML allows as it is.
    const std::string bounds =
        head + "<object name=\"B\" w=\"0\" h=\"0\" text=\"" + std::string(kMaxLabelBytes, 'x') +
        "\"/>\n<object name=\"C\" text=\"&lt;&amp;&gt;&quot;&apos;&#x2713;&#65; caf\xC3\xA9\"/>\n"
        "<!-- & --><clip name=\"Still\" seconds=\"0\"/><timeline name=\"Now\" duration=\"0\"/>\n"
        "<timeline name=\"Hour\" duration=\"3600\"/></scene>";
    const LoadedScene loaded = Parse(bounds);
    // The reference to x2713 becomes the three bytes E2 9C 93, and the one to 65 becomes A. The
    // literal is split after \x93 because a hex escape takes in every hex digit that follows, and
    // A is one.
    EXPECT_EQ(loaded.scene->FindAny("C")->label->text,
              "<&>\"'\xE2\x9C\x93"
              "A caf\xC3\xA9");
}

// A folder of images as a scene may name them, removed at the end.
class ImageFolder {
public:
    // The process id in the name gives test processes that run at the same time a folder each.
    ImageFolder()
        : dir_(std::filesystem::path(::testing::TempDir()) /
               ("zk-images-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        const std::string svg =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
            "<circle cx=\"5\" cy=\"5\" r=\"4\"/></svg>\n";
        const std::vector<std::uint8_t> png = Png(16, 16);
        Write("round.svg", svg);
        Write("square.png", std::string(png.begin(), png.end()));
        // The endings fit a picture but the contents do not, so these two pass by name and must be
        // refused on being read.
        Write("words.png", "not a picture\n");
        Write("page.svg", "<html><body>no picture</body></html>\n");
        Write("cut.png", std::string(png.begin(), png.begin() + static_cast<long>(png.size() / 2)));
        Write("torn.svg", svg.substr(0, svg.size() / 2));
        const std::vector<std::uint8_t> wide = Png(kMaxImageSide + 1, 1);
        Write("wide.png", std::string(wide.begin(), wide.end()));
        Write("heavy.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><!-- " +
                               std::string(kMaxImageBytes, '.') + " --></svg>");
    }
    ~ImageFolder() { std::filesystem::remove_all(dir_); }
    std::string Path() const { return dir_.string(); }

private:
    static std::vector<std::uint8_t> Png(int w, int h) {
        // Three bytes per pixel, so a 16 by 16 image gets 768. The cast comes first to make the
        // whole product std::size_t and not int.
        Image image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 3, 200)};
        return EncodeScreenPng(image).value();
    }
    void Write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the next step. Binary mode writes the bytes unchanged, line breaks included.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::filesystem::path dir_;
};

TEST_F(SceneFileTest, AResourceSceneCarriesItsFileNameAndDrawableImages) {
    const ImageFolder images;
    SceneChecks checks;
    // With a name given, the scene must carry the same one to the letter: Menu is refused where
    // menu is expected, and so is a scene without a name.
    checks.name = "menu";
    checks.imageDir = images.Path();
    const std::string head = "<scene name=\"menu\">\n<object name=\"A\"/>\n";
    auto sprite = [&](const std::string& name) {
        return head + "<object name=\"B\" sprite=\"" + name + "\"/></scene>";
    };
    const BadScene cases[] = {
        {"a scene named otherwise", "<scene name=\"Menu\">\n</scene>", "menu.xml:1", "\"Menu\""},
        {"a scene without its name", "<scene>\n</scene>", "menu.xml:1", "\"menu\""},
        {"a missing image", sprite("ghost"), "menu.xml:3", "ghost.svg"},
        {"an image name that leaves the folder", sprite("../images/round"), "menu.xml:3",
         "\"../images/round\""},
        {"a PNG that is no picture", sprite("words"), "menu.xml:3", "words.png"},
        {"an SVG that is no picture", sprite("page"), "menu.xml:3", "page.svg"},
        {"a truncated PNG", sprite("cut"), "menu.xml:3", "cut.png"},
        {"a truncated SVG", sprite("torn"), "menu.xml:3", "torn.svg"},
        {"a PNG wider than a texture", sprite("wide"), "menu.xml:3", "wide.png"},
        {"an image file over the size", sprite("heavy"), "menu.xml:3", "heavy.svg"},
    };
    for (const BadScene& c : cases) ExpectRefused(c, checks);
    // Sprites that are whole images load, each named as often as the scene likes.
    EXPECT_NO_THROW(
        ParseScene(head + "<object name=\"B\" sprite=\"round\"/><object name=\"C\" "
                          "sprite=\"square\"/><object name=\"D\" sprite=\"round\"/></scene>",
                   "menu.xml", registry, platform.MakeServices(), checks));
}

TEST_F(SceneFileTest, DeepNestingIsAnErrorAtItsLineNotAStackOverflow) {
    // Within the limit loads; one level more fails at that object's line.
    auto nested = [](int depth) {
        std::string text = "<scene name=\"S\">";
        for (int i = 1; i <= depth; ++i) text += "\n<object name=\"o" + std::to_string(i) + "\">";
        for (int i = 1; i <= depth; ++i) text += "</object>";
        return text + "</scene>";
    };
    // The count equals the depth because scene->objects lists nested objects too, not just the top
    // ones.
    EXPECT_EQ(Parse(nested(kMaxSceneDepth)).scene->objects.size(),
              static_cast<std::size_t>(kMaxSceneDepth));
    for (const int depth : {kMaxSceneDepth + 1, 20000}) {
        try {
            Parse(nested(depth));
            ADD_FAILURE() << depth << " levels loaded";
        } catch (const SceneError& e) {
            const std::string m = e.what();
            const std::string where = "menu.xml:" + std::to_string(kMaxSceneDepth + 2) + ":";
            EXPECT_NE(m.find(where), std::string::npos) << m;
            EXPECT_NE(m.find("\"o" + std::to_string(kMaxSceneDepth + 1) + "\""), std::string::npos)
                << m;
        }
    }
}

TEST_F(SceneFileTest, LineNumbersCountEveryKindOfLineBreak) {
    // Lines are counted in the text as written, whatever pugixml does to \r\n inside values.
    const std::string text =
        "<scene name=\"S\">\r\n<object name=\"A\" text=\"one\r\ntwo\"/>\r\n\n"
        "<object name=\"A\"/></scene>";
    try {
        Parse(text);
        ADD_FAILURE() << "loaded";
    } catch (const SceneError& e) {
        EXPECT_NE(
            std::string(e.what()).find("menu.xml:5: two objects named \"A\" (the first at line 2)"),
            std::string::npos)
            << e.what();
    }
}

TEST_F(SceneFileTest, BindsFieldsAndKeepsUnknownAttributesForTheDrawer) {
    LoadedScene s = Parse(R"(<scene name="S">
      <timeline name="Pop" duration="1.5" wrap="hold"/>
      <object name="Board" canvas="camera">
        <object name="Cell" x="-270" y="-15" w="60" h="60" color="#F5F1E6" radius="14"
                text="7" font="40" bold="true" shadow="soft"/>
        <object name="Panel" shown="false"/>
      </object>
      <component type="Holder" on="Board">
        <label field="label" object="Cell"/><object field="panel" object="Panel"/>
        <number field="speed" value="2.5"/><timeline field="anim" name="Pop"/>
      </component>
    </scene>)");
    ASSERT_EQ(s.components.size(), 1u);
    auto& h = static_cast<Holder&>(*s.components[0]);
    EXPECT_EQ(h.label.Text(), "7");
    EXPECT_FALSE(h.panel.IsShown());
    EXPECT_FLOAT_EQ(h.speed, 2.5f);
    EXPECT_DOUBLE_EQ(h.anim.Duration(), 1.5);
    const SceneObject* cell = s.scene->FindAny("Cell");
    // The attribute is kept in the style map as the text written, under its own name. Not every
    // attribute gets this: shwon in the table above is refused.
    EXPECT_EQ(cell->style.at("shadow"), "soft");
    EXPECT_TRUE(cell->label->bold);
}

TEST(SceneTree, CameraCanvasUnitsArePixelsAndScreenCanvasWorldIsPixels) {
    ComponentRegistry registry;
    HeadlessPlatform platform;
    LoadedScene s = ParseScene(R"(<scene name="S">
      <object name="Board" canvas="camera">
        <object name="Row" x="100" y="50"><object name="Cell" x="-270" y="-15" w="60" h="60"/></object>
      </object>
      <object name="Flat" canvas="screen"><object name="Dot" x="10" y="-20" w="30" h="30"/></object>
    </scene>)",
                               "t.xml", registry, platform.MakeServices());
    SceneObject* cell = s.scene->FindAny("Cell");
    const Vec3 screen = cell->ScreenCenter();
    // Offsets add up through the parents from the canvas centre at 360, 640: x is 360 + 100 - 270
    // = 190 and y is 640 + 50 - 15 = 675.
    EXPECT_FLOAT_EQ(screen.x, 360.0f + 100.0f - 270.0f);
    EXPECT_FLOAT_EQ(screen.y, 640.0f + 50.0f - 15.0f);
    EXPECT_FLOAT_EQ(screen.z, kCanvasDepth);
    // A world point from a screen point at the canvas depth puts the cell under the finger.
    cell->SetWorldPosition(CameraView::ScreenToWorldPoint(Vec3{400.0f, 900.0f, kCanvasDepth}));
    EXPECT_NEAR(cell->ScreenCenter().x, 400.0f, 1e-3);
    EXPECT_NEAR(cell->ScreenCenter().y, 900.0f, 1e-3);
    // Setting a world position changes the local one: the centre and the 100 of Row come off,
    // which leaves 400 - 360 - 100 = -60. The comparisons allow 1e-3 for float rounding on the way
    // there and back.
    EXPECT_NEAR(cell->localPosition.x, 400.0f - 360.0f - 100.0f, 1e-3);

    SceneObject* dot = s.scene->FindAny("Dot");
    // On a screen canvas the world position is already the pixel: 360 + 10 = 370 and 640 - 20 =
    // 620, at depth 0.
    EXPECT_EQ(dot->WorldPosition(), (Vec3{370.0f, 620.0f, 0.0f}));
    EXPECT_EQ(dot->ScreenSize(), (Vec2{30.0f, 30.0f}));

    // The shown flag of Cell itself is untouched. Find leaves out an object below a hidden parent,
    // while FindAny still returns it.
    s.scene->FindAny("Row")->shown = false;
    EXPECT_EQ(s.scene->Find("Cell"), nullptr);
    EXPECT_EQ(s.scene->FindAny("Cell"), cell);
}

TEST(SceneTree, TimelineWithHoldStopsOnItsLastFrame) {
    SceneObject star;
    Timeline t;
    t.duration = 1.5;
    t.tracks.push_back({&star, "scale", 0.5f, 1.0f});
    t.Play();
    t.Advance(1.0);
    // After 1.0 of 1.5 seconds the scale is two thirds of the way from 0.5 to 1.0, about 0.833.
    EXPECT_FLOAT_EQ(star.scale, 0.5f + 0.5f * (1.0f / 1.5f));
    t.Advance(1.0);
    // The second step would reach 2.0 and is cut to the duration. The timeline still counts as
    // playing, so that flag does not tell whether the end was reached.
    EXPECT_DOUBLE_EQ(t.time, 1.5);
    EXPECT_TRUE(t.playing);
    EXPECT_FLOAT_EQ(star.scale, 1.0f);
}

}  // namespace
}  // namespace zk
