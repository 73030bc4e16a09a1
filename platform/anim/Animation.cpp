/*
 * Plays named clips on one object by keeping a state for each and mixing the enabled ones into a
 * pose every step. Play, CrossFade, Blend and Queue only change the states' flags, weights and
 * fade rates; Evaluate does the work later. It starts queued copies that are due, advances times
 * and fades, adds the states to the skeleton layer by layer, and then stops the finished ones and
 * delivers events. Queued copies live in the same list as the named states and are told apart by
 * source_.
 */
#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"

namespace platform {

// ---- AnimationState ----

void AnimationState::SetEnabled(bool on) {
    // Only a change from off to on marks the state fresh; enabling one that already runs does not
    // hold it back for a step.
    if (on && !enabled_) fresh_ = true;
    enabled_ = on;
}

// A time that is not finite becomes 0. A running state is marked fresh, so the next step shows
// exactly this time before moving on.
void AnimationState::SetTime(double seconds) {
    time_ = std::isfinite(seconds) ? seconds : 0;
    fresh_ = enabled_;
}

float AnimationState::length() const { return clip_ ? clip_->length() : 0.0f; }

// Not wrapped: 3 seconds into a 2-second looping clip gives 1.5. Without a clip, or with an empty
// one, the result is 0.
float AnimationState::normalizedTime() const {
    const float len = length();
    return len > 0 ? static_cast<float>(time_ / len) : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) { SetTime(static_cast<double>(t) * length()); }

// Speed in clip lengths per second: a 2-second clip at speed 1 gives 0.5.
float AnimationState::normalizedSpeed() const {
    const float len = length();
    return len > 0 ? speed / len : 0.0f;
}

void AnimationState::SetNormalizedSpeed(float s) { speed = s * length(); }

// Each object has at most one entry, so adding a bone again only changes whether the bones below
// it count.
void AnimationState::AddMixingTransform(Transform& bone, bool recursive) {
    SceneObject* o = &bone.gameObject();
    for (BoneMaskEntry& e : mixing_) {
        if (e.object.Get() == o) {
            e.recursive = recursive;
            maskDirty_ = true;
            return;
        }
    }
    mixing_.push_back({Ref<SceneObject>(o), recursive});
    maskDirty_ = true;
}

void AnimationState::RemoveMixingTransform(Transform& bone) {
    SceneObject* o = &bone.gameObject();
    std::erase_if(mixing_, [o](const BoneMaskEntry& e) { return e.object.Get() == o; });
    maskDirty_ = true;
}

// ---- Animation ----

void Animation::OnEnabledStep() {
    AnimationPlayer::OnEnabledStep();
    SyncStates();
    if (playAutomatically && clip) Play(clip->name());
}

// States follow the clip list: a clip added to it since gets its state.
void Animation::SyncStates() {
    // synced_ holds the clip list followed by the default clip, hence the one extra entry. While
    // nothing has changed, the call ends after this comparison.
    bool same = synced_.size() == clips.size() + 1;
    for (std::size_t i = 0; same && i < clips.size(); ++i) same = synced_[i] == clips[i].Get();
    if (same && synced_.back() == clip.Get()) return;
    synced_.clear();
    for (const Ref<AnimationClip>& c : clips) synced_.push_back(c.Get());
    synced_.push_back(clip.Get());
    for (AnimationClip* c : synced_) {
        // Two clips with the same name share one state, made from the first. A clip taken off the
        // list keeps its state.
        if (c && !Find(c->name())) AddState(*c, c->name());
    }
}

AnimationState* Animation::AddState(AnimationClip& c, std::string name) {
    auto s = std::make_unique<AnimationState>();
    s->name_ = std::move(name);
    s->clip_ = &c;
    // The states are held by pointer, so the address returned here stays good when the vector
    // grows.
    states_.push_back(std::move(s));
    return states_.back().get();
}

void Animation::AddClip(AnimationClip* c, std::string newName) {
    if (!c) return;
    for (auto& s : states_) {
        // The clip is swapped inside the existing state, so pointers to it stay valid and its
        // speed, layer and wrap mode are kept.
        if (!s->source_ && s->name_ == newName) {
            StopState(*s);
            s->clip_ = c;
            return;
        }
    }
    AddState(*c, std::move(newName));
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states_, [&](const std::unique_ptr<AnimationState>& s) {
        return s->name_ == name || (s->source_ && s->source_->name_ == name);
    });
}

int Animation::GetClipCount() const {
    return static_cast<int>(std::count_if(states_.begin(), states_.end(), [](const auto& s) { return !s->source_; }));
}

AnimationState* Animation::State(std::string_view name) {
    SyncStates();
    return Find(name);
}

AnimationState* Animation::Find(std::string_view name) {
    for (auto& s : states_) {
        // Queued copies are skipped, so a name always leads to the original state.
        if (!s->source_ && s->name_ == name) return s.get();
    }
    return nullptr;
}

// Also clears the waiting flag, so stopping a queued copy takes it out of the queue. Speed, layer
// and wrap mode survive.
void Animation::StopState(AnimationState& s) {
    s.enabled_ = false;
    s.weight = 0;
    s.time_ = 0;
    s.fading_ = false;
    s.stopWhenFaded_ = false;
    s.fresh_ = false;
    s.waiting_ = false;
}

// Keeps the current time, so playing a state that already runs does not rewind it. Clearing
// stopWhenFaded_ rescues one that was on its way out.
void Animation::StartState(AnimationState& s) {
    s.SetEnabled(true);
    s.stopWhenFaded_ = false;
}

void Animation::FadeState(AnimationState& s, float target, float length, bool stopWhenFaded) {
    s.stopWhenFaded_ = stopWhenFaded;
    // Written as a negated test so that a NaN length also sets the weight at once.
    if (!(length > 0) || s.weight == target) {
        s.weight = target;
        s.fading_ = false;
        if (stopWhenFaded && target <= 0) StopState(s);
        return;
    }
    s.fading_ = true;
    s.fadeTarget_ = target;
    // The rate is fixed when the fade begins: from 0.5 to 0 in 0.25 seconds gives 2 per second.
    s.fadeRate_ = std::fabs(target - s.weight) / length;
}

bool Animation::InScope(const AnimationState& played, const AnimationState& other, PlayMode mode) const {
    return &other != &played && (mode == PlayMode::StopAll || other.layer == played.layer);
}

void Animation::PlayState(AnimationState& s, PlayMode mode) {
    for (auto& o : states_) {
        // Waiting copies are spared, so playing something else does not empty the queue.
        if (InScope(s, *o, mode) && !o->waiting_) StopState(*o);
    }
    StartState(s);
    s.weight = 1;
    s.fading_ = false;
}

void Animation::CrossFadeState(AnimationState& s, float fadeLength, PlayMode mode) {
    if (!(fadeLength > 0)) {
        PlayState(s, mode);
        return;
    }
    for (auto& o : states_) {
        if (InScope(s, *o, mode) && o->enabled_) FadeState(*o, 0, fadeLength, true);
    }
    // A state that is already running fades on from its present weight; only a newly started one
    // begins at 0.
    if (!s.enabled_) {
        StartState(s);
        s.weight = 0;
    }
    FadeState(s, 1, fadeLength, false);
}

bool Animation::Play(PlayMode mode) { return clip && Play(clip->name(), mode); }

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* s = State(name);
    if (!s) return false;
    PlayState(*s, mode);
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    if (AnimationState* s = State(name)) CrossFadeState(*s, fadeLength, mode);
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* s = State(name);
    if (!s) return;
    if (!s->enabled_) {
        StartState(*s);
        s->weight = 0;
    }
    // A target of 0 leaves the state enabled and advancing with no weight, because this fade does
    // not stop it.
    FadeState(*s, targetWeight, fadeLength, false);
}

AnimationState* Animation::Queue(std::string_view name, float fadeLength, QueueMode queue, PlayMode mode) {
    AnimationState* src = State(name);
    if (!src || !src->clip_) return nullptr;
    // A copy that has played out is used again, so queueing a clip over and
    // over does not grow the list.
    AnimationState* copy = nullptr;
    for (auto& s : states_) {
        if (s->source_ == src && !s->enabled_ && !s->waiting_) {
            copy = s.get();
            break;
        }
    }
    if (!copy) {
        copy = AddState(*src->clip_, src->name_ + " - Queued Clone");
        copy->source_ = src;
    }
    // The settings are copied now, so later changes to the original do not reach the copy.
    copy->clip_ = src->clip_;
    copy->speed = src->speed;
    copy->wrapMode = src->wrapMode;
    copy->layer = src->layer;
    copy->blendMode = src->blendMode;
    copy->mixing_ = src->mixing_;
    copy->maskDirty_ = true;
    StopState(*copy);
    // Has to follow StopState, which clears this flag.
    copy->waiting_ = true;
    copy->queueOrder_ = nextQueueOrder_++;
    copy->queueMode_ = queue;
    copy->queuePlayMode_ = mode;
    copy->queueFade_ = fadeLength;
    if (queue == QueueMode::PlayNow) {
        copy->waiting_ = false;
        CrossFadeState(*copy, fadeLength, mode);
    }
    return copy;
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    return Queue(name, 0, queue, mode);
}

AnimationState* Animation::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode queue, PlayMode mode) {
    return Queue(name, fadeLength, queue, mode);
}

void Animation::Stop() {
    for (auto& s : states_) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    for (auto& s : states_) {
        if (s->name_ == name || (s->source_ && s->source_->name_ == name)) StopState(*s);
    }
}

void Animation::Rewind() {
    for (auto& s : states_) s->SetTime(0);
}

void Animation::Rewind(std::string_view name) {
    for (auto& s : states_) {
        if (s->name_ == name || (s->source_ && s->source_->name_ == name)) s->SetTime(0);
    }
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled_; });
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const auto& s : states_) {
        if (s->enabled_ && (s->name_ == name || (s->source_ && s->source_->name_ == name))) return true;
    }
    return false;
}

WrapMode Animation::ModeOf(const AnimationState& s) const {
    return ResolveWrapMode(s.wrapMode, wrapMode, s.clip_ ? s.clip_->wrapMode : WrapMode::Default);
}

// How long until the state is done: only a clip that plays once ends by itself.
double Animation::SecondsLeft(const AnimationState& s) const {
    // A state that is fading out ends with its fade: weight 0.5 at 2 per second leaves 0.25
    // seconds.
    if (s.stopWhenFaded_ && s.fading_ && s.fadeRate_ > 0) return s.weight / s.fadeRate_;
    if (ModeOf(s) != WrapMode::Once || s.speed == 0) return std::numeric_limits<double>::infinity();
    const double len = s.length();
    // Real seconds, not clip seconds: 0.5 into a 2-second clip at speed 2 leaves 0.75. Played
    // backwards, the end is time 0.
    return s.speed > 0 ? (len - s.time_) / s.speed : s.time_ / -s.speed;
}

// The oldest waiting copy of each scope starts once every other state in its
// scope has (nearly, by its fade length) finished.
void Animation::StartWaiting() {
    // Each pass either starts one copy, leaving fewer waiting, or returns, so the loop ends.
    for (;;) {
        AnimationState* next = nullptr;
        for (auto& s : states_) {
            if (s->waiting_ && (!next || s->queueOrder_ < next->queueOrder_)) next = s.get();
        }
        if (!next) return;
        bool ready = true;
        for (auto& o : states_) {
            if (o.get() == next || !o->enabled_ || o->waiting_) continue;
            if (!InScope(*next, *o, next->queuePlayMode_)) continue;
            // With a fade of 0.3, a state with 0.2 seconds left no longer holds the copy back, and
            // the two overlap. A looping state reports infinity and blocks until it is stopped.
            if (SecondsLeft(*o) > next->queueFade_) {
                ready = false;
                break;
            }
        }
        if (!ready) return;
        next->waiting_ = false;
        CrossFadeState(*next, next->queueFade_, next->queuePlayMode_);
    }
}

const std::vector<uint8_t>* Animation::MaskOf(AnimationState& s) {
    if (s.mixing_.empty()) return nullptr;
    Skeleton& sk = skeleton();
    // The mask is rebuilt only when the bone entries or the skeleton's bones have changed since it
    // was made.
    if (s.maskDirty_ || s.maskRevision_ != sk.bonesRevision()) {
        sk.MaskOf(s.mixing_, s.mask_);
        s.maskRevision_ = sk.bonesRevision();
        s.maskDirty_ = false;
    }
    return &s.mask_;
}

void Animation::Evaluate(float dt) {
    StartWaiting();
    Skeleton& sk = skeleton();
    finished_.clear();

    // Start the wrong way round, so with no enabled state the layer loop below never runs.
    int lowest = std::numeric_limits<int>::max(), highest = std::numeric_limits<int>::min();
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.enabled_) continue;
        AnimationClip* c = s.clip_.Get();
        if (!c) {
            StopState(s);
            continue;
        }
        // A state started (or moved) since the last step shows where it
        // starts before it moves on.
        const double from = s.time_;
        if (!s.fresh_) s.time_ += static_cast<double>(dt) * s.speed;
        if (s.fading_) {
            const float step = s.fadeRate_ * dt;
            // Lands exactly on the target instead of stepping past it: from 0.9 toward 1 with a
            // step of 0.2 the weight becomes 1.
            if (std::fabs(s.fadeTarget_ - s.weight) <= step) {
                s.weight = s.fadeTarget_;
                s.fading_ = false;
            } else {
                s.weight += s.weight < s.fadeTarget_ ? step : -step;
            }
        }
        const WrapMode mode = ModeOf(s);
        const double len = c->length();
        bool done = s.stopWhenFaded_ && !s.fading_ && s.weight <= 0;
        if (mode == WrapMode::Once && (s.speed >= 0 ? s.time_ >= len : s.time_ <= 0)) done = true;
        // Needs both the time before the step and the fresh flag, so it comes before the flag is
        // cleared.
        if (s.weight > 0 || s.fading_) NoteEvents(*c, from, s.time_, s.fresh_, mode);
        s.fresh_ = false;
        // Only noted here, so that a finished state still adds its last pose below.
        if (done) finished_.push_back(&s);
        sk.Bind(*c);
        lowest = std::min(lowest, s.layer);
        highest = std::max(highest, s.layer);
    }

    // Layers from the lowest up; a layer's plain states first, then its additive ones.
    sk.BeginPose();
    bool any = false;
    for (int layer = lowest; layer <= highest;) {
        for (int pass = 0; pass < 2; ++pass) {
            const auto blend = pass == 0 ? AnimationBlendMode::Blend : AnimationBlendMode::Additive;
            bool used = false;
            for (auto& sp : states_) {
                AnimationState& s = *sp;
                if (!s.enabled_ || s.layer != layer || s.blendMode != blend || !(s.weight > 0) || !s.clip_) continue;
                if (!used) sk.BeginLayer();
                used = true;
                const AnimationClip& c = *s.clip_;
                // time_ itself runs on unwrapped; only the sampled time is fitted to the clip.
                const float t = static_cast<float>(WrapClipTime(s.time_, c.length(), ModeOf(s)));
                sk.Add(c, sk.Bind(c), t, s.weight, MaskOf(s), pass == 1);
            }
            if (used) sk.EndLayer(1, pass == 1);
            any = any || used;
        }
        // The next layer in use.
        int next = std::numeric_limits<int>::max();
        for (auto& sp : states_) {
            // Jumps straight to the next layer in use: layers 0 and 10 take two rounds, not
            // eleven.
            if (sp->enabled_ && sp->layer > layer) next = std::min(next, sp->layer);
        }
        layer = next;
    }
    // With nothing added, the bones are left as they are.
    if (any) sk.Apply();

    // Stopping comes before the events, so a state that is started again during delivery is not
    // switched off here.
    for (AnimationState* s : finished_) StopState(*s);
    DeliverEvents();
}

}  // namespace platform
