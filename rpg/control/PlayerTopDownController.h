#pragma once
// Moves the player seen from above on the object's character capsule, with
// a gravity of its own. The movement axes are taken relative to the player
// camera, and any input above the threshold moves at the full move speed; a
// click on the floor walks the player to the clicked point (showing the
// click marker), holding the button keeps steering towards the pointer; a
// jump button jumps after the wind-up the animation driver asks for. The
// character turns smoothly towards where it moves, towards the pointer, or
// towards a direction a skill or the interaction approach asked for.
// Selection, interaction and the action slots come from the player base.
//
// Nothing moves until a player camera has registered itself.

#include <cstdint>

#include "platform/core/Object.h"
#include "rpg/control/PlayerBaseController.h"
#include "rpg/control/PlayerMotion.h"

namespace platform {
class CharacterController;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class PlayerTopDownController : public PlayerBaseController {
    NYX_CLASS(PlayerTopDownController, PlayerBaseController)
public:
    // The capsule on the own object when unset.
    platform::Ref<platform::CharacterController> characterController;
    // The movement axes move the character (and jumping needs them too).
    bool allowButtonMove = true;
    bool allowClickMove = true;
    // Holding the click button keeps steering towards the pointer.
    bool allowClickHoldMove = true;
    // Clicks closer than this to the character start no move.
    float clickMoveMin = 1;
    bool alwaysFaceMouse = false;
    bool allowJump = false;
    float jumpSpeed = 12;
    // Downwards, units per second squared.
    float gravity = 30;
    // Shown where a click move goes.
    platform::Ref<platform::SceneObject> clickMarkerFab;
    // Moving platforms: snap down onto the floor below.
    bool pf_Support = false;
    float pf_CheckHeight = 1;
    float pf_CheckDist = 1.1f;
    // The player camera's object, taken from Player::Camera.
    platform::Ref<platform::SceneObject> camTr;
    // Wanted movement shorter than this counts as none.
    static constexpr float inputThreshold = 0.01f;
    // The sideways and forward axis values of this frame.
    float hMoved = 0;
    float vMoved = 0;
    // Wanted direction across the floor, not normalised.
    platform::Vector3 movement{};
    // Velocity applied this frame, from movement at the move speed.
    platform::Vector3 moveDirection{};
    // Vertical velocity from gravity and jumps.
    platform::Vector3 gravityVec{};
    bool startedJump = false;
    float jumpWaitTimer = 0;
    static constexpr float nextJumpTimeout = 0.5f;
    float nextJumpTimer = 0;
    platform::Vector3 targetFacing{};
    platform::Vector3 forward{};
    // Where a click move or a requested move goes.
    platform::Vector3 targetClickPosition{};
    bool clickMoving = false;
    // A requested turn; then the facing it reached is held for forcedTurnTimeout seconds.
    bool forcedTurning = false;
    bool forcedTurningCompleting = false;
    float forcedTurnTimeout = 0;
    // The last move touched ground below.
    bool wasGrounded = false;
    // 0 none, 1 the click button held, 2 it went down this frame.
    int32_t clickInput = 0;
    platform::Ref<platform::SceneObject> clickMarker;
    HorizontalPlane mouseRayPlane;
    // Binding indices; the two keyboard axes' field names are crossed with
    // their bindings': Key_LRMove is "ForwardBack Move", Key_FBMove "LeftRight Move".
    int32_t Key_FBMove = -1;
    int32_t Key_LRMove = -1;
    int32_t Key_Jump = -1;
    int32_t Key_GamepadLRMove = -1;
    int32_t Key_GamepadFBMove = -1;
    int32_t Key_ClickMove = -1;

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
    void MovementStep(platform::CharacterController& capsule, float dt);
    void ReadInput();
    void ReadClick();
    // A jump starts this frame.
    bool StartJump();
    void TurnFacing(float dt);
};

}  // namespace nyxGame
