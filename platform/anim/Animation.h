#pragma once
// The clip player: named clips played, cross-faded, blended and queued on
// one object. Each clip has a state (time, speed, weight, wrap mode, layer,
// blend mode, and an optional set of bones it is limited to). Every frame,
// after the frame steps, the enabled states advance and pose the bones:
// within a layer by weight, higher layers over lower ones.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationPlayer.h"

namespace platform {

class Transform;

// StopAll stops the states of every layer, StopSameLayer those of the
// played state's layer.
enum class PlayMode : int32_t { StopSameLayer = 0, StopAll = 4 };
// CompleteOthers starts a queued clip once the others have finished.
enum class QueueMode : int32_t { CompleteOthers = 0, PlayNow = 2 };
// An additive state adds its difference from its clip's first keys.
enum class AnimationBlendMode : int32_t { Blend = 0, Additive = 1 };

class AnimationState {
public:
    const std::string& name() const { return name_; }
    AnimationClip* clip() const { return clip_.Get(); }

    float weight = 0;
    float speed = 1;  // negative plays backwards
    WrapMode wrapMode = WrapMode::Default;  // Default: the player's, else the clip's
    int layer = 0;
    AnimationBlendMode blendMode = AnimationBlendMode::Blend;

    bool enabled() const { return enabled_; }
    // Switching on does not move the time; switching off does not rewind.
    void SetEnabled(bool on);
    // Seconds played; past the length for a looping clip.
    double time() const { return time_; }
    void SetTime(double seconds);
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    float length() const;
    float normalizedSpeed() const;
    void SetNormalizedSpeed(float s);

    // Limits the state to these bones (and those below them when
    // `recursive`); with none it animates every bone its clip names.
    void AddMixingTransform(Transform& bone, bool recursive = true);
    void RemoveMixingTransform(Transform& bone);

private:
    friend class Animation;
    std::string name_;
    Ref<AnimationClip> clip_;
    bool enabled_ = false;
    double time_ = 0;
    bool fresh_ = false;  // switched on since the last step: events at the start time are due
    // Fading: the weight moves toward fadeTarget_ at fadeRate_ per second.
    bool fading_ = false;
    float fadeTarget_ = 0;
    float fadeRate_ = 0;
    bool stopWhenFaded_ = false;
    std::vector<BoneMaskEntry> mixing_;
    std::vector<uint8_t> mask_;
    uint32_t maskRevision_ = 0;
    bool maskDirty_ = true;
    // A queued clone: a copy of `source_` that waits for its turn.
    AnimationState* source_ = nullptr;
    bool waiting_ = false;
    uint64_t queueOrder_ = 0;
    QueueMode queueMode_ = QueueMode::CompleteOthers;
    PlayMode queuePlayMode_ = PlayMode::StopSameLayer;
    float queueFade_ = 0;
};

class Animation final : public AnimationPlayer {
    NYX_CLASS(Animation, AnimationPlayer)
public:
    Ref<AnimationClip> clip;                // the default clip
    std::vector<Ref<AnimationClip>> clips;  // one state each, named after the clip
    bool playAutomatically = true;          // play the default clip when switched on
    WrapMode wrapMode = WrapMode::Default;  // for states that name none

    void OnEnabledStep() override;

    // Adds a state for `clip` under `newName`; a state of that name is replaced.
    void AddClip(AnimationClip* clip, std::string newName);
    void RemoveClip(std::string_view name);
    int GetClipCount() const;
    // The state of that name; none when there is none.
    AnimationState* State(std::string_view name);
    AnimationState* operator[](std::string_view name) { return State(name); }

    // Plays at full weight at once, stopping the other states of the layer
    // (or of every layer). False when there is no such state.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the state in over `fadeLength` seconds and the others out, then
    // stops them.
    void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the state's weight toward `targetWeight`, leaving the others alone.
    void Blend(std::string_view name, float targetWeight = 1, float fadeLength = 0.3f);
    // Plays a copy of the state after the others (or at once); the copy is
    // returned so that its own speed or time can be set.
    AnimationState* PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer);
    AnimationState* CrossFadeQueued(std::string_view name, float fadeLength = 0.3f,
                                    QueueMode queue = QueueMode::CompleteOthers,
                                    PlayMode mode = PlayMode::StopSameLayer);
    // Stopping switches a state off and rewinds it.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    // Any state playing, or that one (its queued copies included).
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    const std::vector<std::unique_ptr<AnimationState>>& states() const { return states_; }

protected:
    void Evaluate(float dt) override;

private:
    void SyncStates();
    AnimationState* Find(std::string_view name);
    AnimationState* AddState(AnimationClip& clip, std::string name);
    void StopState(AnimationState& s);
    void StartState(AnimationState& s);
    void FadeState(AnimationState& s, float target, float length, bool stopWhenFaded);
    bool InScope(const AnimationState& played, const AnimationState& other, PlayMode mode) const;
    void PlayState(AnimationState& s, PlayMode mode);
    void CrossFadeState(AnimationState& s, float fadeLength, PlayMode mode);
    AnimationState* Queue(std::string_view name, float fadeLength, QueueMode queue, PlayMode mode);
    void StartWaiting();
    double SecondsLeft(const AnimationState& s) const;
    WrapMode ModeOf(const AnimationState& s) const;
    const std::vector<uint8_t>* MaskOf(AnimationState& s);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<AnimationClip*> synced_;  // the clip list the states were last made from
    uint64_t nextQueueOrder_ = 1;
    std::vector<AnimationState*> finished_;  // reused each step
};

}  // namespace platform
