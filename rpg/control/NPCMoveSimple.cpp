/*
 * Requests only record a goal, a facing and speeds; the frame steps carry them out. FrameStep
 * refreshes the level direction to the goal, then turns the object and moves the capsule, and
 * LateFrameStep ends the walk once the character is close enough. The grounded state reported
 * after one capsule move decides whether the next frame walks or falls.
 */
#include "rpg/control/NPCMoveSimple.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "services/GameGlobal.h"

namespace nyxGame {

using platform::Vector3;

namespace {

constexpr Vector3 Level(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

void NPCMoveSimple::OnCreated() {
    if (!characterController) characterController = GetComponent<platform::CharacterController>();
    // MoveTo refuses while _tr is null, so setting it here lets a request made before OnStarted
    // succeed.
    _tr = characterController ? characterController->owner() : nullptr;
}

void NPCMoveSimple::OnStarted() {
    if (!characterController) characterController = GetComponent<platform::CharacterController>();
    platform::CharacterController* capsule = characterController.Get();
    if (!capsule) {
        platform::Log::Error("[NPCMoveSimple] No character controller assigned.", this);
        SetEnabled(false);
        return;
    }
    // The first Walk therefore takes the airborne branch, and its move finds out whether there is
    // ground.
    lastWasGrounded = false;
    _tr = capsule->owner();
}

bool NPCMoveSimple::MoveTo(Vector3 pos, float moveSpeed_, float turnSpeed_) {
    platform::CharacterController* capsule = characterController.Get();
    platform::SceneObject* self = _tr.Get();
    if (!isActiveAndEnabled() || !canMove || !capsule || !capsule->isActiveAndEnabled() || !self) return false;
    turning = true;
    moving = true;
    moveSpeed = moveSpeed_;
    turnSpeed = turnSpeed_;
    destinition = Level(pos);
    // Only the level part counts, so a goal up a slope does not tilt the character.
    targetDirection = Level(pos - self->transform().position()).Normalized();
    return true;
}

void NPCMoveSimple::FaceDirection(Vector3 direction, float turnSpeed_) {
    // Ends the walk first; FaceDirectionNoStop alone would leave moving set and the character
    // would go on walking while it turns.
    Stop();
    FaceDirectionNoStop(direction, turnSpeed_);
}

void NPCMoveSimple::FaceDirectionNoStop(Vector3 direction, float turnSpeed_) {
    turnSpeed = turnSpeed_;
    targetDirection = direction;
    turning = true;
}

// Leaves gravityVec and turning alone, so a stopped character still finishes its fall and its
// turn.
void NPCMoveSimple::Stop() {
    if (platform::SceneObject* self = _tr.Get()) destinition = self->transform().position();
    moving = false;
    movement = {};
    moveSpeed = 0;
    if (platform::CharacterController* capsule = characterController.Get()) capsule->Move({});
}

Vector3 NPCMoveSimple::Velocity() const {
    const platform::CharacterController* capsule = characterController.Get();
    return capsule ? capsule->velocity() : Vector3{};
}

void NPCMoveSimple::FrameStep() {
    if (GameGlobal::Paused) {
        // A pause cancels the walk rather than suspending it; afterwards a new MoveTo is needed.
        if (moving) Stop();
        return;
    }
    platform::SceneObject* self = _tr.Get();
    platform::CharacterController* capsule = characterController.Get();
    if (!self || !capsule) return;
    const float dt = static_cast<float>(engine().time().deltaTime);
    const Vector3 at = self->transform().position();
    if (moving || turning) {
        // With the goal at the character's own height the direction has no vertical part, even
        // after a fall or a climb.
        destinition.y = at.y;
        destinitionDirection = (destinition - at).Normalized();
    }
    if (canTurn) Turn(*self, dt);
    if (canMove) Walk(*capsule, at, dt);
}

void NPCMoveSimple::Turn(platform::SceneObject& self, float dt) {
    if (moving && !turning) targetDirection = destinitionDirection;
    if (!moving && !turning) return;
    platform::Transform& t = self.transform();
    const Vector3 forward = t.forward();
    // The limit is per frame: at 3 radians per second and a frame of 0.02 s the character turns by
    // at most 0.06 radians.
    const Vector3 turned = TurnTowards(forward, targetDirection, turnSpeed * dt);
    if (turned != forward) t.SetRotation(platform::Quaternion::LookRotation(turned));
}

void NPCMoveSimple::Walk(platform::CharacterController& capsule, Vector3 at, float dt) {
    if (lastWasGrounded && moving) {
        movement = destinitionDirection * moveSpeed;
        Vector3 motion = (movement + gravityVec) * dt;
        // A long frame would carry the character past the point and leave it
        // walking back and forth around it; it stops on the point instead.
        const float left = Level(destinition - at).Magnitude();
        const float across = Level(motion).Magnitude();
        if (across > left && across > 0) {
            // At speed 5 a frame of 0.2 s covers 1 unit; with 0.6 left, keep is 0.6 and the step
            // ends on the point. The vertical part is not scaled, so falling is unaffected.
            const float keep = left / across;
            motion.x *= keep;
            motion.z *= keep;
        }
        capsule.Move(motion);
        lastWasGrounded = capsule.isGrounded();
        return;
    }
    if (lastWasGrounded) {
        movement = {};
        capsule.Move(gravityVec * dt);
    } else {
        // Off the ground the walking velocity is kept: a character that
        // walks off a ledge falls forwards.
        capsule.Move((movement + gravityVec) * dt);
    }
    // Read after the move, since it is the move that updates the contact with the ground.
    lastWasGrounded = capsule.isGrounded();
    if (lastWasGrounded) {
        gravityVec = {};
    } else {
        // The gain counts from the next frame's move: with gravity 20 and frames of 0.05 s,
        // gravityVec.y goes from 0 to -1, then -2, until landing resets it.
        gravityVec.y -= gravity * dt;
    }
}

void NPCMoveSimple::LateFrameStep() {
    if (!canMove || !moving) return;
    platform::SceneObject* self = _tr.Get();
    if (!self) return;
    const Vector3 at = self->transform().position();
    destinition.y = at.y;
    // Measured across the floor after this frame's step; at exactly stopDistance the walk still
    // goes on.
    if (Level(destinition - at).Magnitude() >= stopDistance) return;
    // Clears the walk as Stop does, but destinition keeps the requested point instead of becoming
    // the current position.
    moving = false;
    moveSpeed = 0;
    movement = {};
    if (platform::CharacterController* capsule = characterController.Get()) capsule->Move({});
}

}  // namespace nyxGame
