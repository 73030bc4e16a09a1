#pragma once
// The physics service: simulates rigid bodies against colliders with a fixed
// step, answers ray, sphere-cast and overlap queries, moves character
// controllers, and tells components about contacts, trigger overlaps and the
// pointer over collision volumes. Headless and deterministic: the same scene
// stepped the same way gives the same results.
//
// Add it once per engine: engine.AddService<PhysicsWorld>(engine). Colliders
// and rigid bodies that are already switched on when it is added are picked
// up then; components find it with engine().GetService<PhysicsWorld>().
//
// Layers: every object is on one of 32 layers. Two colliders collide unless
// their layers are set to ignore each other (a rigid body collides by the
// layer of its own object). Queries take a mask with one bit per layer.
//
// Notifications, after each simulation step, to the active and enabled
// components of the collider's object (and of its rigid body's object when
// that is another one): first every Began, then every Stay, then every
// Ended, each pair in a fixed order. A pair begins on the step it first
// touches (solid volumes within 1 cm, triggers overlapping), stays on every
// later step, and ends on the step it stops. Contacts
// come for solid pairs in which at least one side is a non-kinematic rigid
// body; overlaps for pairs with a trigger in which at least one side moves (a
// rigid body, a character controller or a volume attached to a body). A
// collider switched off or destroyed ends its pairs at once, while it still
// exists, so no notification ever refers to a freed collider.
//
// Transforms are read before each step: a static collider moved by code is
// seen by queries after the next step, or at once after SyncTransforms().

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ray.h"

namespace platform {

class Collider;
class Rigidbody;
class CharacterController;
class Registry;

inline constexpr int32_t kAllLayers = -1;
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();
// Rays and casts of unlimited length stop here.
inline constexpr float kMaxQueryDistance = 10000.0f;

constexpr int32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? static_cast<int32_t>(1u << layer) : 0;
}

enum class QueryTriggers : int32_t { Ignore = 0, Collide = 1 };

struct RaycastHit {
    Vector3 point;
    Vector3 normal;       // of the surface hit, pointing back towards the ray
    float distance = 0;   // from the ray's origin (for casts: how far the shape travelled)
    Ref<Collider> collider;

    Rigidbody* rigidbody() const;
    SceneObject* gameObject() const;
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;          // from the other collider towards this one
    float separation = 0;    // below 0 while the two overlap
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

// One side's view of a touching pair.
struct Contact {
    Ref<Collider> collider;         // the other collider
    Ref<SceneObject> gameObject;    // the other collider's object
    Ref<Rigidbody> rigidbody;       // the other collider's rigid body, none when static
    Ref<Collider> thisCollider;
    std::vector<ContactPoint> contacts;  // empty when the pair ended
    Vector3 relativeVelocity;       // the other side's velocity minus this side's, before the step
};

class PhysicsWorld final : public EngineService {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);

    void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    // The nearest hit along the ray within maxDistance; rays starting inside
    // a volume do not hit it.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfiniteDistance,
                                      int32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfiniteDistance,
                                       int32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    // The nearest hits, nearest first, written into `results` (as many as it
    // holds); the count written. Allocates nothing once warmed up.
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = kInfiniteDistance,
                        int32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // The nearest hit on the segment from start to end.
    std::optional<RaycastHit> Linecast(Vector3 start, Vector3 end, int32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    // A sphere swept along the ray; the nearest collider it runs into.
    // Colliders the sphere already overlaps at the start are not reported.
    std::optional<RaycastHit> SphereCast(const Ray& ray, float radius, float maxDistance = kInfiniteDistance,
                                         int32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    // Colliders touching or inside the volume, each once.
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, int32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);
    // The same, written into `results` (as many as it holds); the count
    // written. Allocates nothing once warmed up.
    int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Ref<Collider>> results,
                              int32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation = {},
                                      int32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);

    // Reads every collider's and body's transform and settings now.
    void SyncTransforms();

    // Pointer notifications for collision volumes, for the input service to
    // call once per frame (phase 2) with the pointer's ray and its main
    // button: held now, pressed this frame, released this frame. The nearest
    // collider on the ray (triggers included) is under the pointer; its object
    // gets, in this order: PointerExitStep on the object left, PointerEnterStep
    // on the object entered, PointerDownStep when the button is pressed over
    // it, PointerDragStep on the pressed object on every later frame the
    // button is held, PointerUpStep on the pressed object when released
    // (wherever the pointer is) followed by PointerClickStep when released
    // over that same object, and PointerOverStep every frame it is under the
    // pointer.
    void DeliverPointer(const Ray& ray, bool buttonHeld, bool buttonDown, bool buttonUp);

    // Frame hooks.
    void PhysicsSimulate(double dt) override;
    void DeliverContacts() override;
    void ComponentRemoved(Component& component) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    struct SweepHit {
        float distance = 0;
        Vector3 point;
        Vector3 normal;
    };

    // Colliders and bodies enter and leave the simulation through these.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);

    // Body state for the rigid body component; false when not simulated.
    bool ReadBody(const Rigidbody& body, Vector3& velocity, Vector3& angularVelocity, bool& sleeping) const;
    bool WriteBodyVelocity(Rigidbody& body, const Vector3* velocity, const Vector3* angularVelocity);
    bool PushBody(Rigidbody& body, Vector3 force, Vector3 torque, int32_t mode);
    bool WakeBody(Rigidbody& body);

    // Character controller support: refresh its capsule, sweep it, push it
    // out of what it overlaps, and place it after a move.
    bool PrepareController(CharacterController& controller);
    std::optional<SweepHit> SweepController(const CharacterController& controller, Vector3 from, Vector3 to);
    Vector3 Depenetrate(const CharacterController& controller, Vector3 center);
    // The normal of the surface a short ray from `from` to `to` meets.
    std::optional<Vector3> SurfaceNormal(const CharacterController& controller, Vector3 from, Vector3 to);
    void ControllerMoved(CharacterController& controller);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Registers the physics components and their enumerations in the engine module.
void registerPhysicsTypes(Registry& registry);

}  // namespace platform
