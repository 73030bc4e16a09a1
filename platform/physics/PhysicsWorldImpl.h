#pragma once
// The physics service's working state, shared by its sources: Physics.cpp
// (the service and its component side), PhysicsBodies.cpp (shapes, colliders
// and bodies of the native world), PhysicsNotifications.cpp (contacts,
// overlaps and the pointer) and PhysicsQueries.cpp (rays, casts, overlaps and
// the character controller's sweeps). Nothing outside platform/physics
// includes it.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsSlots.h"

namespace platform {

struct PhysicsWorld::Impl {
    explicit Impl(Engine& e);
    ~Impl();

    Engine& engine;
    std::array<uint32_t, 32> layerMasks = MakeMasks();
    Vector3 gravity{0, -9.81f, 0};
    btDefaultCollisionConfiguration config;
    physics_detail::Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    physics_detail::PairFilter filter;

    std::vector<std::unique_ptr<physics_detail::ColliderSlot>> colliders;
    std::unordered_map<const Collider*, physics_detail::ColliderSlot*> colliderIndex;
    std::vector<std::unique_ptr<physics_detail::BodySlot>> bodies;
    std::unordered_map<const Rigidbody*, physics_detail::BodySlot*> bodyIndex;
    bool attachmentsDirty = false;
    // Added since the last step: their fields are usually set right after
    // they were added, so queries read them again.
    std::vector<const Collider*> fresh;

    std::vector<std::unique_ptr<physics_detail::PairRecord>> pairs;  // in the order they began
    std::vector<physics_detail::PairRecord*> pairsByKey;             // the same, in the order they are told in
    std::unordered_map<physics_detail::PairKey, physics_detail::PairRecord*, physics_detail::PairKeyHash> pairIndex;
    int delivering = 0;
    // Reused by Deliver; a delivery nested in it finds them taken and makes its own.
    std::vector<physics_detail::PairRecord*> beganList, stayList, endedList;
    physics_detail::ScratchStack<std::vector<Ref<Component>>> componentScratch;
    physics_detail::ScratchStack<Contact> contactScratch;  // spares for nested notifications of a pair
    std::vector<physics_detail::RayHitRecord> rayScratch;  // hits of RaycastNonAlloc, kept between calls
    std::vector<physics_detail::ColliderSlot*> overlapScratch;  // found by OverlapSphereNonAlloc, kept between calls

    Ref<SceneObject> pointerOver;
    Ref<SceneObject> pointerPressed;

    static std::array<uint32_t, 32> MakeMasks() {
        std::array<uint32_t, 32> m{};
        m.fill(0xFFFFFFFFu);
        return m;
    }

    // ---- lookups ----

    physics_detail::ColliderSlot* FindSlot(const Collider& c) const {
        auto it = colliderIndex.find(&c);
        return it == colliderIndex.end() ? nullptr : it->second;
    }
    physics_detail::BodySlot* FindBody(const Rigidbody& rb) const {
        auto it = bodyIndex.find(&rb);
        return it == bodyIndex.end() ? nullptr : it->second;
    }

    // The simulated body a collider moves with: the first registered one on
    // its object or up its parents.
    physics_detail::BodySlot* BodyFor(const Collider& c) const {
        if (bodies.empty()) return nullptr;
        for (const Ref<Rigidbody>& candidate : c.bodyCandidates()) {
            if (const Rigidbody* rb = candidate.Get()) {
                if (physics_detail::BodySlot* b = FindBody(*rb)) return b;
            }
        }
        return nullptr;
    }

    physics_detail::ColliderSlot* Resolve(const btCollisionObject* o, int childIndex) const {
        const physics_detail::Owner* ow = physics_detail::OwnerOf(o);
        if (!ow) return nullptr;
        if (!ow->isBody) {
            return const_cast<physics_detail::ColliderSlot*>(static_cast<const physics_detail::ColliderSlot*>(ow));
        }
        auto* b = static_cast<const physics_detail::BodySlot*>(ow);
        if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
        if (b->children.size() == 1) return b->children.front();
        return nullptr;
    }

    bool LayersCollide(int a, int b) const { return (layerMasks[a] & (1u << b)) != 0; }

    // ---- shapes, colliders and bodies ----

    void BuildShape(physics_detail::ColliderSlot& s, const Collider& c, const physics_detail::ShapeKey& key);
    void BuildMesh(physics_detail::ColliderSlot& s, const MeshCollider& m);
    void WakeAround(const btCollisionObject& o);
    void Detach(physics_detail::ColliderSlot& s);
    void AttachStandalone(physics_detail::ColliderSlot& s, const Collider& c);
    void UpdateSlot(physics_detail::ColliderSlot& s);
    void PlaceStandalone(physics_detail::ColliderSlot& s, const Collider& c);
    void ApplySettings(physics_detail::BodySlot& b);
    void RebuildBody(physics_detail::BodySlot& b);
    void RefreshSettings(physics_detail::BodySlot& b);
    void UpdateBody(physics_detail::BodySlot& b);
    void WriteBack();
    void Flush();
    void SyncAll();
    Vector3 VelocityOf(const physics_detail::ColliderSlot& s) const;

    // ---- contacts, overlaps and the pointer ----

    // The objects told about a collider: its own and its rigid body's.
    struct Receivers {
        std::array<Ref<SceneObject>, 2> objects;
        int count = 0;
    };
    enum class Phase { Began, Stay, Ended };

    void Scan();
    static Receivers ReceiversOf(const Collider& c);
    // Defined and used in PhysicsNotifications.cpp only.
    template <class Fn, class Alive> void DeliverTo(SceneObject* object, Fn&& fn, Alive&& alive);
    void FillContact(Contact& out, const physics_detail::PairRecord& r, bool sideA, bool ended) const;
    void Notify(physics_detail::PairRecord& r, Phase phase);
    void Deliver();
    void EndPairsOf(uint64_t id);
    template <class Fn> void DeliverPointerStep(const Ref<SceneObject>& object, Fn&& fn);

    // ---- queries ----

    struct Filter {
        const Impl* impl = nullptr;
        int32_t mask = kAllLayers;
        bool triggers = true;
        // Character controller sweeps: solid only, by the collision matrix,
        // nothing of the controller's own object or below it.
        const SceneObject* selfObject = nullptr;
        int selfLayer = -1;
        bool staticOnly = false;  // depenetration ignores dynamic bodies

        bool LayerOk(int layer) const;
        bool Object(const btCollisionObject* o) const;
        bool Slot(const physics_detail::ColliderSlot& s) const;
    };
    // Defined in PhysicsQueries.cpp, the one place that uses them.
    struct RayCollector;
    struct SweepCollector;
    struct OverlapCollector;
    struct PenetrationCollector;

    Filter QueryFilter(int32_t mask, QueryTriggers t) const;
    static bool UsableLength(float maxDistance, float& length);
    std::vector<RaycastHit> CastRay(const Ray& ray, float maxDistance, int32_t mask, QueryTriggers t, bool closest);
    std::optional<RaycastHit> Sweep(const btConvexShape& shape, Vector3 origin, Vector3 dir, float length,
                                    const Filter& f, bool skipStart);
    std::optional<RaycastHit> SweepOnce(const btConvexShape& shape, Vector3 origin, Vector3 dir, float length,
                                        const Filter& f, bool skipStart);
    std::vector<Collider*> Overlap(btCollisionShape& shape, Vector3 center, Quaternion rotation, int32_t mask,
                                   QueryTriggers t);
    int OverlapInto(btCollisionShape& shape, Vector3 center, int32_t mask, QueryTriggers t,
                    std::span<Ref<Collider>> results);
};

}  // namespace platform
