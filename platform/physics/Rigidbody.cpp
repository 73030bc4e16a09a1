/*
 * Keeps a rigid body usable whether or not the physics world is simulating it. Reads ask
 * PhysicsWorld first and fall back on the members here; velocity writes go to both. A push goes to
 * the world, and if that does not take it, it is added to the kept velocity or to the pending
 * force and torque. The enabled and disabled steps add the body to the world and remove it.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

// Drops the part of a velocity along frozen axes: with FreezePositionY, (3, 5, 0) becomes (3, 0,
// 0).
Vector3 FrozenLinear(RigidbodyConstraints c, Vector3 v) {
    if (HasConstraint(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (HasConstraint(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (HasConstraint(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    return v;
}

}  // namespace

// Position bits are left alone, but single-axis rotation freezes are not remembered. From 34
// (position X, rotation Y), on gives 114 and off gives 2.
void Rigidbody::SetFreezeRotation(bool on) {
    int32_t bits = static_cast<int32_t>(constraints);
    const int32_t rot = static_cast<int32_t>(RigidbodyConstraints::FreezeRotation);
    bits = on ? (bits | rot) : (bits & ~rot);
    constraints = static_cast<RigidbodyConstraints>(bits);
}

Vector3 Rigidbody::velocity() const {
    if (auto* world = engine().GetService<PhysicsWorld>()) {
        Vector3 v, w;
        bool sleeping = false;
        // A false result means the world has no state for this body, so the kept value answers
        // instead.
        if (world->ReadBody(*this, v, w, sleeping)) return v;
    }
    return velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    // Stored even when a world exists, so the value is there for reads that the world does not
    // answer.
    velocity_ = v;
    if (auto* world = engine().GetService<PhysicsWorld>()) world->WriteBodyVelocity(*this, &v, nullptr);
}

Vector3 Rigidbody::angularVelocity() const {
    if (auto* world = engine().GetService<PhysicsWorld>()) {
        Vector3 v, w;
        bool sleeping = false;
        if (world->ReadBody(*this, v, w, sleeping)) return w;
    }
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (auto* world = engine().GetService<PhysicsWorld>()) world->WriteBodyVelocity(*this, nullptr, &w);
}

Vector3 Rigidbody::WorldTorque(Vector3 torque, bool relative) const {
    return relative ? transform().rotation() * torque : torque;
}

void Rigidbody::Push(Vector3 force, Vector3 torque, ForceMode mode) {
    if (isKinematic) return;  // code moves a kinematic body; forces do nothing
    if (auto* world = engine().GetService<PhysicsWorld>()) {
        // Once the world has taken the push this must return, or the push would be counted a
        // second time below.
        if (world->PushBody(*this, force, torque, static_cast<int32_t>(mode))) return;
    }
    // Not simulated yet: keep the push for when it is.
    const float m = std::max(mass, 1e-4f);
    // Forces wait for a step, while impulses change the kept velocity now. With mass 2 and a push
    // of 10, Force adds 10 and Acceleration 20 to the pending force; Impulse adds 5 and
    // VelocityChange 10 to the velocity. The floor on m avoids dividing by a zero mass.
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            pendingTorque_ += torque;
            break;
        case ForceMode::Acceleration:
            pendingForce_ += force * m;
            pendingTorque_ += torque * m;
            break;
        case ForceMode::Impulse:
            velocity_ += FrozenLinear(constraints, force / m);
            angularVelocity_ += torque / m;
            break;
        case ForceMode::VelocityChange:
            velocity_ += FrozenLinear(constraints, force);
            angularVelocity_ += torque;
            break;
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) { Push(force, {}, mode); }

// Turned to world axes at the time of the call, so a later rotation of the object does not
// redirect it.
void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { Push(transform().rotation() * force, {}, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) { Push({}, WorldTorque(torque, false), mode); }

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { Push({}, WorldTorque(torque, true), mode); }

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    const Vector3 from = position - Vector3(0, upwardsModifier, 0);
    const Vector3 self = transform().position();
    const float distance = Vector3::Distance(self, position);
    if (radius > 0 && distance > radius) return;
    // Distance is measured to the real position, not the lowered one. With force 100, radius 10
    // and distance 4, the falloff is 0.6 and the push 60.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    Vector3 dir = (self - from).Normalized();
    // A body exactly at the lowered point has no direction away from it, so it is pushed up.
    if (dir.SqrMagnitude() == 0) dir = Vector3::Up();
    Push(dir * (force * falloff), {}, mode);
}

// Only recorded here; a second call before it is used replaces the first.
void Rigidbody::MovePosition(Vector3 position) { movePosition_ = position; }

void Rigidbody::MoveRotation(Quaternion rotation) { moveRotation_ = rotation.Normalized(); }

bool Rigidbody::IsSleeping() const {
    if (auto* world = engine().GetService<PhysicsWorld>()) {
        Vector3 v, w;
        bool sleeping = false;
        if (world->ReadBody(*this, v, w, sleeping)) return sleeping;
    }
    // A body that is not simulated counts as awake.
    return false;
}

void Rigidbody::WakeUp() {
    if (auto* world = engine().GetService<PhysicsWorld>()) world->WakeBody(*this);
}

void Rigidbody::OnEnabledStep() {
    if (auto* world = engine().GetService<PhysicsWorld>()) world->AddBody(*this);
}

void Rigidbody::OnDisabledStep() {
    if (auto* world = engine().GetService<PhysicsWorld>()) world->RemoveBody(*this);
}

}  // namespace platform
