/*
 * Turns the authored parameters and layers of a controller into one flat machine in which names
 * have become indexes and hashes. Parameters must be built before layers, because blend trees,
 * speeds and conditions look them up in the machine being filled; within a layer, states come
 * before transitions for the same reason. An unusable entry is reported with its path, then
 * dropped or given a fallback, and the build carries on, so a machine results even from faulty
 * content. The machine is built on load or on first use, and each build raises the revision.
 */
#include "platform/anim/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace platform {

// An empty name gives 0, which AnimatorStateInfo uses for "no state". Results with the top bit set
// come out negative: "a" hashes to 0xE40C292C, so callers must not take a negative id as invalid.
int32_t AnimatorNameHash(std::string_view name) {
    if (name.empty()) return 0;
    // 32-bit FNV-1a over the UTF-8 bytes.
    uint32_t h = 2166136261u;
    // The bytes must be unsigned: a signed char of 0x80 or above would be sign-extended and flip
    // the upper 24 bits too, giving another hash for non-ASCII names.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    if (h == 0) h = 1;  // 0 stays "no name"
    return static_cast<int32_t>(h);
}

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

const char* TypeName(Type t) {
    switch (t) {
        case Type::Float: return "Float";
        case Type::Int: return "Int";
        case Type::Bool: return "Bool";
        case Type::Trigger: return "Trigger";
    }
    // Reached only by a value outside the enum, since each named type returns above.
    return "?";
}

const char* ModeName(Mode m) {
    switch (m) {
        case Mode::If: return "If";
        case Mode::IfNot: return "IfNot";
        case Mode::Greater: return "Greater";
        case Mode::Less: return "Less";
        case Mode::Equals: return "Equals";
        case Mode::NotEqual: return "NotEqual";
    }
    return "?";
}

// Decides which tests a parameter type allows. Equals and NotEqual take Int alone, so a Float can
// be tested only with Greater or Less, and a Trigger is tested like a Bool.
bool ModeFits(Mode m, Type t) {
    switch (m) {
        case Mode::If:
        case Mode::IfNot: return t == Type::Bool || t == Type::Trigger;
        case Mode::Greater:
        case Mode::Less: return t == Type::Float || t == Type::Int;
        case Mode::Equals:
        case Mode::NotEqual: return t == Type::Int;
    }
    return false;
}

// The wording for a refusal by ModeFits; a change to the pairs allowed there has to be repeated
// here or the report misleads.
const char* ModeWants(Mode m) {
    switch (m) {
        case Mode::If:
        case Mode::IfNot: return "a Bool or Trigger parameter";
        case Mode::Greater:
        case Mode::Less: return "a Float or Int parameter";
        default: return "an Int parameter";
    }
}

// Extends a report path by an index: "fields.layers" and 2 give "fields.layers[2]".
std::string At(const std::string& where, std::size_t i) { return where + "[" + FormatInt(i) + "]"; }

// Holds references only, so it must not outlive the report callback or the machine passed to
// Build.
struct Builder {
    const AnimatorController::ContentReport& report;
    AnimatorController::Machine& m;

    // The index is into the built list, not the authored one: if authored entry 0 was rejected,
    // entry 1 is found at 0. Conditions, speeds and blend trees store this index, so the built
    // list must not be reordered afterwards.
    int FindParameter(std::string_view name) const {
        for (std::size_t i = 0; i < m.parameters.size(); ++i) {
            if (m.parameters[i].name == name) return static_cast<int>(i);
        }
        return -1;
    }

    void Parameters(const std::vector<std::shared_ptr<AnimatorControllerParameter>>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = At("fields.parameters", i);
            const auto& p = list[i];
            if (!p) {
                report(where, "expected a parameter");
                continue;
            }
            if (p->name.empty()) {
                report(where + ".name", "a parameter needs a name");
                continue;
            }
            // The first parameter of a name wins; a later one is dropped even if its type differs.
            if (FindParameter(p->name) >= 0) {
                report(where + ".name", "a second parameter named " + p->name);
                continue;
            }
            AnimatorController::Parameter out;
            out.name = p->name;
            out.hash = AnimatorNameHash(p->name);
            out.type = p->type;
            const Variant& d = p->defaultValue;
            if (!d.IsNone()) {
                const auto* f = d.Get<float>();
                const auto* n = d.Get<int32_t>();
                const auto* b = d.Get<bool>();
                bool fit = false;
                switch (p->type) {
                    case Type::Float:
                        // An integer also serves as a Float default, so 3 becomes 3.0f. The
                        // reverse is refused: a float given for an Int is reported and 0 is used.
                        fit = f || n;
                        out.defaultFloat = f ? *f : n ? static_cast<float>(*n) : 0.0f;
                        break;
                    case Type::Int:
                        fit = n != nullptr;
                        out.defaultInt = n ? *n : 0;
                        break;
                    case Type::Bool:
                    case Type::Trigger:
                        fit = b != nullptr;
                        out.defaultBool = b && *b;
                        break;
                }
                // A default of the wrong kind costs only the default. The parameter is still added
                // below, so conditions that name it keep working.
                if (!fit) {
                    report(where + ".default", std::string("expected ") +
                                                   (p->type == Type::Float  ? "a number"
                                                    : p->type == Type::Int ? "an integer"
                                                                           : "true or false") +
                                                   " for a " + TypeName(p->type) + " parameter");
                }
            }
            m.parameters.push_back(std::move(out));
        }
    }

    // A float parameter by name for a blend tree or a speed; -1 with a report when there is none.
    int FloatParameter(const std::string& name, const std::string& where, const char* user) {
        const int i = FindParameter(name);
        if (i < 0) {
            report(where, "no parameter named " + name);
            return -1;
        }
        if (m.parameters[static_cast<std::size_t>(i)].type != Type::Float) {
            report(where, std::string(user) + " needs a Float parameter; " + name + " is a " +
                              TypeName(m.parameters[static_cast<std::size_t>(i)].type));
            return -1;
        }
        return i;
    }

    // Fills the state's motions from its clip or its blend tree. A single clip becomes one motion
    // with threshold 0 and time scale 1. When neither is usable the list stays empty, and the
    // caller keeps the state all the same.
    void Motions(const AnimatorState& s, AnimatorController::State& out, const std::string& where) {
        if (!s.clip.empty() && s.blendTree) {
            report(where + ".blendTree", "a state plays a clip or a blend tree, not both; the clip is played");
        }
        if (!s.clip.empty()) {
            out.motions.push_back({s.clip, 0, 1});
            return;
        }
        if (!s.blendTree) return;
        const BlendTree& tree = *s.blendTree;
        const std::string treeWhere = where + ".blendTree";
        const int param = FloatParameter(tree.parameter, treeWhere + ".parameter", "a blend tree");
        if (param < 0) return;
        for (std::size_t i = 0; i < tree.children.size(); ++i) {
            const auto& c = tree.children[i];
            const std::string childWhere = At(treeWhere + ".children", i);
            if (!c || c->clip.empty()) {
                report(childWhere + (c ? ".clip" : ""), "a blend tree child needs a clip");
                continue;
            }
            // A NaN threshold would also break the ordering that the sort below relies on.
            if (!std::isfinite(c->threshold)) {
                report(childWhere + ".threshold", "expected a finite number");
                continue;
            }
            // The test is false for NaN as well as for 0 and below, so each of these becomes 1.
            // Unlike a bad threshold, a bad time scale does not drop the child.
            out.motions.push_back({c->clip, c->threshold, c->timeScale > 0 ? c->timeScale : 1.0f});
            if (!(c->timeScale > 0)) report(childWhere + ".timeScale", "expected a time scale above 0; 1 is used");
        }
        if (out.motions.empty()) {
            report(treeWhere + ".children", "a blend tree needs at least one child with a clip");
            return;
        }
        // Authored thresholds 5, 0, 2 end up as 0, 2, 5. Children with equal thresholds keep their
        // authored order.
        std::stable_sort(out.motions.begin(), out.motions.end(),
                         [](const auto& a, const auto& b) { return a.threshold < b.threshold; });
        // Set last, so a state that gets its blend parameter here has at least one motion and its
        // motions are in threshold order.
        out.blendParameter = param;
    }

    // False (with the report) when the transition cannot be used.
    bool Transition(const AnimatorStateTransition& t, const std::vector<std::string>& names, const std::string& where,
                    AnimatorController::Transition& out) {
        auto target = std::find(names.begin(), names.end(), t.to);
        if (target == names.end()) {
            report(where + ".to", t.to.empty() ? std::string("a transition needs a state to go to")
                                               : "no state named " + t.to + " in this layer");
            return false;
        }
        // The position in names serves as the state index because Layers appends to names and to
        // the layer's states together.
        out.to = static_cast<int>(target - names.begin());
        // One bad condition rejects the whole transition. Dropping just that condition would leave
        // a transition that is taken more readily than authored. On failure the output may be
        // partly filled, so the caller has to discard it.
        for (std::size_t i = 0; i < t.conditions.size(); ++i) {
            const auto& c = t.conditions[i];
            const std::string cw = At(where + ".conditions", i);
            if (!c) {
                report(cw, "expected a condition");
                return false;
            }
            const int p = FindParameter(c->parameter);
            if (p < 0) {
                report(cw + ".parameter", c->parameter.empty() ? std::string("a condition needs a parameter")
                                                               : "no parameter named " + c->parameter);
                return false;
            }
            const Type type = m.parameters[static_cast<std::size_t>(p)].type;
            if (!ModeFits(c->mode, type)) {
                report(cw + ".mode", std::string(ModeName(c->mode)) + " needs " + ModeWants(c->mode) + "; " +
                                         c->parameter + " is a " + TypeName(type));
                return false;
            }
            out.conditions.push_back({p, c->mode, c->threshold});
        }
        // With neither, nothing would hold the transition back.
        if (out.conditions.empty() && !t.hasExitTime) {
            report(where, "a transition needs a condition or an exit time");
            return false;
        }
        // Written as a negated comparison so that NaN is refused too. The exit time is checked
        // only when it is in use.
        if (t.hasExitTime && !(t.exitTime >= 0)) {
            report(where + ".exitTime", "expected an exit time of 0 or more");
            return false;
        }
        out.hasExitTime = t.hasExitTime;
        out.exitTime = t.exitTime;
        out.duration = t.duration;
        // Negative, NaN and infinite durations fall back to 0, and the transition is kept.
        if (!(t.duration >= 0) || !std::isfinite(t.duration)) {
            report(where + ".duration", "expected a duration of 0 or more seconds; 0 is used");
            out.duration = 0;
        }
        out.offset = std::isfinite(t.offset) ? t.offset : 0.0f;
        out.canTransitionToSelf = t.canTransitionToSelf;
        return true;
    }

    void Layers(const std::vector<std::shared_ptr<AnimatorControllerLayer>>& list) {
        for (std::size_t li = 0; li < list.size(); ++li) {
            const std::string where = At("fields.layers", li);
            // The reference stays valid for the whole pass, as the layer list grows only here, at
            // the start of each pass.
            AnimatorController::Layer& out = m.layers.emplace_back();  // kept even when empty: indexes stay
            const auto& l = list[li];
            if (!l) {
                report(where, "expected a layer");
                continue;
            }
            out.name = l->name;
            // The first layer has weight 1 whatever was authored. For the others the finite test
            // comes before the clamp, because clamp would let NaN through: 1.7 becomes 1 and NaN
            // becomes 0.
            out.weight = li == 0 ? 1.0f : std::clamp(std::isfinite(l->weight) ? l->weight : 0.0f, 0.0f, 1.0f);
            out.additive = l->blending == AnimatorLayerBlendingMode::Additive;
            out.mask = l->mask;

            // States first, so that transitions can name any of them.
            std::vector<std::string> names;
            // Names, sources, wheres and the built states grow in step and share one index. If
            // authored state 0 is rejected, state 1 is built at index 0, while its entry in wheres
            // still says states[1], so reports point at the authored place. The raw pointers
            // borrow from the layer's shared pointers.
            std::vector<const AnimatorState*> sources;
            std::vector<std::string> wheres;
            for (std::size_t si = 0; si < l->states.size(); ++si) {
                const std::string sw = At(where + ".states", si);
                const auto& s = l->states[si];
                if (!s) {
                    report(sw, "expected a state");
                    continue;
                }
                if (s->name.empty()) {
                    report(sw + ".name", "a state needs a name");
                    continue;
                }
                if (std::find(names.begin(), names.end(), s->name) != names.end()) {
                    report(sw + ".name", "a second state named " + s->name + " in this layer");
                    continue;
                }
                AnimatorController::State st;
                st.name = s->name;
                st.hash = AnimatorNameHash(s->name);
                // Only non-finite speeds are replaced; zero and negative ones pass through.
                st.speed = std::isfinite(s->speed) ? s->speed : 1.0f;
                st.wrapMode = s->wrapMode;
                if (!s->speedParameter.empty()) {
                    st.speedParameter = FloatParameter(s->speedParameter, sw + ".speedParameter", "a speed");
                }
                // A state is added below even if its motions or speed parameter were refused, so
                // transitions to it still resolve.
                Motions(*s, st, sw);
                names.push_back(s->name);
                sources.push_back(s.get());
                wheres.push_back(sw);
                out.states.push_back(std::move(st));
            }
            // Skips the any-state transitions and the default state as well, since there is no
            // state for them to name.
            if (out.states.empty()) {
                report(where + ".states", "a layer needs at least one state");
                continue;
            }
            for (std::size_t si = 0; si < out.states.size(); ++si) {
                const auto& list2 = sources[si]->transitions;
                for (std::size_t ti = 0; ti < list2.size(); ++ti) {
                    const std::string tw = At(wheres[si] + ".transitions", ti);
                    if (!list2[ti]) {
                        report(tw, "expected a transition");
                        continue;
                    }
                    AnimatorController::Transition t;
                    // Authored order is kept among the accepted transitions; it matters because
                    // the animator takes the first one whose conditions hold.
                    if (Transition(*list2[ti], names, tw, t)) out.states[si].transitions.push_back(std::move(t));
                }
            }
            for (std::size_t ti = 0; ti < l->anyStateTransitions.size(); ++ti) {
                const std::string tw = At(where + ".anyStateTransitions", ti);
                if (!l->anyStateTransitions[ti]) {
                    report(tw, "expected a transition");
                    continue;
                }
                AnimatorController::Transition t;
                if (Transition(*l->anyStateTransitions[ti], names, tw, t)) out.anyState.push_back(std::move(t));
            }
            // An empty name is accepted without a report and leaves the index at its initial
            // value, as an unknown name does after its report.
            if (!l->defaultState.empty()) {
                auto d = std::find(names.begin(), names.end(), l->defaultState);
                if (d == names.end()) {
                    report(where + ".defaultState", "no state named " + l->defaultState + " in this layer; " +
                                                        names.front() + " is used");
                } else {
                    out.defaultState = static_cast<int>(d - names.begin());
                }
            }
        }
    }
};

}  // namespace

// Starts from an empty machine; otherwise the parameters of the last build would be reported as
// duplicates. The old contents are destroyed, so pointers and indexes into them must be dropped
// when the revision changes. The built flag is set even after reports, which keeps faulty content
// from being rebuilt and reported on each access.
void AnimatorController::Build(const ContentReport& report) {
    machine_ = {};
    Builder b{report, machine_};
    b.Parameters(parameters);
    b.Layers(layers);
    built_ = true;
    ++revision_;
}

// Also leaves the result in place as the current machine, so a later load finds it built and does
// not log the same problems again.
void AnimatorController::CheckContent(const ContentReport& report) { Build(report); }

void AnimatorController::OnLoaded() {
    if (!built_) Rebuild();
}

// Builds unconditionally, sending each report to the error log under the controller's name.
void AnimatorController::Rebuild() {
    Build([this](const std::string& where, const std::string& what) {
        Log::Error("[Animator] " + name() + ": " + where + ": " + what, this);
    });
}

// Covers a controller used before it was loaded. Once built, later edits to the parameters or
// layers have no effect until the next build, which overwrites the object this reference points
// to.
const AnimatorController::Machine& AnimatorController::machine() {
    if (!built_) Rebuild();
    return machine_;
}

}  // namespace platform
