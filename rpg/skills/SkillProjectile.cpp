/*
 * Launches a skill's projectiles and flies them. ExecuteProjectile turns the chosen pattern into
 * one CreateProjectile call per shot, which places an object, copies the flight settings onto it
 * and schedules MakeActive after the shot's wait. From then on FrameStep moves it, tests the
 * stretch it covered for targets and then for obstacles, and ends the flight through Fizzle or
 * DestroyThis. Events can destroy the projectile or its skill in the middle of a step, so refs to
 * both are tested again after such calls.
 */
#include "rpg/skills/SkillProjectile.h"

#include <algorithm>
#include <cmath>

#include "foundation/nyxExtensions.h"
#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ItemSkillEvents.h"
#include "rpg/actors/Player.h"
#include "rpg/actors/Targetable.h"
#include "rpg/skills/Skill.h"
#include "services/GameGlobal.h"
#include "services/InyxPool.h"

namespace nyxGame {

using platform::Quaternion;
using platform::Vector3;
using TL = ActorSkill::TargetLocation;

namespace {

// Below this a projectile counts as not having moved.
constexpr float kStill = 1e-6f;
// The radius a thin projectile that stands still tests around itself.
constexpr float kStillProbe = 0.01f;

// Lands exactly on the goal once it is within reach, so a fast projectile does not overshoot and
// swing back. From 0 towards 10 with a step of 3 it gives 3; from 9 it gives 10. The zero length
// test also keeps the division below defined.
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxDelta) {
    const Vector3 d = to - from;
    const float len = d.Magnitude();
    if (len <= maxDelta || len == 0) return to;
    return from + d * (maxDelta / len);
}

}  // namespace

// ---- the skill's side: patterns and making one ----

Vector3 Skill::AimDirection(Vector3 selectedPosition, Vector3 mousePosition) const {
    const Vector3 from = OwnerPosition();
    auto toward = [&](Vector3 p) {
        Vector3 d = p - from;
        // Only the direction over the ground counts then, so a target on higher ground does not
        // tilt the shot.
        if (lockProjectileUpDown) d.y = 0;
        // Standing on the point leaves no direction: keep the owner's.
        return d.SqrMagnitude() > 0 ? d.Normalized() : OwnerForward();
    };
    // The selected position serves the modes that aim at an object or selection, the mouse
    // position those that aim at a click; modes not listed fire along the owner's forward.
    switch (targetLocation) {
        case TL::SelectedDirection:
        case TL::AtSelected:
        case TL::MouseOver:
        case TL::CrosshairOver: return toward(selectedPosition);
        case TL::MouseDirection:
        case TL::AtClickPosition: return toward(mousePosition);
        case TL::CameraForward:
        case TL::CameraDirection: return CameraAim(lockProjectileUpDown);
        default: return OwnerForward();
    }
}

platform::SceneObject* Skill::ChooseProjectileBlueprint() {
    // With a single template there is nothing to draw. With none, the first slot may be empty or
    // absent, so callers must accept null.
    if (projectileFabCount < 2) return projectileFabs.empty() ? nullptr : projectileFabs[0].Get();
    // Relies on the integer Range leaving out its upper end: with 3 templates the valid slots are
    // 0 to 2.
    return projectileFabs[static_cast<std::size_t>(engine().random().Range(0, projectileFabCount))].Get();
}

void Skill::ExecuteProjectile(Targetable* selectedObject, Vector3 selectedPosition, Vector3 mousePosition) {
    const Vector3 ownerPos = OwnerPosition();
    const Vector3 start =
        ownerPos + OwnerRight() * projectileCreateOffset.x + Vector3::Up() * projectileCreateOffset.y +
        OwnerForward() * projectileCreateOffset.z;
    const auto flight = static_cast<float>(maxFlightDistance);
    // Whole degrees, truncated.
    const int32_t half = targetingAngle / 2;
    float wait = projectileCreateDelay;
    // Hands out the current wait and advances it, so call it once per shot: a delay of 0.5 with
    // 0.2 between gives 0.5, 0.7, 0.9.
    auto next = [&] {
        const float w = wait;
        wait += projectileCreateDelayBetween;
        return w;
    };
    auto randomAngle = [&] {
        return engine().random().Range(static_cast<float>(-half), static_cast<float>(half));
    };

    switch (projectileMoveMethod) {
        case ProjectileMoveMethod::ActorFaceDirection: {
            const Vector3 dir = AimDirection(selectedPosition, mousePosition);
            // Raised by the height of the create offset, so a shot that starts at that height and
            // has a level direction stays level.
            const Vector3 aim = ownerPos + dir * flight + Vector3{0, projectileCreateOffset.y, 0};
            for (int32_t i = 0; i < maxEffects; ++i) CreateProjectile(i, next(), dir, aim, nullptr, {});
            return;
        }
        case ProjectileMoveMethod::AngledFromEach: {
            const Vector3 dir = AimDirection(selectedPosition, mousePosition);
            // Handled apart because the step below divides by maxEffects - 1, which would be zero;
            // a lone shot goes straight ahead.
            if (maxEffects == 1) {
                CreateProjectile(0, 0, dir, ownerPos + dir * flight + Vector3{0, projectileCreateOffset.y, 0},
                                 nullptr, {});
                return;
            }
            if (maxEffects < 2) return;
            // Whole degrees again: 45 degrees over 3 shots gives a step of 22 and the angles -22,
            // 0 and 22.
            const int32_t step = targetingAngle / (maxEffects - 1);
            int32_t angle = -half;
            for (int32_t i = 0; i < maxEffects; ++i, angle += step) {
                // In this pattern the option swaps the even fan for a random angle per shot.
                const float a = moveMethod_b_opt ? randomAngle() : static_cast<float>(angle);
                const Vector3 turned = Quaternion::AngleAxis(a, Vector3::Up()) * dir;
                // Each shot is created facing dir; only its goal is turned, and FrameStep faces it
                // that way once it moves.
                CreateProjectile(i, next(), dir, start + turned * flight, nullptr, {});
            }
            return;
        }
        case ProjectileMoveMethod::DirectToTarget: {
            const TargetList targets =
                CollectTargetsBasedOnTargetingLocation(selectedObject, selectedPosition, mousePosition);
            const Vector3 fwd = OwnerForward();
            // Without a target the skill still fires, scattering its shots at random within the
            // cone around the owner's forward.
            if (targets.empty()) {
                for (int32_t i = 0; i < maxEffects; ++i) {
                    const Vector3 turned = Quaternion::AngleAxis(randomAngle(), Vector3::Up()) * fwd;
                    CreateProjectile(i, next(), fwd, start + turned * flight, nullptr, {});
                }
                return;
            }
            int32_t made = 0;
            // Goes round the targets until maxEffects shots are made: 5 shots at 2 targets go to
            // the first, second, first, second, first.
            while (made < maxEffects) {
                for (std::size_t idx = 0; idx < targets.size() && made < maxEffects; ++idx) {
                    Targetable* t = targets[idx].Get();
                    if (!t) continue;
                    // 50 percent of a collider 2 units high lifts the aim by 1. Without a collider
                    // the bare fraction, 0.5, is the lift in scene units.
                    float h = static_cast<float>(hitHeightPercentage) / 100.0f;
                    if (const auto* c = t->GetComponent<platform::Collider>()) h *= c->bounds().size().y;
                    const Vector3 lift{0, h, 0};
                    const Vector3 at = t->transform().position();
                    ++made;
                    // Here the option makes the shot follow: FrameStep rebuilds its goal each
                    // frame from the live target plus the lift. Otherwise the lifted point is
                    // fixed now and a moving target can leave it.
                    if (moveMethod_b_opt) {
                        CreateProjectile(static_cast<int32_t>(idx), next(), fwd, at, &t->gameObject(), lift);
                    } else {
                        CreateProjectile(static_cast<int32_t>(idx), next(), fwd, at + lift, nullptr, lift);
                    }
                }
                // Every target gone while the events ran: nothing left to aim at.
                if (std::none_of(targets.begin(), targets.end(), [](const auto& r) { return r; })) return;
            }
            return;
        }
    }
}

void Skill::CreateProjectile(int32_t i, float waitTime, Vector3 projectileForward, Vector3 targetLocation,
                             platform::SceneObject* targetTr, Vector3 followOffset) {
    if (projectileFabCount <= 0) return;
    platform::SceneObject* fab = ChooseProjectileBlueprint();
    if (!fab) return;
    const int32_t layers = TargetLayerMask();
    Actor* actor = owner();
    // With the vector offset off the start is the tagged child or the owner
    // itself; the skill's authored offset stays as it is.
    const Vector3 offset = useVectorOffset ? projectileCreateOffset : Vector3{};
    platform::SceneObject* dummy = nullptr;
    // The tagged child is searched for only when the vector offset is off; if none is found the
    // shot starts at the owner's position.
    if (!useVectorOffset && !projectileCreateAtTagged.empty() && actor) {
        if (platform::Transform* t =
                nyxCommon::nyxExtensions::GetFirstChildWithTag(actor->transform(), projectileCreateAtTagged)) {
            dummy = &t->gameObject();
        }
    }
    const Vector3 position = dummy ? dummy->transform().position()
                                   : OwnerPosition() + projectileForward * offset.z + Vector3{0, offset.y, 0} +
                                         OwnerRight() * offset.x;
    // A zero direction cannot be turned into a rotation, so it keeps the identity.
    const Quaternion rotation = projectileForward.SqrMagnitude() > 0 ? Quaternion::LookRotation(projectileForward)
                                                                     : Quaternion::Identity();
    platform::SceneObject* obj = SkillProjectilePool ? SkillProjectilePool->Instantiate(*fab, position, rotation)
                                                     : engine().Instantiate(*fab, position, rotation);
    if (!obj) return;
    obj->SetName((def ? def->screenName : std::string()) + "-projectile-" + platform::FormatInt(i));
    // Must precede ResetFlight, which takes the current position as the flight's previous one.
    obj->transform().SetPosition(position);
    obj->transform().SetRotation(rotation);
    SkillProjectile* p = obj->GetComponent<SkillProjectile>();
    if (!p) p = obj->AddComponent<SkillProjectile>();
    // A pooled object comes back with the last flight's state.
    p->ResetFlight();
    p->owner = this;
    // Settings are copied, so later changes to the skill's speed, masks or flags do not reach a
    // projectile already made.
    p->targetLocation = targetLocation;
    p->moveSpeed = projectileMoveSpeed;
    p->targetTr = targetTr;
    p->followOffset = followOffset;
    p->validTargetsLayerMask = layers;
    // Zero or less means no set limit, kept as 9999 seconds so that FrameStep can count down in
    // either case.
    p->maxLiveTime = maxLiveTime <= 0 ? 9999.0f : maxLiveTime;
    p->obstacleCheckMask = obstacleCheckMask;
    p->triggerSecondaryOnFizzle = triggerSecondaryOnFizzle;
    p->triggerSecondaryOnFizzleOnlyIfObstacle = triggerSecondaryOnFizzleOnlyIfObstacle;
    p->collisionRayWidth = collisionRayWidth;
    p->destroyProjectileOnHit = destroyProjectileOnHit;
    p->createAtDummy = dummy;
    p->eventHandler = eventHandler;
    p->Invoke(SkillProjectile::StepMakeActive, waitTime);
}

// ---- the projectile ----

void SkillProjectile::OnCreated() {
    // Stays off until MakeActive, so the projectile does not fly during its wait.
    _tr = &gameObject();
    gameObject().SetActive(false);
}

void SkillProjectile::ResetFlight() {
    // Left in place, old entries would make a reused projectile pass through whatever it hit last
    // time.
    hitList.clear();
    overrideDestroy = false;
    prevPos = transform().position();
    ray = {};
    distance = 0;
    hit = {};
    CancelInvoke(StepMakeActive);
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void SkillProjectile::MakeActive() {
    Skill* skill = owner.Get();
    // A skill or owner that went away while this waited has nothing to say.
    if (!skill || skill->OwnerGoneOrDead()) {
        DestroyThis();
        return;
    }
    if (EventHandler_Skills* handler = eventHandler.Get()) {
        // The effect event may destroy this projectile; the ref shows that before any member is
        // touched again.
        const platform::Ref<SkillProjectile> self(this);
        handler->OnEffect(skill->owner(), skill, targetLocation, targetTr.Get(), transform().forward(),
                          &gameObject());
        if (!self) return;
    }
    // The tagged child may have moved during the wait, so the shot leaves from where it is now.
    if (platform::SceneObject* d = createAtDummy.Get()) transform().SetPosition(d->transform().position());
    prevPos = transform().position();
    // Comes last, so the first flight step finds the start position already settled.
    gameObject().SetActive(true);
}

// Does nothing by itself. FrameStep calls it after an accepted hit and before it reads
// overrideDestroy, so setting that flag here keeps the projectile flying.
void SkillProjectile::OnHit(platform::SceneObject*) {}

void SkillProjectile::OnStarted() {
    prevPos = transform().position();
    ray = {};
}

// Searches the stretch covered by the last move, so FrameStep must set ray and distance first. A
// positive collisionRayWidth serves as the sphere's radius; otherwise a thin ray is used.
std::optional<platform::RaycastHit> SkillProjectile::Cast(platform::PhysicsWorld& world, int32_t mask) const {
    if (distance > kStill) {
        if (collisionRayWidth > 0) return world.SphereCast(ray, collisionRayWidth, distance, mask);
        return world.Raycast(ray, distance, mask);
    }
    // Not moving: what it stands in.
    const Vector3 at = transform().position();
    for (platform::Collider* c : world.OverlapSphere(at, collisionRayWidth > 0 ? collisionRayWidth : kStillProbe, mask)) {
        if (!c) continue;
        platform::SceneObject* o = &c->gameObject();
        // Passes over objects already hit, so that one of them does not hide another that also
        // overlaps. The moving casts do not filter, and FrameStep checks their result against the
        // list.
        if (std::any_of(hitList.begin(), hitList.end(), [o](const auto& h) { return h.Get() == o; })) continue;
        platform::RaycastHit h;
        // An overlap gives no contact point, so the projectile's own position is reported.
        h.point = at;
        h.collider = c;
        return h;
    }
    return std::nullopt;
}

void SkillProjectile::Fizzle(bool wasObstacle) {
    Skill* skill = owner.Get();
    if (skill) {
        const Vector3 at = transform().position();
        skill->ExecuteFizzleEvent(at, wasObstacle, &gameObject());
        // An obstacle needs only the first flag. Running out of range or time also needs the
        // obstacle-only flag off, so with both flags set a wall triggers the secondary effect and
        // an expired flight does not.
        const bool secondary = wasObstacle ? triggerSecondaryOnFizzle
                                           : triggerSecondaryOnFizzle && !triggerSecondaryOnFizzleOnlyIfObstacle;
        // The fizzle event may have destroyed the skill, so owner is tested again before the
        // pointer is used.
        if (secondary && owner) skill->ExecuteSecondary(at, nullptr, &gameObject());
    }
    DestroyThis();
}

void SkillProjectile::FrameStep() {
    // A pause also stops the lifetime, which is counted down further below.
    if (GameGlobal::Paused) return;
    Skill* skill = owner.Get();
    if (!skill || skill->OwnerGoneOrDead()) {
        DestroyThis();
        return;
    }
    const float dt = static_cast<float>(engine().time().deltaTime);
    platform::Transform& tr = transform();
    // If the followed target disappears, the last goal stays and the projectile flies on to that
    // point.
    if (platform::SceneObject* follow = targetTr.Get()) targetLocation = follow->transform().position() + followOffset;
    prevPos = tr.position();
    // At speed 10 and a frame of 0.02 s this moves at most 0.2 units.
    const Vector3 now = MoveTowards(prevPos, targetLocation, moveSpeed * dt);
    tr.SetPosition(now);
    const Vector3 ahead = targetLocation - now;
    // On arrival no direction is left, so the last facing is kept.
    if (ahead.SqrMagnitude() > 0) tr.SetForward(ahead.Normalized());

    // The whole way moved this frame, so no speed can carry it through a target.
    const Vector3 moved = now - prevPos;
    distance = moved.Magnitude();
    ray = platform::Ray{prevPos, distance > kStill ? moved * (1.0f / distance) : tr.forward()};

    platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>();
    // Targets are tested before obstacles, so an accepted hit that destroys the projectile ends
    // the step before any obstacle is looked at.
    if (world && validTargetsLayerMask != 0) {
        if (auto h = Cast(*world, validTargetsLayerMask)) {
            hit = *h;
            platform::SceneObject* obj = h->gameObject();
            if (!owner) {
                DestroyThis();
                return;
            }
            const bool known =
                std::any_of(hitList.begin(), hitList.end(), [obj](const auto& e) { return e.Get() == obj; });
            if (obj && !known) {
                const platform::Ref<SkillProjectile> self(this);
                // AttemptHit may destroy the projectile or the skill, hence the checks of self and
                // owner after it, whether or not the hit was accepted.
                if (skill->AttemptHit(obj, h->point, &gameObject())) {
                    if (!self) return;
                    OnHit(obj);
                    if (destroyProjectileOnHit && !overrideDestroy) {
                        DestroyThis();
                        return;
                    }
                    // Only accepted hits are remembered; a refused object is tried again on a
                    // later frame if the projectile still touches it.
                    hitList.emplace_back(obj);
                }
                if (!self || !owner) return;
            }
        }
    }
    if (world && obstacleCheckMask != 0) {
        if (auto h = Cast(*world, obstacleCheckMask)) {
            hit = *h;
            Fizzle(true);
            return;
        }
    }
    // Counted down after the hit tests, so the last frame of a flight can still hit something.
    maxLiveTime -= dt;
    // Compares squared lengths: 0.01 means closer than 0.1 units to the goal.
    if ((targetLocation - tr.position()).SqrMagnitude() < 0.01f || maxLiveTime <= 0) Fizzle(false);
}

// Pending calls are cancelled first, so that a delayed activation cannot wake an object already
// returned to the pool. The pool is looked up now, not remembered from creation, so it should not
// be swapped while projectiles are in flight.
void SkillProjectile::DestroyThis() {
    CancelInvoke();
    if (Skill::SkillProjectilePool) {
        Skill::SkillProjectilePool->Destroy(&gameObject());
        return;
    }
    engine().Destroy(&gameObject());
}

}  // namespace nyxGame
