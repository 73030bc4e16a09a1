#pragma once
// Walks a non-player character in a straight line to the point it is sent
// to, with the object's character capsule and a gravity of its own, and
// turns it towards where it goes or where it was told to face. It does not
// look for a way around what stands between.

#include "platform/core/Object.h"
#include "rpg/control/NPCMoveBase.h"

namespace platform {
class CharacterController;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class NPCMoveSimple final : public NPCMoveBase {
    NYX_CLASS(NPCMoveSimple, NPCMoveBase)
public:
    platform::Ref<platform::CharacterController> characterController;  // found on the object when unset
    float stopDistance = 0.5f;  // across the floor
    float gravity = 20;         // units per second squared, downwards
    bool canMove = true;
    bool canTurn = true;

    platform::Ref<platform::SceneObject> _tr;  // the capsule's object
    // Of the last request; turnSpeed in radians per second.
    float moveSpeed = 0;
    float turnSpeed = 0;
    // The point walked to; its height follows the character.
    platform::Vector3 destinition{};
    platform::Vector3 destinitionDirection{};  // level unit direction to it
    platform::Vector3 targetDirection{};       // what the character turns towards
    platform::Vector3 movement{};              // walking velocity
    platform::Vector3 gravityVec{};            // falling velocity
    // A turn stays asked for once asked: the character keeps turning towards
    // the last direction it was given.
    bool turning = false;
    bool moving = false;
    bool lastWasGrounded = false;

    // False, with nothing changed, while the mover is off, has no capsule
    // or may not move.
    bool MoveTo(platform::Vector3 pos, float moveSpeed, float turnSpeed) override;
    void FaceDirection(platform::Vector3 direction, float turnSpeed) override;
    void FaceDirectionNoStop(platform::Vector3 direction, float turnSpeed) override;
    void Stop() override;
    platform::Vector3 Velocity() const override;
    bool Grounded() const override { return lastWasGrounded; }
    bool IsMovingOrPathing() const override { return moving; }
    bool InControlledTurn() const override { return turning; }

    void OnCreated() override;
    void OnStarted() override;
    void FrameStep() override;
    void LateFrameStep() override;

private:
    void Turn(platform::SceneObject& self, float dt);
    void Walk(platform::CharacterController& capsule, platform::Vector3 at, float dt);
};

}  // namespace nyxGame
