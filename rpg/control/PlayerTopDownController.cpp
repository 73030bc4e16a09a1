/*
 * Moves a character capsule seen from above, from camera-relative axes, clicks on the floor or
 * requested moves. Axes and clicks both end in movement, which MovementStep turns into
 * moveDirection, combines with gravity and applies in one capsule move. Clicks and requested moves
 * share clickMoving and targetClickPosition, so axis input cancels either one, and both carry on
 * while the player's control is withheld. TurnFacing runs after the velocity is settled, because
 * the normal facing follows it. The ground contact of each move is kept for the next frame's jump
 * test.
 */
#include "rpg/control/PlayerTopDownController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/Player.h"
#include "services/GameGlobal.h"
#include "services/nyxInput.h"

namespace nyxGame {

using platform::Vector3;
using playermotion::Level;

namespace {

// The axis, or its gamepad fallback while the keyboard reads exactly nothing.
float AxisOrPad(int32_t key, int32_t pad) {
    // The pad is read only at exactly zero, so the two devices are never added together.
    const float v = nyxInput::GetAxis(key);
    return v == 0 && nyxInput::IsActive(pad) ? nyxInput::GetAxis(pad) : v;
}

}  // namespace

void PlayerTopDownController::OnCreated() {
    PlayerBaseController::OnCreated();
    if (!characterController) characterController = GetComponent<platform::CharacterController>();
    platform::CharacterController* capsule = characterController.Get();
    if (!capsule) {
        platform::Log::Error("[Top-Down Controller] No CharacterController assigned. Character will now be disabled.",
                             this);
        SetEnabled(false);
        return;
    }
    // Taken from the capsule, which need not be on the controller's own object when it was
    // assigned.
    _tr = &capsule->gameObject();
}

void PlayerTopDownController::OnStarted() {
    PlayerBaseController::OnStarted();
    if (platform::SceneObject* fab = clickMarkerFab.Get()) {
        // One marker is created here, hidden, and moved about by ReadClick. Without a prefab
        // clickMarker stays unset, and click moves work without showing anything.
        if (platform::SceneObject* marker = engine().Instantiate(*fab)) {
            marker->SetName("Player Click-Marker");
            marker->SetActive(false);
            clickMarker = marker;
        }
    }
    Key_ClickMove = nyxInput::GetInputIdx("Player Top-Down/ClickMove");
    Key_LRMove = nyxInput::GetInputIdx("Player Top-Down/ForwardBack Move");
    Key_FBMove = nyxInput::GetInputIdx("Player Top-Down/LeftRight Move");
    Key_Jump = nyxInput::GetInputIdx("Player Top-Down/Jump");
    Key_GamepadFBMove = nyxInput::GetInputIdx("Player Top-Down/Gamepad ForwardBack Move");
    Key_GamepadLRMove = nyxInput::GetInputIdx("Player Top-Down/Gamepad LeftRight Move");
}

void PlayerTopDownController::FrameStep() {
    PlayerBaseController::FrameStep();
    // Looked up each frame until a camera exists, then kept. The base step above runs regardless
    // of camera and pause.
    if (!camTr) {
        platform::Camera* camera = Player::Camera.Get();
        if (!camera) return;
        camTr = &camera->gameObject();
    }
    if (GameGlobal::Paused) return;
    if (platform::CharacterController* capsule = characterController.Get()) {
        MovementStep(*capsule, static_cast<float>(engine().time().deltaTime));
    }
}

void PlayerTopDownController::MovementStep(platform::CharacterController& capsule, float dt) {
    platform::Transform& self = transform();

    if (MovementControlAllowed()) {
        // Axes before clicks: ReadInput ends a click move and ReadClick may start one, so a fresh
        // click wins when both arrive in the same frame.
        ReadInput();
        ReadClick();
    } else if (!clickMoving) {
        // Input left over from before control was taken away moves nothing.
        movement = {};
    }
    // Worked out again each frame from the current position, replacing whatever the axes left, so
    // the heading stays on the target.
    if (clickMoving) movement = Level(targetClickPosition - self.position());

    if (allowJump && startedJump) {
        // A click move is not cancelled by a jump: it stands still during the wind-up, because
        // moveDirection stays zero, and goes on in the air from the frame after take-off.
        jumpWaitTimer -= dt;
        if (jumpWaitTimer <= 0) {
            startedJump = false;
            nextJumpTimer = nextJumpTimeout;
            gravityVec.y = jumpSpeed;
        }
    } else {
        bool jumped = false;
        if (allowJump) {
            // Counts down only outside a wind-up, from the 0.5 seconds set at take-off.
            if (nextJumpTimer > 0) nextJumpTimer -= dt;
            jumped = StartJump();
        }
        // All or nothing: any input above the threshold moves at full speed.
        if (!jumped) moveDirection = movement.Magnitude() > inputThreshold ? movement.Normalized() * moveSpeed : Vector3{};
    }

    TurnFacing(dt);

    // Only when standing or falling. While gravityVec.y is still positive, a snap would end the
    // jump just after take-off.
    if (pf_Support && !startedJump && gravityVec.y <= 0) {
        if (auto floor = playermotion::ProbePlatform(engine(), self.position(), pf_CheckHeight, pf_CheckDist)) {
            Vector3 at = self.position();
            at.y = *floor;
            self.SetPosition(at);
            wasGrounded = true;
            gravityVec.y = 0;
        }
    }

    // Grounded frames start from zero, so at a dt of 0.02 the capsule is pressed down at 0.6 units
    // per second and keeps its contact. The default jumpSpeed of 12 rises about 144 / 60 = 2.4
    // units.
    gravityVec.y -= gravity * dt;
    if (playermotion::MoveCapsule(capsule, (moveDirection + gravityVec) * dt, clickMoving ? &targetClickPosition : nullptr)) {
        wasGrounded = true;
        gravityVec = {};
    } else {
        wasGrounded = false;
    }

    if (clickMoving) {
        const Vector3 at = self.position();
        // Ignores height, so that arrival depends on horizontal distance alone; within 0.2 units
        // the walk ends and the next frame's velocity falls to zero.
        targetClickPosition.y = at.y;
        if (Vector3::Distance(targetClickPosition, at) < 0.2f) {
            movement = {};
            clickMoving = false;
        }
    }
}

void PlayerTopDownController::ReadInput() {
    if (!allowButtonMove) return;
    // The keyboard fields hold each other's binding while the gamepad fields match their names,
    // which is why the pairs look crossed. Renaming or swapping them here alone would make forward
    // keys move sideways.
    hMoved = AxisOrPad(Key_FBMove, Key_GamepadLRMove);
    vMoved = AxisOrPad(Key_LRMove, Key_GamepadFBMove);
    const platform::SceneObject* cam = camTr.Get();
    if (!cam) return;
    const platform::Transform& view = cam->transform();
    // Levelling takes out the camera's tilt; otherwise forward input would point into the floor.
    movement = Level(view.forward()) * vMoved + Level(view.right()) * hMoved;
    // An idle frame must leave here, or it would cancel the click move, the interaction and the
    // requested turn below.
    if (movement == Vector3{}) return;
    StopInteract();
    clickMoving = false;
    if (Actor* a = actor()) a->ReceivedMoveCommand();
    targetFacing = movement.Normalized();
    forcedTurning = false;
}

void PlayerTopDownController::ReadClick() {
    if (!allowClickMove) return;
    // The press is tested first because the button also counts as held on that frame; 2 is what
    // shows the marker, so holding steers without restarting it.
    clickInput = nyxInput::GetButtonDown(Key_ClickMove)                       ? 2
                 : allowClickHoldMove && nyxInput::GetButton(Key_ClickMove) ? 1
                                                                              : 0;
    if (clickInput == 0) return;
    // Without a player camera there is no ray to click with.
    std::optional<platform::Ray> ray = playermotion::PointerRay(engine());
    if (!ray) return;
    const platform::RaycastHit* hit =
        playermotion::NearestHit(engine(), *ray, platform::kInfiniteDistance, floorClickMask);
    const platform::SceneObject* on = hit ? hit->gameObject() : nullptr;
    // Only the nearest hit counts: an object of another layer in floorClickMask that stands in
    // front of the floor swallows the click.
    if (!on || on->layer() != GameGlobal::LayerMapping::Floor) return;

    // Comes before the distance test, so even a click too near to start a walk ends the
    // interaction and a requested turn.
    StopInteract();
    targetClickPosition = hit->point;
    forcedTurning = false;
    const Vector3 at = transform().position();
    // A near click retargets a move already under way but starts none.
    if (Vector3::Distance(targetClickPosition, at) < clickMoveMin) return;
    clickMoving = true;
    movement = Level(targetClickPosition - at);
    targetFacing = movement.Normalized();
    if (Actor* a = actor()) a->ReceivedMoveCommand();
    if (clickInput == 2) {
        if (platform::SceneObject* marker = clickMarker.Get()) {
            marker->transform().SetPosition(targetClickPosition);
            // Off and on again restarts the marker's effects.
            marker->SetActive(false);
            marker->SetActive(true);
        }
    }
}

bool PlayerTopDownController::StartJump() {
    // wasGrounded is the result of the previous frame's move, as this frame's has not happened
    // yet.
    if (!nyxInput::GetButtonDown(Key_Jump) || nextJumpTimer > 0 || !allowButtonMove || !wasGrounded ||
        !MovementControlAllowed()) {
        return false;
    }
    StopInteract();
    forcedTurning = false;
    startedJump = true;
    // Together with the true result, which makes MovementStep skip its own velocity, this holds
    // the character still for the wind-up.
    moveDirection = {};
    jumpWaitTimer = playermotion::JumpWindUp(onJump, this);
    if (Actor* a = actor()) a->ReceivedMoveCommand();
    return true;
}

void PlayerTopDownController::TurnFacing(float dt) {
    platform::Transform& self = transform();
    const float rate = dt * turnSpeed;
    // A requested turn outranks both pointer and movement. On the frame its hold time ends, the
    // code falls through to the normal facing at once.
    if (forcedTurning) {
        forward = playermotion::TurnTowards(self, targetFacing, rate);
        if (forcedTurningCompleting) {
            // With a delay of 0.1 and a dt of 0.04 the remainder goes 0.06, 0.02, -0.02, so the
            // hold ends on the third frame.
            forcedTurnTimeout -= dt;
            if (forcedTurnTimeout <= 0) {
                forcedTurning = false;
                // Matters only when alwaysFaceMouse finds no pointer position; otherwise the code
                // below sets the facing again.
                if (movement != Vector3{}) targetFacing = movement.Normalized();
            }
        } else if (Vector3::Dot(self.forward(), targetFacing) > 0.98f) {
            forcedTurningCompleting = true;
        }
        if (forcedTurning) return;
    }
    if (alwaysFaceMouse) {
        const Vector3 at = self.position();
        // The plane passes through the character's position, so the pointer is judged at its
        // height. If there is no ray or it misses the plane, the last facing stays.
        mouseRayPlane.height = at.y;
        if (std::optional<platform::Ray> ray = playermotion::PointerRay(engine())) {
            if (std::optional<float> along = mouseRayPlane.Raycast(*ray)) {
                targetFacing = Level(ray->GetPoint(*along) - at).Normalized();
            }
        }
    } else {
        targetFacing = moveDirection;
    }
    forward = playermotion::TurnTowards(self, targetFacing, rate);
}

Vector3 PlayerTopDownController::Velocity() const {
    const platform::CharacterController* capsule = characterController.Get();
    return capsule ? capsule->velocity() : Vector3{};
}

bool PlayerTopDownController::RequestFaceDirection(Vector3 direction, float delayAfter) {
    forcedTurning = true;
    // A unit direction, so that the facing test can pass whatever length or
    // height the caller's direction had; straight up or down is faced already.
    targetFacing = Level(direction).Normalized();
    // Without a direction there is nothing to turn to, and the dot product test would never pass,
    // so only the delay is waited out.
    forcedTurningCompleting = targetFacing == Vector3{};
    forcedTurnTimeout = delayAfter;
    return true;
}

bool PlayerTopDownController::RequestMoveTo(Vector3 position, bool) {
    // Treated as a click move from here on, but with no marker and without the clickMoveMin limit.
    // A target already within 0.2 units is finished by the next step.
    clickMoving = true;
    targetClickPosition = position;
    movement = Level(position - transform().position());
    return true;
}

void PlayerTopDownController::Stop() {
    movement = {};
    clickMoving = false;
}

void PlayerTopDownController::OnDeath() {
    // Ends the walk before the capsule is disabled; its old target would otherwise still be
    // followed after OnRestore.
    Stop();
    PlayerBaseController::OnDeath();
    if (platform::CharacterController* capsule = characterController.Get()) capsule->SetEnabled(false);
}

void PlayerTopDownController::OnRestore() {
    PlayerBaseController::OnRestore();
    if (platform::CharacterController* capsule = characterController.Get()) capsule->SetEnabled(true);
}

}  // namespace nyxGame
