#pragma once
// Animates a character on the clip player from its controller: idle below
// a speed, a directional move set chosen by speed, jump, fall and land
// around a jump, death on death. Groups of clips can be switched at run
// time, and block programs can take over and play any clip until something
// returns the driver to Normal. Optionally it twists the lower body towards
// a diagonal while the upper body turns back, after the clips each frame.
//
// "Fall" and "Land" are its own steps, called by name after a delay.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Callbacks.h"
#include "platform/anim/Animation.h"
#include "platform/core/Math.h"
#include "rpg/control/AnimationControlBase.h"
#include "rpg/control/LegacyAnimGroup.h"

namespace platform {
class SceneObject;
}

namespace nyxGame {

class CharacterControllerBase;

class LegacyAnimControl : public AnimationControlBase {
    NYX_CLASS(LegacyAnimControl, AnimationControlBase)
public:
    enum class State : int32_t { Normal = 0, Jumping = 1, Falling = 2, Landing = 3, Death = 4, Controlled = 5 };

    platform::Ref<platform::Animation> ani;
    platform::Ref<CharacterControllerBase> chara;
    float minSpeedDetect = 0.2f;
    bool useBodyRot = false;
    platform::Ref<platform::SceneObject> bip;
    platform::Ref<platform::SceneObject> spine;
    std::vector<std::shared_ptr<LegacyAnimGroup>> aniGroups;
    State state = State::Normal;
    // The character's object.
    platform::Ref<platform::SceneObject> _tr;
    platform::Vector3 movement{};
    float speed = 0;
    // Speed of the last clip choice; -9999 forces a new choice.
    float prevSpeedDetect = 0;
    bool doBodyRotate = false;
    float bodyRotate = 0;
    float currentRotation = 0;
    float lowerBodyRotSpeed = 6;
    bool canLand = false;
    std::shared_ptr<LegacyAnimGroup> curr;

    static constexpr float kForceChoice = -9999;

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void FrameStep() override;
    void LateFrameStep() override;
    void PhysicsStep() override;

    void GoIdle();
    void PlayAnimation(std::string_view name, bool queued, platform::QueueMode queueMode, platform::PlayMode playMode);
    void CrossfadeAnimation(std::string_view name, float fadeLength, bool queued, platform::QueueMode queueMode,
                            platform::PlayMode playMode);
    void BlendAnimation(std::string_view name, float targetWeight, float fadeLength);
    bool SetActiveGroup(std::string_view name);

    // Hooks on the controller: its jump (the wind-up in seconds is returned),
    // death and restore.
    platform::Variant OnJump(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    void OnDeath(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    void OnRestore(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    // Delayed steps of the jump.
    void Fall();
    void Land();

private:
    void ChooseMoveClip();
    void StartLanding();
    nyxCommon::GeneralCallback DeathHook();
    nyxCommon::GeneralCallback RestoreHook();

    // Started with an animation player, a controller and valid idle clips.
    bool ready_ = false;
    // The movement of the last clip choice in the character's own frame: an
    // equal speed in another direction still chooses again.
    platform::Vector3 prevLocalMove_{};
};

}  // namespace nyxGame
