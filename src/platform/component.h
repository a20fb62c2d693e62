#pragma once

// Components: plain classes attached to scene objects. The engine creates them when their
// scene loads, binds their fields by name from the scene file (each class describes its
// fields and handlers in a static Describe function), and calls OnCreate at creation,
// OnStart once before their first frame while their object is shown, and OnFrame every frame
// while their object is shown in the hierarchy.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/errors.h"
#include "platform/handles.h"
#include "platform/routine.h"
#include "platform/services.h"

namespace zk {

class SceneComponent;

// What a component reaches of the engine that runs it: the front end's services, the shown
// objects of the current scene, and the routines it starts. The engine implements it.
class ComponentContext {
public:
    // Every service of this front end; a null one is a service it lacks.
    virtual const Services& Platform() const = 0;
    // The first object of that name shown in the hierarchy of the current scene, or null.
    virtual SceneObject* FindShown(std::string_view name) = 0;
    // Runs the routine's first part now and keeps the rest, with its owner, until the scene
    // ends.
    virtual void StartRoutine(SceneComponent& owner, TimedRoutine routine) = 0;

protected:
    ~ComponentContext() = default;
};

// What the scene loader and the engine set on a component; the component itself only reads.
struct ComponentAttach {
    // Its owner and type name, when the loader makes it.
    static void Set(SceneComponent& c, SceneObject& owner, const std::string& typeName);
    // The engine that runs it, when its scene is installed.
    static void Connect(SceneComponent& c, ComponentContext& context);
};

class SceneComponent {
public:
    virtual ~SceneComponent() = default;
    virtual void OnCreate() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}

    const std::string& TypeName() const { return typeName_; }
    SceneObject& Owner() const { return *owner_; }

protected:
    // Services, each throwing MissingReference when this front end lacks it.
    StoredSettings& Record() const;
    Clock& LocalClock() const;
    RandomSource& Random() const;
    TextResources& Resources() const;
    TouchSource& Touches() const;
    FrameTime& Frame() const;
    ScreenGrab& Grab() const;
    CacheFiles& Cache() const;
    ShareSheet& Share() const;
    RewardedVideoService& RewardedVideos() const;
    BannerAdService& Banners() const;
    AppServices& App() const;
    DiagnosticLog& Log() const;
    PlayerNotice& Notice() const;
    AppConfig& Config() const;
    SceneLoader& Scenes() const;

    // A shown object by name; the reference throws when used if nothing was found.
    ObjectRef Find(std::string_view name) const;
    // The object this component sits on.
    ObjectRef Self() const { return ObjectRef(owner_, TypeName()); }
    // Runs the routine's first part now; the engine resumes it later. It ends with the scene.
    void StartRoutine(TimedRoutine routine);

private:
    friend struct ComponentAttach;
    // Throws MissingReference while no engine runs this component.
    ComponentContext& Context() const;

    ComponentContext* context_ = nullptr;
    SceneObject* owner_ = nullptr;
    std::string typeName_;
};

// What a scene file can bind to a field.
struct FieldTarget {
    enum class Kind { Label, Object, Material, Timeline, Animator, Sound, Clip, Number };
    Kind kind = Kind::Object;
    SceneObject* object = nullptr;
    const Material* material = nullptr;
    Timeline* timeline = nullptr;
    Animator* animator = nullptr;
    AudioSource* source = nullptr;
    SoundPlayer* player = nullptr;
    const SoundClip* clip = nullptr;
    double number = 0.0;
    std::string what;  // "Type.field" for messages
};

class ComponentType {
public:
    using Setter = std::function<void(SceneComponent&, const FieldTarget&)>;
    struct Field {
        FieldTarget::Kind kind;
        Setter set;
    };

    std::string name;
    std::function<std::unique_ptr<SceneComponent>()> create;
    std::map<std::string, Field, std::less<>> fields;
    std::map<std::string, std::function<void(SceneComponent&)>, std::less<>> handlers;
    // The type has its own OnFrame: it may change the scene on any frame.
    bool steps = true;
};

// Passed to T::Describe to register T's scene-bound fields and public handlers by name.
template <class T>
class Fields {
public:
    explicit Fields(ComponentType& type) : type_(type) {}

    void Label(const std::string& name, UiText T::*member) {
        Add(name, FieldTarget::Kind::Label,
            [member](T& c, const FieldTarget& t) { c.*member = UiText(t.object, t.what); });
    }
    void Object(const std::string& name, ObjectRef T::*member) {
        Add(name, FieldTarget::Kind::Object,
            [member](T& c, const FieldTarget& t) { c.*member = ObjectRef(t.object, t.what); });
    }
    // One element of an array of labels or objects (numbered families like tQ01..tQ20).
    template <std::size_t N>
    void Label(const std::string& name, std::array<UiText, N> T::*member, std::size_t index) {
        Add(name, FieldTarget::Kind::Label, [member, index](T& c, const FieldTarget& t) {
            (c.*member).at(index) = UiText(t.object, t.what);
        });
    }
    template <std::size_t N>
    void Object(const std::string& name, std::array<ObjectRef, N> T::*member, std::size_t index) {
        Add(name, FieldTarget::Kind::Object, [member, index](T& c, const FieldTarget& t) {
            (c.*member).at(index) = ObjectRef(t.object, t.what);
        });
    }
    template <std::size_t N>
    void Material(const std::string& name, std::array<MaterialRef, N> T::*member,
                  std::size_t index) {
        Add(name, FieldTarget::Kind::Material, [member, index](T& c, const FieldTarget& t) {
            (c.*member).at(index) = MaterialRef(t.material, t.what);
        });
    }
    void Material(const std::string& name, MaterialRef T::*member) {
        Add(name, FieldTarget::Kind::Material,
            [member](T& c, const FieldTarget& t) { c.*member = MaterialRef(t.material, t.what); });
    }
    void Timeline(const std::string& name, TimelinePlayer T::*member) {
        Add(name, FieldTarget::Kind::Timeline, [member](T& c, const FieldTarget& t) {
            c.*member = TimelinePlayer(t.timeline, t.what);
        });
    }
    void Animator(const std::string& name, AnimatorTriggers T::*member) {
        Add(name, FieldTarget::Kind::Animator, [member](T& c, const FieldTarget& t) {
            c.*member = AnimatorTriggers(t.animator, t.what);
        });
    }
    void Sound(const std::string& name, SoundSource T::*member) {
        Add(name, FieldTarget::Kind::Sound, [member](T& c, const FieldTarget& t) {
            c.*member = SoundSource(t.source, t.player, t.what);
        });
    }
    void Clip(const std::string& name, ClipRef T::*member) {
        Add(name, FieldTarget::Kind::Clip,
            [member](T& c, const FieldTarget& t) { c.*member = ClipRef(t.clip, t.what); });
    }
    void Number(const std::string& name, float T::*member) {
        Add(name, FieldTarget::Kind::Number,
            [member](T& c, const FieldTarget& t) { c.*member = static_cast<float>(t.number); });
    }
    void Handler(const std::string& name, void (T::*method)()) {
        type_.handlers[name] = [method](SceneComponent& c) { (static_cast<T&>(c).*method)(); };
    }

private:
    void Add(const std::string& name, FieldTarget::Kind kind,
             std::function<void(T&, const FieldTarget&)> set) {
        type_.fields[name] = ComponentType::Field{
            kind, [set = std::move(set)](SceneComponent& c, const FieldTarget& t) {
                set(static_cast<T&>(c), t);
            }};
    }
    ComponentType& type_;
};

// Component types by name, as scene files refer to them.
class ComponentRegistry {
public:
    template <class T>
    void Register(const std::string& name) {
        ComponentType type;
        type.name = name;
        type.create = [] { return std::make_unique<T>(); };
        type.steps = !std::is_same_v<decltype(&T::OnFrame), void (SceneComponent::*)()>;
        Fields<T> fields(type);
        T::Describe(fields);
        types_[name] = std::move(type);
    }
    const ComponentType* Get(std::string_view name) const {
        auto it = types_.find(name);
        return it == types_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, ComponentType, std::less<>> types_;
};

// A handler written "Type.Method", split at its first dot and looked up: the one reading of a
// handler name, for the scene loader and the engine alike. `qualified` is false without a dot;
// `type` and `handler` are null for what the registry does not know.
struct HandlerRef {
    bool qualified = false;
    std::string_view typeName;
    std::string_view method;
    const ComponentType* type = nullptr;
    const std::function<void(SceneComponent&)>* handler = nullptr;
};
HandlerRef ResolveHandler(const ComponentRegistry& registry, std::string_view qualified);

}  // namespace zk
