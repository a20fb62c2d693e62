// libFuzzer target: the scene loader on arbitrary bytes, with the game's components registered
// (the seeds are the shipped scenes). Any outcome but a loaded scene or a SceneError is a fault:
// a crash, a sanitizer report, a stack overflow, or another exception escaping.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/registry.h"
#include "platform/errors.h"
#include "platform/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const zk::ComponentRegistry registry = [] {
        zk::ComponentRegistry r;
        zk::RegisterGameComponents(r);
        return r;
    }();
    const auto shipped = [](std::string_view name) {
        return name == "GameScreens" || name == "HowToPlay" || name == "FixedBoard";
    };
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const zk::LoadedScene loaded =
            zk::ParseScene(text, "fuzz.xml", registry, zk::Services{}, shipped);
        // What the engine and the painter do first with a loaded scene: place every object.
        float sum = 0.0f;
        for (const auto& o : loaded.scene->objects) {
            sum += o->ScreenCenter().x + o->ScreenSize().y;
            // What the loader promises of every object it lets through.
            const bool badLabel = o->label && (!(o->label->fontSize >= zk::kMinFontSize &&
                                                 o->label->fontSize <= zk::kMaxFontSize) ||
                                               o->label->text.size() > zk::kMaxLabelBytes);
            if (badLabel || o->sizeDelta.x < 0.0f || o->sizeDelta.y < 0.0f) __builtin_trap();
        }
        for (const auto& [name, t] : loaded.scene->timelines) {
            if (!(t->duration >= 0.0 && t->duration <= zk::kMaxSceneSeconds)) __builtin_trap();
        }
        for (const auto& [name, a] : loaded.scene->animators) {
            for (const auto& st : a->states) {
                if (!(st.duration >= 0.0 && st.duration <= zk::kMaxSceneSeconds)) __builtin_trap();
            }
        }
        asm volatile("" : : "g"(&sum) : "memory");  // keep the placing from being dropped
        loaded.scene->ButtonAt(zk::Vec2{360.0f, 640.0f});
    } catch (const zk::SceneError&) {
        // A scene that cannot be loaded: the load stops with its message.
    }
    return 0;
}
