/*
 * Describes the animation types to the platform's registry, so that they can be found by their
 * engine names. Each call ties a C++ type to a qualified name, the module and its members: stored
 * values through member pointers, computed ones through read-only getters. The clip player's types
 * come first, then the parts of an animator controller from parameters and conditions up to
 * layers, and the Animator last. The quoted names are separate from the C++ ones, so renaming a
 * member leaves its registered name unchanged.
 */
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/PlatformTypes.h"
#include "platform/core/Registry.h"

namespace platform {

void registerAnimTypes(Registry& r) {
    const char* M = kEngineModule;
    // The module is added before the types that name it.
    r.AddModule(M, "Engine, Version=1.0.0.0, Culture=neutral", "Engine");

    // Once and Clamp share the value 1, so the number alone cannot tell them apart.
    r.Enum<WrapMode>("Engine.WrapMode", M,
                     {{"Default", 0}, {"Once", 1}, {"Clamp", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}});
    // These numbers repeat the ones in the enum's declaration, as do those of QueueMode below. A
    // value changed in one place must be changed in the other.
    r.Enum<PlayMode>("Engine.PlayMode", M, {{"StopSameLayer", 0}, {"StopAll", 4}});
    r.Enum<QueueMode>("Engine.QueueMode", M, {{"CompleteOthers", 0}, {"PlayNow", 2}});
    r.Enum<AnimationBlendMode>("Engine.AnimationBlendMode", M, {{"Blend", 0}, {"Additive", 1}});
    r.Class<AnimationEvent>("Engine.AnimationEvent", M)
        .Field("time", &AnimationEvent::time)
        .Field("functionName", &AnimationEvent::functionName)
        .Field("parameter", &AnimationEvent::parameter);
    // The length is worked out by a method and has no setter here, so it is offered for reading
    // only.
    r.Class<AnimationClip>("Engine.AnimationClip", M)
        .Field("wrapMode", &AnimationClip::wrapMode)
        .Field("events", &AnimationClip::events)
        .ReadOnlyProperty("length", [](const AnimationClip& c) { return c.length(); });
    // Only the settings are registered. The running states, with their times, weights and queue
    // order, are left out, and isPlaying is asked of the player on each read.
    r.Class<Animation>("Engine.Animation", M)
        .Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode)
        .ReadOnlyProperty("isPlaying", [](const Animation& a) { return a.isPlaying(); });

    // The values have gaps, so they are not positions in the list: Trigger is the fourth entry but
    // has the value 9.
    r.Enum<AnimatorControllerParameterType>("Engine.AnimatorControllerParameterType", M,
                                            {{"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9}});
    // The value 5 is skipped, so Equals is 6 and not the next number after Less.
    r.Enum<AnimatorConditionMode>(
        "Engine.AnimatorConditionMode", M,
        {{"If", 1}, {"IfNot", 2}, {"Greater", 3}, {"Less", 4}, {"Equals", 6}, {"NotEqual", 7}});
    r.Enum<AnimatorLayerBlendingMode>("Engine.AnimatorLayerBlendingMode", M, {{"Override", 0}, {"Additive", 1}});
    // The member is called defaultValue because `default` is a reserved word in C++; the
    // registered name has no such limit.
    r.Class<AnimatorControllerParameter>("Engine.AnimatorControllerParameter", M)
        .Field("name", &AnimatorControllerParameter::name)
        .Field("type", &AnimatorControllerParameter::type)
        .Field("default", &AnimatorControllerParameter::defaultValue);
    r.Class<AnimatorCondition>("Engine.AnimatorCondition", M)
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("mode", &AnimatorCondition::mode)
        .Field("threshold", &AnimatorCondition::threshold);
    // Only the target is registered. Where a transition starts follows from the list that holds
    // it: a state's own transitions or the layer's anyStateTransitions.
    r.Class<AnimatorStateTransition>("Engine.AnimatorStateTransition", M)
        .Field("to", &AnimatorStateTransition::to)
        .Field("conditions", &AnimatorStateTransition::conditions)
        .Field("hasExitTime", &AnimatorStateTransition::hasExitTime)
        .Field("exitTime", &AnimatorStateTransition::exitTime)
        .Field("duration", &AnimatorStateTransition::duration)
        .Field("offset", &AnimatorStateTransition::offset)
        .Field("canTransitionToSelf", &AnimatorStateTransition::canTransitionToSelf);
    r.Class<BlendTreeChild>("Engine.BlendTreeChild", M)
        .Field("clip", &BlendTreeChild::clip)
        .Field("threshold", &BlendTreeChild::threshold)
        .Field("timeScale", &BlendTreeChild::timeScale);
    // The registered child holds a clip and no tree of its own, so trees described here are one
    // level deep.
    r.Class<BlendTree>("Engine.BlendTree", M)
        .Field("parameter", &BlendTree::parameter)
        .Field("children", &BlendTree::children);
    r.Class<AnimatorState>("Engine.AnimatorState", M)
        .Field("name", &AnimatorState::name)
        .Field("clip", &AnimatorState::clip)
        .Field("blendTree", &AnimatorState::blendTree)
        .Field("speed", &AnimatorState::speed)
        .Field("speedParameter", &AnimatorState::speedParameter)
        .Field("wrapMode", &AnimatorState::wrapMode)
        .Field("transitions", &AnimatorState::transitions);
    r.Class<AnimatorControllerLayer>("Engine.AnimatorControllerLayer", M)
        .Field("name", &AnimatorControllerLayer::name)
        .Field("weight", &AnimatorControllerLayer::weight)
        .Field("blending", &AnimatorControllerLayer::blending)
        .Field("mask", &AnimatorControllerLayer::mask)
        .Field("defaultState", &AnimatorControllerLayer::defaultState)
        .Field("states", &AnimatorControllerLayer::states)
        .Field("anyStateTransitions", &AnimatorControllerLayer::anyStateTransitions);
    r.Class<AnimatorController>("Engine.AnimatorController", M)
        .Field("parameters", &AnimatorController::parameters)
        .Field("layers", &AnimatorController::layers);
    r.Class<Animator>("Engine.Animator", M)
        .Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion);
}

}  // namespace platform
