#pragma once
// A simulated body: the colliders on its object and below it (those without
// a rigid body of their own nearer to them) move with it. After each
// simulation step the object's transform follows the body; a transform
// moved by code moves the body before the next step.

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {

enum class ForceMode : int32_t {
    Force = 0,           // mass x distance / time², applied over the next step
    Impulse = 1,         // mass x distance / time, at once
    VelocityChange = 2,  // distance / time, at once, whatever the mass
    Acceleration = 5,    // distance / time², over the next step, whatever the mass
};

enum class RigidbodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) == static_cast<int32_t>(flag);
}

enum class CollisionDetectionMode : int32_t {
    Discrete = 0,
    Continuous = 1,  // fast bodies are swept so they do not pass through thin walls
};

class Rigidbody final : public Component {
    NYX_CLASS(Rigidbody, Component)
public:
    float mass = 1.0f;
    float drag = 0.0f;           // linear velocity decays by exp(-drag) per second
    float angularDrag = 0.05f;   // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;    // moved by code only; pushes others, is never pushed
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

    bool freezeRotation() const { return HasConstraint(constraints, RigidbodyConstraints::FreezeRotation); }
    void SetFreezeRotation(bool on);

    // World axes; angular velocity in radians per second.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `position` (taken `upwardsModifier` lower for the
    // direction); with a radius above 0 it falls off linearly to nothing at
    // the radius, with 0 it is full at any distance.
    void AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Moves the body to a pose at the next step (kinematic bodies sweep
    // there and push what is in the way; others are placed there).
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // A body at rest falls asleep and is not simulated until something
    // touches it, a force is added or it is woken.
    bool IsSleeping() const;
    void WakeUp();

    void OnEnabledStep() override;
    void OnDisabledStep() override;

private:
    friend class PhysicsWorld;
    Vector3 WorldTorque(Vector3 torque, bool relative) const;
    void Push(Vector3 force, Vector3 torque, ForceMode mode);

    // The state kept while the body is not simulated (no service yet, or off).
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    // Forces owed to the next step, in world axes.
    Vector3 pendingForce_{};
    Vector3 pendingTorque_{};
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
};

}  // namespace platform
