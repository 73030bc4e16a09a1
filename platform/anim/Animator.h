#pragma once
// Runs a state machine asset on an object: holds the machine's parameter
// values and, per layer, the current state, its normalised time and the
// transition in progress. Every frame, after the frame steps, it advances
// each layer, takes the first transition whose conditions hold (any-state
// ones first), blends the states' clips and poses the bones.

#include <limits>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationPlayer.h"
#include "platform/anim/AnimatorController.h"

namespace platform {

struct AnimatorStateInfo {
    int nameHash = 0;            // 0: no state
    std::string_view name;       // the state's name, kept by the machine asset
    float normalizedTime = 0;    // whole passes in front of the point: 2.25 is a quarter into the third
    float length = 0;            // seconds of one pass
    float speed = 1;
    bool loop = false;
    bool IsName(std::string_view n) const { return !n.empty() && n == name; }
};

class Animator final : public AnimationPlayer {
    NYX_CLASS(Animator, AnimationPlayer)
public:
    Ref<AnimatorController> runtimeAnimatorController;
    float speed = 1;
    // Motion from the clips stays on the bones; the object itself is only
    // ever moved by its own code. Kept for code that switches it.
    bool applyRootMotion = false;

    static int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

    void OnDisabledStep() override;

    // Parameters by name or by hash. A name the machine lacks, or one of
    // another kind, is warned about once and otherwise ignored.
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    // Moves toward the value, damped over `dampTime` seconds, by one step of `deltaTime`.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void SetFloat(int id, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name);
    float GetFloat(int id);
    void SetInt(std::string_view name, int32_t value);
    void SetInt(int id, int32_t value);
    int32_t GetInt(std::string_view name);
    int32_t GetInt(int id);
    void SetBool(std::string_view name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name);
    bool GetBool(int id);
    // A trigger stays set until a transition that tests it is taken.
    void SetTrigger(std::string_view name);
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int id);

    // Switches to the state at once. Layer -1: the first layer holding it.
    // Without a normalised time a state already playing keeps its time and
    // another starts from its beginning.
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kNoTime);
    // Blends from the current state to this one over a duration in
    // normalised time of the current state.
    void CrossFade(std::string_view stateName, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime);
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedTimeOffset = kNoTime);

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    // The state being blended to; a zero hash when there is no transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    bool IsInTransition(int layer);
    bool HasState(int layer, int stateHash);
    int layerCount();
    int GetLayerIndex(std::string_view layerName);
    float GetLayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);

protected:
    void Evaluate(float dt) override;

private:
    using Machine = AnimatorController::Machine;
    struct Value {
        float f = 0;
        int32_t i = 0;
        bool b = false;
        float velocity = 0;  // of a damped float
    };
    struct Slot {
        int state = -1;
        double time = 0;       // normalised
        double previous = 0;   // normalised time before this frame's step
        bool fresh = false;    // entered since the last step
    };
    struct LayerRun {
        Slot current;
        Slot next;  // state -1: no transition
        float elapsed = 0;
        float duration = 0;
        float weight = 1;
        std::vector<uint8_t> mask;
        uint32_t maskRevision = UINT32_MAX;
        std::vector<BoneMaskEntry> maskEntries;
    };
    struct ClipSlot {
        Ref<AnimationClip> clip;
    };

    // The machine as last run; none when there is no asset.
    const Machine* Ready();
    void Start(const Machine& m, bool keepValues);
    int ParameterIndex(int hash, std::string_view name, AnimatorControllerParameterType type);
    Value* Parameter(int hash, std::string_view name, AnimatorControllerParameterType type);
    void Damp(Value& v, float target, float dampTime, float deltaTime);
    int LayerOf(int stateHash, int layer, std::string_view nameForLog, const char* call);
    void Enter(Slot& slot, int state, double normalizedTime);
    float StateLength(const AnimatorController::State& s, std::size_t layer, std::size_t state);
    float StateSpeed(const AnimatorController::State& s) const;
    bool ConditionsHold(const AnimatorController::Transition& t) const;
    bool ExitReached(const AnimatorController::Transition& t, const Slot& slot, bool loops) const;
    void ConsumeTriggers(const AnimatorController::Transition& t);
    bool StateLoops(std::size_t layer, std::size_t state);
    void BlendWeights(const AnimatorController::State& s);
    void PoseState(const AnimatorController::State& s, std::size_t layer, std::size_t state, const Slot& slot,
                   float weight, const std::vector<uint8_t>* mask, bool additive);
    AnimatorStateInfo Info(int layer, bool next);
    void Warn(int hash, const std::string& what);

    AnimatorController* runFor_ = nullptr;
    uint32_t runRevision_ = 0;
    bool restart_ = false;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    // One clip per motion of every state, found by name once per start.
    std::vector<std::vector<std::vector<ClipSlot>>> clips_;
    std::vector<float> blend_;  // weights of a blend tree's children, reused
    std::vector<int> warned_;   // hashes already warned about
};

}  // namespace platform
