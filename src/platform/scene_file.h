#pragma once

// Scene files: one XML file per scene. Objects nest as on screen; assets (materials,
// timelines, animators, sound sources, clips) are declared by name; components name the
// object they sit on and bind their fields by name; buttons list their actions.
//
//   <scene name="GameScreens">
//     <material name="thm1c1" color="#F4D35E"/>
//     <timeline name="SuccessAnim" duration="1.5" wrap="hold">
//       <track object="SuccessText" property="scale" from="0.6" to="1.2"/>
//     </timeline>
//     <animator name="Fade" default="Idle">
//       <state name="Fading" trigger="StartTransition" object="Overlay" from="0" to="1"
//       duration="0.5"/>
//     </animator>
//     <audio name="MenuAudio"/>   <clip name="Click" frequency="880" seconds="0.08"/>
//     <object name="GameScreen" canvas="camera">
//       <object name="ImageQ01" x="-270" y="-15" w="60" h="60" color="#FFFFFF" radius="12"
//               text="" font="40" text-color="#202040" shown="true"/>
//     </object>
//     <component type="TestTouch" on="Board">
//       <label field="tQ01" object="ImageQ01"/>   <object field="iQ01" object="ImageQ01"/>
//       <material field="thm1c1" name="thm1c1"/>  <timeline field="play1" name="SuccessAnim"/>
//       <animator field="transition" name="Fade"/> <sound field="adoSrc" name="MenuAudio"/>
//       <clip field="aClip1" name="Click"/>        <number field="moveSpeed" value="3"/>
//     </component>
//     <button object="EasyButton"><call handler="TestTouch.EasyLevel"/></button>
//     <button object="PlayButton"><hide object="MainMenu"/><show object="DifficultyScreen"/>
//       <load scene="HowToPlay"/></button>
//   </scene>
//
// Object attributes the engine reads: name, x, y, w, h, shown, canvas (screen|camera),
// scale-factor, color, radius, sprite, text, font, text-color, align, bold, material (a
// renderer drawing that material), renderer. The painter's drawing attributes
// (kStyleAttributes) are kept in SceneObject::style. Every other element reads only the
// attributes shown above.
//
// Errors name the file, the line and the offending name, and stop the load: bytes that are not
// UTF-8 or a control character, malformed XML, an entity other than the five of XML and
// character references to XML characters, an unknown element or attribute, a value of the
// wrong kind (numbers are whole-text finite decimals), a negative width, height or clip
// length, a timeline or animator duration outside 0 to kMaxSceneSeconds, two objects or two
// assets of one kind with the same name, a field bound twice, a reference to something the
// scene does not declare, a font size outside kMinFontSize to kMaxFontSize, a text longer
// than kMaxLabelBytes, objects nested deeper than kMaxSceneDepth, and what SceneChecks asks
// for: the scene's own name, `load` of a known scene, sprites that are images.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/scene.h"

namespace zk {

struct LoadedScene {
    std::unique_ptr<Scene> scene;
    std::vector<std::unique_ptr<SceneComponent>> components;  // in file order, fields bound
};

// How deep objects may nest (a root object is at depth 1).
inline constexpr int kMaxSceneDepth = 64;
// The longest text a label may be given in a scene file, in bytes.
inline constexpr std::size_t kMaxLabelBytes = std::size_t{64} * 1024;
// The longest timeline or animator state, in game seconds.
inline constexpr double kMaxSceneSeconds = 3600.0;

// What a scene among the resources is checked against besides its own text; text that is not
// one of them (tests) leaves these empty.
struct SceneChecks {
    // The name its <scene> element must carry: the file's. Empty: any.
    std::string_view name;
    // Whether a `load` action's scene is there. Empty: not checked.
    std::function<bool(std::string_view)> sceneExists;
    // Where the painter finds its sprites: each one named must be a drawable image there
    // (FindImage, ImageProblem). Empty: not checked.
    std::string imageDir;
};

// Throws SceneError.
LoadedScene ParseScene(std::string_view text, std::string_view fileName,
                       const ComponentRegistry& registry, const Services& services,
                       const SceneChecks& checks);
// Only `load` actions checked, by `sceneExists` when given.
LoadedScene ParseScene(std::string_view text, std::string_view fileName,
                       const ComponentRegistry& registry, const Services& services,
                       const std::function<bool(std::string_view)>& sceneExists = {});

// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool ParseColor(std::string_view text, Color& out);

}  // namespace zk
