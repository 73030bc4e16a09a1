// Queries of the physics world: rays, sphere casts and overlaps, and the
// sweeps, surface probes and push-outs the character controller moves by.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/core/SceneObject.h"

namespace platform {

using namespace physics_detail;

// A negative selfLayer skips the layer matrix, so only the mask decides. The mask is shifted as
// unsigned so that bit 31 behaves like the others; layer must lie in 0 to 31. With mask 5, layer 2
// passes (5 >> 2 is 1) and layer 1 does not (5 >> 1 is 2, whose low bit is clear).
bool PhysicsWorld::Impl::Filter::LayerOk(int layer) const {
    if (!((static_cast<uint32_t>(mask) >> layer) & 1u)) return false;
    return selfLayer < 0 || impl->LayersCollide(selfLayer, layer);
}

// The coarse test, made once per native object before any geometry is examined. An object without
// an owner is never hit. A body passes here whatever its layer, because its colliders may differ,
// so a collector must call Slot again on the collider it resolves.
bool PhysicsWorld::Impl::Filter::Object(const btCollisionObject* o) const {
    const Owner* ow = OwnerOf(o);
    if (!ow) return false;
    if (ow->isBody) {
        if (staticOnly && OwnerIsDynamic(ow)) return false;
        return true;  // its colliders are tested one by one
    }
    return Slot(*static_cast<const ColliderSlot*>(ow));
}

bool PhysicsWorld::Impl::Filter::Slot(const ColliderSlot& s) const {
    // The slot can outlast its component, in which case the handle yields null and the slot counts
    // as absent.
    const Collider* c = s.ref.Get();
    if (!c) return false;
    if (s.trigger && !triggers) return false;
    // Colliders of a kinematic body still count as static here; only those built into a simulated
    // body are left out.
    if (staticOnly && s.body && s.attach == Attach::Child && !s.body->settings.isKinematic) return false;
    if (selfObject && c->owner()->IsChildOf(*selfObject)) return false;
    // The layer is read from the game object at query time, not from the copy kept in the slot.
    return LayerOk(c->gameObject().layer());
}

// Bullet takes the value returned by addSingleResult as the new limit on how far to look. In
// closest mode that limit shrinks with each accepted hit; otherwise it stays where it began, so
// farther hits keep being reported.
struct PhysicsWorld::Impl::RayCollector final : btCollisionWorld::RayResultCallback {
    // Binds hits to this object's own list. The reference is only used in the delegated
    // constructor's body, by which time own has been constructed. A copy would still refer to the
    // first object's list, so collectors must not be copied.
    RayCollector(const Impl& i, const Filter& f, bool closest) : RayCollector(i, f, closest, own) {}
    // Gathers into a list the caller keeps, so that steady use allocates nothing.
    RayCollector(const Impl& i, const Filter& f, bool closest, std::vector<RayHitRecord>& sink)
        : impl(i), filter(f), closestOnly(closest), hits(sink) {
        hits.clear();
    }
    const Impl& impl;
    Filter filter;
    bool closestOnly;
    std::vector<RayHitRecord> own;
    std::vector<RayHitRecord>& hits;
    // Replaces Bullet's own group and mask test, so the filter alone decides what is examined.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in m_triangleIndex; a plain convex shape
        // carries no local info, hence -1.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* s = impl.Resolve(r.m_collisionObject, child);
        // Returning the limit unchanged lets the ray go on through a rejected collider to whatever
        // lies behind it.
        if (!s || !filter.Slot(*s)) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (closestOnly) {
            // Hits need not arrive in order of distance. Given fractions 0.6, 0.4 and 0.5, the
            // second replaces the first and the third is dropped here. An equal fraction replaces
            // the one held.
            if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
            hits.clear();
            m_closestHitFraction = r.m_hitFraction;
        }
        // Nothing merges records by collider, so in the gathering mode a mesh may appear once for
        // each triangle crossed.
        hits.push_back({s, r.m_hitFraction, n});
        m_collisionObject = r.m_collisionObject;
        return closestOnly ? r.m_hitFraction : m_closestHitFraction;
    }
};

// Keeps the nearest blocking hit of a swept convex shape. The limit is lowered only after every
// rejection test has passed, so an ignored surface cannot hide a real one behind it. A null slot
// afterwards means nothing blocked the sweep.
struct PhysicsWorld::Impl::SweepCollector final : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const Impl& i, const Filter& f, btVector3 d, bool skipStart)
        : impl(i), filter(f), dir(d), skipStartOverlap(skipStart) {}
    const Impl& impl;
    Filter filter;
    btVector3 dir;
    bool skipStartOverlap;
    ColliderSlot* slot = nullptr;
    btVector3 point, normal;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderSlot* s = impl.Resolve(r.m_hitCollisionObject, child);
        if (!s || !filter.Slot(*s)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal is left as it is; its dot product with the direction is 0, so the facing
        // test below discards it.
        if (n.length2() > 0) n.normalize();
        if (skipStartOverlap && r.m_hitFraction <= btScalar(1e-6)) return m_closestHitFraction;
        // A surface the shape moves away from does not stop it.
        if (n.dot(dir) >= 0) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        slot = s;
        // Despite its name, Bullet gives this point in world space.
        point = r.m_hitPointLocal;
        normal = n;
        return r.m_hitFraction;
    }
};

// Gathers each overlapped collider once, in the order found. The list belongs to the caller and
// must outlive the collector.
struct PhysicsWorld::Impl::OverlapCollector final : btCollisionWorld::ContactResultCallback {
    OverlapCollector(const Impl& i, const Filter& f, const btCollisionObject* q, std::vector<ColliderSlot*>& out)
        : impl(i), filter(f), query(q), found(out) {
        found.clear();
    }
    const Impl& impl;
    Filter filter;
    const btCollisionObject* query;
    std::vector<ColliderSlot*>& found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // The distance is negative when shapes penetrate and positive across a gap, so a gap of up
        // to kOverlapTolerance still counts as overlap.
        if (cp.getDistance() > kOverlapTolerance) return 0;
        // Bullet may report the pair in either order, so the probe's side has to be found before
        // the other collider can be read.
        const bool queryFirst = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = queryFirst ? w1 : w0;
        // The wrapper's index names the compound child when there is one; otherwise the index
        // reported for that same side is used.
        int child = other->m_index >= 0 ? other->m_index : (queryFirst ? index1 : index0);
        ColliderSlot* s = impl.Resolve(other->getCollisionObject(), child);
        if (!s || !filter.Slot(*s)) return 0;
        // One collider can produce several contact points, so repeats are dropped.
        if (std::find(found.begin(), found.end(), s) == found.end()) found.push_back(s);
        return 0;
    }
};

// Pushes needed to get a shape out of what it overlaps, deepest per object.
struct PhysicsWorld::Impl::PenetrationCollector final : btCollisionWorld::ContactResultCallback {
    PenetrationCollector(const Impl& i, const Filter& f, const btCollisionObject* q) : impl(i), filter(f), query(q) {}
    const Impl& impl;
    Filter filter;
    const btCollisionObject* query;
    // Runs parallel to depth: entry k of both describes the same object, so they must grow
    // together.
    std::vector<std::pair<const btCollisionObject*, btVector3>> deepest;
    std::vector<btScalar> depth;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        const btScalar d = cp.getDistance();
        // Contacts shallower than this are ignored, so a shape merely resting on a surface yields
        // no push and Depenetrate can stop.
        if (d >= btScalar(-1e-4)) return 0;
        const bool queryFirst = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = queryFirst ? w1 : w0;
        int child = other->m_index >= 0 ? other->m_index : (queryFirst ? index1 : index0);
        ColliderSlot* s = impl.Resolve(other->getCollisionObject(), child);
        if (!s || !filter.Slot(*s) || s->trigger) return 0;
        // Bullet's normal points from B towards A. It is flipped when the probe is B, so that it
        // always leads the probe out of the obstacle.
        const btVector3 n = queryFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        const btCollisionObject* o = other->getCollisionObject();
        // Keyed by native object rather than by contact, because the caller adds the pushes up.
        // Two contacts 0.1 deep on one floor must give a push of 0.1, not 0.2.
        for (std::size_t k = 0; k < deepest.size(); ++k) {
            if (deepest[k].first == o) {
                if (-d > depth[k]) {
                    depth[k] = -d;
                    deepest[k].second = n;
                }
                return 0;
            }
        }
        deepest.emplace_back(o, n);
        depth.push_back(-d);
        return 0;
    }
};

// Sets only the mask and the trigger choice. The controller's methods add self-exclusion, the
// layer matrix and staticOnly themselves.
PhysicsWorld::Impl::Filter PhysicsWorld::Impl::QueryFilter(int32_t mask, QueryTriggers t) const {
    Filter f;
    f.impl = this;
    f.mask = mask;
    f.triggers = t == QueryTriggers::Collide;
    return f;
}

// Infinity is accepted and cut to kMaxQueryDistance. On false, length is left unwritten.
bool PhysicsWorld::Impl::UsableLength(float maxDistance, float& length) {
    if (!(maxDistance > 0)) return false;  // also rejects NaN
    length = std::min(maxDistance, kMaxQueryDistance);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::Impl::CastRay(const Ray& ray, float maxDistance, int32_t mask, QueryTriggers t, bool closest) {
    std::vector<RaycastHit> out;
    Flush();
    float length = 0;
    // The squared test refuses directions shorter than 1e-6, which cannot be normalised reliably.
    if (!UsableLength(maxDistance, length) || ray.direction.SqrMagnitude() < 1e-12f) return out;
    const Vector3 dir = ray.direction.Normalized();
    const btVector3 from = ToBt(ray.origin);
    const btVector3 to = ToBt(ray.origin + dir * length);
    RayCollector cb(*this, QueryFilter(mask, t), closest);
    world.rayTest(from, to, cb);
    out.reserve(cb.hits.size());
    for (const RayHitRecord& h : cb.hits) {
        RaycastHit hit;
        // Fractions are relative to the clamped length: with a length of 50, a fraction of 0.2 is
        // a distance of 10. The point is then rebuilt from the ray, so it agrees with the
        // distance.
        hit.distance = static_cast<float>(h.fraction) * length;
        hit.point = ray.origin + dir * hit.distance;
        hit.normal = FromBt(h.normal).Normalized();
        hit.collider = h.slot->ref;
        out.push_back(std::move(hit));
    }
    // Bullet reports hits in no useful order; a stable sort keeps ties as they were found.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

// A long sweep places its hit less exactly: sweep the last stretch again.
std::optional<RaycastHit> PhysicsWorld::Impl::Sweep(const btConvexShape& shape, Vector3 origin, Vector3 dir,
                                                  float length, const Filter& f, bool skipStart) {
    auto hit = SweepOnce(shape, origin, dir, length, f, skipStart);
    constexpr float kRefineFrom = 1.0f;
    if (hit && hit->distance > kRefineFrom) {
        // Backs off half a unit so the second sweep brackets the first estimate. For a length of
        // 20 and a hit at 8, it starts at 7.5 and covers 1 unit; a hit 0.5 along becomes 8 again
        // once back is added.
        const float back = hit->distance - kRefineFrom * 0.5f;
        // If the short sweep finds nothing, the coarse hit stands.
        if (auto fine = SweepOnce(shape, origin + dir * back, dir, std::min(length - back, kRefineFrom), f, skipStart)) {
            fine->distance += back;
            hit = std::move(fine);
        }
    }
    return hit;
}

// Expects dir to have unit length, since the end point and the reported distance are both scaled
// by length alone. The shape keeps identity rotation throughout.
std::optional<RaycastHit> PhysicsWorld::Impl::SweepOnce(const btConvexShape& shape, Vector3 origin, Vector3 dir,
                                                      float length, const Filter& f, bool skipStart) {
    if (length <= 0 || dir.SqrMagnitude() < 1e-12f) return std::nullopt;
    const btVector3 d = ToBt(dir);
    SweepCollector cb(*this, f, d, skipStart);
    const btTransform from = ToBt(origin, Quaternion::Identity());
    const btTransform to = ToBt(origin + dir * length, Quaternion::Identity());
    world.convexSweepTest(&shape, from, to, cb);
    if (!cb.slot) return std::nullopt;
    RaycastHit hit;
    hit.distance = static_cast<float>(cb.m_closestHitFraction) * length;
    hit.point = FromBt(cb.point);
    hit.normal = FromBt(cb.normal);
    hit.collider = cb.slot->ref;
    return hit;
}

// The probe is a temporary object that is never added to the world; contactTest only compares it
// with what is there. It borrows the shape, which the caller keeps alive.
std::vector<Collider*> PhysicsWorld::Impl::Overlap(btCollisionShape& shape, Vector3 center, Quaternion rotation,
                                                   int32_t mask, QueryTriggers t) {
    Flush();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBt(center, rotation.Normalized()));
    std::vector<ColliderSlot*> found;
    OverlapCollector cb(*this, QueryFilter(mask, t), &probe, found);
    world.contactTest(&probe, cb);
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (ColliderSlot* s : found) {
        if (Collider* c = s->ref.Get()) out.push_back(c);
    }
    return out;
}

// Like Overlap, but gathers into the shared overlapScratch, so one call's list is overwritten by
// the next. Everything found is collected first, then copied in the order found, not by distance,
// until results is full. Entries past the returned count are left untouched.
int PhysicsWorld::Impl::OverlapInto(btCollisionShape& shape, Vector3 center, int32_t mask, QueryTriggers t,
                                    std::span<Ref<Collider>> results) {
    Flush();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(ToBt(center, Quaternion::Identity()));
    OverlapCollector cb(*this, QueryFilter(mask, t), &probe, overlapScratch);
    world.contactTest(&probe, cb);
    std::size_t n = 0;
    for (ColliderSlot* s : overlapScratch) {
        if (n == results.size()) break;
        // A collider that has gone takes up no place in the results.
        if (Collider* c = s->ref.Get()) results[n++] = c;
    }
    return static_cast<int>(n);
}

// ---- the service's queries ----

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int32_t layerMask,
                                                QueryTriggers triggers) {
    auto hits = impl_->CastRay(ray, maxDistance, layerMask, triggers, true);
    if (hits.empty()) return std::nullopt;
    return std::move(hits.front());
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask,
                                                 QueryTriggers triggers) {
    return impl_->CastRay(ray, maxDistance, layerMask, triggers, false);
}

// Returns how many entries were written. It gathers into the shared rayScratch, so the records are
// copied out before returning and must not be kept.
int PhysicsWorld::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int32_t layerMask,
                                  QueryTriggers triggers) {
    Impl& im = *impl_;
    im.Flush();
    float length = 0;
    if (results.empty() || !Impl::UsableLength(maxDistance, length) || ray.direction.SqrMagnitude() < 1e-12f) return 0;
    const Vector3 dir = ray.direction.Normalized();
    Impl::RayCollector cb(im, im.QueryFilter(layerMask, triggers), false, im.rayScratch);
    im.world.rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * length), cb);
    // Nearest first, ties in the order found; the hits are few, and a
    // stable sort would ask for a buffer on every cast.
    for (std::size_t i = 1; i < cb.hits.size(); ++i) {
        const RayHitRecord h = cb.hits[i];
        std::size_t j = i;
        // The strict comparison keeps ties in order: 0.5, 0.2, 0.5 becomes 0.2, 0.5, 0.5, with the
        // two halves unswapped.
        for (; j > 0 && h.fraction < cb.hits[j - 1].fraction; --j) cb.hits[j] = cb.hits[j - 1];
        cb.hits[j] = h;
    }
    // The cut comes after sorting, so with five hits and room for three, the three nearest are
    // kept.
    const std::size_t n = std::min(cb.hits.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) {
        const RayHitRecord& h = cb.hits[i];
        RaycastHit& hit = results[i];
        hit.distance = static_cast<float>(h.fraction) * length;
        hit.point = ray.origin + dir * hit.distance;
        hit.normal = FromBt(h.normal).Normalized();
        hit.collider = h.slot->ref;
    }
    return static_cast<int>(n);
}

// The unnormalised difference serves as direction because CastRay normalises it, while its
// magnitude becomes the range. From the origin to (0, 0, 4), that is a ray along z of length 4.
// Coinciding ends give no hit.
std::optional<RaycastHit> PhysicsWorld::Linecast(Vector3 start, Vector3 end, int32_t layerMask, QueryTriggers triggers) {
    const Vector3 d = end - start;
    const float length = d.Magnitude();
    if (length <= 0) return std::nullopt;
    return Raycast(Ray(start, d), length, layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(const Ray& ray, float radius, float maxDistance, int32_t layerMask,
                                                   QueryTriggers triggers) {
    impl_->Flush();
    float length = 0;
    if (!Impl::UsableLength(maxDistance, length) || !(radius > 0)) return std::nullopt;
    btSphereShape sphere(radius);
    // The final true skips colliders the sphere already overlaps where it starts.
    return impl_->Sweep(sphere, ray.origin, ray.direction.Normalized(), length, impl_->QueryFilter(layerMask, triggers), true);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, int32_t layerMask, QueryTriggers triggers) {
    if (!(radius > 0)) return {};
    btSphereShape sphere(radius);
    return impl_->Overlap(sphere, center, Quaternion::Identity(), layerMask, triggers);
}

int PhysicsWorld::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Ref<Collider>> results,
                                       int32_t layerMask, QueryTriggers triggers) {
    if (!(radius > 0) || results.empty()) return 0;
    btSphereShape sphere(radius);
    return impl_->OverlapInto(sphere, center, layerMask, triggers, results);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                int32_t layerMask, QueryTriggers triggers) {
    // Negative extents are mirrored, so (-1, 2, 3) acts as (1, 2, 3); a zero on any axis gives an
    // empty result.
    const Vector3 h = Abs(halfExtents);
    if (!(h.x > 0) || !(h.y > 0) || !(h.z > 0)) return {};
    btBoxShape box(ToBt(h));
    return impl_->Overlap(box, center, orientation, layerMask, triggers);
}

// Sweeps the controller's own shape between two centre positions. Unlike the general queries it
// does not call Flush, so it sees the world as it stands.
std::optional<PhysicsWorld::SweepHit> PhysicsWorld::SweepController(const CharacterController& controller, Vector3 from,
                                                                    Vector3 to) {
    Impl& im = *impl_;
    ColliderSlot* s = im.FindSlot(controller);
    if (!s || !s->shape) return std::nullopt;
    const Vector3 d = to - from;
    const float length = d.Magnitude();
    if (length < 1e-7f) return std::nullopt;
    Impl::Filter f = im.QueryFilter(kAllLayers, QueryTriggers::Ignore);
    // Leaves out the controller's own hierarchy, while selfLayer applies the layer matrix in place
    // of a caller's mask.
    f.selfObject = controller.owner();
    f.selfLayer = controller.gameObject().layer();
    // The cast relies on a controller's shape being convex. Start overlaps are kept here, so
    // pressing into something already touched reports a hit at distance 0, while moving away from
    // it stays free.
    auto hit = im.Sweep(*static_cast<btConvexShape*>(s->shape.get()), from, d / length, length, f, false);
    if (!hit) return std::nullopt;
    return SweepHit{hit->distance, hit->point, hit->normal};
}

// Uses a thin ray with the same filter as SweepController, so it can only find surfaces that could
// also stop the controller. The normal comes from the nearest one.
std::optional<Vector3> PhysicsWorld::SurfaceNormal(const CharacterController& controller, Vector3 from, Vector3 to) {
    Impl& im = *impl_;
    Impl::Filter f = im.QueryFilter(kAllLayers, QueryTriggers::Ignore);
    f.selfObject = controller.owner();
    f.selfLayer = controller.gameObject().layer();
    Impl::RayCollector cb(im, f, true);
    im.world.rayTest(ToBt(from), ToBt(to), cb);
    if (cb.hits.empty()) return std::nullopt;
    return FromBt(cb.hits.front().normal).Normalized();
}

// Returns a corrected centre and moves nothing itself. Some overlap may remain once the passes run
// out, for instance between walls closer together than the shape is wide.
Vector3 PhysicsWorld::Depenetrate(const CharacterController& controller, Vector3 center) {
    Impl& im = *impl_;
    ColliderSlot* s = im.FindSlot(controller);
    if (!s || !s->shape) return center;
    Impl::Filter f = im.QueryFilter(kAllLayers, QueryTriggers::Ignore);
    f.selfObject = controller.owner();
    f.selfLayer = controller.gameObject().layer();
    // Simulated bodies do not push the controller out; static and kinematic colliders do.
    f.staticOnly = true;
    btCollisionObject probe;
    probe.setCollisionShape(s->shape.get());
    for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
        // Each pass tests from the centre the last one produced, as a push out of one object can
        // lead into another.
        probe.setWorldTransform(ToBt(center, Quaternion::Identity()));
        Impl::PenetrationCollector cb(im, f, &probe);
        im.world.contactTest(&probe, cb);
        if (cb.deepest.empty()) break;
        btVector3 push(0, 0, 0);
        // One push per object, added together: a floor 0.2 deep and a wall 0.1 deep along x give
        // (0.1, 0.2, 0).
        for (std::size_t k = 0; k < cb.deepest.size(); ++k) push += cb.deepest[k].second * cb.depth[k];
        center += FromBt(push);
    }
    return center;
}

}  // namespace platform
