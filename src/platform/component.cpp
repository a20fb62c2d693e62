/*
 * Gives scene components their access to the platform and resolves handler names written as text.
 * A component is first given its owner and type name, then connected to a context; every service
 * accessor goes through that context at the time of the call. A missing context or service raises
 * MissingReference at the point of use, so a component may run without services it never asks for.
 */
#include "platform/component.h"

namespace zk {

namespace {

// Turns a service pointer that may be null into a reference, so callers need no null checks of
// their own; the name goes into the error text.
template <class T>
T& Need(T* service, const char* name) {
    if (service == nullptr) throw MissingReference(std::string("no ") + name + " service");
    return *service;
}

}  // namespace

void ComponentAttach::Set(SceneComponent& c, SceneObject& owner, const std::string& typeName) {
    c.owner_ = &owner;
    c.typeName_ = typeName;
}

void ComponentAttach::Connect(SceneComponent& c, ComponentContext& context) {
    c.context_ = &context;
}

// All the accessors below pass through here, so using one before Connect, for instance in a
// constructor, throws with the component's type name instead of following a null pointer.
ComponentContext& SceneComponent::Context() const {
    if (context_ == nullptr) throw MissingReference(typeName_ + " is not running in a scene");
    return *context_;
}

StoredSettings& SceneComponent::Record() const {
    return Need(Context().Platform().record, "stored settings");
}
Clock& SceneComponent::LocalClock() const { return Need(Context().Platform().clock, "clock"); }
RandomSource& SceneComponent::Random() const { return Need(Context().Platform().random, "random"); }
TextResources& SceneComponent::Resources() const {
    return Need(Context().Platform().resources, "text resources");
}
TouchSource& SceneComponent::Touches() const { return Need(Context().Platform().touch, "touch"); }
FrameTime& SceneComponent::Frame() const {
    return Need(Context().Platform().frameTime, "frame time");
}
ScreenGrab& SceneComponent::Grab() const {
    return Need(Context().Platform().screenGrab, "screen grab");
}
CacheFiles& SceneComponent::Cache() const {
    return Need(Context().Platform().cacheFiles, "cache files");
}
ShareSheet& SceneComponent::Share() const {
    return Need(Context().Platform().shareSheet, "share sheet");
}
RewardedVideoService& SceneComponent::RewardedVideos() const {
    return Need(Context().Platform().rewardedVideo, "rewarded video");
}
BannerAdService& SceneComponent::Banners() const {
    return Need(Context().Platform().banner, "banner");
}
AppServices& SceneComponent::App() const { return Need(Context().Platform().app, "app"); }
DiagnosticLog& SceneComponent::Log() const { return Need(Context().Platform().log, "log"); }
PlayerNotice& SceneComponent::Notice() const { return Need(Context().Platform().notice, "notice"); }
AppConfig& SceneComponent::Config() const { return Need(Context().Platform().config, "config"); }
SceneLoader& SceneComponent::Scenes() const {
    return Need(Context().Platform().sceneLoader, "scene loader");
}

// A failed search does not throw here: the null result is wrapped together with a description of
// what was sought.
ObjectRef SceneComponent::Find(std::string_view name) const {
    SceneObject* found = Context().FindShown(name);
    return ObjectRef(found, "shown object \"" + std::string(name) + "\"");
}

// The routine is moved to the context along with this component as its starter, so the component
// keeps no handle to it.
void SceneComponent::StartRoutine(TimedRoutine routine) {
    Context().StartRoutine(*this, std::move(routine));
}

// Splits at the first dot, so "ToggleBtn.OnClickBtn" gives the type ToggleBtn and the method
// OnClickBtn. Failure is reported by how far the result is filled: without a dot, qualified stays
// unset; with an unknown type, type is null; with an unknown method, type is set but handler is
// not.
HandlerRef ResolveHandler(const ComponentRegistry& registry, std::string_view qualified) {
    HandlerRef h;
    const std::size_t dot = qualified.find('.');
    if (dot == std::string_view::npos) return h;
    h.qualified = true;
    h.typeName = qualified.substr(0, dot);
    h.method = qualified.substr(dot + 1);
    h.type = registry.Get(h.typeName);
    if (h.type == nullptr) return h;
    auto it = h.type->handlers.find(h.method);
    // Points at the entry inside the type's own handler table, so the result must not be used
    // after that entry is gone.
    if (it != h.type->handlers.end()) h.handler = &it->second;
    return h;
}

}  // namespace zk
