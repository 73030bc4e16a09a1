/*
 * Registers the physics enums and component classes with the core Registry under "Engine." names,
 * so that other code can reach them by name. The one function enters the module, then the enums,
 * then the collider classes, Rigidbody and CharacterController. Plain data members are bound as
 * member pointers, while values that are computed or held elsewhere go through small accessor
 * lambdas.
 */
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/core/ModuleNames.h"
#include "platform/core/Registry.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

// Nothing is picked up by itself: a member added to one of these classes stays out of this
// registration until it gets a line here.
void registerPhysicsTypes(Registry& r) {
    r.AddModule(kEngineModule, "Engine, Version=1.0.0.0, Culture=neutral", "Engine");

    // The numbers repeat the enum in Rigidbody.h by hand, gap included: Acceleration is 5, not 3.
    // Rigidbody::Push hands the mode to the world as this number, so the two lists have to agree.
    r.Enum<ForceMode>("Engine.ForceMode", kEngineModule,
                      {{"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}});
    // Each axis has its own bit and the last three entries are sums: 2 + 4 + 8 = 14, 16 + 32 + 64
    // = 112, and 14 + 112 = 126. Bit 1 is not used.
    r.Enum<RigidbodyConstraints>("Engine.RigidbodyConstraints", kEngineModule,
                                 {{"None", 0},
                                  {"FreezePositionX", 2},
                                  {"FreezePositionY", 4},
                                  {"FreezePositionZ", 8},
                                  {"FreezeRotationX", 16},
                                  {"FreezeRotationY", 32},
                                  {"FreezeRotationZ", 64},
                                  {"FreezePosition", 14},
                                  {"FreezeRotation", 112},
                                  {"FreezeAll", 126}});
    r.Enum<CollisionDetectionMode>("Engine.CollisionDetectionMode", kEngineModule, {{"Discrete", 0}, {"Continuous", 1}});
    // Separate bits, so Sides and Below together read as 5.
    r.Enum<CollisionFlags>("Engine.CollisionFlags", kEngineModule, {{"None", 0}, {"Sides", 1}, {"Above", 2}, {"Below", 4}});
    r.Enum<QueryTriggers>("Engine.QueryTriggers", kEngineModule, {{"Ignore", 0}, {"Collide", 1}});

    // attachedRigidbody has no setter, as it is worked out rather than stored by the caller; it is
    // handed out as a Ref.
    r.Class<Collider>("Engine.Collider", kEngineModule)
        .Field("isTrigger", &Collider::isTrigger)
        .ReadOnlyProperty("attachedRigidbody", [](const Collider& c) { return Ref<Rigidbody>(c.attachedRigidbody()); });
    r.Class<BoxCollider>("Engine.BoxCollider", kEngineModule)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    r.Class<SphereCollider>("Engine.SphereCollider", kEngineModule)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    r.Class<CapsuleCollider>("Engine.CapsuleCollider", kEngineModule)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    // Two separate fields, so replacing a mesh takes two writes, and between them the collider
    // holds one new array beside one old one.
    r.Class<MeshCollider>("Engine.MeshCollider", kEngineModule)
        .Field("vertices", &MeshCollider::vertices)
        .Field("indices", &MeshCollider::indices);

    // The velocities use accessors because the world holds the current values while the body is
    // simulated. freezeRotation is derived from constraints: 112 reads as true, 16 alone as false.
    // A member function pointer carries no default arguments, so the ForceMode::Force default of
    // the header is not part of what is passed here.
    r.Class<Rigidbody>("Engine.Rigidbody", kEngineModule)
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("collisionDetectionMode", &Rigidbody::collisionDetectionMode)
        .Property("freezeRotation", [](const Rigidbody& b) { return b.freezeRotation(); },
                  [](Rigidbody& b, bool on) { b.SetFreezeRotation(on); })
        .Property("velocity", [](const Rigidbody& b) { return b.velocity(); },
                  [](Rigidbody& b, Vector3 v) { b.SetVelocity(v); })
        .Property("angularVelocity", [](const Rigidbody& b) { return b.angularVelocity(); },
                  [](Rigidbody& b, Vector3 v) { b.SetAngularVelocity(v); })
        .Method("AddForce", &Rigidbody::AddForce)
        .Method("AddRelativeForce", &Rigidbody::AddRelativeForce)
        .Method("AddTorque", &Rigidbody::AddTorque)
        .Method("AddRelativeTorque", &Rigidbody::AddRelativeTorque)
        .Method("AddExplosionForce", &Rigidbody::AddExplosionForce)
        .Method("MovePosition", &Rigidbody::MovePosition)
        .Method("MoveRotation", &Rigidbody::MoveRotation)
        .Method("IsSleeping", &Rigidbody::IsSleeping)
        .Method("WakeUp", &Rigidbody::WakeUp);

    // The shape and step limits can be written; isGrounded, velocity and collisionFlags are
    // registered without a setter.
    r.Class<CharacterController>("Engine.CharacterController", kEngineModule)
        .Field("center", &CharacterController::center)
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .ReadOnlyProperty("isGrounded", [](const CharacterController& c) { return c.isGrounded(); })
        .ReadOnlyProperty("velocity", [](const CharacterController& c) { return c.velocity(); })
        .ReadOnlyProperty("collisionFlags", [](const CharacterController& c) { return c.collisionFlags(); })
        .Method("Move", &CharacterController::Move)
        .Method("SimpleMove", &CharacterController::SimpleMove);
}

}  // namespace platform
