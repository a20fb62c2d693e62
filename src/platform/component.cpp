/*
 * Gives components their access to the engine: platform services, objects of the current scene,
 * and routines. Each service accessor asks the engine for its platform again on every call and
 * passes the pointer through Need, so a missing service shows up as an exception at the point of
 * use. All of them go through engine_, which has to be set before a component calls any of them.
 */
#include "platform/component.h"

#include "platform/engine.h"

namespace zk {

namespace {

// Turns a null service pointer into a MissingReference naming the service, so that accessors can
// return plain references. A front end may leave out a service as long as no component asks for
// it.
template <class T>
T& Need(T* service, const char* name) {
    if (service == nullptr) throw MissingReference(std::string("no ") + name + " service");
    return *service;
}

}  // namespace

// Keeps the owner's address but copies the type name, so the owner has to outlive the component's
// use of it. engine_ is not set here.
void ComponentAttach::Set(SceneComponent& c, SceneObject& owner, const std::string& typeName) {
    c.owner_ = &owner;
    c.typeName_ = typeName;
}

StoredSettings& SceneComponent::Settings() const {
    return Need(engine_->Platform().settings, "stored settings");
}
Clock& SceneComponent::LocalClock() const { return Need(engine_->Platform().clock, "clock"); }
RandomSource& SceneComponent::Random() const { return Need(engine_->Platform().random, "random"); }
TextResources& SceneComponent::Resources() const {
    return Need(engine_->Platform().resources, "text resources");
}
TouchSource& SceneComponent::Touches() const { return Need(engine_->Platform().touch, "touch"); }
FrameTime& SceneComponent::Frame() const {
    return Need(engine_->Platform().frameTime, "frame time");
}
ScreenGrab& SceneComponent::Grab() const {
    return Need(engine_->Platform().screenGrab, "screen grab");
}
CacheFiles& SceneComponent::Cache() const {
    return Need(engine_->Platform().cacheFiles, "cache files");
}
ShareSheet& SceneComponent::Share() const {
    return Need(engine_->Platform().shareSheet, "share sheet");
}
RewardedVideoService& SceneComponent::RewardedVideos() const {
    return Need(engine_->Platform().rewardedVideo, "rewarded video");
}
BannerAdService& SceneComponent::Banners() const {
    return Need(engine_->Platform().banner, "banner");
}
AppServices& SceneComponent::App() const { return Need(engine_->Platform().app, "app"); }
DiagnosticLog& SceneComponent::Log() const { return Need(engine_->Platform().log, "log"); }
AppConfig& SceneComponent::Config() const { return Need(engine_->Platform().config, "config"); }
SceneLoader& SceneComponent::Scenes() const {
    return Need(engine_->Platform().sceneLoader, "scene loader");
}

ObjectRef SceneComponent::Find(std::string_view name) const {
    // A failed search doesn't throw here: the null pointer goes into the reference together with
    // the quoted name, which lets a later error say which object was wanted.
    SceneObject* found = engine_->CurrentScene().Find(name);
    return ObjectRef(found, "shown object \"" + std::string(name) + "\"");
}

void SceneComponent::StartRoutine(TimedRoutine routine) {
    // The routine is moved into the engine, and the component goes along with it to tell the
    // engine whose routine it is.
    engine_->StartRoutine(*this, std::move(routine));
}

}  // namespace zk
