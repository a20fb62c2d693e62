/*
 * Implements the checked access behind the scene-bound handles: each Get tests its pointer and
 * either returns the target or throws through ThrowUnbound with the handle's own description.
 * Operations that need a particular part, such as a label or renderer, check for it too.
 */
#include "platform/handles.h"

#include "platform/errors.h"

namespace zk {

namespace detail {
// An empty description still gives a readable message.
void ThrowUnbound(const std::string& what) {
    throw MissingReference(what.empty() ? "a scene reference is missing" : what + " is missing");
}
}  // namespace detail

SceneObject& ObjectRef::Get() const {
    if (object_ == nullptr) detail::ThrowUnbound(what_);
    return *object_;
}

float ObjectRef::CanvasScaleFactor() const {
    const SceneObject* c = Get().Canvas();
    if (!c->canvas) detail::ThrowUnbound(Get().name + " has no canvas");
    return c->canvasScale;
}

void ObjectRef::SetMaterial(const Material& material) const {
    SceneObject& o = Get();
    if (!o.hasRenderer) detail::ThrowUnbound("the renderer of " + o.name);
    // Only the address is stored, so the material must outlive its use by the object.
    o.material = &material;
}

const Material* ObjectRef::CurrentMaterial() const { return Get().material; }

TextPart& UiText::Part() const {
    if (object_ == nullptr) detail::ThrowUnbound(what_);
    if (!object_->label) detail::ThrowUnbound("the label of " + object_->name);
    return *object_->label;
}

std::string UiText::Text() const { return Part().text; }

void UiText::SetText(std::string_view text) const { Part().text.assign(text); }

// Does not throw for an unbound label: the result is unbound too, carries the same description and
// throws when used.
ObjectRef UiText::Object() const { return ObjectRef(object_, what_); }

const Material& MaterialRef::Get() const {
    if (material_ == nullptr) detail::ThrowUnbound(what_);
    return *material_;
}

Timeline& TimelinePlayer::Get() const {
    if (timeline_ == nullptr) detail::ThrowUnbound(what_);
    return *timeline_;
}

Animator& AnimatorTriggers::Get() const {
    if (animator_ == nullptr) detail::ThrowUnbound(what_);
    return *animator_;
}

AudioSource& SoundSource::Get() const {
    if (source_ == nullptr) detail::ThrowUnbound(what_);
    return *source_;
}

void SoundSource::PlayOneShot(const SoundClip& clip) const {
    // Fetched first, so an unbound source throws even when there is no player. Muting is left to
    // the player, which receives the flag.
    AudioSource& s = Get();
    if (player_ != nullptr) player_->PlayOneShot(clip, s.mute);
}

const SoundClip& ClipRef::Get() const {
    if (clip_ == nullptr) detail::ThrowUnbound(what_);
    return *clip_;
}

}  // namespace zk
