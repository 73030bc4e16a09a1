/*
 * Connects scene components to a Bullet world. Each registered collider and rigid body has a slot
 * in Impl, found by component through an index, and the slot holds the native object once there is
 * one. A simulation step brings scene changes in, records the velocities, advances Bullet, and
 * only then writes results back and scans. The calls for velocities, forces and waking return
 * false when a body has no native counterpart, and true without any effect on motion when it is
 * kinematic.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace platform {

using namespace physics_detail;

// The dispatcher and the filter are handed the address of the one layer mask table, the same table
// that IgnoreLayerCollision edits in place.
PhysicsWorld::Impl::Impl(Engine& e)
    : engine(e),
      dispatcher(&config, layerMasks.data()),
      world(&dispatcher, &broadphase, &solver, &config),
      filter(layerMasks.data()) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(ToBt(gravity));
    // Static volumes are re-boxed when they move (PlaceStandalone), not every step.
    world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::Impl::~Impl() {
    // Bullet's world keeps plain pointers and does not own its objects, so each one is taken out
    // before its native object is freed.
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->native.get());
        b->inWorld = false;
    }
    for (auto& c : colliders) {
        if (c->native) world.removeCollisionObject(c->native.get());
        c->native.reset();
    }
    bodies.clear();
    colliders.clear();
}

// ---- RaycastHit ----

Rigidbody* RaycastHit::rigidbody() const {
    Collider* c = collider.Get();
    return c ? c->attachedRigidbody() : nullptr;
}

SceneObject* RaycastHit::gameObject() const {
    Collider* c = collider.Get();
    return c ? c->owner() : nullptr;
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {
    // Pick up what was switched on before the service existed: bodies first
    // so the colliders find them.
    for (SceneObject* o : engine.liveObjects()) {
        for (const auto& c : o->components()) {
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled() && !rb->IsDestroying()) {
                AddBody(*rb);
            }
        }
    }
    for (SceneObject* o : engine.liveObjects()) {
        for (const auto& c : o->components()) {
            if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->isActiveAndEnabled() && !col->IsDestroying()) {
                AddCollider(*col);
            }
        }
    }
    impl_->Flush();
}

PhysicsWorld::~PhysicsWorld() = default;

Vector3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(Vector3 g) {
    impl_->gravity = g;
    impl_->world.setGravity(ToBt(g));
    for (auto& b : impl_->bodies) {
        if (!b->native) continue;
        impl_->ApplySettings(*b);
        // A sleeping body is not simulated, so a dynamic one has to be woken to feel the new
        // gravity.
        if (!b->settings.isKinematic) b->native->activate(true);
    }
}

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
        Log::Error("Layer numbers must be between 0 and 31: " + FormatInt(layer1) + ", " + FormatInt(layer2));
        return;
    }
    // Both directions are written to keep the table symmetric: ignoring layers 3 and 5 clears bit
    // 5 in mask 3 and bit 3 in mask 5.
    auto& m = impl_->layerMasks;
    if (ignore) {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    } else {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    }
    // Pairs are filtered when they form: make the objects of both layers
    // form their pairs again.
    auto& objects = impl_->world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* o = objects[i];
        const Owner* ow = OwnerOf(o);
        if (!ow) continue;
        const int layer = LayerOfOwner(ow);
        if (layer != layer1 && layer != layer2) continue;
        impl_->world.refreshBroadphaseProxy(o);
        // Something asleep may be resting on an object it now passes through, and would stay there
        // unless woken.
        o->activate(true);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    // A layer out of range reads as not ignored, without the error that the setter logs.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !impl_->LayersCollide(layer1, layer2);
}

void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

void PhysicsWorld::PhysicsSimulate(double dt) {
    Impl& im = *impl_;
    im.SyncAll();
    // Contacts change velocities during the step, so the values from before it are saved here.
    for (auto& b : im.bodies) {
        if (b->native) b->preVelocity = FromBt(b->native->getLinearVelocity());
    }
    // With zero substeps Bullet advances by exactly one step of length dt, without accumulating or
    // interpolating time. The caller therefore decides the step length.
    im.world.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    im.WriteBack();
    im.Scan();
}

// Both removals return early for a component that has no slot, so one that was already switched
// off can be reported here again.
void PhysicsWorld::ComponentRemoved(Component& component) {
    if (auto* c = dynamic_cast<Collider*>(&component)) RemoveCollider(*c);
    else if (auto* rb = dynamic_cast<Rigidbody*>(&component)) RemoveBody(*rb);
}

// ---- component side ----

void PhysicsWorld::AddCollider(Collider& collider) {
    Impl& im = *impl_;
    // Adding twice does nothing, so a collider may be reported by more than one route. Components
    // of blueprint objects get no slot.
    if (im.FindSlot(collider) || collider.owner()->isBlueprint()) return;
    auto slot = std::make_unique<ColliderSlot>();
    slot->ref = &collider;
    slot->id = collider.instanceId();
    slot->object = collider.owner();
    slot->kind = KindOf(collider);
    slot->isController = slot->kind == ShapeKind::Controller;
    slot->isMesh = slot->kind == ShapeKind::Mesh;
    // The slot lives on the heap behind a unique_ptr, so this pointer and the one in the index
    // stay valid when the vector grows.
    ColliderSlot* s = slot.get();
    im.colliders.push_back(std::move(slot));
    im.colliderIndex[&collider] = s;
    im.fresh.push_back(&collider);
    im.UpdateSlot(*s);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    Impl& im = *impl_;
    ColliderSlot* s = im.FindSlot(collider);
    if (!s) return;
    im.Detach(*s);
    im.colliderIndex.erase(&collider);
    std::erase(im.fresh, &collider);
    // The id is copied because the slot is destroyed before the pairs are ended.
    const uint64_t id = s->id;
    std::erase_if(im.colliders, [s](const std::unique_ptr<ColliderSlot>& p) { return p.get() == s; });
    im.EndPairsOf(id);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    Impl& im = *impl_;
    if (im.FindBody(body) || body.owner()->isBlueprint()) return;
    auto slot = std::make_unique<BodySlot>();
    slot->ref = &body;
    slot->id = body.instanceId();
    BodySlot* b = slot.get();
    im.bodies.push_back(std::move(slot));
    im.bodyIndex[&body] = b;
    im.RebuildBody(*b);
    im.attachmentsDirty = true;  // colliders below may move over to it
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    Impl& im = *impl_;
    BodySlot* b = im.FindBody(body);
    if (!b) return;
    if (b->native) {
        // The native body is about to go, so a dynamic body's last velocities are saved in the
        // component. A kinematic one keeps the values already stored there.
        if (!b->settings.isKinematic) {
            body.velocity_ = FromBt(b->native->getLinearVelocity());
            body.angularVelocity_ = FromBt(b->native->getAngularVelocity());
        }
        if (b->inWorld) im.world.removeRigidBody(b->native.get());
        b->inWorld = false;
    }
    // Colliders are released before the body's slot is erased, so none keeps a pointer to it, and
    // are updated only after the body has left the index. The collected pointers stay valid
    // because no collider slot is erased here.
    std::vector<ColliderSlot*> orphans;
    for (auto& s : im.colliders) {
        if (s->body != b) continue;
        if (s->attach == Attach::Standalone && s->native) {
            im.world.removeCollisionObject(s->native.get());
            s->native.reset();
        }
        s->attach = Attach::None;
        s->body = nullptr;
        orphans.push_back(s.get());
    }
    im.bodyIndex.erase(&body);
    std::erase_if(im.bodies, [b](const std::unique_ptr<BodySlot>& p) { return p.get() == b; });
    // The colliders stay where they are, now static or on a body further up.
    for (ColliderSlot* s : orphans) im.UpdateSlot(*s);
}

bool PhysicsWorld::ReadBody(const Rigidbody& body, Vector3& velocity, Vector3& angularVelocity, bool& sleeping) const {
    BodySlot* b = impl_->FindBody(body);
    // On false the three outputs are left untouched.
    if (!b || !b->native) return false;
    velocity = FromBt(b->native->getLinearVelocity());
    angularVelocity = FromBt(b->native->getAngularVelocity());
    sleeping = b->native->getActivationState() == ISLAND_SLEEPING;
    return true;
}

bool PhysicsWorld::WriteBodyVelocity(Rigidbody& body, const Vector3* velocity, const Vector3* angularVelocity) {
    BodySlot* b = impl_->FindBody(body);
    if (!b || !b->native) return false;
    // Settings are refreshed first so that the kinematic test and the axis factors below do not
    // work from stale values.
    impl_->RefreshSettings(*b);
    if (b->settings.isKinematic) return true;
    btRigidBody& rb = *b->native;
    // The factor removes motion on locked axes: (2, 3, 4) with a factor of (1, 0, 1) becomes (2,
    // 0, 4). A null pointer leaves that velocity unchanged.
    if (velocity) rb.setLinearVelocity(ToBt(*velocity) * rb.getLinearFactor());
    if (angularVelocity) rb.setAngularVelocity(ToBt(*angularVelocity) * rb.getAngularFactor());
    rb.activate(true);
    return true;
}

bool PhysicsWorld::PushBody(Rigidbody& body, Vector3 force, Vector3 torque, int32_t mode) {
    BodySlot* b = impl_->FindBody(body);
    if (!b || !b->native) return false;
    impl_->RefreshSettings(*b);
    if (b->settings.isKinematic) return true;
    btRigidBody& rb = *b->native;
    const btVector3 f = ToBt(force);
    const btVector3 t = ToBt(torque);
    switch (static_cast<ForceMode>(mode)) {
        case ForceMode::Force:
            // Forces gather until the next step and act over its length, while an impulse changes
            // the velocity at once. For mass 2, a force of 10 over a step of 0.02 adds 0.1, and an
            // impulse of 10 adds 5.
            rb.applyCentralForce(f);
            rb.applyTorque(t);
            break;
        case ForceMode::Acceleration: {
            // Bullet will divide the force by the mass, so the acceleration is multiplied by it
            // first: for mass 4 the inverse is 0.25, and an acceleration of 3 becomes a force of
            // 12.
            rb.applyCentralForce(f / rb.getInvMass());
            const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
            if (std::fabs(invI.determinant()) > 1e-12) rb.applyTorque(invI.inverse() * t);
            break;
        }
        case ForceMode::Impulse:
            rb.applyCentralImpulse(f);
            rb.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity directly bypasses the axis factors that Bullet applies to forces
            // and impulses, so they are applied by hand.
            rb.setLinearVelocity(rb.getLinearVelocity() + f * rb.getLinearFactor());
            rb.setAngularVelocity(rb.getAngularVelocity() + t * rb.getAngularFactor());
            break;
    }
    // Bullet does not wake a body when a force or velocity is applied, and a sleeping one would
    // not move.
    rb.activate(true);
    return true;
}

bool PhysicsWorld::WakeBody(Rigidbody& body) {
    BodySlot* b = impl_->FindBody(body);
    if (!b || !b->native) return false;
    if (!b->settings.isKinematic) b->native->activate(true);
    return true;
}

// Brings the controller's slot up to date before Move sweeps its shape. On false, Move applies the
// motion without collisions.
bool PhysicsWorld::PrepareController(CharacterController& controller) {
    Impl& im = *impl_;
    ColliderSlot* s = im.FindSlot(controller);
    if (!s) return false;
    im.UpdateSlot(*s);
    return s->shape && s->native;
}


void PhysicsWorld::ControllerMoved(CharacterController& controller) {
    Impl& im = *impl_;
    ColliderSlot* s = im.FindSlot(controller);
    // Move has already written the new position to the transform. Placing the native object now
    // lets later queries find it there without waiting for the next sync.
    if (s && s->native && s->attach == Attach::Standalone) im.PlaceStandalone(*s, controller);
}

}  // namespace platform
