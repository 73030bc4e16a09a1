/*
 * Runs the layered state machine of an animator controller and poses the bones from it. The
 * parameter, state and layer calls, like Evaluate, go through Ready first, which starts the
 * machine anew when the controller or its revision has changed; that keeps values_, layers_ and
 * clips_ in step with the machine's parameters, layers and states. A layer plays a current slot
 * and, during a blend, a next one. Slot times count passes of the state, not seconds: 1.5 is
 * halfway through the second pass. Evaluate advances the slots, takes transitions, poses layer by
 * layer and delivers events last.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

using Type = AnimatorControllerParameterType;

const char* KindText(Type t) {
    switch (t) {
        case Type::Float: return "a Float";
        case Type::Int: return "an Int";
        case Type::Bool: return "a Bool";
        case Type::Trigger: return "a Trigger";
    }
    return "?";
}

// How a state plays a clip: by the state's mode, else the clip's; a mode
// that does not repeat holds the last pose once through.
WrapMode StateMode(const AnimatorController::State& s, const AnimationClip& c) {
    const WrapMode m = s.wrapMode != WrapMode::Default ? s.wrapMode : c.wrapMode;
    return m == WrapMode::Loop || m == WrapMode::PingPong ? m : WrapMode::ClampForever;
}

}  // namespace

// Only a mark: the restart itself happens in the next Ready, which may come from a parameter call
// made while the animator is still off.
void Animator::OnDisabledStep() {
    AnimationPlayer::OnDisabledStep();
    restart_ = true;  // switched on again, the machine starts from its default states
}

const Animator::Machine* Animator::Ready() {
    AnimatorController* c = runtimeAnimatorController.Get();
    if (!c) {
        // Forgetting the controller makes a later one start from scratch, even if it is the same
        // one again.
        runFor_ = nullptr;
        return nullptr;
    }
    const Machine& m = c->machine();
    if (c != runFor_ || c->revision() != runRevision_) {
        // Set before Start, which names the controller in its error messages.
        runFor_ = c;
        runRevision_ = c->revision();
        restart_ = false;
        Start(m, false);
    } else if (restart_) {
        restart_ = false;
        // Switching off and on keeps the parameter values and layer weights; only a new or changed
        // controller resets them.
        Start(m, true);
    }
    return &m;
}

void Animator::Start(const Machine& m, bool keepValues) {
    // Values are kept by position, so they are kept only while the number of parameters is the
    // same.
    if (!keepValues || values_.size() != m.parameters.size()) {
        values_.assign(m.parameters.size(), Value{});
        for (std::size_t i = 0; i < m.parameters.size(); ++i) {
            const auto& p = m.parameters[i];
            values_[i].f = p.defaultFloat;
            values_[i].i = p.defaultInt;
            values_[i].b = p.defaultBool;
        }
    } else {
        for (std::size_t i = 0; i < m.parameters.size(); ++i) {
            // A trigger still set from before the restart is dropped, or it could fire a
            // transition straight out of the default state.
            if (m.parameters[i].type == Type::Trigger) values_[i].b = false;
        }
    }
    const bool keepWeights = keepValues && layers_.size() == m.layers.size();
    // Copied out first because the assign below wipes the runs that hold the weights.
    std::vector<float> weights;
    for (const LayerRun& r : layers_) weights.push_back(r.weight);
    layers_.assign(m.layers.size(), LayerRun{});
    Skeleton& sk = skeleton();
    clips_.assign(m.layers.size(), {});
    for (std::size_t li = 0; li < m.layers.size(); ++li) {
        const auto& L = m.layers[li];
        LayerRun& run = layers_[li];
        run.weight = keepWeights ? weights[li] : L.weight;
        if (!L.states.empty()) Enter(run.current, L.defaultState, 0);
        for (const std::string& path : L.mask) {
            const int b = sk.BoneAt(path);
            if (b < 0) {
                Log::Warning("[Animator] The mask of the layer " + L.name + " names " + path +
                                 ", which is not below " + gameObject().name() + ".",
                             this);
                continue;
            }
            // Holds the object and not the bone's index, so that Evaluate can build the mask again
            // after the skeleton's bones have changed.
            run.maskEntries.push_back({Ref<SceneObject>(sk.bone(static_cast<std::size_t>(b))), true});
        }
        clips_[li].resize(L.states.size());
        for (std::size_t si = 0; si < L.states.size(); ++si) {
            const auto& s = L.states[si];
            for (const auto& motion : s.motions) {
                AnimationClip* clip = FindAnimationClip(engine(), motion.clipName);
                if (!clip) {
                    Log::Error("[Animator] There is no clip named " + motion.clipName + " for the state " + s.name +
                                   " of " + runFor_->name() + ".",
                               this);
                }
                // A missing clip still gets its empty place: clips_ must match the state's motions
                // one for one, as the blend weights are read with the same index.
                clips_[li][si].push_back({Ref<AnimationClip>(clip)});
            }
        }
    }
}

// With `previous` equal to the time, the first step spans nothing; `fresh` makes up for it by
// letting events right at the start count, and by holding Evaluate back from advancing before the
// first pose.
void Animator::Enter(Slot& slot, int state, double normalizedTime) {
    slot.state = state;
    slot.time = normalizedTime;
    slot.previous = normalizedTime;
    slot.fresh = true;
}

// ---- parameters ----

void Animator::Warn(int hash, const std::string& what) {
    // One warning per hash whatever the reason, so that a call made every frame does not fill the
    // log.
    if (std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) return;
    warned_.push_back(hash);
    Log::Warning("[Animator] " + what, this);
}

int Animator::ParameterIndex(int hash, std::string_view name, Type type) {
    const Machine* m = Ready();
    if (!m) return -1;
    for (std::size_t i = 0; i < m->parameters.size(); ++i) {
        const auto& p = m->parameters[i];
        if (p.hash != hash) continue;
        // A trigger reads and writes as a bool too.
        if (p.type != type && !(type == Type::Bool && p.type == Type::Trigger)) {
            Warn(hash, "The parameter " + p.name + " is " + KindText(p.type) + ", not " + KindText(type) + ".");
            return -1;
        }
        return static_cast<int>(i);
    }
    Warn(hash, name.empty() ? "There is no parameter with the hash " + FormatInt(hash) + "."
                          : "There is no parameter named " + std::string(name) + ".");
    return -1;
}

// Null stands for no controller, an unknown parameter or a wrong type; the setters then do nothing
// and the getters return zero or false. The pointer is good only until the next Start refills
// values_.
Animator::Value* Animator::Parameter(int hash, std::string_view name, Type type) {
    const int i = ParameterIndex(hash, name, type);
    return i < 0 ? nullptr : &values_[static_cast<std::size_t>(i)];
}

void Animator::Damp(Value& v, float target, float dampTime, float deltaTime) {
    if (!(dampTime > 0) || !(deltaTime > 0)) {
        // Without a damping time the value jumps to the target; with one but no time passed, value
        // and velocity stay as they are.
        if (!(dampTime > 0)) {
            v.f = target;
            v.velocity = 0;
        }
        return;
    }
    // A critically damped spring: no overshoot, settles in about dampTime.
    const float omega = 2.0f / dampTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = v.f - target;
    const float temp = (v.velocity + omega * change) * deltaTime;
    v.velocity = (v.velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // When rising, a result above the target has passed it; when falling or already there, one at
    // or below it has. Both stop exactly on the target at rest.
    if ((target - v.f > 0) == (out > target)) {  // passed the target
        out = target;
        v.velocity = 0;
    }
    v.f = out;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Value* v = Parameter(StringToHash(name), name, Type::Float)) {
        v->f = value;
        // Clears the speed left by damped calls, so that the next one starts from rest.
        v->velocity = 0;
    }
}
void Animator::SetFloat(int id, float value) {
    if (Value* v = Parameter(id, {}, Type::Float)) {
        v->f = value;
        v->velocity = 0;
    }
}
// Moves one step towards the value, so it has to be called again each frame until the parameter
// gets there; the velocity is kept in between.
void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (Value* v = Parameter(StringToHash(name), name, Type::Float)) Damp(*v, value, dampTime, deltaTime);
}
void Animator::SetFloat(int id, float value, float dampTime, float deltaTime) {
    if (Value* v = Parameter(id, {}, Type::Float)) Damp(*v, value, dampTime, deltaTime);
}
float Animator::GetFloat(std::string_view name) {
    const Value* v = Parameter(StringToHash(name), name, Type::Float);
    return v ? v->f : 0.0f;
}
float Animator::GetFloat(int id) {
    const Value* v = Parameter(id, {}, Type::Float);
    return v ? v->f : 0.0f;
}
void Animator::SetInt(std::string_view name, int32_t value) {
    if (Value* v = Parameter(StringToHash(name), name, Type::Int)) v->i = value;
}
void Animator::SetInt(int id, int32_t value) {
    if (Value* v = Parameter(id, {}, Type::Int)) v->i = value;
}
int32_t Animator::GetInt(std::string_view name) {
    const Value* v = Parameter(StringToHash(name), name, Type::Int);
    return v ? v->i : 0;
}
int32_t Animator::GetInt(int id) {
    const Value* v = Parameter(id, {}, Type::Int);
    return v ? v->i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Parameter(StringToHash(name), name, Type::Bool)) v->b = value;
}
void Animator::SetBool(int id, bool value) {
    if (Value* v = Parameter(id, {}, Type::Bool)) v->b = value;
}
bool Animator::GetBool(std::string_view name) {
    const Value* v = Parameter(StringToHash(name), name, Type::Bool);
    return v && v->b;
}
bool Animator::GetBool(int id) {
    const Value* v = Parameter(id, {}, Type::Bool);
    return v && v->b;
}
void Animator::SetTrigger(std::string_view name) {
    if (Value* v = Parameter(StringToHash(name), name, Type::Trigger)) v->b = true;
}
void Animator::SetTrigger(int id) {
    if (Value* v = Parameter(id, {}, Type::Trigger)) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Parameter(StringToHash(name), name, Type::Trigger)) v->b = false;
}
void Animator::ResetTrigger(int id) {
    if (Value* v = Parameter(id, {}, Type::Trigger)) v->b = false;
}

// ---- states ----

int Animator::LayerOf(int stateHash, int layer, std::string_view name, const char* call) {
    const Machine* m = Ready();
    if (!m) return -1;
    auto holds = [&](std::size_t li) {
        for (const auto& s : m->layers[li].states) {
            if (s.hash == stateHash) return true;
        }
        return false;
    };
    // A layer of 0 or more is the only one looked at; a negative one means the first layer that
    // has the state.
    if (layer >= 0) {
        if (static_cast<std::size_t>(layer) < m->layers.size() && holds(static_cast<std::size_t>(layer))) return layer;
    } else {
        for (std::size_t li = 0; li < m->layers.size(); ++li) {
            if (holds(li)) return static_cast<int>(li);
        }
    }
    const std::string what = name.empty() ? "the hash " + FormatInt(stateHash) : std::string(name);
    Log::Warning(std::string("[Animator] ") + call + ": there is no state " + what +
                     (layer >= 0 ? " in layer " + FormatInt(layer) : std::string()) + ".",
                 this);
    return -1;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    const int hash = StringToHash(stateName);
    const int li = LayerOf(hash, layer, stateName, "Play");
    if (li < 0) return;
    const auto& L = runFor_->machine().layers[static_cast<std::size_t>(li)];
    LayerRun& run = layers_[static_cast<std::size_t>(li)];
    // The search below has no end test because LayerOf has just found the hash in this layer.
    int si = 0;
    while (L.states[static_cast<std::size_t>(si)].hash != hash) ++si;
    // A blend under way is dropped, not finished.
    run.next.state = -1;
    // A finite time enters the state anew even if it is playing already. With a time that is not
    // finite, a state already playing goes on undisturbed, and another one starts at 0.
    if (std::isfinite(normalizedTime)) Enter(run.current, si, normalizedTime);
    else if (run.current.state != si) Enter(run.current, si, 0);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    const int li = LayerOf(stateHash, layer, {}, "Play");
    if (li < 0) return;
    const auto& L = runFor_->machine().layers[static_cast<std::size_t>(li)];
    for (const auto& s : L.states) {
        if (s.hash == stateHash) {
            // Passes on the layer found here, so the call by name looks only there.
            Play(s.name, li, normalizedTime);
            return;
        }
    }
}

void Animator::CrossFade(std::string_view stateName, float normalizedDuration, int layer, float offset) {
    const int hash = StringToHash(stateName);
    const int li = LayerOf(hash, layer, stateName, "CrossFade");
    if (li < 0) return;
    const auto lu = static_cast<std::size_t>(li);
    const auto& L = runFor_->machine().layers[lu];
    LayerRun& run = layers_[lu];
    int si = 0;
    while (L.states[static_cast<std::size_t>(si)].hash != hash) ++si;
    // A blend already under way ends where it was going.
    if (run.next.state >= 0) {
        run.current = run.next;
        run.next.state = -1;
    }
    // The duration is given in passes of the current state: 0.25 of a state that lasts 2 seconds
    // makes a blend of 0.5 seconds. It is measured after an unfinished blend has been settled
    // above, so the state being left is the right one.
    const float seconds =
        run.current.state >= 0
            ? normalizedDuration * StateLength(L.states[static_cast<std::size_t>(run.current.state)], lu,
                                               static_cast<std::size_t>(run.current.state))
            : 0.0f;
    const double start = std::isfinite(offset) ? offset : 0.0;
    // With no state to blend from, or a duration that is zero, negative or NaN, the new state
    // takes over at once.
    if (!(seconds > 0) || run.current.state < 0) {
        Enter(run.current, si, start);
        return;
    }
    Enter(run.next, si, start);
    run.elapsed = 0;
    run.duration = seconds;
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float offset) {
    const int li = LayerOf(stateHash, layer, {}, "CrossFade");
    if (li < 0) return;
    for (const auto& s : runFor_->machine().layers[static_cast<std::size_t>(li)].states) {
        if (s.hash == stateHash) {
            CrossFade(s.name, normalizedDuration, li, offset);
            return;
        }
    }
}

// Asks quietly: unlike LayerOf, it gives no warning when the state is missing.
bool Animator::HasState(int layer, int stateHash) {
    const Machine* m = Ready();
    if (!m || layer < 0 || static_cast<std::size_t>(layer) >= m->layers.size()) return false;
    for (const auto& s : m->layers[static_cast<std::size_t>(layer)].states) {
        if (s.hash == stateHash) return true;
    }
    return false;
}

int Animator::layerCount() {
    const Machine* m = Ready();
    return m ? static_cast<int>(m->layers.size()) : 0;
}

int Animator::GetLayerIndex(std::string_view layerName) {
    const Machine* m = Ready();
    if (!m) return -1;
    for (std::size_t i = 0; i < m->layers.size(); ++i) {
        if (m->layers[i].name == layerName) return static_cast<int>(i);
    }
    return -1;
}

float Animator::GetLayerWeight(int layer) {
    if (!Ready() || layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return 0;
    // The first layer has full weight whatever its run holds; SetLayerWeight ignores it and
    // Evaluate poses it with 1 as well.
    return layer == 0 ? 1.0f : layers_[static_cast<std::size_t>(layer)].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (!Ready() || layer <= 0 || static_cast<std::size_t>(layer) >= layers_.size()) return;
    // NaN and infinite weights become 0 before the clamp, since clamp would let a NaN through.
    layers_[static_cast<std::size_t>(layer)].weight = std::clamp(std::isfinite(weight) ? weight : 0.0f, 0.0f, 1.0f);
}

bool Animator::IsInTransition(int layer) {
    if (!Ready() || layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return false;
    return layers_[static_cast<std::size_t>(layer)].next.state >= 0;
}

AnimatorStateInfo Animator::Info(int layer, bool next) {
    AnimatorStateInfo info;
    const Machine* m = Ready();
    if (!m || layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return info;
    const auto lu = static_cast<std::size_t>(layer);
    const Slot& slot = next ? layers_[lu].next : layers_[lu].current;
    // An empty slot, such as the next state outside a blend, gives the info as it is constructed.
    if (slot.state < 0) return info;
    const auto su = static_cast<std::size_t>(slot.state);
    const auto& s = m->layers[lu].states[su];
    info.nameHash = s.hash;
    info.name = s.name;
    // Whole passes are kept, so a state in its third pass may report 2.25.
    info.normalizedTime = static_cast<float>(slot.time);
    // Changes with the blend parameter, since StateLength averages the clips by their present
    // weights.
    info.length = StateLength(s, lu, su);
    info.speed = StateSpeed(s);
    info.loop = StateLoops(lu, su);
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) { return Info(layer, false); }
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) { return Info(layer, true); }

// ---- the frame ----

void Animator::BlendWeights(const AnimatorController::State& s) {
    // Fills blend_, which all states share: PoseState and StateLength each call this first, and a
    // loop reading blend_ must not call either of them. At most two neighbouring motions get a
    // weight, and the weights add up to 1.
    const std::size_t n = s.motions.size();
    blend_.assign(n, 0.0f);
    if (n == 0) return;
    if (s.blendParameter < 0 || n == 1) {
        blend_[0] = 1;
        return;
    }
    const float p = values_[static_cast<std::size_t>(s.blendParameter)].f;
    // A NaN parameter fails the comparison and so plays the first motion.
    if (!(p > s.motions.front().threshold)) {
        blend_[0] = 1;
        return;
    }
    if (p >= s.motions.back().threshold) {
        blend_[n - 1] = 1;
        return;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float a = s.motions[i].threshold, b = s.motions[i + 1].threshold;
        if (p >= a && p < b) {
            // With thresholds 0, 2 and 6 and a parameter of 3, u is 0.25: the second motion gets
            // 0.75 and the third 0.25. Equal neighbours cannot divide by zero here, because no
            // value is both at least a and below b.
            const float u = (p - a) / (b - a);
            blend_[i] = 1 - u;
            blend_[i + 1] = u;
            return;
        }
    }
}

float Animator::StateLength(const AnimatorController::State& s, std::size_t layer, std::size_t state) {
    const auto& clips = clips_[layer][state];
    BlendWeights(s);
    double sum = 0, weights = 0;
    for (std::size_t i = 0; i < clips.size() && i < blend_.size(); ++i) {
        const AnimationClip* c = clips[i].clip.Get();
        if (!c || !(blend_[i] > 0)) continue;
        // Clips of 1 and 0.6 seconds at weights 0.75 and 0.25 and time scale 1 make a state of 0.9
        // seconds; a time scale of 2 counts a clip at half its length.
        sum += blend_[i] * c->length() / s.motions[i].timeScale;
        // Only clips that exist are counted, so dividing by this sum keeps a missing one from
        // shortening the state.
        weights += blend_[i];
    }
    // A state without a clip, or with a one-key pose, counts a second a pass.
    const double len = weights > 0 ? sum / weights : 0;
    return len > 1e-4 ? static_cast<float>(len) : 1.0f;
}

float Animator::StateSpeed(const AnimatorController::State& s) const {
    float v = s.speed;
    // The parameter multiplies the state's own speed; a negative product plays the state
    // backwards.
    if (s.speedParameter >= 0) v *= values_[static_cast<std::size_t>(s.speedParameter)].f;
    return v;
}

bool Animator::StateLoops(std::size_t layer, std::size_t state) {
    const auto& clips = clips_[layer][state];
    // The first motion's clip decides for the whole state; if it is missing, the state counts as
    // not looping.
    const AnimationClip* c = clips.empty() ? nullptr : clips.front().clip.Get();
    return c && StateMode(runFor_->machine().layers[layer].states[state], *c) != WrapMode::ClampForever;
}

bool Animator::ConditionsHold(const AnimatorController::Transition& t) const {
    using Mode = AnimatorConditionMode;
    // Conditions are joined by "and", so a transition without any holds at once.
    for (const auto& c : t.conditions) {
        const Value& v = values_[static_cast<std::size_t>(c.parameter)];
        const Type type = runFor_->machine().parameters[static_cast<std::size_t>(c.parameter)].type;
        const float n = type == Type::Int ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case Mode::If: ok = v.b; break;
            case Mode::IfNot: ok = !v.b; break;
            case Mode::Greater: ok = n > c.threshold; break;
            case Mode::Less: ok = n < c.threshold; break;
            // The equality tests compare whole numbers, with the threshold's fraction cut off: 2.7
            // counts as 2.
            case Mode::Equals: ok = v.i == static_cast<int32_t>(c.threshold); break;
            case Mode::NotEqual: ok = v.i != static_cast<int32_t>(c.threshold); break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitReached(const AnimatorController::Transition& t, const Slot& slot, bool loops) const {
    if (!t.hasExitTime) return true;
    const double e = t.exitTime;
    // Here the exit time is a single moment: once the slot is beyond it the answer stays yes, so
    // the conditions may come true later. An exit time of 1 or more counts passes from entry, even
    // in a looping state.
    if (!loops || e >= 1) return slot.time >= e;
    // Looping: the moment each pass goes by e; a state just entered counts
    // from just before its start.
    const double before = slot.fresh ? slot.time - 1e-9 : slot.previous;
    // With e = 0.75, a step from 1.7 to 1.8 goes from floor 0 to floor 1 and counts; the next, to
    // 1.9, stays at 1 and does not. If the conditions fail in that one step, the transition waits
    // for the next pass.
    return slot.time >= e && std::floor(slot.time - e) > std::floor(before - e);
}

// Called only for the transition taken: merely testing one must leave its triggers set, and
// triggers it does not name stay set for others.
void Animator::ConsumeTriggers(const AnimatorController::Transition& t) {
    for (const auto& c : t.conditions) {
        if (runFor_->machine().parameters[static_cast<std::size_t>(c.parameter)].type == Type::Trigger)
            values_[static_cast<std::size_t>(c.parameter)].b = false;
    }
}

void Animator::PoseState(const AnimatorController::State& s, std::size_t layer, std::size_t state, const Slot& slot,
                         float weight, const std::vector<uint8_t>* mask, bool additive) {
    if (s.motions.empty()) return;
    Skeleton& sk = skeleton();
    // Filled again for this state, because a length asked for since may have left another state's
    // weights in blend_.
    BlendWeights(s);
    const auto& clips = clips_[layer][state];
    for (std::size_t i = 0; i < clips.size() && i < blend_.size(); ++i) {
        const AnimationClip* c = clips[i].clip.Get();
        if (!c || !(blend_[i] > 0)) continue;
        // The slot's time is scaled by each clip's own length, which keeps blended clips in phase:
        // at 1.25, a looping clip of 2 seconds is sampled at 0.5 and one of 1 second at 0.25.
        const double len = c->length();
        const WrapMode mode = StateMode(s, *c);
        const float w = blend_[i] * weight;
        if (w > 0) sk.Add(*c, sk.Bind(*c), static_cast<float>(WrapClipTime(slot.time * len, len, mode)), w, mask, additive);
        // A state blending in or out still plays: its events are due at any weight.
        NoteEvents(*c, slot.previous * len, slot.time * len, slot.fresh, mode);
    }
}

void Animator::Evaluate(float dt) {
    const Machine* m = Ready();
    if (!m) return;
    Skeleton& sk = skeleton();
    const float step = dt * speed;
    // Bound before the pose: binding may add bones.
    for (const auto& layer : clips_) {
        for (const auto& state : layer) {
            for (const ClipSlot& c : state) {
                if (const AnimationClip* clip = c.clip.Get()) sk.Bind(*clip);
            }
        }
    }

    auto advance = [&](Slot& slot, std::size_t li) {
        const auto& s = m->layers[li].states[static_cast<std::size_t>(slot.state)];
        // Kept because ExitReached and NoteEvents need the whole span of this step, not just where
        // it ends.
        slot.previous = slot.time;
        // Seconds become passes: 0.1 s at speed 1 in a state of 2 seconds adds 0.05. StateLength
        // falls back to 1 for very short states, so this does not divide by zero.
        slot.time += static_cast<double>(step) * StateSpeed(s) / StateLength(s, li, static_cast<std::size_t>(slot.state));
    };

    sk.BeginPose();
    bool posed = false;
    for (std::size_t li = 0; li < m->layers.size(); ++li) {
        const auto& L = m->layers[li];
        LayerRun& run = layers_[li];
        if (run.current.state < 0) continue;

        // A slot just entered is posed once exactly at its start time and moves from the next
        // frame on.
        if (!run.current.fresh) advance(run.current, li);
        // While a blend runs no transitions are tried; the next chance comes in the frame after it
        // ends.
        if (run.next.state >= 0) {
            if (!run.next.fresh) advance(run.next, li);
            run.elapsed += step;
            if (run.elapsed >= run.duration) {
                // Copied whole, so the state goes on from the time it reached during the blend,
                // and is posed at full weight in this same frame.
                run.current = run.next;
                run.next.state = -1;
            }
        } else {
            const auto cs = static_cast<std::size_t>(run.current.state);
            const bool loops = StateLoops(li, cs);
            const AnimatorController::Transition* taken = nullptr;
            // Any-state transitions come before the state's own, and within each list the first
            // that holds wins, so their order is their priority.
            for (const auto& t : L.anyState) {
                if (t.to == run.current.state && !t.canTransitionToSelf) continue;
                if (ExitReached(t, run.current, loops) && ConditionsHold(t)) {
                    taken = &t;
                    break;
                }
            }
            if (!taken) {
                for (const auto& t : L.states[cs].transitions) {
                    if (ExitReached(t, run.current, loops) && ConditionsHold(t)) {
                        taken = &t;
                        break;
                    }
                }
            }
            if (taken) {
                ConsumeTriggers(*taken);
                // With a duration both states play on side by side from this frame, the new one
                // still at blend 0. Without one the current slot is overwritten before posing, so
                // the new state is already seen in this frame.
                if (taken->duration > 0) {
                    Enter(run.next, taken->to, taken->offset);
                    run.elapsed = 0;
                    run.duration = taken->duration;
                } else {
                    Enter(run.current, taken->to, taken->offset);
                }
            }
        }

        const std::vector<uint8_t>* mask = nullptr;
        if (!L.mask.empty()) {
            // Rebuilt only when the skeleton's bones have changed, since the mask must fit the
            // bones there are now.
            if (run.maskRevision != sk.bonesRevision()) {
                sk.MaskOf(run.maskEntries, run.mask);
                run.maskRevision = sk.bonesRevision();
            }
            mask = &run.mask;
        }
        const float layerWeight = li == 0 ? 1.0f : run.weight;
        // A layer without weight still runs its machine, so it is in the right state when it is
        // faded in, but it poses nothing and notes no events. The marks are cleared here too, or
        // its slots would never advance.
        if (!(layerWeight > 0)) {
            run.current.fresh = false;
            run.next.fresh = false;
            continue;
        }
        // Grows evenly over the duration: 0.1 s into a blend of 0.4 s gives the next state 0.25
        // and leaves the current one 0.75.
        const float blend = run.next.state >= 0 && run.duration > 0 ? std::clamp(run.elapsed / run.duration, 0.0f, 1.0f)
                                                                    : 0.0f;
        sk.BeginLayer();
        PoseState(L.states[static_cast<std::size_t>(run.current.state)], li,
                  static_cast<std::size_t>(run.current.state), run.current, 1 - blend, mask, L.additive);
        if (run.next.state >= 0) {
            PoseState(L.states[static_cast<std::size_t>(run.next.state)], li, static_cast<std::size_t>(run.next.state),
                      run.next, blend, mask, L.additive);
        }
        sk.EndLayer(layerWeight, L.additive);
        posed = true;
        run.current.fresh = false;
        run.next.fresh = false;
    }
    // With no layer posed, the bones are left alone.
    if (posed) sk.Apply();
    // Last, because a receiver may call Play or CrossFade, or change the controller, which would
    // alter the runs and the machine the loop above refers to. It may also destroy this animator,
    // so nothing may use its members after this call.
    DeliverEvents();
}

}  // namespace platform
