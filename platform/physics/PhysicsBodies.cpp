// The native world kept in line with the components: collision shapes built
// from colliders, colliders attached standalone or to a body, and bodies
// rebuilt, moved and read back around each step.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"

namespace platform {

using namespace physics_detail;

// Rebuilds the slot's shape from the key. The old shape goes first, then the mesh array and the
// vertex and index storage, because Bullet's mesh shape and array keep plain pointers to what they
// were built on. The shape stays null when the mesh is rejected or the kind is None. The key is
// stored even then, so UpdateSlot does not check the same bad mesh again until its key changes.
void PhysicsWorld::Impl::BuildShape(ColliderSlot& s, const Collider& c, const ShapeKey& key) {
    s.shape.reset();
    s.meshArray.reset();
    s.meshVertices.clear();
    s.meshIndices.clear();
    s.key = key;
    s.volume = 0;
    const auto& v = key.v;
    switch (key.kind) {
        case ShapeKind::Box: {
            // The key holds half extents, so the volume is 8 times their product: halves of 0.5
            // each give 1. Volumes serve as the weights for the centre of mass in RebuildBody.
            btVector3 half(std::max(v[0], kMinExtent), std::max(v[1], kMinExtent), std::max(v[2], kMinExtent));
            s.shape = std::make_unique<btBoxShape>(half);
            s.volume = 8 * static_cast<float>(half.x() * half.y() * half.z());
            break;
        }
        case ShapeKind::Sphere: {
            const float r = std::max(v[0], kMinExtent);
            s.shape = std::make_unique<btSphereShape>(r);
            s.volume = 4.0f / 3.0f * kPi * r * r * r;
            break;
        }
        case ShapeKind::Capsule: {
            const float r = std::max(v[1], kMinExtent);
            // The key holds the full height, while Bullet wants the length between the two cap
            // centres. Radius 0.5 and height 2 give 1; a height of 0.8 would give a negative
            // length, so it becomes 0 and the capsule is a sphere.
            const float cyl = std::max(0.0f, v[2] - 2 * r);
            const int axis = static_cast<int>(v[0]);
            if (axis == 0) s.shape = std::make_unique<btCapsuleShapeX>(r, cyl);
            else if (axis == 2) s.shape = std::make_unique<btCapsuleShapeZ>(r, cyl);
            else s.shape = std::make_unique<btCapsuleShape>(r, cyl);
            s.volume = CapsuleVolume(r, v[2]);
            break;
        }
        case ShapeKind::Controller: {
            const float r = std::max(v[0], kMinExtent);
            s.shape = std::make_unique<btCapsuleShape>(r, std::max(0.0f, v[1] - 2 * r));
            s.volume = CapsuleVolume(r, v[1]);
            break;
        }
        case ShapeKind::Mesh: BuildMesh(s, static_cast<const MeshCollider&>(c)); break;
        case ShapeKind::None: break;
    }
}

// Leaves the slot without a shape when the mesh is empty or its indices are bad, and UpdateSlot
// then keeps the collider out of the world. All indices are checked before anything is built,
// since Bullet would read the vertex array with them unchecked.
void PhysicsWorld::Impl::BuildMesh(ColliderSlot& s, const MeshCollider& m) {
    if (m.vertices.empty() || m.indices.empty()) return;  // nothing to collide with
    if (m.indices.size() % 3 != 0) {
        Log::Error("The mesh collider's index count is not a multiple of 3: " + FormatInt(static_cast<int64_t>(m.indices.size())), &m);
        return;
    }
    for (int32_t i : m.indices) {
        if (i < 0 || static_cast<std::size_t>(i) >= m.vertices.size()) {
            Log::Error("The mesh collider's index is out of range: " + FormatInt(i), &m);
            return;
        }
    }
    // The scale is baked into the copied vertices, because the pose handed to the native object
    // carries only position and rotation.
    const Vector3 scale = m.transform().lossyScale();
    s.meshVertices.reserve(m.vertices.size() * 3);
    for (const Vector3& p : m.vertices) {
        s.meshVertices.push_back(p.x * scale.x);
        s.meshVertices.push_back(p.y * scale.y);
        s.meshVertices.push_back(p.z * scale.z);
    }
    s.meshIndices.assign(m.indices.begin(), m.indices.end());
    // The array refers to the slot's own vectors without copying them, so they must not be resized
    // or freed while the shape exists. Strides are in bytes, and 6 indices make 2 triangles.
    s.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(s.meshIndices.size() / 3), s.meshIndices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(m.vertices.size()), s.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(s.meshArray.get(), true);
    shape->setMargin(kMeshMargin);
    s.shape = std::move(shape);
}

// Wakes the bodies whose boxes meet this object's box, so nothing keeps
// resting on a volume that moved or went away.
void PhysicsWorld::Impl::WakeAround(const btCollisionObject& o) {
    // Only bodies sleep: without any, there is no one to look for (a crowd of
    // characters moves its capsules every frame).
    if (bodies.empty() || !o.getCollisionShape()) return;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // The box is widened by 5 cm on every side, so that a body resting with a small gap is still
    // found.
    const btVector3 pad(0.05f, 0.05f, 0.05f);
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // The upcast gives null for plain collision objects, such as static colliders and
            // character capsules. Returning true afterwards keeps the search going through the
            // remaining boxes.
            if (auto* rb = btRigidBody::upcast(obj); rb && !rb->isStaticOrKinematicObject()) rb->activate(true);
            return true;
        }
    } waker;
    broadphase.aabbTest(lo - pad, hi + pad, waker);
}

// Takes the collider out of the world or out of its body. It reads s.body to find the body that
// loses a child, so callers must change that field only afterwards.
void PhysicsWorld::Impl::Detach(ColliderSlot& s) {
    if (s.attach == Attach::Standalone && s.native) {
        // Neighbours are woken first, while the object still has the shape and transform that give
        // its box.
        WakeAround(*s.native);
        world.removeCollisionObject(s.native.get());
        s.native.reset();
    }
    BodySlot* old = s.attach == Attach::Child ? s.body : nullptr;
    // Cleared before the rebuild, because RebuildBody gathers every slot marked Child for that
    // body and would take this one in again.
    s.attach = Attach::None;
    if (old) RebuildBody(*old);
}

// Puts the collider into the world as an object of its own. Shape, trigger flag and body must
// already be set on the slot, as they choose the flags below.
void PhysicsWorld::Impl::AttachStandalone(ColliderSlot& s, const Collider& c) {
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(s.shape.get());
    int flags = obj->getCollisionFlags();
    // Controllers, and triggers or meshes that belong to a body, are moved from code, so they are
    // kinematic and kept from sleeping. Other volumes are static.
    const bool moves = s.isController || s.body;
    flags |= moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The pointer is stored as void*, so it is converted to the Owner base first; reading it back
    // must go through Owner* too, here and for bodies.
    obj->setUserPointer(static_cast<Owner*>(&s));
    const Pose p = ColliderPose(c, s);
    obj->setWorldTransform(ToBt(p.p, p.q));
    obj->setInterpolationWorldTransform(obj->getWorldTransform());
    s.pos = p.p;
    s.rot = p.q;
    s.native = std::move(obj);
    s.attach = Attach::Standalone;
    world.addCollisionObject(s.native.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    WakeAround(*s.native);
}

// Brings a collider's native form in line with its component: shape,
// trigger flag, the body it moves with, layer and pose.
void PhysicsWorld::Impl::UpdateSlot(ColliderSlot& s) {
    Collider* c = s.ref.Get();
    if (!c) return;
    // A mesh under a body follows it as a moving volume of its own.
    BodySlot* want = s.isController ? nullptr : BodyFor(*c);
    const bool trigger = !s.isController && c->isTrigger;
    const ShapeKey key = KeyOf(*c, s.kind);
    // Solid primitive shapes become part of their body's compound. Triggers and meshes stay
    // separate objects even when they have a body, and are moved after it by WriteBack.
    const Attach mode = (want && !trigger && !s.isMesh) ? Attach::Child : Attach::Standalone;
    const int layer = c->gameObject().layer();
    s.object = c->owner();
    const bool rebuildShape = !(key == s.key);
    if (s.attach == Attach::None || mode != s.attach || want != s.body || trigger != s.trigger || rebuildShape) {
        // Detach comes before the shape is replaced and before the body field changes: the old
        // compound must let go of the old shape, and the old body must be rebuilt without this
        // collider.
        Detach(s);
        if (rebuildShape) BuildShape(s, *c, key);
        s.trigger = trigger;
        s.body = want;
        s.layer = layer;
        // Without a shape the slot stays at Attach::None, so the next update comes through this
        // branch again and attaches it once a shape can be built.
        if (!s.shape) return;
        if (mode == Attach::Child) {
            // Marked first, because RebuildBody finds its children by this state and by s.body.
            s.attach = Attach::Child;
            RebuildBody(*want);
        } else {
            AttachStandalone(s, *c);
        }
        return;
    }
    if (s.attach != Attach::Standalone) {
        s.layer = layer;
        return;  // children are checked with their body
    }
    if (layer != s.layer) {
        s.layer = layer;
        // Bullet makes the proxy anew, so pairs cached under the old layer are dropped and looked
        // for again. The new layer must already be stored by then.
        world.refreshBroadphaseProxy(s.native.get());
    }
    PlaceStandalone(s, *c);
}

// Moves a standalone object to its component's pose, and does nothing when the pose is exactly the
// one stored.
void PhysicsWorld::Impl::PlaceStandalone(ColliderSlot& s, const Collider& c) {
    const Pose p = ColliderPose(c, s);
    if (p.p == s.pos && p.q == s.rot) return;
    const bool fixed = !s.isController && !s.body;
    // A fixed volume wakes bodies at its old place and, after the move, at its new one. When a
    // floor is lowered by 1 m, the first call wakes the crates that rested on it, the second those
    // it now reaches.
    if (fixed) WakeAround(*s.native);
    s.native->setWorldTransform(ToBt(p.p, p.q));
    s.native->setInterpolationWorldTransform(s.native->getWorldTransform());
    // Refreshes the broadphase box at once, so queries can find the volume at its new place before
    // the next step.
    world.updateSingleAabb(s.native.get());
    if (fixed) WakeAround(*s.native);
    s.pos = p.p;
    s.rot = p.q;
}

void PhysicsWorld::Impl::ApplySettings(BodySlot& b) {
    btRigidBody& rb = *b.native;
    const BodySettings& s = b.settings;
    const bool dynamic = !s.isKinematic;
    rb.setGravity(dynamic && s.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    // Bullet keeps the fraction 1 - damping of the speed per second, so this form makes speed fall
    // as exp(-drag * t). A drag of 1 gives a damping of about 0.63 and leaves about 0.37 after a
    // second; a negative drag counts as 0.
    rb.setDamping(1.0f - std::exp(-std::max(s.drag, 0.0f)), 1.0f - std::exp(-std::max(s.angularDrag, 0.0f)));
    const auto c = static_cast<RigidbodyConstraints>(s.constraints);
    // A frozen axis gets the factor 0, which cancels forces and impulses along it; a free one gets
    // 1.
    auto free = [c](RigidbodyConstraints f) { return HasConstraint(c, f) ? 0.0f : 1.0f; };
    rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX), free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX), free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
    if (s.detection == static_cast<int32_t>(CollisionDetectionMode::Continuous) && b.compound &&
        b.compound->getNumChildShapes() > 0) {
        btVector3 lo, hi;
        b.compound->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 half = (hi - lo) * 0.5f;
        // The smallest half extent sets the scale for the sweep. Halves of 0.5, 0.2 and 1 give r =
        // 0.2, so motion over 0.1 in a step is swept with a sphere of radius 0.16. A threshold of
        // 0, used below, turns the sweep off.
        const btScalar r = std::max(btScalar(kMinExtent), std::min(half.x(), std::min(half.y(), half.z())));
        rb.setCcdMotionThreshold(r * 0.5f);
        rb.setCcdSweptSphereRadius(r * 0.8f);
    } else {
        rb.setCcdMotionThreshold(0);
        rb.setCcdSweptSphereRadius(0);
    }
    rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
}

// Builds (or rebuilds) a body from the colliders attached to it now.
void PhysicsWorld::Impl::RebuildBody(BodySlot& b) {
    Rigidbody* component = b.ref.Get();
    if (!component) return;
    // Speeds kept on the component count for a body that has no native form yet; for an existing
    // one the native speeds replace them.
    Vector3 linear = component->velocity_;
    Vector3 angular = component->angularVelocity_;
    bool sleeping = false;
    // Read before the settings are overwritten below, so it tells what the body was until now.
    const bool wasKinematic = b.native && b.settings.isKinematic;
    if (b.native) {
        linear = FromBt(b.native->getLinearVelocity());
        angular = FromBt(b.native->getAngularVelocity());
        sleeping = b.native->getActivationState() == ISLAND_SLEEPING;
    }
    if (b.inWorld) {
        // The body leaves the world while its shape, mass and flags change, since contacts and
        // pairs cached there belong to the old form.
        world.removeRigidBody(b.native.get());
        b.inWorld = false;
    }
    b.settings = SettingsOf(*component);
    b.layer = component->gameObject().layer();
    const Transform& t = component->transform();
    const Vector3 P = t.position();
    const Quaternion Q = t.rotation();
    const Quaternion inv = Quaternion::Inverse(Q);

    b.children.clear();
    float totalVolume = 0;
    Vector3 weighted{};
    for (auto& s : colliders) {
        if (s->attach != Attach::Child || s->body != &b || !s->shape) continue;
        Collider* c = s->ref.Get();
        if (!c) continue;
        const Pose p = ColliderPose(*c, *s);
        // For a child these fields hold the pose relative to the body's object, not the world pose
        // a standalone slot keeps. A body at (1,0,0) without rotation and a collider at (1,2,0)
        // give (0,2,0). UpdateBody compares against them to notice a child that moved.
        s->pos = inv * (p.p - P);
        s->rot = (inv * p.q).Normalized();
        b.children.push_back(s.get());
        const float w = std::max(s->volume, 1e-6f);
        totalVolume += w;
        weighted += s->pos * w;
    }
    // The centre of mass is the mean of the child positions weighted by volume: volumes 1 and 3 at
    // x = 0 and x = 4 give x = 3. Without children it is the object's origin.
    b.com = totalVolume > 0 ? weighted / totalVolume : Vector3();

    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
    // Bullet puts a body's origin at its centre of mass, so children are shifted by -com here, and
    // poses convert with P + Q * com on the way in and the reverse in WriteBack.
    for (ColliderSlot* s : b.children) compound->addChildShape(ToBt(s->pos - b.com, s->rot), s->shape.get());

    const bool kinematic = b.settings.isKinematic;
    // Bullet treats mass 0 as immovable, so a dynamic body gets at least kMinMass.
    const btScalar mass = kinematic ? btScalar(0) : btScalar(std::max(b.settings.mass, kMinMass));
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        // A single child sits exactly on the centre of mass, and when it is nearly unrotated its
        // own inertia fits. The compound would use the inertia of its bounding box instead, which
        // is wrong for a sphere. The absolute value is taken because q and -q are the same
        // rotation.
        if (b.children.size() == 1 && std::fabs(b.children[0]->rot.w) > 0.9999f) {
            b.children[0]->shape->calculateLocalInertia(mass, inertia);
        } else if (!b.children.empty()) {
            compound->calculateLocalInertia(mass, inertia);
        } else {
            // A zero inertia would mean that the body cannot turn, so one without colliders gets a
            // small inertia in proportion to its mass.
            inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
        }
    }
    if (!b.native) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        b.native = std::make_unique<btRigidBody>(info);
        b.native->setUserPointer(static_cast<Owner*>(&b));
    } else {
        b.native->setCollisionShape(compound.get());
        b.native->setMassProps(mass, inertia);
    }
    // The old compound is freed here, after the native body has been given the new one.
    b.compound = std::move(compound);
    btRigidBody& rb = *b.native;
    // Setting mass 0 makes Bullet mark the body static, so both flags are cleared and the
    // kinematic one is set again where it applies.
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.updateInertiaTensor();
    rb.setCenterOfMassTransform(ToBt(P + Q * b.com, Q));
    ApplySettings(b);
    if (kinematic) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // The factors set by ApplySettings remove speed along frozen axes: (2,5,0) with Y frozen
        // becomes (2,0,0).
        rb.setLinearVelocity(ToBt(linear) * rb.getLinearFactor());
        rb.setAngularVelocity(ToBt(angular) * rb.getAngularFactor());
    }
    world.addRigidBody(&rb, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    ApplySettings(b);  // adding may reset the gravity
    if (kinematic) {
        // The forced form is needed in these branches because the ordinary setter ignores a change
        // away from DISABLE_DEACTIVATION, which a formerly kinematic body still has.
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (sleeping && !wasKinematic) {
        rb.forceActivationState(ISLAND_SLEEPING);
    } else {
        rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    b.pos = P;
    b.rot = Q;
    component->velocity_ = {};
    component->angularVelocity_ = {};
}

// Settings written since the last step, applied before the body is used.
void PhysicsWorld::Impl::RefreshSettings(BodySlot& b) {
    Rigidbody* component = b.ref.Get();
    if (!component || !b.native) return;
    const BodySettings now = SettingsOf(*component);
    if (now == b.settings) return;
    if (now.isKinematic != b.settings.isKinematic || now.mass != b.settings.mass) {
        RebuildBody(b);
    } else {
        b.settings = now;
        ApplySettings(b);
    }
}

// Before a step: settings, forces owed, and transforms moved by code.
void PhysicsWorld::Impl::UpdateBody(BodySlot& b) {
    Rigidbody* component = b.ref.Get();
    if (!component || !b.native) return;
    const BodySettings now = SettingsOf(*component);
    bool rebuild = now.isKinematic != b.settings.isKinematic || now.mass != b.settings.mass;
    const Transform& t = component->transform();
    // Read once: nothing below moves the object unless a move is owed.
    const Vector3 P0 = t.position();
    const Quaternion Q0 = t.rotation();
    if (!rebuild) {
        const Quaternion inv = Quaternion::Inverse(Q0);
        for (ColliderSlot* s : b.children) {
            Collider* c = s->ref.Get();
            if (!c) continue;
            // A child volume is never a controller or a mesh: on the
            // body's own object its pose turns with the same rotation.
            const Pose p = c->owner() == component->owner() ? Pose{t.TransformPoint(LocalCenter(*c, s->kind)), Q0}
                                                            : ColliderPose(*c, *s);
            if (!SamePose(inv * (p.p - P0), (inv * p.q).Normalized(), s->pos, s->rot)) {
                rebuild = true;
                break;
            }
        }
    }
    if (rebuild) {
        RebuildBody(b);
    } else if (!(now == b.settings)) {
        b.settings = now;
        ApplySettings(b);
        b.native->activate(true);
    }
    btRigidBody& rb = *b.native;
    const int layer = component->gameObject().layer();
    if (layer != b.layer) {
        b.layer = layer;
        world.refreshBroadphaseProxy(&rb);
    }
    if (component->pendingForce_.SqrMagnitude() > 0 || component->pendingTorque_.SqrMagnitude() > 0) {
        if (!b.settings.isKinematic) {
            rb.applyCentralForce(ToBt(component->pendingForce_));
            rb.applyTorque(ToBt(component->pendingTorque_));
            rb.activate(true);
        }
        // Cleared for kinematic bodies too, so forces given to one are dropped rather than saved
        // until it becomes dynamic.
        component->pendingForce_ = {};
        component->pendingTorque_ = {};
    }
    Transform& tr = component->transform();
    const bool moved = component->movePosition_ || component->moveRotation_;
    if (component->movePosition_) tr.SetPosition(*component->movePosition_);
    if (component->moveRotation_) tr.SetRotation(*component->moveRotation_);
    component->movePosition_.reset();
    component->moveRotation_.reset();
    const Vector3 P = moved ? tr.position() : P0;
    const Quaternion Q = moved ? tr.rotation() : Q0;
    if (b.settings.isKinematic) {
        // The step turns the change of pose into the body's velocity.
        rb.setWorldTransform(ToBt(P + Q * b.com, Q));
    } else if (!(P == b.pos) || !(Q == b.rot)) {
        rb.setCenterOfMassTransform(ToBt(P + Q * b.com, Q));
        rb.activate(true);
    }
    b.pos = P;
    b.rot = Q;
}

// After a step: objects follow their bodies.
void PhysicsWorld::Impl::WriteBack() {
    for (auto& b : bodies) {
        Rigidbody* component = b->ref.Get();
        // Sleeping bodies have not moved, and kinematic ones take their pose from the object, so
        // neither is written back.
        if (!component || !b->native || b->settings.isKinematic || !b->native->isActive()) continue;
        const btTransform& t = b->native->getCenterOfMassTransform();
        const Quaternion Q = FromBt(t.getRotation());
        const Vector3 P = FromBt(t.getOrigin()) - Q * b->com;
        Transform& tr = component->transform();
        tr.SetPosition(P);
        tr.SetRotation(Q);
        // Read back from the transform rather than taken from P and Q, because a parent's
        // conversion may round them. UpdateBody compares exactly and would otherwise take the
        // difference for a move by code.
        b->pos = tr.position();
        b->rot = tr.rotation();
    }
    // Triggers and meshes follow in a second pass, once the bodies' objects are in place. This
    // also catches owed moves that UpdateBody made after UpdateSlot had placed these volumes.
    for (auto& s : colliders) {
        if (s->attach == Attach::Standalone && s->body && s->native) {
            if (Collider* c = s->ref.Get()) PlaceStandalone(*s, *c);
        }
    }
}

void PhysicsWorld::Impl::Flush() {
    if (attachmentsDirty) {
        attachmentsDirty = false;
        fresh.clear();
        for (std::size_t i = 0; i < colliders.size(); ++i) UpdateSlot(*colliders[i]);
        return;
    }
    // The list is not emptied here, so these colliders are brought up to date by each further call
    // until a full pass clears it.
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        if (ColliderSlot* s = FindSlot(*fresh[i])) UpdateSlot(*s);
    }
}

void PhysicsWorld::Impl::SyncAll() {
    attachmentsDirty = false;
    fresh.clear();
    // Colliders go first, so that UpdateBody works on the children attached now.
    for (std::size_t i = 0; i < colliders.size(); ++i) UpdateSlot(*colliders[i]);
    for (std::size_t i = 0; i < bodies.size(); ++i) UpdateBody(*bodies[i]);
}

Vector3 PhysicsWorld::Impl::VelocityOf(const ColliderSlot& s) const {
    if (s.isController) {
        if (auto* c = s.ref.Get()) return static_cast<const CharacterController*>(c)->velocity();
        return {};
    }
    if (!s.body || !s.body->native) return {};
    if (s.body->settings.isKinematic) return FromBt(s.body->native->getLinearVelocity());
    // The speed saved before the step is used for a dynamic body, because the step's collision
    // response has already changed the native one.
    return s.body->preVelocity;
}

}  // namespace platform
