/*
 * Runs one scene at a time: reads it from disk, hands it to its components, and turns touches,
 * game time and queued events into guarded calls on them. Install is the path by which a scene
 * becomes current; it resets the state that points into the old one. RunFrame then drives the rest
 * in a fixed order, with Keep and ResumeDue passing waiting routines through one list between
 * frames. Scene changes asked for by LoadScene are only noted, and take effect after the frame's
 * other work, so components are not replaced while that work loops over them.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "platform/errors.h"
#include "platform/files.h"

namespace zk {

namespace {

// Scene names are file names under the scene folder: nothing that could leave it.
bool PlainSceneName(std::string_view name) {
    // Dots and slashes are not in the list, so "Level_1" passes while "../Level_1" fails at its
    // first character. An empty name fails too.
    return !name.empty() &&
           name.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-") ==
               std::string_view::npos;
}

}  // namespace

void EventQueue::Drain(const std::function<void(const std::function<void()>&)>& guard) {
    // Swapping the queue out first lets a call post new events without disturbing this loop. They
    // land in the emptied queue and wait for the next drain.
    std::deque<std::function<void()>> now;
    now.swap(pending_);
    for (const auto& call : now) guard(call);
}

Engine::Engine(Services services, EventQueue& events, const ComponentRegistry& registry,
               std::string sceneDir)
    : services_(services), registry_(registry), sceneDir_(std::move(sceneDir)), events_(events) {
    // The engine's copy of the services points back at the engine, so game code that asks for the
    // scene loader reaches LoadScene here. The registry and event queue are held by reference and
    // must outlive the engine.
    services_.sceneLoader = this;
}

Engine::~Engine() {
    // Routines live in their components' frames: end them first.
    routines_.clear();
    components_.clear();
}

void Engine::LoadSceneNow(std::string_view name) {
    // Reading finishes before Install touches anything, so a scene that fails to parse throws and
    // leaves the current one in place.
    Install(ReadScene(name, sceneDir_, registry_, services_));
}

LoadedScene Engine::ReadScene(std::string_view name, const std::string& sceneDir,
                              const ComponentRegistry& registry, const Services& services) {
    if (!PlainSceneName(name))
        throw SceneError("\"" + std::string(name) + "\" is not a scene name");
    const std::string path = sceneDir + "/" + std::string(name) + ".xml";
    std::string text;
    if (!ReadFile(path, text))
        throw SceneError(path + ": no scene named \"" + std::string(name) + "\"");
    // A scene among the resources may load only scenes that are there too.
    const auto exists = [&sceneDir](std::string_view other) {
        // The error code overload makes a file system failure count as "no such scene" instead of
        // throwing from inside the check.
        std::error_code ec;
        return PlainSceneName(other) &&
               std::filesystem::is_regular_file(sceneDir + "/" + std::string(other) + ".xml", ec);
    };
    SceneChecks checks;
    checks.name = name;
    checks.sceneExists = exists;
    checks.imageDir = DefaultResourceDir() + "/images";  // where the painters find sprites
    return ParseScene(text, path, registry, services, checks);
}

void Engine::LoadSceneText(std::string_view text, std::string_view fileName) {
    Install(ParseScene(text, fileName, registry_, services_));
}

// Only the name is kept, so the last request of a frame wins. An empty string is also the mark for
// "nothing pending".
void Engine::LoadScene(std::string_view name) { pendingScene_ = std::string(name); }

void Engine::Install(LoadedScene loaded) {
    // Order matters: routines go before the components they run in, and components before the
    // scene whose objects they point to. The pressed button belongs to the old scene as well, so
    // it is forgotten.
    routines_.clear();
    components_.clear();
    pressed_ = nullptr;
    scene_ = std::move(loaded.scene);
    components_ = std::move(loaded.components);
    started_.assign(components_.size(), false);
    // Every component is connected before the first OnCreate runs, because using a service or
    // starting a routine needs the context. An OnCreate that throws is logged, and its component
    // stays in the scene.
    for (auto& c : components_) ComponentAttach::Connect(*c, *this);
    for (auto& c : components_) {
        SceneComponent* p = c.get();
        Guard(p->TypeName() + ".OnCreate", [p] { p->OnCreate(); });
    }
}

Scene& Engine::CurrentScene() {
    if (!scene_) throw MissingReference("no scene is loaded");
    return *scene_;
}

bool Engine::Guard(std::string_view what, const std::function<void()>& call) {
    std::string failure;
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown error";
    }
    const std::string line = std::string(what) + " failed: " + failure;
    if (services_.log != nullptr)
        services_.log->Log(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}

void Engine::RunFrame() {
    if (!scene_) return;
    ++frameCount_;
    // Without a frame time service game time stands still and animations advance by zero.
    if (services_.frameTime != nullptr) gameTime_ += services_.frameTime->DeltaTime();
    const double dt = services_.frameTime != nullptr ? services_.frameTime->DeltaTime() : 0.0;

    RunButtons();

    for (std::size_t i = 0; i < components_.size(); ++i) {
        SceneComponent* p = components_[i].get();
        if (started_[i] || !p->Owner().ShownInHierarchy()) continue;
        // Marked before the call, so an OnStart that throws is not tried again and OnFrame still
        // follows. All starts come before any OnFrame; a component whose object is shown only
        // after its turn here waits for the next frame.
        started_[i] = true;
        Guard(p->TypeName() + ".OnStart", [p] { p->OnStart(); });
    }
    for (std::size_t i = 0; i < components_.size(); ++i) {
        SceneComponent* p = components_[i].get();
        if (!started_[i] || !p->Owner().ShownInHierarchy()) continue;
        Guard(p->TypeName() + ".OnFrame", [p] { p->OnFrame(); });
    }

    ResumeDue(TimedRoutine::Wait::Seconds);

    for (auto& [name, t] : scene_->timelines) t->Advance(dt);
    for (auto& [name, a] : scene_->animators) a->Advance(dt);
    if (drawer_) drawer_(*scene_);

    ResumeDue(TimedRoutine::Wait::EndOfFrame);

    events_.Drain([this](const std::function<void()>& call) { Guard("advertising event", call); });

    if (!pendingScene_.empty()) {
        // The name is cleared before loading, so a failed load is not repeated each frame, and a
        // LoadScene made from the new scene's OnCreate is kept for the next frame.
        const std::string name = std::exchange(pendingScene_, std::string());
        Guard("loading scene " + name, [&] { LoadSceneNow(name); });
    }
}

double Engine::SecondsUntilBusy(double poll) const {
    if (!scene_) return std::numeric_limits<double>::infinity();
    if (!pendingScene_.empty() || !events_.Empty()) return 0.0;
    for (const auto& [name, t] : scene_->timelines) {
        // A Hold timeline that has reached its end may still be marked as playing but no longer
        // changes; the other wrap modes count as moving for as long as they play.
        const bool moving = t->wrapMode != Timeline::WrapMode::Hold || t->time < t->duration;
        if (t->playing && moving) return 0.0;
    }
    for (const auto& [name, a] : scene_->animators) {
        if (a->current == nullptr || a->current->object == nullptr) continue;
        const double span = a->current->duration > 0.0 ? a->current->duration : 1.0;
        if (a->stateTime < span) return 0.0;
    }
    double due = std::numeric_limits<double>::infinity();
    for (const Running& r : routines_) {
        if (r.routine.PendingWait() != TimedRoutine::Wait::Seconds) return 0.0;
        // With game time 10.0 and a routine due at 12.5 this gives 2.5 seconds; an overdue routine
        // gives 0. If a shown component also steps every frame and poll is 0.1, the answer below
        // becomes 0.1.
        due = std::min(due, std::max(0.0, r.resumeAt - gameTime_));
    }
    for (const auto& c : components_) {
        const ComponentType* type = registry_.Get(c->TypeName());
        // A type the registry does not know is taken to step, which costs extra frames rather than
        // missing a change.
        const bool steps = type == nullptr || type->steps;
        if (steps && c->Owner().ShownInHierarchy()) return std::min(due, poll);
    }
    return due;
}

void Engine::RunButtons() {
    TouchSource* touch = services_.touch;
    if (touch == nullptr || touch->TouchCount() == 0) return;
    const Touch t = touch->GetTouch(0);
    // The pressed button looks held while a release would run it: the finger is still on it.
    if (pressed_ != nullptr) pressed_->held = false;
    switch (t.phase) {
        case TouchPhase::Began:
            pressed_ = scene_->ButtonAt(t.position);
            if (pressed_ != nullptr) pressed_->held = true;
            break;
        case TouchPhase::Ended: {
            // The press is forgotten before the actions run, so nothing they do can find it still
            // pending. A release over another button or over empty space runs nothing.
            SceneObject* pressed = std::exchange(pressed_, nullptr);
            if (pressed != nullptr && scene_->ButtonAt(t.position) == pressed) RunActions(*pressed);
            break;
        }
        case TouchPhase::Canceled:
            pressed_ = nullptr;
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            // Sliding off the button drops the held look but keeps the press, so sliding back on
            // and releasing there still runs it.
            if (pressed_ != nullptr) pressed_->held = scene_->ButtonAt(t.position) == pressed_;
            break;
    }
}

void Engine::RunActions(SceneObject& button) {
    const std::vector<ActionStep> steps = button.actions;  // a handler may change the scene
    for (const ActionStep& step : steps) {
        switch (step.kind) {
            case ActionStep::Kind::Call: {
                const HandlerRef h = ResolveHandler(registry_, step.target);
                if (h.handler == nullptr) break;
                for (auto& c : components_) {
                    if (c->TypeName() != h.typeName) continue;
                    // An empty object name accepts the first component of the type; otherwise its
                    // owner must carry that name. Only the first match is called, and the steps
                    // after it go on even if the handler throws.
                    if (!step.on.empty() && c->Owner().name != step.on) continue;
                    SceneComponent* p = c.get();
                    Guard(step.target, [&] { (*h.handler)(*p); });
                    break;
                }
                break;
            }
            case ActionStep::Kind::Show:
            case ActionStep::Kind::Hide:
                // The search includes hidden objects, since a Show step has to find one that is
                // not shown yet.
                if (SceneObject* o = scene_->FindAny(step.target)) {
                    o->shown = step.kind == ActionStep::Kind::Show;
                }
                break;
            case ActionStep::Kind::Load:
                LoadScene(step.target);
                return;  // the scene is replaced: nothing after the load runs
        }
    }
}

bool Engine::CallHandler(std::string_view qualified) {
    const HandlerRef h = ResolveHandler(registry_, qualified);
    if (h.handler == nullptr || !scene_) return false;
    SceneComponent* c = FindComponent(h.typeName);
    if (c == nullptr) return false;
    // The result of the guard is ignored: true means the handler was found and called, even if it
    // threw.
    Guard(qualified, [&] { (*h.handler)(*c); });
    return true;
}

SceneComponent* Engine::FindComponent(std::string_view typeName) const {
    for (const auto& c : components_) {
        if (c->TypeName() == typeName) return c.get();
    }
    return nullptr;
}

SceneObject* Engine::FindShown(std::string_view name) { return CurrentScene().Find(name); }

void Engine::StartRoutine(SceneComponent& owner, TimedRoutine routine) {
    if (!routine.Valid()) return;
    // The first part runs inside the caller's own call, so a routine that finishes without waiting
    // is never stored.
    Guard(owner.TypeName() + " routine", [&] { routine.Resume(); });
    if (!routine.Done()) Keep(owner, std::move(routine));
}

void Engine::Keep(SceneComponent& owner, TimedRoutine routine) {
    // The wait counts from the current game time, not from when the routine was last due. Due at
    // 11.5 but resumed at 11.6, a further wait of 1.5 ends at 13.1. Other waits do not use the
    // time, hence 0.
    const double at = routine.PendingWait() == TimedRoutine::Wait::Seconds
                          ? gameTime_ + routine.PendingSeconds()
                          : 0.0;
    routines_.push_back(Running{&owner, std::move(routine), at});
}

void Engine::ResumeDue(TimedRoutine::Wait wait) {
    // The list is split before anything is resumed, because a resumed routine may start others or
    // wait again, and both append to routines_. A routine that asks for the same kind of wait
    // again therefore runs at most once per pass, even with a wait of zero seconds.
    std::vector<Running> due;
    std::vector<Running> rest;
    for (Running& r : routines_) {
        const bool ready = r.routine.PendingWait() == wait &&
                           (wait != TimedRoutine::Wait::Seconds || gameTime_ >= r.resumeAt);
        (ready ? due : rest).push_back(std::move(r));
    }
    routines_ = std::move(rest);
    for (Running& r : due) {
        Guard(r.owner->TypeName() + " routine", [&] { r.routine.Resume(); });
        if (!r.routine.Done()) Keep(*r.owner, std::move(r.routine));
    }
}

}  // namespace zk
