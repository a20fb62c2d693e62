// Every shipped scene loads under the strict loader, and a scene loaded from the scene folder
// carries its file's name, draws images that are there and may load only scenes that are in
// that folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/registry.h"
#include "platform/errors.h"
#include "platform/fakes/fakes.h"
#include "platform/files.h"

namespace zk {
namespace {

TEST(ShippedScenes, EveryOneLoads) {
    ComponentRegistry registry;
    RegisterGameComponents(registry);
    HeadlessPlatform platform;
    HeadlessGame game(platform, registry);
    int scenes = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(DefaultResourceDir() + "/scenes")) {
        // The stem of the file name is the scene name the engine is asked for, so GameScreens.xml
        // is loaded as GameScreens; entries with another extension are not counted.
        if (entry.path().extension() != ".xml") continue;
        ++scenes;
        const std::string name = entry.path().stem().string();
        EXPECT_NO_THROW(game.engine().LoadSceneNow(name)) << name;
    }
    // An empty folder would run no load and pass, so the count needs a floor.
    EXPECT_GE(scenes, 3);
}

TEST(ShippedScenes, ALoadActionNamesASceneOfTheFolder) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "zk-scene-dir";
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const std::string& target) {
        std::ofstream(dir / (name + ".xml"))
            << "<scene name=\"" << name << "\">\n<object name=\"Go\" canvas=\"screen\"/>\n"
            << "<button object=\"Go\">\n<load scene=\"" << target << "\"/></button></scene>\n";
    };
    // First and Second name each other, so both targets exist. Lost names a file that is not
    // written, and Escape names a path that leaves the folder even though a scene called First is
    // inside it.
    write("First", "Second");
    write("Second", "First");
    write("Lost", "Nowhere");
    write("Escape", "../First");

    ComponentRegistry registry;
    HeadlessPlatform platform;
    HeadlessGame game(platform, registry, dir.string());
    EXPECT_NO_THROW(game.engine().LoadSceneNow("First"));
    for (const char* bad : {"Lost", "Escape"}) {
        try {
            game.engine().LoadSceneNow(bad);
            ADD_FAILURE() << bad << " loaded";
        } catch (const SceneError& e) {
            const std::string m = e.what();
            // The message has to point at the load element, as in Lost.xml:4:, and not just at the
            // file.
            EXPECT_NE(m.find(std::string(bad) + ".xml:4:"), std::string::npos) << m;
            EXPECT_NE(m.find("no scene named"), std::string::npos) << m;
        }
    }
    EXPECT_EQ(game.scene().name, "First");  // a failed load leaves the scene as it was
}

TEST(ShippedScenes, ASceneOfTheFolderCarriesItsFileNameAndDrawsItsImages) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "zk-scene-own";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "Renamed.xml") << "<scene name=\"First\">\n</scene>\n";
    std::ofstream(dir / "Unpainted.xml")
        << "<scene name=\"Unpainted\">\n<object name=\"Icon\" sprite=\"nowhere\"/></scene>\n";

    ComponentRegistry registry;
    HeadlessPlatform platform;
    HeadlessGame game(platform, registry, dir.string());
    const std::pair<const char*, const char*> cases[] = {{"Renamed", "Renamed.xml:1:"},
                                                         {"Unpainted", "Unpainted.xml:2:"}};
    for (const auto& [name, where] : cases) {
        try {
            game.engine().LoadSceneNow(name);
            ADD_FAILURE() << name << " loaded";
        } catch (const SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace zk
