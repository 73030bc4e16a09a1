#pragma once
// A parameter-driven state machine, authored as a content asset: named
// float, int, bool and trigger parameters; layers of states, each state
// playing a clip or a 1D blend tree of clips; transitions between states
// (and from any state) taken when their conditions hold, optionally at an
// exit time, blending over a duration. Animators run it.
//
//   {"type": "Engine.AnimatorController", "name": "Humanoid", "fields": {
//     "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Die", "type": "Trigger"}],
//     "layers": [{"name": "Base", "defaultState": "Idle",
//       "states": [
//         {"name": "Idle", "clip": "idle",
//          "transitions": [{"to": "Move", "duration": 0.2,
//                           "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.1}]}]},
//         {"name": "Move", "blendTree": {"parameter": "Speed",
//          "children": [{"clip": "walk", "threshold": 1}, {"clip": "run", "threshold": 4}]}}],
//       "anyStateTransitions": [{"to": "Dead", ...}]}]}}

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Engine.h"

namespace platform {

// The integer that stands for a state or parameter name: the same name
// always gives the same number, and only the empty name gives 0.
int32_t AnimatorNameHash(std::string_view name);

enum class AnimatorControllerParameterType : int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
// If and IfNot read a bool or a trigger; Greater and Less a float or an
// int; Equals and NotEqual an int.
enum class AnimatorConditionMode : int32_t { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
// An additive layer adds its clips' differences from their first keys.
enum class AnimatorLayerBlendingMode : int32_t { Override = 0, Additive = 1 };

class AnimatorControllerParameter : public Reflected {
    NYX_CLASS(AnimatorControllerParameter, Reflected)
public:
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    Variant defaultValue;  // none: 0, or false
};

class AnimatorCondition : public Reflected {
    NYX_CLASS(AnimatorCondition, Reflected)
public:
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

class AnimatorStateTransition : public Reflected {
    NYX_CLASS(AnimatorStateTransition, Reflected)
public:
    std::string to;
    std::vector<std::shared_ptr<AnimatorCondition>> conditions;  // all must hold
    // On a looping state an exit time below 1 lets the transition be taken
    // as each pass goes by that point; otherwise any time from it on.
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the state left
    float duration = 0.25f;  // seconds of blending
    float offset = 0;        // normalised time the next state starts at
    // Any-state transitions only: whether one may restart the state it leads to.
    bool canTransitionToSelf = false;
};

class BlendTreeChild : public Reflected {
    NYX_CLASS(BlendTreeChild, Reflected)
public:
    std::string clip;
    float threshold = 0;
    float timeScale = 1;
};

// Blends its children by where a float parameter lies between their thresholds.
class BlendTree : public Reflected {
    NYX_CLASS(BlendTree, Reflected)
public:
    std::string parameter;
    std::vector<std::shared_ptr<BlendTreeChild>> children;
};

class AnimatorState : public Reflected {
    NYX_CLASS(AnimatorState, Reflected)
public:
    std::string name;
    std::string clip;                      // a clip asset's name,
    std::shared_ptr<BlendTree> blendTree;  // or a blend tree; neither: the state poses nothing
    float speed = 1;
    std::string speedParameter;  // a float parameter the speed is multiplied by; empty: none
    // Loop or PingPong repeat; any other mode holds the last pose once
    // through. Default: as the clip says (clips read from glTF say nothing).
    WrapMode wrapMode = WrapMode::Default;
    std::vector<std::shared_ptr<AnimatorStateTransition>> transitions;  // tried in order
};

class AnimatorControllerLayer : public Reflected {
    NYX_CLASS(AnimatorControllerLayer, Reflected)
public:
    std::string name;
    float weight = 1;  // the first layer always weighs 1
    AnimatorLayerBlendingMode blending = AnimatorLayerBlendingMode::Override;
    // Bone paths the layer is limited to, each with what lies below it; empty: every bone.
    std::vector<std::string> mask;
    std::string defaultState;  // empty: the first state
    std::vector<std::shared_ptr<AnimatorState>> states;
    std::vector<std::shared_ptr<AnimatorStateTransition>> anyStateTransitions;  // tried before the state's own
};

class AnimatorController final : public Asset {
    NYX_CLASS(AnimatorController, Asset)
public:
    std::vector<std::shared_ptr<AnimatorControllerParameter>> parameters;
    std::vector<std::shared_ptr<AnimatorControllerLayer>> layers;

    // Checks the machine and makes the form animators run; what does not
    // hold together is reported and left out. Content calls it with the
    // file's report; OnLoaded with the log.
    void CheckContent(const ContentReport& report) override;
    void OnLoaded() override;
    // Makes the run form again after the authored fields were changed in code.
    void Rebuild();

    // ---- The run form: names resolved to indexes, ready for every frame ----
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
        float defaultFloat = 0;
        int32_t defaultInt = 0;
        bool defaultBool = false;
    };
    struct Condition {
        int parameter = -1;
        AnimatorConditionMode mode = AnimatorConditionMode::If;
        float threshold = 0;
    };
    struct Transition {
        int to = -1;
        bool hasExitTime = false;
        float exitTime = 1;
        float duration = 0;
        float offset = 0;
        bool canTransitionToSelf = false;
        std::vector<Condition> conditions;
    };
    struct Motion {
        std::string clipName;
        float threshold = 0;
        float timeScale = 1;
    };
    struct State {
        std::string name;
        int hash = 0;
        std::vector<Motion> motions;  // one clip, or the blend tree's children by threshold
        int blendParameter = -1;      // -1: a single clip (or none)
        float speed = 1;
        int speedParameter = -1;
        WrapMode wrapMode = WrapMode::Default;
        std::vector<Transition> transitions;
    };
    struct Layer {
        std::string name;
        float weight = 1;
        bool additive = false;
        std::vector<std::string> mask;
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyState;
    };
    struct Machine {
        std::vector<Parameter> parameters;
        std::vector<Layer> layers;
    };
    const Machine& machine();
    // Moves on with every build, so animators running the old form start again.
    uint32_t revision() const { return revision_; }

private:
    void Build(const ContentReport& report);
    Machine machine_;
    bool built_ = false;
    uint32_t revision_ = 0;
};

}  // namespace platform
