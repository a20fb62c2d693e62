#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/errors.h"
#include "platform/headless/headless.h"

namespace zk {
namespace {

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

class SceneFileTest : public ::testing::Test {
protected:
    SceneFileTest() { registry.Register<Holder>("Holder"); }
    LoadedScene Parse(const std::string& text) {
        return ParseScene(text, "menu.xml", registry, platform.MakeServices());
    }
    ComponentRegistry registry;
    HeadlessPlatform platform;
};

TEST_F(SceneFileTest, BadScenesStopWithFileLineAndName) {
    struct Case {
        const char* what;
        std::string text;
        std::string line;
        std::string name;
    };
    const std::string head = "<scene name=\"S\">\n<object name=\"A\" text=\"x\"/>\n";
    const Case cases[] = {
        {"syntax error", head + "<object name=\"B\"\n</scene>", "menu.xml:4", "well-formed"},
        {"unknown component type", head + "<component type=\"Nope\" on=\"A\"/></scene>",
         "menu.xml:3", "\"Nope\""},
        {"unknown field", head + "<component type=\"Holder\" on=\"A\"><label field=\"lable\" object=\"A\"/></component></scene>",
         "menu.xml:3", "\"lable\""},
        {"binding to a missing object", head + "<component type=\"Holder\" on=\"A\">\n<object field=\"panel\" object=\"Ghost\"/></component></scene>",
         "menu.xml:4", "\"Ghost\""},
        {"unknown handler", head + "<component type=\"Holder\" on=\"A\"/>\n<button object=\"A\"><call handler=\"Holder.Stop\"/></button></scene>",
         "menu.xml:4", "\"Stop\""},
        {"handler of a type not in the scene", head + "<button object=\"A\"><call handler=\"Holder.Go\"/></button></scene>",
         "menu.xml:3", "\"Holder\""},
        {"label on an object without text", head + "<object name=\"B\"/>\n<component type=\"Holder\" on=\"A\"><label field=\"label\" object=\"B\"/></component></scene>",
         "menu.xml:4", "\"B\""},
        {"field bound with the wrong kind", head + "<component type=\"Holder\" on=\"A\"><object field=\"label\" object=\"A\"/></component></scene>",
         "menu.xml:3", "\"label\""},
        {"not a number", head + "<object name=\"C\" x=\"ten\"/></scene>", "menu.xml:3", "\"ten\""},
        {"missing timeline", head + "<component type=\"Holder\" on=\"A\"><timeline field=\"anim\" name=\"Pop\"/></component></scene>",
         "menu.xml:3", "\"Pop\""},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.text);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const SceneError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.line + ":"), std::string::npos) << c.what << ": " << m;
            EXPECT_NE(m.find(c.name), std::string::npos) << c.what << ": " << m;
        }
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
    </scene>)", "t.xml", registry, platform.MakeServices());
    SceneObject* cell = s.scene->FindAny("Cell");
    const Vec3 screen = cell->ScreenCenter();
    EXPECT_FLOAT_EQ(screen.x, 360.0f + 100.0f - 270.0f);
    EXPECT_FLOAT_EQ(screen.y, 640.0f + 50.0f - 15.0f);
    EXPECT_FLOAT_EQ(screen.z, kCanvasDepth);
    // A world point from a screen point at the canvas depth puts the cell under the finger.
    cell->SetWorldPosition(CameraView::ScreenToWorldPoint(Vec3{400.0f, 900.0f, kCanvasDepth}));
    EXPECT_NEAR(cell->ScreenCenter().x, 400.0f, 1e-3);
    EXPECT_NEAR(cell->ScreenCenter().y, 900.0f, 1e-3);
    EXPECT_NEAR(cell->localPosition.x, 400.0f - 360.0f - 100.0f, 1e-3);

    SceneObject* dot = s.scene->FindAny("Dot");
    EXPECT_EQ(dot->WorldPosition(), (Vec3{370.0f, 620.0f, 0.0f}));
    EXPECT_EQ(dot->ScreenSize(), (Vec2{30.0f, 30.0f}));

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
    EXPECT_FLOAT_EQ(star.scale, 0.5f + 0.5f * (1.0f / 1.5f));
    t.Advance(1.0);
    EXPECT_DOUBLE_EQ(t.time, 1.5);
    EXPECT_TRUE(t.playing);
    EXPECT_FLOAT_EQ(star.scale, 1.0f);
}

}  // namespace
}  // namespace zk
