// Notifications after each simulation step: touching pairs found in the
// manifolds, their Began, Stay and Ended told to both sides, and the
// pointer's steps for collision volumes.

#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <optional>

#include "platform/core/SceneObject.h"

namespace platform {

using namespace physics_detail;

// Turns Bullet's manifolds into pair records: it finds or makes a record for each touching pair,
// gathers its points, and marks touching pairs that were not found again as Lost. It calls no
// component; Deliver does that from the states left here.
void PhysicsWorld::Impl::Scan() {
    // Dead records are freed only while no delivery is running, since Deliver and EndPairsOf hold
    // plain pointers to them. The sorted list is cleaned first because it does not own the
    // records.
    if (delivering == 0) {
        std::erase_if(pairsByKey, [](const PairRecord* p) { return p->state == PairState::Dead; });
        std::erase_if(pairs, [this](const std::unique_ptr<PairRecord>& p) {
            if (p->state != PairState::Dead) return false;
            // A dead record may have been replaced in the index by a newer one with the same key,
            // so the entry is erased only if it still points to this record.
            if (auto it = pairIndex.find(p->key); it != pairIndex.end() && it->second == p.get()) pairIndex.erase(it);
            return true;
        });
    }
    for (auto& p : pairs) {
        p->seen = false;
        p->points.clear();
    }
    // A manifold's points mostly belong to one pair of volumes: what
    // follows from the two is worked out once for a run of such points.
    const ColliderSlot* last0 = nullptr;
    const ColliderSlot* last1 = nullptr;
    bool wanted = false, overlap = false, swap = false;
    PairRecord* r = nullptr;
    bool added = false;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderSlot* c0 = Resolve(m->getBody0(), pt.m_index0);
            ColliderSlot* c1 = Resolve(m->getBody1(), pt.m_index1);
            if (c0 != last0 || c1 != last1) {
                last0 = c0;
                last1 = c1;
                r = nullptr;
                wanted = c0 && c1 && c0 != c1 && c0->ref && c1->ref;
                if (wanted) {
                    overlap = c0->trigger || c1->trigger;
                    // A trigger pair needs one side that moves. A solid pair needs one side that
                    // is part of a non-kinematic body's compound, so a kinematic platform against
                    // a static wall reports nothing.
                    wanted = overlap ? (OwnerMoves(c0) || OwnerMoves(c1))
                                     : ((c0->body && c0->attach == Attach::Child && !c0->body->settings.isKinematic) ||
                                        (c1->body && c1->attach == Attach::Child && !c1->body->settings.isKinematic));
                    // Sides are ordered by id, whichever way round Bullet lists them: ids 7 and 3
                    // give a = 3 and b = 7, so the pair has a single key.
                    swap = c0->id > c1->id;
                }
            }
            if (!wanted) continue;
            // Solid volumes 5 mm apart still count as touching, while triggers have to meet or
            // overlap. A run with no point close enough makes no record.
            if (pt.getDistance() > (overlap ? 0.0f : kContactDistance)) continue;
            ColliderSlot* a = swap ? c1 : c0;
            ColliderSlot* b = swap ? c0 : c1;
            if (!r) {
                const PairKey key{a->id, b->id};
                // A dead record can still be in the index while a delivery runs. It is not
                // revived: a new record takes over the key, and the pair begins again.
                if (auto it = pairIndex.find(key); it != pairIndex.end() && it->second->state != PairState::Dead) {
                    r = it->second;
                } else {
                    auto rec = std::make_unique<PairRecord>();
                    rec->key = key;
                    rec->a = a->ref;
                    rec->b = b->ref;
                    r = rec.get();
                    pairs.push_back(std::move(rec));
                    pairIndex[key] = r;
                    pairsByKey.push_back(r);
                    added = true;
                }
                r->seen = true;
                r->overlap = overlap;
                r->velocityA = VelocityOf(*a);
                r->velocityB = VelocityOf(*b);
            }
            if (!overlap) {
                // The stored normal points towards side a, so it is reversed when a is body 1. The
                // stored point lies midway between the two surfaces.
                Vector3 normal = FromBt(pt.m_normalWorldOnB).Normalized();  // towards body 0
                if (swap) normal = -normal;
                const Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
                r->points.push_back({point, normal, static_cast<float>(pt.getDistance())});
            }
        }
    }
    for (auto& p : pairs) {
        // Only pairs that have been told they began can be lost.
        if (p->state == PairState::Touching && !p->seen) p->state = PairState::Lost;
    }
    // Removing records keeps the order of the rest, so sorting is needed only after additions.
    if (added) {
        std::sort(pairsByKey.begin(), pairsByKey.end(),
                  [](const PairRecord* x, const PairRecord* y) { return KeyBefore(*x, *y); });
    }
}

PhysicsWorld::Impl::Receivers PhysicsWorld::Impl::ReceiversOf(const Collider& c) {
    Receivers out;
    out.objects[out.count++] = c.owner();
    if (Rigidbody* rb = c.attachedRigidbody()) {
        if (rb->owner() != c.owner()) out.objects[out.count++] = rb->owner();
    }
    return out;
}

// Calls fn for the components the object has at the start; ones added by a callback are not
// included. The object pointer is not used after the first callback, as that may destroy it. The
// alive test runs before each component, so a callback can stop the rest.
template <class Fn, class Alive> void PhysicsWorld::Impl::DeliverTo(SceneObject* object, Fn&& fn, Alive&& alive) {
    if (!object) return;
    // Handles first: a step may remove the components after it.
    ScratchStack<std::vector<Ref<Component>>>::Lease comps(componentScratch);
    for (const auto& c : object->components()) comps->emplace_back(c.get());
    for (auto& ref : *comps) {
        if (!alive()) break;
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
        engine.Guard(*c, [&] { fn(*c); });
    }
    comps->clear();
}

// Fills one side's report in place, so a reused one keeps its storage.
void PhysicsWorld::Impl::FillContact(Contact& out, const PairRecord& r, bool sideA, bool ended) const {
    const Ref<Collider>& self = sideA ? r.a : r.b;
    const Ref<Collider>& other = sideA ? r.b : r.a;
    out.collider = other;
    out.thisCollider = self;
    Collider* o = other.Get();
    Point(out.gameObject, o ? o->owner() : nullptr);
    Point(out.rigidbody, o ? o->attachedRigidbody() : nullptr);
    // The other side's velocity minus this side's: if a falls at -5 onto a static b, a is told +5
    // and b is told -5.
    out.relativeVelocity = sideA ? r.velocityB - r.velocityA : r.velocityA - r.velocityB;
    const std::size_t n = ended ? 0 : r.points.size();
    out.contacts.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const RawPoint& p = r.points[i];
        ContactPoint& cp = out.contacts[i];
        cp.point = p.point;
        // The stored normal points towards a, so b gets it reversed, and each side sees a normal
        // pointing at itself.
        cp.normal = sideA ? p.normal : -p.normal;
        cp.separation = p.separation;
        cp.thisCollider = self;
        cp.otherCollider = other;
    }
}

// Tells both sides of a pair; stops when the pair dies on the way (a
// side removed one of the colliders and its Ended went out already).
void PhysicsWorld::Impl::Notify(PairRecord& r, Phase phase) {
    auto alive = [&r, phase] {
        if (!r.a || !r.b) return false;
        // Callers mark a record Dead before sending Ended, so the state can stop only Began and
        // Stay; for Ended it is enough that both colliders exist.
        return phase == Phase::Ended ? true : r.state == PairState::Touching;
    };
    for (int side = 0; side < 2; ++side) {
        if (!alive()) return;
        const bool sideA = side == 0;
        Collider* self = (sideA ? r.a : r.b).Get();
        if (!self) return;
        Ref<Collider> other = sideA ? r.b : r.a;
        // Worked out for each side in turn, because callbacks on the first side may have changed
        // the second side's objects.
        const Receivers receivers = ReceiversOf(*self);
        if (r.overlap) {
            for (int k = 0; k < receivers.count; ++k) {
                DeliverTo(receivers.objects[k].Get(), [&](Component& c) {
                    Collider* o = other.Get();
                    if (!o) return;
                    if (phase == Phase::Began) c.OverlapBeganStep(*o);
                    else if (phase == Phase::Stay) c.OverlapStayStep(*o);
                    else c.OverlapEndedStep(*o);
                }, [&] { return alive() && static_cast<bool>(other); });
            }
        } else {
            std::optional<ScratchStack<Contact>::Lease> spare;
            // A callback can end this same pair and so enter Notify again for this record. The
            // inner call then uses a spare report, so the one the outer callback is reading is not
            // overwritten. The Done guard lowers the count however the scope is left.
            if (r.reporting > 0) spare.emplace(contactScratch);
            Contact& contact = spare ? **spare : r.reports[side];
            FillContact(contact, r, sideA, phase == Phase::Ended);
            ++r.reporting;
            struct Done {
                int& n;
                ~Done() { --n; }
            } done{r.reporting};
            for (int k = 0; k < receivers.count; ++k) {
                DeliverTo(receivers.objects[k].Get(), [&](Component& c) {
                    if (phase == Phase::Began) c.ContactBeganStep(contact);
                    else if (phase == Phase::Stay) c.ContactStayStep(contact);
                    else c.ContactEndedStep(contact);
                }, alive);
            }
        }
    }
}

void PhysicsWorld::Impl::Deliver() {
    ++delivering;
    // The lists are moved out to reuse their storage and to keep a nested call from touching them.
    // They still hold the last delivery's pointers, so they are cleared first.
    std::vector<PairRecord*> began = std::move(beganList);
    std::vector<PairRecord*> stay = std::move(stayList);
    std::vector<PairRecord*> ended = std::move(endedList);
    began.clear();
    stay.clear();
    ended.clear();
    // In key order as they come: only Scan makes records, and it sorts.
    for (PairRecord* p : pairsByKey) {
        if (p->state == PairState::New) began.push_back(p);
        else if (p->state == PairState::Touching && p->seen) stay.push_back(p);
        else if (p->state == PairState::Lost) ended.push_back(p);
    }
    for (PairRecord* r : began) {
        if (r->state != PairState::New) continue;
        // Set before the call, because Notify stops a Began whose record is not Touching.
        r->state = PairState::Touching;
        Notify(*r, Phase::Began);
    }
    for (PairRecord* r : stay) {
        if (r->state == PairState::Touching) Notify(*r, Phase::Stay);
    }
    for (PairRecord* r : ended) {
        if (r->state != PairState::Lost) continue;
        // Marked Dead first, so that a collider removed by one of these callbacks does not send
        // Ended a second time through EndPairsOf.
        r->state = PairState::Dead;
        Notify(*r, Phase::Ended);
    }
    beganList = std::move(began);
    stayList = std::move(stay);
    endedList = std::move(ended);
    --delivering;
}

// A collider leaving the simulation ends its pairs now, while it exists.
void PhysicsWorld::Impl::EndPairsOf(uint64_t id) {
    ++delivering;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        PairRecord* r = pairs[i].get();
        if (r->key.a != id && r->key.b != id) continue;
        if (r->state == PairState::New) {
            // Its Began was never sent, so the pair vanishes without an Ended. A Lost pair gets
            // its Ended here instead, and Deliver then skips it.
            r->state = PairState::Dead;
        } else if (r->state == PairState::Touching || r->state == PairState::Lost) {
            r->state = PairState::Dead;
            Notify(*r, Phase::Ended);
        }
    }
    --delivering;
}

template <class Fn> void PhysicsWorld::Impl::DeliverPointerStep(const Ref<SceneObject>& object, Fn&& fn) {
    DeliverTo(object.Get(), fn, [] { return true; });
}

// ---- the service's notifications ----

void PhysicsWorld::DeliverPointer(const Ray& ray, bool buttonHeld, bool buttonDown, bool buttonUp) {
    Impl& im = *impl_;
    SceneObject* under = nullptr;
    if (auto hit = Raycast(ray)) under = hit->gameObject();
    // Held as a handle, because any step below may destroy the object; it is tested again before
    // each use.
    Ref<SceneObject> now(under);

    if (im.pointerOver.Get() != under) {
        Ref<SceneObject> left = std::move(im.pointerOver);
        // The new state is stored before the steps run, so code they call already sees the current
        // object.
        im.pointerOver = now;
        if (left) im.DeliverPointerStep(left, [](Component& c) { c.PointerExitStep(); });
        if (now) im.DeliverPointerStep(now, [](Component& c) { c.PointerEnterStep(); });
    }
    if (buttonDown) {
        // A press over nothing stores nothing, so no drag, up or click follows from it.
        im.pointerPressed = now;
        if (now) im.DeliverPointerStep(now, [](Component& c) { c.PointerDownStep(); });
    } else if (buttonHeld && im.pointerPressed) {
        Ref<SceneObject> pressed = im.pointerPressed;
        im.DeliverPointerStep(pressed, [](Component& c) { c.PointerDragStep(); });
    }
    // A release missed by the caller still ends the press.
    const bool released = buttonUp || (!buttonHeld && !buttonDown && im.pointerPressed);
    if (released && im.pointerPressed) {
        Ref<SceneObject> pressed = im.pointerPressed;
        im.pointerPressed = nullptr;
        im.DeliverPointerStep(pressed, [](Component& c) { c.PointerUpStep(); });
        // Click needs the pressed object to have survived PointerUpStep and to be under the
        // pointer. A press and release in one frame gives down, up and click in this one call.
        if (pressed && pressed.Get() == now.Get()) im.DeliverPointerStep(pressed, [](Component& c) { c.PointerClickStep(); });
    } else if (buttonUp) {
        im.pointerPressed = nullptr;
    }
    if (now) im.DeliverPointerStep(now, [](Component& c) { c.PointerOverStep(); });
}

void PhysicsWorld::DeliverContacts() { impl_->Deliver(); }

}  // namespace platform
