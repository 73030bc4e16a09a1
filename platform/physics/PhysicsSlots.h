#pragma once
// The native side's bookkeeping of the physics service: what each collider
// and rigid body is in the simulation, the touching pairs, and the filters
// that decide which pairs are tested. Shared by the service's own sources
// only; nothing outside platform/physics includes it.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform::physics_detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
                      static_cast<float>(q.w()))
        .Normalized();
}
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

inline Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

inline constexpr float kContactDistance = 0.01f;  // solid pairs at most this far apart touch
inline constexpr float kOverlapTolerance = 1e-4f;
inline constexpr float kMinExtent = 1e-3f;
inline constexpr float kMinMass = 1e-4f;
inline constexpr float kMeshMargin = 0.01f;
inline constexpr float kSleepLinear = 0.2f;   // metres per second
inline constexpr float kSleepAngular = 0.25f; // radians per second
inline constexpr int kDepenetrationPasses = 4;

enum class ShapeKind { None, Box, Sphere, Capsule, Mesh, Controller };

// What a collision shape was built from: a change means a rebuild.
struct ShapeKey {
    ShapeKind kind = ShapeKind::None;
    std::array<float, 4> v{};
    uint64_t revision = 0;
    bool operator==(const ShapeKey&) const = default;
};

struct BodySlot;

// The user pointer of every native object: a collider of its own or a body.
struct Owner {
    bool isBody = false;
};

enum class Attach { None, Standalone, Child };

struct ColliderSlot : Owner {
    Ref<Collider> ref;
    uint64_t id = 0;
    const SceneObject* object = nullptr;  // identity only
    ShapeKind kind = ShapeKind::None;      // what the component is, fixed
    bool isController = false;
    bool isMesh = false;
    ShapeKey key;
    float volume = 0;
    // The mesh arrays outlive the shape that points into them.
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::unique_ptr<btCollisionShape> shape;
    Attach attach = Attach::None;
    std::unique_ptr<btCollisionObject> native;  // when standalone
    BodySlot* body = nullptr;                   // the body it moves with
    bool trigger = false;
    int layer = 0;
    Vector3 pos;  // last pose applied (standalone) or relative to the body (child)
    Quaternion rot;
};

struct BodySettings {
    float mass = 1;
    float drag = 0;
    float angularDrag = 0;
    bool useGravity = true;
    bool isKinematic = false;
    int32_t constraints = 0;
    int32_t detection = 0;
    bool operator==(const BodySettings&) const = default;
};

inline BodySettings SettingsOf(const Rigidbody& rb) {
    return {rb.mass,
            rb.drag,
            rb.angularDrag,
            rb.useGravity,
            rb.isKinematic,
            static_cast<int32_t>(rb.constraints),
            static_cast<int32_t>(rb.collisionDetectionMode)};
}

struct BodySlot : Owner {
    BodySlot() { isBody = true; }
    Ref<Rigidbody> ref;
    uint64_t id = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> native;
    bool inWorld = false;
    std::vector<ColliderSlot*> children;  // in compound order
    Vector3 com;                          // centre of mass, in the object's axes
    BodySettings settings;
    int layer = 0;
    Vector3 pos;  // the object's pose as last read or written
    Quaternion rot;
    Vector3 preVelocity;
};

inline const Owner* OwnerOf(const btCollisionObject* o) { return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr; }

inline bool IsKinematicBody(const BodySlot& b) { return b.settings.isKinematic; }

inline int LayerOfOwner(const Owner* o) {
    return o->isBody ? static_cast<const BodySlot*>(o)->layer : static_cast<const ColliderSlot*>(o)->layer;
}
inline bool OwnerIsTrigger(const Owner* o) { return !o->isBody && static_cast<const ColliderSlot*>(o)->trigger; }
// Moves: a body, a character controller, or a volume carried by a body.
inline bool OwnerMoves(const Owner* o) {
    if (o->isBody) return true;
    auto* s = static_cast<const ColliderSlot*>(o);
    return s->isController || s->body != nullptr;
}
inline bool OwnerIsDynamic(const Owner* o) { return o->isBody && !IsKinematicBody(*static_cast<const BodySlot*>(o)); }

inline bool SameGroup(const Owner* a, const Owner* b) {
    if (a->isBody && b->isBody) return a == b;
    if (a->isBody) return static_cast<const ColliderSlot*>(b)->body == a;
    if (b->isBody) return static_cast<const ColliderSlot*>(a)->body == b;
    auto* ca = static_cast<const ColliderSlot*>(a);
    auto* cb = static_cast<const ColliderSlot*>(b);
    return ca->object == cb->object || (ca->body && ca->body == cb->body);
}

// Whether two native objects should be tested against each other at all.
inline bool PairWanted(const uint32_t* layerMasks, const Owner* a, const Owner* b) {
    if (!a || !b || a == b || SameGroup(a, b)) return false;
    if (!(layerMasks[LayerOfOwner(a)] & (1u << LayerOfOwner(b)))) return false;
    if (OwnerIsTrigger(a) || OwnerIsTrigger(b)) return OwnerMoves(a) || OwnerMoves(b);
    return OwnerIsDynamic(a) || OwnerIsDynamic(b);
}

class PairFilter final : public btOverlapFilterCallback {
public:
    explicit PairFilter(const uint32_t* masks) : masks_(masks) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return PairWanted(masks_, OwnerOf(static_cast<btCollisionObject*>(p0->m_clientObject)),
                          OwnerOf(static_cast<btCollisionObject*>(p1->m_clientObject)));
    }

private:
    const uint32_t* masks_;
};

class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const uint32_t* masks) : btCollisionDispatcher(config), masks_(masks) {}
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const Owner* oa = OwnerOf(a);
        const Owner* ob = OwnerOf(b);
        if (!PairWanted(masks_, oa, ob)) return false;
        // Triggers keep testing sleeping bodies so leaving is seen; solid pairs
        // wait while both sides rest.
        if (OwnerIsTrigger(oa) || OwnerIsTrigger(ob)) return true;
        auto awake = [](const Owner* o, const btCollisionObject* n) {
            if (OwnerIsDynamic(o)) return n->isActive();
            return OwnerMoves(o);
        };
        return awake(oa, a) || awake(ob, b);
    }

private:
    const uint32_t* masks_;
};

struct PairKey {
    uint64_t a = 0, b = 0;  // collider ids, a < b
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const {
        return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull));
    }
};

enum class PairState { New, Touching, Lost, Dead };

struct RawPoint {
    Vector3 point;
    Vector3 normal;  // from b towards a
    float separation = 0;
};

struct PairRecord {
    PairKey key;
    Ref<Collider> a, b;
    bool overlap = false;
    PairState state = PairState::New;
    bool seen = false;
    std::vector<RawPoint> points;
    Vector3 velocityA, velocityB;
    // Each side's report, refilled for every notification so that its
    // handles and storage stay; one nested in a notification of the same
    // pair fills a spare instead.
    std::array<Contact, 2> reports;
    int reporting = 0;
};

// The order pairs are told in.
inline bool KeyBefore(const PairRecord& x, const PairRecord& y) {
    return x.key.a != y.key.a ? x.key.a < y.key.a : x.key.b < y.key.b;
}

inline ShapeKind KindOf(const Collider& c) {
    if (dynamic_cast<const CharacterController*>(&c)) return ShapeKind::Controller;
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
    if (dynamic_cast<const MeshCollider*>(&c)) return ShapeKind::Mesh;
    return ShapeKind::None;
}

inline Vector3 LocalCenter(const Collider& c, ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box: return static_cast<const BoxCollider&>(c).center;
        case ShapeKind::Sphere: return static_cast<const SphereCollider&>(c).center;
        case ShapeKind::Capsule: return static_cast<const CapsuleCollider&>(c).center;
        default: return {};
    }
}

struct Pose {
    Vector3 p;
    Quaternion q;
};

inline Pose ColliderPose(const Collider& c, const ColliderSlot& s) {
    const Transform& t = c.transform();
    if (s.isController) return {static_cast<const CharacterController&>(c).worldCenter(), Quaternion::Identity()};
    if (s.isMesh) return {t.position(), t.rotation()};
    return {t.TransformPoint(LocalCenter(c, s.kind)), t.rotation()};
}

inline ShapeKey KeyOf(const Collider& c, ShapeKind kind) {
    ShapeKey k;
    k.kind = kind;
    const Vector3 scale = c.transform().lossyScale();
    const Vector3 s = Abs(scale);
    switch (kind) {
        case ShapeKind::Controller: {
            auto& cc = static_cast<const CharacterController&>(c);
            k.v = {cc.worldRadius(), cc.worldHeight(), 0, 0};
            break;
        }
        case ShapeKind::Box: {
            const Vector3 h = Abs(Vector3::Scale(static_cast<const BoxCollider&>(c).size, s)) * 0.5f;
            k.v = {h.x, h.y, h.z, 0};
            break;
        }
        case ShapeKind::Sphere:
            k.v = {std::fabs(static_cast<const SphereCollider&>(c).radius) * std::max(s.x, std::max(s.y, s.z)), 0, 0, 0};
            break;
        case ShapeKind::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = std::clamp(cap.direction, 0, 2);
            const float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
            const float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
            k.v = {static_cast<float>(axis), std::fabs(cap.radius) * across, std::fabs(cap.height) * along, 0};
            break;
        }
        case ShapeKind::Mesh:
            k.v = {scale.x, scale.y, scale.z, 0};
            k.revision = static_cast<const MeshCollider&>(c).meshRevision();
            break;
        case ShapeKind::None: break;
    }
    return k;
}

inline constexpr float kPi = 3.14159265358979f;

// Poses recomputed through a moving parent differ in the last bits; only a
// real change counts.
inline bool SamePose(Vector3 p1, Quaternion q1, Vector3 p2, Quaternion q2) {
    if ((p1 - p2).SqrMagnitude() > 1e-8f) return false;
    return std::fabs(Quaternion::Dot(q1, q2)) > 1.0f - 1e-6f;
}

inline float CapsuleVolume(float r, float h) {
    const float cyl = std::max(0.0f, h - 2 * r);
    return kPi * r * r * cyl + 4.0f / 3.0f * kPi * r * r * r;
}

// Gathers ray hits that pass a query's filter.
struct RayHitRecord {
    ColliderSlot* slot;
    btScalar fraction;
    btVector3 normal;
};

// Scratch kept from one delivery to the next so that steady delivery
// allocates nothing; one per level of nesting, as a step that removes a
// collider ends its pairs at once, inside the delivery that called it.
template <class T> class ScratchStack {
public:
    class Lease {
    public:
        explicit Lease(ScratchStack& stack) : stack_(stack), item_(stack.Take()) {}
        ~Lease() { stack_.Give(); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        T& operator*() const { return item_; }
        T* operator->() const { return &item_; }

    private:
        ScratchStack& stack_;
        T& item_;
    };

private:
    T& Take() {
        if (depth_ == items_.size()) items_.push_back(std::make_unique<T>());
        return *items_[depth_++];
    }
    void Give() { --depth_; }

    std::vector<std::unique_ptr<T>> items_;  // held by pointer: a nested take may grow the list
    std::size_t depth_ = 0;
};

// Points a handle at `p`, skipping the round trip when it already does.
template <class T> void Point(Ref<T>& ref, T* p) {
    if (ref.Get() != p) ref = p;
}

}  // namespace platform::physics_detail
