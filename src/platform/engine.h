#pragma once

// The engine: owns the current scene and its components, and runs the frame:
//   1. game time advances by the frame time; the front end has sampled this frame's touches
//   2. buttons (press and release inside the same topmost shown button)
//   3. OnStart of components not yet started, then OnFrame, for shown components in scene order
//   4. routines waiting on game time
//   5. timelines and animators advance; the scene is drawn
//   6. routines waiting for the end of the frame
//   7. queued main-thread events (advertising)
//   8. a scene load asked for during the frame replaces the scene
// Every call into game code is guarded: an exception ends that call only, with one log line.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/scene.h"
#include "platform/scene_file.h"
#include "platform/services.h"

namespace zk {

// Calls posted from services, run on the main thread at the end of a later frame.
class EventQueue {
public:
    void Post(std::function<void()> call) { pending_.push_back(std::move(call)); }
    bool Empty() const { return pending_.empty(); }
    // Runs what was posted before this call; what those calls post waits for the next drain.
    void Drain(const std::function<void(const std::function<void()>&)>& guard);

private:
    std::deque<std::function<void()>> pending_;
};

class Engine : public SceneLoader, public ComponentContext {
public:
    // `sceneDir` holds NAME.xml for each scene. `services.sceneLoader` is set to this engine.
    // `events` is the front end's queue, the one its services post into.
    Engine(Services services, EventQueue& events, const ComponentRegistry& registry,
           std::string sceneDir);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Loads a scene at once, replacing the current one. Throws SceneError.
    void LoadSceneNow(std::string_view name);
    // Reads the scene NAME of `sceneDir` as LoadSceneNow does, without making it current: its
    // components are made and bound but not created. Throws SceneError.
    static LoadedScene ReadScene(std::string_view name, const std::string& sceneDir,
                                 const ComponentRegistry& registry, const Services& services);
    // Loads a scene from XML text (tests). Throws SceneError.
    void LoadSceneText(std::string_view text, std::string_view fileName);
    // SceneLoader: replaces the scene at the end of the frame.
    void LoadScene(std::string_view name) override;

    void RunFrame();

    Scene& CurrentScene();
    bool HasScene() const { return scene_ != nullptr; }
    const Services& Platform() const override { return services_; }
    EventQueue& Events() { return events_; }
    double GameTime() const { return gameTime_; }
    long FrameCount() const { return frameCount_; }

    // For a front end that sleeps between frames: game seconds until a frame can change
    // anything by itself. 0 while an animation runs, a routine waits for the end of the frame,
    // events are queued or a scene load is pending; else the earliest routine waiting on game
    // time, but at most `poll` while a shown component steps every frame (it may change what
    // it shows on any frame); infinity when only input or an outside event can change anything.
    double SecondsUntilBusy(double poll) const;

    // The drawing step; without one nothing is drawn.
    void SetDrawer(std::function<void(const Scene&)> drawer) { drawer_ = std::move(drawer); }

    // Runs a handler "Type.Method" as a button would (guarded). False when unknown.
    bool CallHandler(std::string_view qualified);
    // The first component of that type in the current scene, or null.
    SceneComponent* FindComponent(std::string_view typeName) const;
    template <class T>
    T* Find(std::string_view typeName) const {
        return dynamic_cast<T*>(FindComponent(typeName));
    }

    // Runs `call`, catching what it throws: one diagnostic line naming `what`. True when it
    // returned normally.
    bool Guard(std::string_view what, const std::function<void()>& call);

    // ComponentContext: what the scene's components reach.
    SceneObject* FindShown(std::string_view name) override;
    void StartRoutine(SceneComponent& owner, TimedRoutine routine) override;

private:
    struct Running {
        SceneComponent* owner;
        TimedRoutine routine;
        double resumeAt;
    };
    void Install(LoadedScene loaded);
    void RunButtons();
    void RunActions(SceneObject& button);
    void ResumeDue(TimedRoutine::Wait wait);
    void Keep(SceneComponent& owner, TimedRoutine routine);

    Services services_;
    const ComponentRegistry& registry_;
    std::string sceneDir_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<SceneComponent>> components_;
    std::vector<bool> started_;  // OnStart has run, by component
    std::vector<Running> routines_;
    EventQueue& events_;
    std::function<void(const Scene&)> drawer_;
    std::string pendingScene_;
    SceneObject* pressed_ = nullptr;
    double gameTime_ = 0.0;
    long frameCount_ = 0;
};

}  // namespace zk
