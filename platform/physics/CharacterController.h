#pragma once
// An upright capsule moved by code with collide-and-slide: it climbs steps up
// to `stepOffset`, walks up slopes up to `slopeLimit`, slides down steeper
// ones and along walls, and never passes through a solid collider however
// long the move. It keeps about `skinWidth` between itself and what it
// touches. Triggers let it through and report the overlap. Rigid bodies meet
// it as a moving obstacle that they cannot push; its own moves are stopped by
// them and push nothing. It moves nowhere while switched off, and moves
// freely when there is no physics service.

#include <cstdint>

#include "platform/physics/Collider.h"

namespace platform {

enum class CollisionFlags : int32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

class CharacterController final : public Collider {
    NYX_CLASS(CharacterController, Collider)
public:
    Vector3 center{};          // local offset of the capsule's middle
    float radius = 0.5f;       // scaled by the larger of the x and z scales
    float height = 2.0f;       // end to end, scaled by the y scale
    float slopeLimit = 45.0f;  // steepest walkable ground, degrees
    float stepOffset = 0.3f;
    float skinWidth = 0.08f;

    // Moves by `motion` (no gravity) and reports what was touched.
    CollisionFlags Move(Vector3 motion);
    // Moves at `speed` (its vertical part ignored) for the current time step,
    // with gravity; true when grounded afterwards.
    bool SimpleMove(Vector3 speed);

    // Touched the ground in the last move.
    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Distance actually moved in the last move over its time step.
    Vector3 velocity() const { return velocity_; }

    // A character controller never moves with a rigid body.
    Rigidbody* attachedRigidbody() const override { return nullptr; }
    Bounds bounds() const override;

    // World-space capsule: middle, radius and height after scaling.
    Vector3 worldCenter() const;
    float worldRadius() const;
    float worldHeight() const;

private:
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_{};
    float fallSpeed_ = 0.0f;
};

}  // namespace platform
