#pragma once
// Moves the player seen from behind on the object's character capsule, with
// a gravity of its own. The forward axis moves along the character's own
// facing (slower backwards), the sidestep axis strafes, turn keys or a held
// mouse button turn it about its up axis (the turn keys then strafe), the
// gamepad's axes stand in for the keyboard's while those read nothing, and
// a jump button jumps after the wind-up the animation driver asks for.
// Skills and the interaction approach steer it with requested moves and
// turns. Selection, interaction and the action slots come from the player
// base.
//
// Nothing turns or moves until a player camera has registered itself.

#include <cstdint>

#include "platform/core/Object.h"
#include "rpg/control/PlayerBaseController.h"

namespace platform {
class CharacterController;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class PlayerThirdPersonController : public PlayerBaseController {
    NYX_CLASS(PlayerThirdPersonController, PlayerBaseController)
public:
    // The capsule on the own object when unset.
    platform::Ref<platform::CharacterController> characterController;
    // Speed factor while the forward axis reads backwards.
    float moveBackMulti = 0.7f;
    bool allowJump = false;
    float jumpSpeed = 10;
    // Factors on turnSpeed (degrees per second) for the held mouse and the gamepad.
    float mouseTurnSpeedMulti = 0.5f;
    float gamepadTurnSpeedMulti = 2;
    // Downwards, units per second squared.
    float gravity = 25;
    // Mouse turning works only while the pointer is locked.
    bool requireCursorLock = false;
    // Locks the pointer while turning with the mouse, unlocks it otherwise.
    bool controlCursorLock = false;
    // Moving platforms: snap down onto the floor below.
    bool pf_Support = false;
    float pf_CheckHeight = 1;
    float pf_CheckDist = 1.1f;
    // The player camera's object, taken from Player::Camera; the controller waits for it.
    platform::Ref<platform::SceneObject> camTr;
    // Wanted movement shorter than this counts as none.
    static constexpr float inputThreshold = 0.01f;
    // The forward axis value of this frame.
    float moved = 0;
    // Wanted direction, not normalised.
    platform::Vector3 movement{};
    // Velocity applied this frame.
    platform::Vector3 moveDirection{};
    // Vertical velocity from gravity and jumps.
    platform::Vector3 gravityVec{};
    bool startJump = false;
    float jumpWaitTimer = 0;
    static constexpr float nextJumpTimeout = 0.5f;
    float nextJumpTimer = 0;
    // Degrees turned this frame.
    float rotationAmount = 0;
    // The last move touched ground below.
    bool wasGrounded = false;
    // What requested moves and turns turn towards.
    platform::Vector3 targetFacing{};
    platform::Vector3 forward{};
    platform::Vector3 targetForcedPosition{};
    bool forcedMoving = false;
    // A requested turn; then the facing it reached is held for forcedTurnTimeout seconds.
    bool forcedTurning = false;
    bool forcedTurningCompleting = false;
    float forcedTurnTimeout = 0;
    int32_t Key_LRMove = -1;
    int32_t Key_FBMove = -1;
    int32_t Key_TurnLR = -1;
    int32_t Key_Jump = -1;
    int32_t Key_HoldToTurn = -1;
    int32_t Key_TurnAxis = -1;
    int32_t Key_GamepadLRMove = -1;
    int32_t Key_GamepadFBMove = -1;
    int32_t Key_GamepadTurn = -1;

    // The sidestep axis: while "Hold to Turn" is held, the stronger of the
    // sidestep and the turn keys (the turn keys on a tie), so that they
    // strafe while the mouse turns; otherwise the sidestep keys or, while
    // they read exactly nothing, the gamepad's.
    float SidestepAxisInput() const;

    void OnCreated() override;
    void OnStarted() override;
    void FrameStep() override;
    void OnDeath() override;
    void OnRestore() override;

    bool Grounded() const override { return wasGrounded; }
    platform::Vector3 Velocity() const override;
    platform::Vector3 Movement() const override { return moveDirection; }
    // Always accepted.
    bool RequestFaceDirection(platform::Vector3 direction, float delayAfter) override;
    bool RequestMoveTo(platform::Vector3 position, bool useFasterMovement) override;
    void Stop() override;

private:
    void RotationStep(float dt);
    void MovementStep(platform::CharacterController& capsule, float dt);
    // A jump starts this frame.
    bool StartJump();
};

}  // namespace nyxGame
