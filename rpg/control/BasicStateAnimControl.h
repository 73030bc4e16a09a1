#pragma once
// Feeds a character's animation state machine from its controller each
// frame, paused or not: its speed, its forward and sideways speed in its
// own frame, whether it stands on ground (its own downward probe, which
// ignores its own object and trigger volumes) and its vertical speed in the
// air; on death and restore the death parameters. The machine decides
// which clips play.

#include <string>

#include "foundation/Callbacks.h"
#include "platform/anim/Animator.h"
#include "platform/core/Math.h"
#include "rpg/control/AnimationControlBase.h"

namespace platform {
class SceneObject;
}

namespace nyxGame {

class CharacterControllerBase;

class BasicStateAnimControl : public AnimationControlBase {
    NYX_CLASS(BasicStateAnimControl, AnimationControlBase)
public:
    platform::Ref<platform::Animator> animator;
    platform::Ref<CharacterControllerBase> character;
    // Leave the posing to `animator` alone: an animator of a child model is removed.
    bool useChildAvatar = true;
    // Replaced at start by the radius of the own capsule or sphere volume.
    float groundCheckRadius = 0.5f;
    std::string speedParam = "Speed";
    std::string forwardParam = "Forward";
    std::string leftRightParam = "LeftRight";
    std::string jumpParam = "Jump";
    std::string groundParam = "Grounded";
    std::string onDeathParam = "OnDeath";
    std::string deadParam = "Dead";

    platform::Vector3 velocity{};
    platform::Vector3 localMove{};
    float speedAmount = 0;
    float forwardAmount = 0;
    float leftRightAmount = 0;
    bool grounded = false;
    platform::Ref<platform::SceneObject> _tr;
    // Seconds since the probe last found ground.
    float fallTimer = 0;
    int speedHash = 0;
    int forwardHash = 0;
    int leftRightHash = 0;
    int jumpHash = 0;
    int groundHash = 0;
    int onDeathHash = 0;
    int deadHash = 0;

    // The forward and sideways parameters settle over this many seconds.
    static constexpr float kDampTime = 0.1f;
    // Ground found within this long of leaving it ends a downward speed.
    static constexpr float kLandingGrace = 0.5f;
    // At most this many hits of the probe are looked at.
    static constexpr int kProbeHits = 5;

    void OnCreated() override;
    void OnStarted() override;
    void OnRemoved() override;
    void FrameStep() override;

    void OnDeath(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);
    void OnRestore(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);

private:
    // Ground below within twice the probe's radius.
    bool ProbeGround();
    nyxCommon::GeneralCallback DeathHook();
    nyxCommon::GeneralCallback RestoreHook();

    bool ready_ = false;
};

}  // namespace nyxGame
