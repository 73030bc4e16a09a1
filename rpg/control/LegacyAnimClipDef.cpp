/*
 * Binds a named clip to a clip player and plays it with its own speed, direction and wrap mode.
 * Init must succeed first, since it sets ani, on which ClipLength and the playing methods depend.
 * Each play goes through Prepare, which looks the state up anew and writes the settings into it.
 */
#include "rpg/control/LegacyAnimClipDef.h"

#include "platform/anim/AnimationClip.h"
#include "platform/core/Log.h"

namespace nyxGame {

platform::AnimationState* FindOrAddClipState(platform::Animation& animation, std::string_view name) {
    if (platform::AnimationState* s = animation.State(name)) return s;
    platform::AnimationClip* clip = platform::FindAnimationClip(animation.engine(), name);
    if (!clip) return nullptr;
    // Added under the full asset name, so the next call finds the state at once.
    animation.AddClip(clip, std::string(name));
    return animation.State(name);
}

std::shared_ptr<LegacyAnimClipDef> LegacyAnimClipDef::Make(platform::WrapMode mode) {
    auto def = std::make_shared<LegacyAnimClipDef>();
    def->wrapMode = mode;
    return def;
}

float LegacyAnimClipDef::ClipLength() const {
    if (!ani) return 0;
    platform::AnimationState* s = ani->State(clipName);
    return s ? s->length() : 0.0f;
}

bool LegacyAnimClipDef::Init(platform::Animation* animation, bool silent) {
    // Cleared before any check, so a failed second Init leaves the definition unbound rather than
    // tied to its old player.
    ani = nullptr;
    if (clipName.empty()) {
        if (!silent) platform::Log::Error("[LegacyAnimClipDef.Init] The clipName is null or empty.");
        return false;
    }
    if (!animation) return false;
    if (!animation->State(clipName) && !platform::FindAnimationClip(animation->engine(), clipName)) {
        if (!silent) platform::Log::Error("[LegacyAnimClipDef.Init] The AnimationClip was not found: " + clipName);
        return false;
    }
    if (!FindOrAddClipState(*animation, clipName)) {
        if (!silent) platform::Log::Error("[LegacyAnimClipDef.Init] The AnimationState was not found: " + clipName);
        return false;
    }
    ani = animation;
    return true;
}

platform::AnimationState* LegacyAnimClipDef::Prepare() {
    if (!ani) return nullptr;
    platform::AnimationState* s = ani->State(clipName);
    if (!s) return nullptr;
    // Written on each play, so a changed playbackSpeed counts from the next one; 1.5 with reverse
    // gives -1.5.
    s->speed = reverse ? -playbackSpeed : playbackSpeed;
    s->wrapMode = wrapMode;
    return s;
}

bool LegacyAnimClipDef::Play() { return Play(false); }

bool LegacyAnimClipDef::Play(bool firstRewind) {
    if (!Prepare()) return false;
    if (firstRewind) ani->Rewind(clipName);
    return ani->Play(clipName);
}

bool LegacyAnimClipDef::CrossFade() {
    if (!Prepare()) return false;
    ani->CrossFade(clipName);
    return true;
}

}  // namespace nyxGame
