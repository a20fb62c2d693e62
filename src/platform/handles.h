/*
 * Wraps raw pointers to scene parts in small handles that check for null at each use. A handle
 * carries a description next to its pointer, and its private or public Get is the single gate the
 * forwarding methods pass through, which turns an unbound field into a named error. Handles own
 * nothing and copies share the same target, so they must not be used after the scene that holds
 * the target is gone.
 */
#pragma once

// Scene-bound fields of components. The scene file binds each by name; a handle the scene
// left unbound throws MissingReference when it is used (the engine catches it at the call).

#include <string>
#include <string_view>

#include "platform/scene.h"

namespace zk {

namespace detail {
// Marked noreturn so that a Get can dereference its pointer right after the null test.
[[noreturn]] void ThrowUnbound(const std::string& what);
}

// A scene object together with its UI rectangle (SceneObjects and UiRect).
class ObjectRef {
public:
    ObjectRef() = default;
    // Explicit, so a raw pointer does not turn into a handle by accident. The description is
    // optional here and may be empty.
    explicit ObjectRef(SceneObject* object, std::string what = {})
        : object_(object), what_(std::move(what)) {}

    // The way to test an optional field without provoking the exception.
    bool IsBound() const { return object_ != nullptr; }
    SceneObject& Get() const;
    const std::string& Name() const { return Get().name; }

    // Const throughout, because the handle itself does not change; the object behind it does.
    void Show() const { Get().shown = true; }
    void Hide() const { Get().shown = false; }
    void SetShown(bool shown) const { Get().shown = shown; }
    // The object's own flag. An object with the flag set can still be invisible under a hidden
    // parent, which is what IsShownInHierarchy takes into account.
    bool IsShown() const { return Get().shown; }
    bool IsShownInHierarchy() const { return Get().ShownInHierarchy(); }

    Vec3 WorldPosition() const { return Get().WorldPosition(); }
    void SetWorldPosition(const Vec3& p) const { Get().SetWorldPosition(p); }
    Vec3 LocalPosition() const { return Get().localPosition; }
    void SetLocalPosition(const Vec3& p) const { Get().localPosition = p; }

    // UiRect: the rectangle's size delta, its width and height, and its canvas's scale.
    Vec2 SizeDelta() const { return Get().sizeDelta; }
    void SetSizeDelta(const Vec2& size) const { Get().sizeDelta = size; }
    float Width() const { return Get().sizeDelta.x; }
    float Height() const { return Get().sizeDelta.y; }
    float CanvasScaleFactor() const;

    // RendererMaterial: replaces the material of the object's renderer.
    void SetMaterial(const Material& material) const;
    // May be null for a bound object that has no material; unlike SetMaterial, it does not ask for
    // a renderer.
    const Material* CurrentMaterial() const;

private:
    SceneObject* object_ = nullptr;
    std::string what_;
};

// A text label (UiText).
class UiText {
public:
    UiText() = default;
    UiText(SceneObject* object, std::string what) : object_(object), what_(std::move(what)) {}

    bool IsBound() const { return object_ != nullptr; }
    std::string Text() const;
    void SetText(std::string_view text) const;
    ObjectRef Object() const;

private:
    // Needs both a bound object and a label on it, and throws a different message for each, so
    // Text and SetText share the two checks. IsBound covers only the first.
    TextPart& Part() const;
    SceneObject* object_ = nullptr;
    std::string what_;
};

// Read-only access to a material: the handle can hand it out but not alter it.
class MaterialRef {
public:
    MaterialRef() = default;
    MaterialRef(const Material* material, std::string what)
        : material_(material), what_(std::move(what)) {}
    bool IsBound() const { return material_ != nullptr; }
    const Material& Get() const;

private:
    const Material* material_ = nullptr;
    std::string what_;
};

// A timeline (TimelinePlayer).
class TimelinePlayer {
public:
    TimelinePlayer() = default;
    TimelinePlayer(Timeline* timeline, std::string what)
        : timeline_(timeline), what_(std::move(what)) {}
    bool IsBound() const { return timeline_ != nullptr; }

    void Play() const { Get().Play(); }
    void Stop() const { Get().Stop(); }
    double Time() const { return Get().time; }
    // Only moves the time; Evaluate is a separate call for when the new time should take effect
    // without waiting for the next advance.
    void SetTime(double t) const { Get().time = t; }
    double Duration() const { return Get().duration; }
    void SetInitialTime(double t) const { Get().initialTime = t; }
    void Evaluate() const { Get().Evaluate(); }
    Timeline::WrapMode WrapMode() const { return Get().wrapMode; }

private:
    Timeline& Get() const;
    // Null until the scene binds it; every forwarding method above goes through Get and throws in
    // that state.
    Timeline* timeline_ = nullptr;
    std::string what_;
};

// An animator (AnimatorTriggers).
class AnimatorTriggers {
public:
    AnimatorTriggers() = default;
    AnimatorTriggers(Animator* animator, std::string what)
        : animator_(animator), what_(std::move(what)) {}
    bool IsBound() const { return animator_ != nullptr; }

    // Forwards the name as given; only the animator pointer is checked here, not whether such a
    // trigger exists.
    void SetTrigger(std::string_view trigger) const { Get().SetTrigger(trigger); }
    void ResetTrigger(std::string_view trigger) const { Get().ResetTrigger(trigger); }
    void Rebind() const { Get().Rebind(); }

private:
    Animator& Get() const;
    Animator* animator_ = nullptr;
    std::string what_;
};

// A sound source with its mute flag (SoundPlayer plays its clips).
class SoundSource {
public:
    SoundSource() = default;
    // The player may be null, in which case PlayOneShot is silent. IsBound looks at the source
    // alone.
    SoundSource(AudioSource* source, SoundPlayer* player, std::string what)
        : source_(source), player_(player), what_(std::move(what)) {}
    bool IsBound() const { return source_ != nullptr; }

    bool Mute() const { return Get().mute; }
    void SetMute(bool mute) const { Get().mute = mute; }
    void PlayOneShot(const SoundClip& clip) const;

private:
    AudioSource& Get() const;
    AudioSource* source_ = nullptr;
    SoundPlayer* player_ = nullptr;
    std::string what_;
};

// A clip is passed on to SoundSource::PlayOneShot by reference, so Get throws for an unbound clip
// before the source is asked to play.
class ClipRef {
public:
    ClipRef() = default;
    ClipRef(const SoundClip* clip, std::string what) : clip_(clip), what_(std::move(what)) {}
    bool IsBound() const { return clip_ != nullptr; }
    const SoundClip& Get() const;

private:
    const SoundClip* clip_ = nullptr;
    std::string what_;
};

}  // namespace zk
