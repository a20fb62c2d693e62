/*
 * Compares hashes of a scene's look before and after small edits. The tests parse the sample
 * scene, take SceneSignature for the whole scene and, in the first test, the look of one object
 * from the painter's DrawnObjects, then edit the scene in place and hash again. Edits that show
 * must move both hashes, and edits to things that are not drawn must leave the signature as it
 * was. Objects are found by name, so renaming one in Sample.xml breaks the tests.
 */
#include "platform/sdl/scene_look.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/component.h"
#include "platform/files.h"
#include "platform/scene_file.h"
#include "platform/sdl/scene_painter.h"
#include "platform/sdl/software_screen.h"

namespace zk {
namespace {

// A failed read is only an EXPECT because gtest's ASSERT cannot be used in a function that returns
// a value; parsing then goes on with whatever text holds.
LoadedScene LoadSample(const ComponentRegistry& registry) {
    std::string text;
    EXPECT_TRUE(ReadFile(std::string(ZK_SOURCE_DIR) + "/tests/sdl/scenes/Sample.xml", text));
    return ParseScene(text, "Sample.xml", registry, Services{});
}

struct LookChange {
    const char* what;
    const char* object;  // whose look changes
    std::function<void(Scene&)> apply;
};

// The window's change check (SceneSignature) and its repaint tracker (DrawnObjects) hash an
// object's look the same way: whatever changes the pixels changes both.
TEST(SceneLook, TheChangeCheckAndTheRepaintTrackerSeeTheSameChanges) {
    const LookChange changes[] = {
        {"a style attribute", "Slot",
         [](Scene& s) { s.FindAny("Slot")->style["outline"] = "#FFFFFF"; }},
        {"the renderer turned off", "Swatch",
         [](Scene& s) { s.FindAny("Swatch")->hasRenderer = false; }},
        {"the paint order", "Cell",
         [](Scene& s) {
             auto cell = std::find_if(s.objects.begin(), s.objects.end(),
                                      [](const auto& o) { return o->name == "Cell"; });
             std::iter_swap(cell, cell + 1);  // Cell and Slot, siblings
         }},
        {"the scale", "Cell", [](Scene& s) { s.FindAny("Cell")->scale = 1.2f; }},
        {"a label's colour", "Title",
         [](Scene& s) {
             s.FindAny("Title")->label->color = Color{1, 2, 3, 255};
         }},
        {"an alpha", "Faded", [](Scene& s) { s.FindAny("Faded")->alpha = 0.5f; }},
        {"a button held", "PlayButton", [](Scene& s) { s.FindAny("PlayButton")->held = true; }},
    };
    SoftwareScreen screen;
    for (const LookChange& c : changes) {
        SCOPED_TRACE(c.what);
        // Loaded afresh for each change, so an earlier edit cannot account for a difference.
        ComponentRegistry registry;
        LoadedScene loaded = LoadSample(registry);
        Scene& scene = *loaded.scene;
        // The pointer stays the key for both lookups. The paint order case swaps the list's
        // pointers, not the objects they point to.
        const SceneObject* object = scene.FindAny(c.object);
        const std::uint64_t before = SceneSignature(scene);
        const std::uint64_t lookBefore = screen.Painter().DrawnObjects(scene).at(object).look;
        c.apply(scene);
        EXPECT_NE(SceneSignature(scene), before);
        EXPECT_NE(screen.Painter().DrawnObjects(scene).at(object).look, lookBefore);
    }
}

// What draws nothing changes neither: a hidden object, a branch under an alpha of 0.
TEST(SceneLook, WhatIsNotDrawnLeavesTheSignatureAlone) {
    ComponentRegistry registry;
    LoadedScene loaded = LoadSample(registry);
    Scene& scene = *loaded.scene;
    const std::uint64_t before = SceneSignature(scene);
    scene.FindAny("Hidden")->label->text = "still hidden";
    scene.FindAny("Hidden")->imageColor = Color{0, 0, 0, 255};
    EXPECT_EQ(SceneSignature(scene), before);
    scene.FindAny("Panel")->alpha = 0.0f;
    // A new baseline, because fading the panel may itself change the signature. Only the edit to
    // the label beneath it must leave the hash alone.
    const std::uint64_t faded = SceneSignature(scene);
    scene.FindAny("Title")->label->text = "under a faded panel";
    EXPECT_EQ(SceneSignature(scene), faded);
}

}  // namespace
}  // namespace zk
