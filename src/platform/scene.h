#pragma once

// The scene tree: named objects with a shown flag, a UI rectangle and optional parts
// (image, text label, renderer material, canvas). Plus the scene's assets: materials,
// timelines, animators, sound sources and clips.

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/services.h"

namespace zk {

inline constexpr int kScreenWidth = 720;
inline constexpr int kScreenHeight = 1280;
// A camera canvas is seen by an orthographic camera: one world unit is this many pixels.
inline constexpr float kPixelsPerWorldUnit = 100.0f;
// Depth of the canvas plane seen from the camera; touch points lie on it too.
inline constexpr float kCanvasDepth = 7.0f;

// The one hit test of a point against a box given by its edges: inside when within all four,
// edges included. Buttons, the boards' pick-up and drop boxes and the painter's rectangles
// all use it.
constexpr bool InBox(Vec2 p, float left, float bottom, float right, float top) {
    return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
}

enum class CanvasMode { Screen, Camera };

// A label's font size in canvas units, as a scene file may give it.
inline constexpr float kMinFontSize = 4.0f;
inline constexpr float kMaxFontSize = 256.0f;

// The drawing attributes the painter reads from SceneObject::style, with the kind of value each
// holds. The scene loader refuses any object attribute that neither it nor this list knows,
// and checks the values here by kind, so a misspelt attribute is an error, not a silent no-op.
struct StyleAttribute {
    enum class Kind { Number, Color, Choice, Text };
    std::string_view name;
    Kind kind;
    std::string_view choices = {};  // Choice: the allowed values, separated by '|'
};

inline constexpr std::array<StyleAttribute, 10> kStyleAttributes{{
    {"outline", StyleAttribute::Kind::Color},         // border colour inside the rectangle
    {"outline-width", StyleAttribute::Kind::Number},  // its width, canvas units
    {"shadow", StyleAttribute::Kind::Text},           // "true": a soft drop shadow
    {"valign", StyleAttribute::Kind::Choice, "top|center|bottom"},  // text placement
    {"tint", StyleAttribute::Kind::Color},                          // colours a sprite
    {"padding", StyleAttribute::Kind::Number},                      // text inset from the sides
    {"opacity", StyleAttribute::Kind::Number},                      // a fixed alpha
    {"face-width", StyleAttribute::Kind::Number},   // a colour box drawn narrower than its
    {"face-height", StyleAttribute::Kind::Number},  // rectangle (a drop box around its face)
    {"notice-place", StyleAttribute::Kind::Text},   // "true": free space for the notice
}};

// Whether kStyleAttributes declares that name. (Indexed, not by pointer: GCC's sanitizers
// reject pointers into the table in constant evaluation.)
constexpr bool IsStyleAttribute(std::string_view name) {
    for (std::size_t i = 0; i < kStyleAttributes.size(); ++i) {
        if (kStyleAttributes[i].name == name) return true;
    }
    return false;
}

struct Material {
    std::string name;
    Color color;
};

struct TextPart {
    std::string text;
    float fontSize = 32.0f;
    Color color{40, 40, 60, 255};
    std::string align = "center";  // left, center, right
    bool bold = false;
};

struct ActionStep {
    enum class Kind { Call, Show, Hide, Load };
    Kind kind = Kind::Call;
    std::string target;  // "Type.Method", an object name, or a scene name
    std::string on;      // Call: the object whose component runs it (empty: the first of its type)
    int line = 0;
};

class SceneObject {
public:
    std::string name;
    bool shown = true;
    SceneObject* parent = nullptr;
    std::vector<SceneObject*> children;

    // UI rectangle: local position relative to the parent's centre (parent units, y up) and
    // size delta (width, height) in the same units.
    Vec3 localPosition;
    Vec2 sizeDelta{100.0f, 100.0f};

    // Canvas part (root-level containers, or a scaled picture inside one). A canvas without
    // scale factor has 1.
    std::optional<CanvasMode> canvas;
    float canvasScale = 1.0f;

    // Image part.
    std::optional<Color> imageColor;
    float cornerRadius = 0.0f;
    std::string sprite;  // image resource name, drawn inside the rectangle

    // Text label part.
    std::optional<TextPart> label;

    // Renderer part: the material it draws with (a full rectangle of its colour).
    const Material* material = nullptr;
    bool hasRenderer = false;

    // Drawing extras that timelines and animators may change.
    float alpha = 1.0f;
    float scale = 1.0f;

    // Drawing attributes from the scene file, read by the front end's painter: only those in
    // kStyleAttributes, their values checked by kind.
    std::map<std::string, std::string, std::less<>> style;

    // Button part: actions run in order when a press and release land on it.
    bool isButton = false;
    std::vector<ActionStep> actions;
    // Set by the engine while the finger that pressed this button is on it (a release now
    // would run its actions); the painter draws it, and what lies on it, pressed.
    bool held = false;

    int line = 0;  // where the scene file declares it

    // Shown, and every parent shown.
    bool ShownInHierarchy() const;
    // The canvas this object lives on (itself, or its nearest ancestor with a canvas part).
    const SceneObject* Canvas() const;
    // World position and the world units per local unit of this object's own rectangle.
    Vec3 WorldPosition() const;
    float WorldScale() const;
    void SetWorldPosition(const Vec3& world);
    // Centre and size of the drawn rectangle in screen pixels (origin bottom left).
    Vec3 ScreenCenter() const;
    Vec2 ScreenSize() const;
};

// A timeline asset: plays over `duration` seconds of game time. With wrap mode hold it stops
// at its end with its time at the duration. Tracks animate an object's alpha or scale.
class Timeline {
public:
    enum class WrapMode { Hold, None, Loop };
    struct Track {
        SceneObject* object = nullptr;
        std::string property;  // "alpha" or "scale"
        float from = 0.0f;
        float to = 1.0f;
    };

    std::string name;
    double duration = 1.0;
    double time = 0.0;
    double initialTime = 0.0;
    WrapMode wrapMode = WrapMode::Hold;
    bool playing = false;
    std::vector<Track> tracks;

    void Play();
    void Stop();
    void Evaluate();               // applies the tracks at `time`
    void Advance(double seconds);  // engine: called once per frame while playing
};

// An animator asset: named triggers start states; each state animates one object's alpha
// from `from` to `to` over its duration. Reset returns to the default pose.
class Animator {
public:
    struct State {
        std::string name;
        std::string trigger;
        SceneObject* object = nullptr;
        float from = 0.0f;
        float to = 1.0f;
        double duration = 0.5;
    };

    std::string name;
    std::vector<State> states;
    std::string defaultState;
    std::vector<std::string> activeTriggers;
    const State* current = nullptr;
    double stateTime = 0.0;

    void SetTrigger(std::string_view trigger);
    void ResetTrigger(std::string_view trigger);
    void Rebind();  // back to the default state and pose
    void Advance(double seconds);
};

// A sound source: its mute flag and the clips played on it.
struct AudioSource {
    std::string name;
    bool mute = false;
};

class Scene {
public:
    std::string name;
    std::string file;  // where it was read from, for messages

    // Every object, in tree order (parents before children, siblings in file order).
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<SceneObject*> roots;
    std::map<std::string, std::unique_ptr<Material>, std::less<>> materials;
    std::map<std::string, std::unique_ptr<Timeline>, std::less<>> timelines;
    std::map<std::string, std::unique_ptr<Animator>, std::less<>> animators;
    std::map<std::string, std::unique_ptr<AudioSource>, std::less<>> audioSources;
    std::map<std::string, std::unique_ptr<SoundClip>, std::less<>> clips;

    // The first object of that name that is shown in the hierarchy, or null.
    SceneObject* Find(std::string_view objectName) const;
    // The first object of that name, shown or not, or null.
    SceneObject* FindAny(std::string_view objectName) const;
    // The topmost shown button whose screen rectangle holds the point, or null.
    SceneObject* ButtonAt(Vec2 screenPoint) const;
};

// Conversion between world points and screen pixels for the camera that sees camera
// canvases: world (0, 0) is the screen's centre, one world unit is 100 pixels, and a
// screen point at depth 7 lies on the canvas plane.
class CameraView {
public:
    static Vec3 WorldToScreenPoint(const Vec3& world);
    static Vec3 ScreenToWorldPoint(const Vec3& screen);
};

}  // namespace zk
