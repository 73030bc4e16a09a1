// The skill's eyes and its instant hand: which objects a use affects, in
// which order and through which line of sight; instant, delayed and
// secondary hits; and the range and facing tests the actor makes before a
// queued skill starts.

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/nyxUtil.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/actors/ItemSkillEvents.h"
#include "rpg/actors/Player.h"
#include "rpg/actors/Targetable.h"
#include "rpg/skills/Skill.h"

namespace nyxGame {

using platform::Vector3;
using TL = ActorSkill::TargetLocation;

namespace {

// Drops the height, so the edge probe and the facing test work on the ground plane and a target on
// higher ground does not tilt them.
Vector3 Level(Vector3 v) { return {v.x, 0, v.z}; }

// An object with several colliders is gathered once for each of them, and the owner or the
// selected object can turn up again in the automatic search. This test keeps such a target from
// being listed, and so hit, twice.
bool Contains(const Skill::TargetList& list, const Targetable* t) {
    return std::any_of(list.begin(), list.end(), [t](const platform::Ref<Targetable>& e) { return e.Get() == t; });
}

}  // namespace

// The layers are a coarse first filter. Standing is not a layer, so a mask that asks for hostile
// actors alone still searches both the player and the NPC layer, and IsValidTargetableType sorts
// the actors out afterwards.
int32_t Skill::TargetLayerMask() const {
    int32_t mask = 0;
    if (validTargetsMask & VT_Player) mask |= platform::LayerBit(kPlayerLayer);
    if (validTargetsMask & VT_RPGObject) mask |= platform::LayerBit(kObjectLayer);
    if (validTargetsMask & (VT_FriendlyActor | VT_NeutralActor | VT_HostileActor)) {
        mask |= platform::LayerBit(kPlayerLayer) | platform::LayerBit(kNpcLayer);
    }
    return mask;
}

bool Skill::IsValidTargetableType(Targetable* target) const {
    if (!target) return false;
    switch (target->TargetableType()) {
        case Targetable::Type::Character: {
            auto* ch = dynamic_cast<ActorCharacter*>(target);
            if (!ch) return false;
            // A player passes here on VT_Player alone, whatever the standing and even when the
            // skill has no owner. Without that bit a player can still pass below as a friendly,
            // neutral or hostile actor.
            if ((validTargetsMask & VT_Player) && ch->IsPlayer()) return true;
            Actor* other = ch->GetComponent<Actor>();
            if (!other || !(validTargetsMask & (VT_FriendlyActor | VT_NeutralActor | VT_HostileActor))) return false;
            Actor* self = owner();
            if (!self) return false;
            // The owner's standing toward the other actor decides, which is why an ownerless skill
            // accepts no actor by standing.
            switch (self->HighestStatusToTarget(other)) {
                case StatusTowardsOther::Hostile: return (validTargetsMask & VT_HostileActor) != 0;
                case StatusTowardsOther::Neutral: return (validTargetsMask & VT_NeutralActor) != 0;
                case StatusTowardsOther::Friendly: return (validTargetsMask & VT_FriendlyActor) != 0;
            }
            return false;
        }
        case Targetable::Type::Object: return (validTargetsMask & VT_RPGObject) != 0;
        default: return false;
    }
}

// Adds line of sight to the type test. The same checkHeight lifts both ends of the line, so the
// ray runs parallel to the line between the two positions and has its length. A checkMask of 0
// turns the sight test off, and with no physics world the target passes on its type alone.
bool Skill::IsValidTargetable(Targetable* target, platform::SceneObject* checkTr, Vector3 checkFrom,
                              float checkHeight, int32_t checkMask) {
    if (!IsValidTargetableType(target)) return false;
    if (checkMask == 0) return true;
    platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>();
    if (!world) return true;
    const Vector3 lift{0, checkHeight, 0};
    const Vector3 to = target->transform().position();
    const Vector3 from = checkFrom + lift;
    const Vector3 along = (to + lift) - from;
    const float length = Vector3::Distance(checkFrom, to);
    // The two positions coincide, as when the owner targets itself: there is no direction to
    // normalise and no stretch for an obstacle to stand in.
    if (along.SqrMagnitude() <= 0) return true;
    const auto hit = world->Raycast(platform::Ray{from, along.Normalized()}, length, checkMask);
    if (!hit) return true;
    platform::SceneObject* what = hit->gameObject();
    // The ray may strike the target's own collider or that of the object it starts from; neither
    // counts as an obstacle.
    return what == &target->gameObject() || (checkTr && what == checkTr);
}

// Fills the shared candidate list, nearest first, and leaves it empty when there is no physics
// world. The next call overwrites it, so callers copy what they keep into a TargetList of their
// own before any handler can start another search.
void Skill::GatherCandidates(Vector3 aroundPoint, float radius, const Targetable* skip) {
    std::vector<CollectedTarget>& candidates = Candidates();
    candidates.clear();
    platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>();
    if (!world) return;
    // Every collider the overlap finds is a candidate: none is dropped for a
    // buffer that is too small.
    for (platform::Collider* c : world->OverlapSphere(aroundPoint, radius, TargetLayerMask())) {
        if (!c) continue;
        Targetable* t = c->gameObject().GetComponent<Targetable>();
        if (!t || t == skip) continue;
        // The sort key is the distance to the object's position, not to the nearest surface of its
        // collider, so a large object that just touches the sphere can have a distance greater
        // than radius.
        candidates.push_back({t, Vector3::Distance(c->transform().position(), aroundPoint)});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const CollectedTarget& a, const CollectedTarget& b) { return a.distance < b.distance; });
}

// Picks in a fixed order: the owner, the selected object, then the others from near to far, until
// max is reached. With max 2 and all three methods on, the owner and the selection can fill the
// list and no search is run. Sight is tested from the owner's position even when the search is
// centred elsewhere.
Skill::TargetList Skill::CollectTargets(Targetable* selectedObject, int32_t max, Vector3 aroundPoint,
                                        Vector3 direction, int32_t angle, float radius, bool exludeSelected) {
    TargetList list;
    if (validTargetsMask == 0) return list;
    Actor* self = owner();
    platform::SceneObject* selfTr = self ? &self->gameObject() : nullptr;
    const Vector3 selfPos = OwnerPosition();
    // Tested right after an add, when the size is at least 1, so a max of 0 is not met and means
    // no limit.
    auto full = [&] { return static_cast<int32_t>(list.size()) == max; };

    if (targetingMethodMask & TM_Self) {
        if (ActorCharacter* ch = self ? self->character() : nullptr) {
            if (IsValidTargetable(ch, selfTr, selfPos, obstacbleCheckHeight, obstacleCheckMask)) {
                list.emplace_back(ch);
                if (full()) return list;
            }
        }
    }
    if ((targetingMethodMask & TM_Selected) && selectedObject) {
        if (IsValidTargetable(selectedObject, selfTr, selfPos, obstacbleCheckHeight, obstacleCheckMask) &&
            !Contains(list, selectedObject)) {
            list.emplace_back(selectedObject);
            if (full()) return list;
        }
    }
    if (!(targetingMethodMask & TM_Auto)) return list;

    GatherCandidates(aroundPoint, radius, exludeSelected ? selectedObject : nullptr);
    // Outside 5 to 355 the angle test is skipped and the full circle counts; the searches around a
    // point rely on this when they pass angle 0 and a zero direction. With angle 90, half is 45,
    // and a candidate 50 degrees to either side is dropped.
    const bool cone = angle >= 5 && angle <= 355;
    const float half = static_cast<float>(angle) * 0.5f;
    // A line-of-sight test runs no search, so the shared list stays as gathered.
    for (const CollectedTarget& c : Candidates()) {
        if (cone) {
            const float a = nyxCommon::nyxUtil::AngleSigned(direction, c.t->transform().position() - aroundPoint,
                                                            Vector3::Up());
            if (a < -half || a > half) continue;
        }
        if (Contains(list, c.t)) continue;
        if (!IsValidTargetable(c.t, selfTr, selfPos, obstacbleCheckHeight, obstacleCheckMask)) continue;
        list.emplace_back(c.t);
        if (full()) return list;
    }
    return list;
}

// Turns targetLocation into a centre, a direction and a reach. The directional modes search from
// the skill's own position out to targetingDistance within targetingAngle; the others search a
// full circle of targetingRadius around the click or the selected object.
Skill::TargetList Skill::CollectTargetsBasedOnTargetingLocation(Targetable* selectedObject, Vector3 selectedPosition,
                                                                Vector3 mousePosition) {
    const Vector3 at = transform().position();
    const float distance = targetingDistance;
    const auto radius = static_cast<float>(targetingRadius);
    auto toward = [&](Vector3 p) { return (p - at).Normalized(); };
    // Also stands in for the mouse and camera modes when the owner is not a player. With nothing
    // selected there is no direction, so the result is empty even if TM_Self is set.
    auto towardSelected = [&]() -> TargetList {
        if (!selectedObject) return {};
        return CollectTargets(selectedObject, maxEffects, at, toward(selectedPosition), targetingAngle, distance,
                              false);
    };
    switch (targetLocation) {
        case TL::ActorDirection:
            return CollectTargets(selectedObject, maxEffects, at, transform().forward(), targetingAngle, distance,
                                  false);
        case TL::MouseDirection:
            if (OwnerIsPlayer()) {
                return CollectTargets(selectedObject, maxEffects, at, toward(mousePosition), targetingAngle, distance,
                                      false);
            }
            return towardSelected();
        case TL::SelectedDirection: return towardSelected();
        case TL::AtClickPosition: return CollectTargets(selectedObject, maxEffects, mousePosition, {}, 0, radius, false);
        case TL::AtSelected:
        case TL::MouseOver:
        case TL::CrosshairOver:
            if (!selectedObject) return {};
            return CollectTargets(selectedObject, maxEffects, selectedObject->transform().position(), {}, 0, radius,
                                  false);
        case TL::CameraForward:
        case TL::CameraDirection:
            if (!OwnerIsPlayer()) return towardSelected();
            return CollectTargets(selectedObject, maxEffects, at, CameraAim(targetLocation == TL::CameraDirection),
                                  targetingAngle, distance, false);
    }
    return {};
}

// The excluded target doubles as the checker: sight lines usually start at its position, and a ray
// that strikes its collider must not count as blocked. Callers first make sure that
// secondaryMaxTargets is above 0, because the limit is compared after an add and 0 would not stop
// the loop.
Skill::TargetList Skill::CollectSecondaryTargets(Targetable* excludeTarget, Vector3 aroundPoint) {
    TargetList list;
    GatherCandidates(aroundPoint, static_cast<float>(secondaryRadius), excludeTarget);
    platform::SceneObject* checker = excludeTarget ? &excludeTarget->gameObject() : nullptr;
    for (const CollectedTarget& c : Candidates()) {
        if (Contains(list, c.t)) continue;
        if (!IsValidTargetable(c.t, checker, aroundPoint, secondaryObstacbleCheckHeight, secondaryObstacleCheckMask)) {
            continue;
        }
        list.emplace_back(c.t);
        if (static_cast<int32_t>(list.size()) == secondaryMaxTargets) break;
    }
    return list;
}

// Tests the first object on the target layers that the ray meets; if that one fails, nothing
// behind it is tried. The pick follows the given ray but the sight test runs from the owner, so an
// object under the pointer can still be refused because an obstacle hides it from the owner.
Targetable* Skill::FindValidTargetAt(const platform::Ray& ray) {
    platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>();
    if (!world) return nullptr;
    const bool wide = targetSelectionRayWidth > 0 &&
                      (targetLocation == TL::MouseOver || targetLocation == TL::CrosshairOver);
    const auto hit = wide ? world->SphereCast(ray, targetSelectionRayWidth, platform::kMaxQueryDistance,
                                              TargetLayerMask())
                          : world->Raycast(ray, platform::kMaxQueryDistance, TargetLayerMask());
    if (!hit || !hit->gameObject()) return nullptr;
    Targetable* t = hit->gameObject()->GetComponent<Targetable>();
    Actor* self = owner();
    if (!IsValidTargetable(t, self ? &self->gameObject() : nullptr, OwnerPosition(), obstacbleCheckHeight,
                           obstacleCheckMask)) {
        return nullptr;
    }
    return t;
}

// On true the range is fine and wantedPos stays at currPos; on false wantedPos is the place to
// walk to. Modes that aim in a direction without needing a selected object accept any distance.
bool Skill::DistanceAcceptable(Vector3 currPos, Vector3 targetPos, Vector3 mousePos, Vector3& wantedPos,
                               Targetable* selectedTarget) {
    wantedPos = currPos;
    Vector3 point = targetPos;
    switch (targetLocation) {
        case TL::SelectedDirection:
        case TL::AtSelected: {
            Actor* self = owner();
            ActorCharacter* ch = self ? self->character() : nullptr;
            // Leaving here keeps point at targetPos, so the distance is then measured to the
            // target's position instead of its edge.
            if (!ch || !ch->useEdgeToEdge || !selectedTarget) break;
            const Vector3 at = selectedTarget->transform().position();
            // The probed edge is kept on the character and reused until the target is more than
            // 0.1 from where it was last probed, which spares a physics query while the target
            // stands still.
            if (Vector3::Distance(at, ch->lastTargetPos) > 0.1f) {
                ch->lastTargetPos = at;
                // A probe that misses the target walks to where it stands,
                // not to a point of an earlier target.
                ch->lastCalcedTargetPos = at;
                if (platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>()) {
                    const Vector3 selfPos = self->transform().position();
                    // Starting at the height of the target's centre makes the ray level, so a
                    // difference in ground height does not carry it over or under the target.
                    const Vector3 from{selfPos.x, at.y + selectedTarget->centerOffs.y, selfPos.z};
                    const Vector3 aim = at + selectedTarget->centerOffs;
                    const Vector3 along = Level(aim - from);
                    if (along.SqrMagnitude() > 0) {
                        std::array<platform::RaycastHit, kRayHitBufferSize>& hits = RayHits();
                        const int n = world->RaycastNonAlloc(platform::Ray{from, along.Normalized()}, hits,
                                                             along.Magnitude() + 1);
                        for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
                            // Whatever else lies on the way is passed over. The hit gives x and z
                            // of the near edge, while y comes from the target's position, so the
                            // height of the probe does not enter the distance.
                            if (hits[i].gameObject() == &selectedTarget->gameObject()) {
                                ch->lastCalcedTargetPos = {hits[i].point.x, at.y, hits[i].point.z};
                                break;
                            }
                        }
                    }
                }
            }
            point = ch->lastCalcedTargetPos;
            break;
        }
        case TL::AtClickPosition: point = mousePos; break;
        case TL::MouseOver:
        case TL::CrosshairOver: point = targetPos; break;
        default: return true;
    }
    if (Vector3::Distance(currPos, point) <= targetingDistance) return true;
    // The goal is set at 90 percent of the range, which leaves a margin for a walker that stops a
    // little short. With a range of 10 and a point 15 away, the goal lies 9 from the point, a walk
    // of 6.
    wantedPos = point - (point - currPos).Normalized() * (targetingDistance * 0.9f);
    return false;
}

bool Skill::FacingAcceptable(Vector3 currForward, Vector3 targetPos, Vector3 mousePos, Vector3& wantedDirection) {
    wantedDirection = Level(currForward);
    const Vector3 self = OwnerPosition();
    Vector3 d;
    switch (targetLocation) {
        case TL::ActorDirection: return true;
        case TL::SelectedDirection:
        case TL::AtSelected:
        case TL::MouseOver:
        case TL::CrosshairOver: d = targetPos - self; break;
        case TL::MouseDirection:
        case TL::AtClickPosition: d = mousePos - self; break;
        case TL::CameraForward:
        case TL::CameraDirection: d = CameraAim(true); break;
        default: return true;
    }
    wantedDirection = Level(d).Normalized();
    // For a level forward of unit length, 0.97 allows about 14 degrees to either side. On false
    // the caller has wantedDirection to turn toward.
    return Vector3::Dot(Level(currForward), wantedDirection) > 0.97f;
}

// ---- delivery ----

Vector3 Skill::HitPoint(const Targetable& target) const {
    Vector3 p = target.transform().position();
    if (const auto* c = target.GetComponent<platform::Collider>()) {
        // The percentage is converted to float before the division, since whole numbers would cut
        // 50 / 100 down to 0. At 50 percent a collider 2 high puts the point 1 above the target's
        // position; a target without a collider is hit at its position.
        p.y += static_cast<float>(hitHeightPercentage) / 100.0f * c->bounds().size().y;
    }
    return p;
}

// The effect is raised at once for each target found now, while the hits follow now or after
// instantHitDelay. The handler and each target are looked up anew on every pass, since a handler's
// reaction may remove either.
void Skill::ExecuteInstant(Targetable* selectedObject, Vector3 selectedPosition, Vector3 mousePosition) {
    const TargetList targets = CollectTargetsBasedOnTargetingLocation(selectedObject, selectedPosition, mousePosition);
    for (const auto& t : targets) {
        EventHandler_Skills* handler = eventHandler.Get();
        if (!handler) break;
        if (!t) continue;
        handler->OnEffect(owner(), this, t->transform().position(), &t->gameObject(), Vector3{}, nullptr);
    }
    if (instantHitDelay == 0) {
        if (!targets.empty()) DoHitsOn(targets, nullptr);
        return;
    }
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    // Keeps the aim, not the targets found. DoDelayedHit searches again when the hit falls due, so
    // a target that has left the area by then is spared and one that has entered it can be hit.
    delayedHits.push_back({platform::Ref<Targetable>(selectedObject), selectedPosition, mousePosition, instantHitDelay});
}

void Skill::DoDelayedHit(const DelayedHit& dh) {
    const TargetList targets =
        CollectTargetsBasedOnTargetingLocation(dh.selectedObject.Get(), dh.selectedPosition, dh.mousePosition);
    if (!targets.empty()) DoHitsOn(targets, nullptr);
}

// Each primary hit is followed by its own secondary hits before the next target's turn. One object
// can therefore get several secondary hits in a single use, when it stands near more than one
// primary target.
void Skill::DoHitsOn(const TargetList& targets, platform::SceneObject* projectile) {
    for (const auto& ref : targets) {
        Targetable* t = ref.Get();
        if (!t) continue;
        EventHandler_Skills* handler = eventHandler.Get();
        if (!handler) return;
        handler->OnHit(owner(), this, t, HitPoint(*t), projectile);
        if (secondaryMaxTargets <= 0) continue;
        // OnHit may have destroyed the target, and the secondary search needs its position.
        if (!ref) continue;
        const TargetList around = CollectSecondaryTargets(t, t->transform().position());
        for (const auto& s : around) {
            if (!s || !(handler = eventHandler.Get())) continue;
            handler->OnSecondaryHit(owner(), this, s.Get(), HitPoint(*s), projectile);
        }
    }
}

// The result tells whether the object was an acceptable target, and it is true even when no
// handler is there to receive the hit. The type alone is tested here, without line of sight.
// Secondary hits report the given hitPos, not a point on their own target.
bool Skill::AttemptHit(platform::SceneObject* onObject, Vector3 hitPos, platform::SceneObject* projectile) {
    if (!onObject) return false;
    Targetable* t = onObject->GetComponent<Targetable>();
    if (!t || !IsValidTargetableType(t)) return false;
    const platform::Ref<Targetable> target(t);
    if (EventHandler_Skills* handler = eventHandler.Get()) handler->OnHit(owner(), this, t, hitPos, projectile);
    if (secondaryMaxTargets > 0 && target) {
        const TargetList around = CollectSecondaryTargets(t, onObject->transform().position());
        for (const auto& s : around) {
            EventHandler_Skills* handler = eventHandler.Get();
            if (s && handler) handler->OnSecondaryHit(owner(), this, s.Get(), hitPos, projectile);
        }
    }
    return true;
}

// Runs secondary hits without a primary one, around a bare location. A null ignore excludes nobody
// and leaves the sight test without a checker object.
void Skill::ExecuteSecondary(Vector3 atLocation, Targetable* ignore, platform::SceneObject* projectile) {
    if (secondaryMaxTargets <= 0) return;
    const TargetList around = CollectSecondaryTargets(ignore, atLocation);
    for (const auto& s : around) {
        EventHandler_Skills* handler = eventHandler.Get();
        if (s && handler) handler->OnSecondaryHit(owner(), this, s.Get(), HitPoint(*s), projectile);
    }
}

void Skill::ExecuteFizzleEvent(Vector3 pos, bool wasObstacle, platform::SceneObject* projectile) {
    if (EventHandler_Skills* handler = eventHandler.Get()) handler->OnFizzle(owner(), this, pos, wasObstacle, projectile);
}

}  // namespace nyxGame
