/*
 * Turns and moves a character capsule from input once a frame, with jumps, gravity and requested
 * moves and turns. FrameStep turns the character first and then runs MovementStep, which builds a
 * velocity from the axes, lets a requested move replace it, adds gravity and moves the capsule
 * once. Whether that move touched ground is kept in wasGrounded and decides if StartJump accepts a
 * jump on the next frame. Requests only set flags and targets; the following MovementStep carries
 * them out, even while the player's own control is withheld.
 */
#include "rpg/control/PlayerThirdPersonController.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/Player.h"
#include "rpg/control/PlayerMotion.h"
#include "services/GameGlobal.h"
#include "services/nyxInput.h"

namespace nyxGame {

using platform::Vector3;
using playermotion::Level;

namespace {

// The axis, or its gamepad fallback while the keyboard reads exactly nothing.
float AxisOrPad(int32_t key, int32_t pad) {
    // The test is for exactly zero: a keyboard axis still easing out at 0.01 wins over a stick
    // pushed fully to 1.
    const float v = nyxInput::GetAxis(key);
    return v == 0 && nyxInput::IsActive(pad) ? nyxInput::GetAxis(pad) : v;
}

void SetPointerLock(platform::Display* display, bool locked) {
    // RotationStep calls this on every frame it controls the lock, so the mode is set only when it
    // differs.
    if (!display) return;
    const platform::CursorLockMode mode = locked ? platform::CursorLockMode::Locked : platform::CursorLockMode::None;
    if (display->cursorLock() != mode) display->SetCursorLock(mode);
}

}  // namespace

void PlayerThirdPersonController::OnCreated() {
    PlayerBaseController::OnCreated();
    if (!characterController) characterController = GetComponent<platform::CharacterController>();
    platform::CharacterController* capsule = characterController.Get();
    if (!capsule) {
        platform::Log::Error("[ThirdPersonController] No CharacterController assigned. Character will now be disabled.",
                             this);
        SetEnabled(false);
        return;
    }
    // An assigned capsule may sit on another object; _tr then refers to that object, not to the
    // controller's own.
    _tr = &capsule->gameObject();
}

void PlayerThirdPersonController::OnStarted() {
    PlayerBaseController::OnStarted();
    Key_FBMove = nyxInput::GetInputIdx("Player 3rd Person/ForwardBack Move");
    Key_LRMove = nyxInput::GetInputIdx("Player 3rd Person/LeftRight Move");
    Key_TurnLR = nyxInput::GetInputIdx("Player 3rd Person/LeftRight Turn");
    Key_Jump = nyxInput::GetInputIdx("Player 3rd Person/Jump");
    Key_HoldToTurn = nyxInput::GetInputIdx("Player 3rd Person/Hold to Turn");
    Key_TurnAxis = nyxInput::GetInputIdx("Player 3rd Person/Turn Axis");
    Key_GamepadFBMove = nyxInput::GetInputIdx("Player 3rd Person/Gamepad ForwardBack Move");
    Key_GamepadLRMove = nyxInput::GetInputIdx("Player 3rd Person/Gamepad LeftRight Move");
    Key_GamepadTurn = nyxInput::GetInputIdx("Player 3rd Person/Gamepad LeftRight Turn");
}

float PlayerThirdPersonController::SidestepAxisInput() const {
    if (!nyxInput::GetButton(Key_HoldToTurn)) return AxisOrPad(Key_LRMove, Key_GamepadLRMove);
    // The gamepad is not read in this case. With side 0.5 and turn -1 the result is -1.
    const float side = nyxInput::GetAxis(Key_LRMove);
    const float turn = nyxInput::GetAxis(Key_TurnLR);
    return std::fabs(side) > std::fabs(turn) ? side : turn;
}

void PlayerThirdPersonController::FrameStep() {
    PlayerBaseController::FrameStep();
    // The base step has already run, so without a camera or while paused only turning and moving
    // are held back.
    if (!camTr) {
        platform::Camera* camera = Player::Camera.Get();
        if (!camera) return;
        camTr = &camera->gameObject();
    }
    if (GameGlobal::Paused) return;
    const float dt = static_cast<float>(engine().time().deltaTime);
    // Must come before MovementStep, which reads the character's forward and right and would
    // otherwise move along last frame's heading.
    RotationStep(dt);
    if (platform::CharacterController* capsule = characterController.Get()) MovementStep(*capsule, dt);
}

void PlayerThirdPersonController::RotationStep(float dt) {
    if (!MovementControlAllowed()) return;
    rotationAmount = 0;
    platform::Display* display = engine().GetService<platform::Display>();
    const bool locked = display && display->cursorLock() == platform::CursorLockMode::Locked;
    // A required lock counts only when something else manages the pointer. With controlCursorLock
    // set, the branch below takes the lock itself, and demanding it beforehand would keep mouse
    // turning from ever starting.
    const bool mouseTurns = nyxInput::GetButton(Key_HoldToTurn) && !(requireCursorLock && !controlCursorLock && !locked);
    if (mouseTurns) {
        if (controlCursorLock) SetPointerLock(display, true);
        rotationAmount = nyxInput::GetAxis(Key_TurnAxis) * mouseTurnSpeedMulti * turnSpeed * dt;
    } else {
        if (controlCursorLock) SetPointerLock(display, false);
        rotationAmount = nyxInput::GetAxis(Key_TurnLR) * turnSpeed * dt;
        // The stick counts only while the turn keys give nothing. At a turnSpeed of 300 and a dt
        // of 0.02, a full stick turns 1 * 2 * 300 * 0.02 = 12 degrees, a full key 6.
        if (rotationAmount == 0 && nyxInput::IsActive(Key_GamepadTurn)) {
            rotationAmount = nyxInput::GetAxis(Key_GamepadTurn) * gamepadTurnSpeedMulti * turnSpeed * dt;
        }
    }
    if (rotationAmount != 0) transform().Rotate({0, rotationAmount, 0}, platform::Space::Self);
}

void PlayerThirdPersonController::MovementStep(platform::CharacterController& capsule, float dt) {
    platform::Transform& self = transform();

    if (MovementControlAllowed()) {
        moved = AxisOrPad(Key_FBMove, Key_GamepadFBMove);
        movement = Level(self.forward()) * moved + Level(self.right()) * SidestepAxisInput();
        // Sidestepping alone neither ends an interaction nor cancels a requested move or turn.
        if (moved != 0) {
            StopInteract();
            forcedMoving = false;
            forcedTurning = false;
            if (Actor* a = actor()) a->ReceivedMoveCommand();
        }
    } else {
        // Input left over from before control was taken away moves nothing.
        moved = 0;
        movement = {};
    }

    if (allowJump && startJump) {
        // Wind-up: moveDirection keeps the zero StartJump gave it, so the character stands unless
        // a requested move drives it. When the timer runs out, the upward speed enters this
        // frame's move below, and the pause before the next jump counts from take-off, not from
        // landing.
        jumpWaitTimer -= dt;
        if (jumpWaitTimer <= 0) {
            startJump = false;
            nextJumpTimer = nextJumpTimeout;
            gravityVec.y = jumpSpeed;
        }
    } else {
        bool jumped = false;
        if (allowJump) {
            if (nextJumpTimer > 0) nextJumpTimer -= dt;
            jumped = StartJump();
        }
        if (!jumped) {
            // Normalising keeps diagonals from being faster: both axes at 1 give a length of about
            // 1.41 but still moveSpeed. Reading backwards slows the sidestep share too, so a
            // moveSpeed of 5 becomes 3.5 in total.
            moveDirection = movement.Magnitude() > inputThreshold
                                ? movement.Normalized() * (moveSpeed * (moved < 0 ? moveBackMulti : 1.0f))
                                : Vector3{};
        }
    }

    const float rate = dt * turnSpeed;
    // A requested move goes first because it writes targetFacing itself, further down.
    if (forcedTurning && !forcedMoving) {
        forward = playermotion::TurnTowards(self, targetFacing, rate);
        if (forcedTurningCompleting) {
            forcedTurnTimeout -= dt;
            if (forcedTurnTimeout <= 0) {
                forcedTurning = false;
                if (movement != Vector3{}) targetFacing = movement.Normalized();
            }
        } else if (Vector3::Dot(self.forward(), targetFacing) > 0.98f) {
            // A dot product above 0.98 means within about 11.5 degrees. The hold time starts
            // counting on the next frame, while turning goes on over the remaining angle.
            forcedTurningCompleting = true;
        }
    }

    // A requested move runs whatever the input and the jump are doing.
    if (forcedMoving) {
        const Vector3 at = self.position();
        // Taking the character's own height makes the distance purely horizontal, so a target
        // above or below the floor can still be reached.
        targetForcedPosition.y = at.y;
        movement = targetForcedPosition - at;
        if (movement.Magnitude() < 0.2f) {
            forcedMoving = false;
            moveDirection = {};
            movement = {};
        } else {
            targetFacing = movement.Normalized();
            moveDirection = targetFacing * moveSpeed;
            forward = playermotion::TurnTowards(self, targetFacing, rate);
        }
    }

    // Left out during a wind-up and while rising; snapping then would pull a starting jump back to
    // the floor.
    if (pf_Support && !startJump && gravityVec.y <= 0) {
        if (auto floor = playermotion::ProbePlatform(engine(), self.position(), pf_CheckHeight, pf_CheckDist)) {
            Vector3 at = self.position();
            at.y = *floor;
            self.SetPosition(at);
            gravityVec.y = 0;
            wasGrounded = true;
            moveDirection.y = 0;
        }
    }

    // Applied on the ground as well: from zero, 25 * 0.02 gives -0.5, a small downward push that
    // lets the move find the floor again. With the default jumpSpeed of 10 a jump rises about 10 *
    // 10 / (2 * 25) = 2 units.
    gravityVec.y -= gravity * dt;
    if (playermotion::MoveCapsule(capsule, (moveDirection + gravityVec) * dt,
                                  forcedMoving ? &targetForcedPosition : nullptr)) {
        wasGrounded = true;
        gravityVec = {};
    } else {
        wasGrounded = false;
    }
}

bool PlayerThirdPersonController::StartJump() {
    if (!nyxInput::GetButtonDown(Key_Jump) || nextJumpTimer > 0 || !wasGrounded || !MovementControlAllowed()) {
        return false;
    }
    StopInteract();
    forcedMoving = false;
    forcedTurning = false;
    startJump = true;
    // Stops the run for the wind-up; MovementStep leaves this value alone when a jump has just
    // started.
    moveDirection = {};
    jumpWaitTimer = playermotion::JumpWindUp(onJump, this);
    if (Actor* a = actor()) a->ReceivedMoveCommand();
    return true;
}

Vector3 PlayerThirdPersonController::Velocity() const {
    // The speed the capsule reports, whereas Movement gives the speed asked for, without gravity.
    const platform::CharacterController* capsule = characterController.Get();
    return capsule ? capsule->velocity() : Vector3{};
}

bool PlayerThirdPersonController::RequestFaceDirection(Vector3 direction, float delayAfter) {
    forcedTurning = true;
    // A unit direction, so that the facing test can pass whatever length or
    // height the caller's direction had; straight up or down is faced already.
    targetFacing = Level(direction).Normalized();
    // A zero facing could never pass the dot product test, so such a request goes straight to its
    // hold time.
    forcedTurningCompleting = targetFacing == Vector3{};
    forcedTurnTimeout = delayAfter;
    return true;
}

bool PlayerThirdPersonController::RequestMoveTo(Vector3 position, bool) {
    forcedMoving = true;
    targetForcedPosition = position;
    // MovementStep works this out anew each frame; setting it here makes the wanted direction
    // current before the next step. The faster movement flag is ignored.
    movement = Level(position - transform().position());
    return true;
}

void PlayerThirdPersonController::Stop() {
    // Leaves a requested turn running; only the move is dropped.
    movement = {};
    forcedMoving = false;
}

void PlayerThirdPersonController::OnDeath() {
    // Drops a requested move, so that it does not resume once OnRestore enables the capsule again.
    Stop();
    PlayerBaseController::OnDeath();
    if (platform::CharacterController* capsule = characterController.Get()) capsule->SetEnabled(false);
}

void PlayerThirdPersonController::OnRestore() {
    PlayerBaseController::OnRestore();
    if (platform::CharacterController* capsule = characterController.Get()) capsule->SetEnabled(true);
}

}  // namespace nyxGame
