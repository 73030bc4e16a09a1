/*
 * Computes the world boxes of the collider shapes, finds the rigid body a collider follows, and
 * enters or removes colliders in the physics service as they are switched on and off. The search
 * for a body has two halves: the bodies up the parents are cached against the hierarchy's
 * structure revision, while the choice among them is made on each call. The boxes are worked out
 * from the current transform and fields, so they need no invalidation.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/SceneObject.h"

namespace platform {

namespace {

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float MaxOf(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }

// The world box around a local box of half size `half` centred on `center`.
Bounds BoxAround(const Transform& t, Vector3 center, Vector3 half) {
    // Each rotated half axis adds its absolute reach on the world axes. Half size (1, 1, 1) turned
    // 45 degrees about Y gives about 1.41 on x and z, and 1 on y.
    const Quaternion r = t.rotation();
    const Vector3 ax = r * Vector3(half.x, 0, 0);
    const Vector3 ay = r * Vector3(0, half.y, 0);
    const Vector3 az = r * Vector3(0, 0, half.z);
    const Vector3 ext = Abs(ax) + Abs(ay) + Abs(az);
    return {t.TransformPoint(center), ext};
}

}  // namespace

void Collider::FindBodyCandidates() const {
    bodyCandidates_.clear();
    const TypeInfo& bodyType = Rigidbody::StaticType();  // the class is final: its exact type will do
    for (const SceneObject* o = owner(); o; o = o->parent()) {
        for (const auto& comp : o->components()) {
            if (&comp->GetType() == &bodyType) bodyCandidates_.emplace_back(static_cast<Rigidbody*>(comp.get()));
        }
    }
    candidatesRevision_ = SceneObject::structureRevision();
}

const std::vector<Ref<Rigidbody>>& Collider::bodyCandidates() const {
    if (candidatesRevision_ != SceneObject::structureRevision()) FindBodyCandidates();
    return bodyCandidates_;
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Ref<Rigidbody>& candidate : bodyCandidates()) {
        Rigidbody* rb = candidate.Get();
        if (rb && rb->isActiveAndEnabled() && !rb->IsDestroying()) return rb;
    }
    return nullptr;
}

void Collider::OnEnabledStep() {
    // With no physics service yet, nothing is entered; the constructor of PhysicsWorld collects
    // the enabled colliders later.
    if (auto* world = engine().GetService<PhysicsWorld>()) world->AddCollider(*this);
}

void Collider::OnDisabledStep() {
    if (auto* world = engine().GetService<PhysicsWorld>()) world->RemoveCollider(*this);
}

Bounds BoxCollider::bounds() const {
    const Transform& t = transform();
    return BoxAround(t, center, Abs(Vector3::Scale(size, t.lossyScale())) * 0.5f);
}

Bounds SphereCollider::bounds() const {
    const Transform& t = transform();
    const float r = std::fabs(radius) * MaxOf(Abs(t.lossyScale()));
    return {t.TransformPoint(center), {r, r, r}};
}

Bounds CapsuleCollider::bounds() const {
    const Transform& t = transform();
    const Vector3 s = Abs(t.lossyScale());
    const int axis = std::clamp(direction, 0, 2);
    const float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
    const float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
    const float r = std::fabs(radius) * across;
    // The half length never falls below the radius: at unit scale, radius 0.5 and height 0.6 give
    // 0.5 rather than 0.3, which is the box of a sphere.
    const float half = std::max(std::fabs(height) * along * 0.5f, r);
    Vector3 local(r, r, r);
    if (axis == 0) local.x = half;
    if (axis == 1) local.y = half;
    if (axis == 2) local.z = half;
    // Scale is already in `local`; turn it into the world box.
    const Quaternion q = t.rotation();
    const Vector3 ext = Abs(q * Vector3(local.x, 0, 0)) + Abs(q * Vector3(0, local.y, 0)) + Abs(q * Vector3(0, 0, local.z));
    return {t.TransformPoint(center), ext};
}

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int32_t> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    ++revision_;
}

Bounds MeshCollider::bounds() const {
    const Transform& t = transform();
    // An empty mesh has no first vertex to start the corners from, so it gets a box of zero size
    // at the object's position.
    if (vertices.empty()) return {t.position(), {}};
    Vector3 lo = t.TransformPoint(vertices.front());
    Vector3 hi = lo;
    for (const Vector3& v : vertices) {
        // Transforming the vertices themselves keeps the box tight under rotation, at a cost that
        // grows with the vertex count on each call.
        const Vector3 w = t.TransformPoint(v);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace platform
