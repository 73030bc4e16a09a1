/*
 * Runs four steps each frame, unless the game is paused or control is off: idle movement,
 * detection, keeping distance to the selected target, and thinking. selectedTarget switches
 * between them: IdleStep works only without one and EngagedFollowStep only with one, while
 * detection and health loss may set it and DisengageCheck may clear it. The steps pace themselves
 * with countdown timers fed by the frame time. Orders to move or turn go to navi, which may be
 * null and is checked before use. lastDetectedCharacters keeps the latest detection result until
 * the next pass or a disengage empties it.
 */
#include "rpg/control/NPCController.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorAttribute.h"
#include "rpg/actors/ActorSkill.h"
#include "rpg/actors/Player.h"
#include "rpg/actors/TargetingEvents.h"
#include "rpg/control/NPCManager.h"
#include "rpg/control/NPCMoveBase.h"
#include "rpg/items/WaypointPath.h"
#include "services/GameGlobal.h"

namespace nyxGame {

using platform::SceneObject;
using platform::Vector3;

namespace {

// Seconds between the distance checks of the follow mode and of the engaged follow.
constexpr float kFollowInterval = 0.3f;
// Shorter than the idle follow's interval, so an engaged character reacts sooner to a moving
// target.
constexpr float kEngagedFollowInterval = 0.1f;

// Drops the height, so that directions and distances built from the result lie in the horizontal
// plane.
Vector3 Level(Vector3 v) { return {v.x, 0, v.z}; }

// Prefers the actor a controller already holds and searches the components only when there is
// none. A character without an owner object yields null.
Actor* ActorOf(const ActorCharacter& c) {
    if (const auto* cc = dynamic_cast<const CharacterControllerBase*>(&c)) {
        if (Actor* a = cc->actor()) return a;
    }
    return c.owner() ? c.GetComponent<Actor>() : nullptr;
}

// Accepts a null actor and an actor with no skill under way; both count as not executing.
bool ExecutingNow(const Actor* a) {
    const ActorSkill* s = a ? a->executingSkill() : nullptr;
    return s && s->IsExecuting();
}

}  // namespace

// ---- lifecycle ----

void NPCController::OnCreated() {
    // The base's creation also makes sure the global object exists.
    Super::OnCreated();
    spawnLocation = transform().position();
    gameObject().SetLayer(kNPCLayer);
    // A mover assigned beforehand is kept; the search only fills an empty reference.
    if (!navi) navi = GetComponent<NPCMoveBase>();
    if (!navi) {
        platform::Log::Error(
            "[NPCController] No movement controller found. You need to add one of the components from nyxGame > "
            "Character > NPC > Movement.",
            this);
        // Without a mover no order could be carried out, so the controller switches itself off.
        SetEnabled(false);
    }
}

void NPCController::OnRemoved() {
    Super::OnRemoved();
    // The attribute is held weakly, so it may already be gone, in which case there is nothing to
    // unregister from.
    if (auto hp = healthAttribute_.lock()) hp->RemoveChangeListener(HealthListener());
    healthAttribute_.reset();
    if (managedNPC) NPCManager::Remove(this);
}

void NPCController::OnStarted() {
    Super::OnStarted();
    eventHandler = GetComponent<EventHandler_NPC>();
    // Both timers start full, so the first think and the first detection pass come one whole
    // interval after the start.
    thinkTimer = thinkInterval;
    detectionTimer = detectionTimeout;
    // Derived once here from the authored values: a 30 degree cone gives 15 to either side, and
    // distances of 5 and 8 give a search radius of 8. Changing the authored values later does not
    // update these two.
    detectionAngle = detectionForwardAngle / 2;
    maxDetectDistance = std::max(detection360Distance, detectionForwardDistance);
    callbacksReged = false;
    activeMoveSpeed = moveSpeed;
    if (managedNPC) NPCManager::Add(this);
}

void NPCController::EnableControl(bool enable) {
    Super::EnableControl(enable);
    // FrameStep gives no new orders while control is off, but one already given would go on, so it
    // is cancelled here. The selected target is kept.
    if (!enable) Stop();
}

// The spawn point that made the character hears of its death through onDeath,
// which the base raises: it holds that point's entry, spawnGroupIdx.
void NPCController::OnDeath() { Super::OnDeath(); }

void NPCController::OnRestore() {
    Super::OnRestore();
    if (spawnPoint) {
        platform::Log::Error("Restore should not be used on NPCs that where created by a Spawn Point.", this);
    }
}

// ---- movement through the mover ----

float NPCController::MoveSpeed() const {
    // Capped by activeMoveSpeed, which is why code that orders a move also records its speed
    // there.
    const NPCMoveBase* m = navi.Get();
    return m ? std::min(m->DesiredVelocity().Magnitude(), activeMoveSpeed) : 0.0f;
}

bool NPCController::Grounded() const {
    const NPCMoveBase* m = navi.Get();
    return !m || m->Grounded();
}

Vector3 NPCController::Velocity() const {
    const NPCMoveBase* m = navi.Get();
    return m ? m->Velocity() : Vector3{};
}

Vector3 NPCController::Movement() const {
    const NPCMoveBase* m = navi.Get();
    return m ? m->DesiredVelocity() : Vector3{};
}

bool NPCController::RequestFaceDirection(Vector3 direction, float /*delayAfter*/) {
    if (NPCMoveBase* m = navi.Get()) m->FaceDirection(direction, turnSpeed);
    return true;
}

bool NPCController::RequestMoveTo(Vector3 position, bool useFasterMovement) {
    const float speed = useFasterMovement ? runSpeed : moveSpeed;
    activeMoveSpeed = speed;
    // The mover's answer: a point it cannot walk to is not accepted.
    NPCMoveBase* m = navi.Get();
    return m && m->MoveTo(position, speed, turnSpeed);
}

void NPCController::Stop() {
    if (NPCMoveBase* m = navi.Get()) m->Stop();
}

void NPCController::FaceTowards(Vector3 point) {
    NPCMoveBase* m = navi.Get();
    if (!m) return;
    const Vector3 d = Level(point - transform().position());
    // The length check avoids normalising a near-zero vector when the point is directly above,
    // below or at the character; 1e-8 squared means 0.0001 units.
    if (d.SqrMagnitude() > 1e-8f) m->FaceDirectionNoStop(d.Normalized(), turnSpeed);
}

// ---- own operations ----

void NPCController::EnablePatrol(bool enable) {
    // IdleStep merely stops handing out new legs when this is off, so the leg being walked needs
    // the explicit Stop.
    patrolEnabled = enable;
    if (!enable) Stop();
}

void NPCController::SetPatrolPath(WaypointPath* p, int32_t pointOnPath) {
    path = p;
    const int32_t last = p ? p->Length() - 1 : 0;
    // A path of 5 points turns index 9 into 4. An empty path gives a last index of -1, and the max
    // keeps the upper clamp bound from falling below the lower one.
    currPatrolPoint = std::clamp(pointOnPath, 0, std::max(last, 0));
}

CharacterControllerBase* NPCController::GetDetected(int32_t idx) const {
    if (idx < 0 || idx >= LastDetectedTotal()) return nullptr;
    // Also null when the record's character is gone or is not a CharacterControllerBase.
    return dynamic_cast<CharacterControllerBase*>(lastDetectedCharacters[static_cast<std::size_t>(idx)]->chara.Get());
}

float NPCController::GetDetectedDistance(int32_t idx) const {
    if (idx < 0 || idx >= LastDetectedTotal()) return -1;
    return lastDetectedCharacters[static_cast<std::size_t>(idx)]->distance;
}

// ---- detection ----

bool NPCController::SightBlocked(Vector3 from, Vector3 to, float distance, int32_t mask) const {
    platform::PhysicsWorld* world = engine().GetService<platform::PhysicsWorld>();
    // With no physics world nothing can block the view.
    if (!world) return false;
    const Vector3 up{0, obstacleCheckOffsetY, 0};
    const platform::Ray ray(from + up, (to + up) - (from + up));
    // One hit is enough to answer the question, so the buffer is offered with room for a single
    // entry.
    return world->RaycastNonAlloc(ray, std::span<platform::RaycastHit>(rayHits.data(), 1), distance, mask) > 0;
}

// Tries the all-round radius first and the forward cone second, each with its own obstacle mask; a
// mask of 0 skips the ray. A point blocked in the first test may still pass the second. The
// distance is written in every case, even when the answer is false.
bool NPCController::InRange(Vector3 targetLocation, float& distance) const {
    const Vector3 own = transform().position();
    const Vector3 to = targetLocation - own;
    distance = to.Magnitude();
    if (distance <= detection360Distance) {
        if (detectionObstacleMask == 0) return true;
        if (!SightBlocked(own, targetLocation, distance, detectionObstacleMask)) return true;
    }
    if (detectionForwardDistance != 0 && distance <= detectionForwardDistance) {
        // Within the cone: the angle to the forward direction is at most detectionAngle.
        const Vector3 fw = transform().forward();
        const float cosLimit = std::cos(detectionAngle * std::numbers::pi_v<float> / 180);
        const float lengths = distance * fw.Magnitude();
        // Compares cosines instead of computing the angle. With 15 degrees to a side the limit is
        // about 0.966, so a point 6 units away needs a dot product of at least about 5.8 with a
        // unit forward vector. Height differences count towards the angle. A zero length has no
        // direction and passes.
        const bool inCone = lengths <= 0 || Vector3::Dot(to, fw) >= cosLimit * lengths;
        if (inCone) {
            if (detectionFwObstacleMask == 0) return true;
            return !SightBlocked(own, targetLocation, distance, detectionFwObstacleMask);
        }
    }
    return false;
}

void NPCController::AddDetected(ActorCharacter* chara, float distance) {
    DetectedTargetPtr record;
    // Takes a spare record before allocating; both fields are overwritten below, so nothing of its
    // former use remains.
    if (!spareRecords_.empty()) {
        record = std::move(spareRecords_.back());
        spareRecords_.pop_back();
    } else {
        record = std::make_shared<DetectedTarget>();
    }
    record->chara = chara;
    record->distance = distance;
    lastDetectedCharacters.push_back(std::move(record));
}

void NPCController::ForgetDetected() {
    // Records and the message list that nobody else holds any longer are kept for reuse.
    if (detectedMessage_ && detectedMessage_.use_count() == 1) detectedMessage_->items.clear();
    // The message must be cleared first: its items share these records, and while they do the
    // count stays above 1. A record held elsewhere is not touched, so its holder keeps valid data,
    // and this class merely lets go of it.
    for (DetectedTargetPtr& r : lastDetectedCharacters) {
        if (r.use_count() == 1) {
            r->chara = nullptr;
            spareRecords_.push_back(std::move(r));
        }
    }
    lastDetectedCharacters.clear();
}

void NPCController::DetectionStep(SceneObject* exclude) {
    if (!canDetectPlayer && !canDetectNPCs) return;
    if (skipIfEngaged && selectedTarget) return;
    // No search starts during a skill, and the timer stands still meanwhile.
    if (ExecutingNow(actor())) return;
    detectionTimer -= static_cast<float>(engine().time().deltaTime);
    if (detectionTimer > 0) return;
    DetectNow(exclude);
}

// Ignores the timer, skipIfEngaged and a running skill, which DetectionStep checks before calling;
// DisengageCheck calls it directly to look for a replacement target. The order matters: collect,
// sort, tell the listeners, then engage.
void NPCController::DetectNow(SceneObject* exclude) {
    detectionTimer = detectionTimeout;

    ForgetDetected();

    Actor* mine = actor();
    auto statusTo = [mine](Actor* other) {
        // Without an actor of its own the character regards everyone as Friendly.
        return mine ? mine->HighestStatusToTarget(other) : StatusTowardsOther::Friendly;
    };
    float d = 0;

    ActorCharacter* player = Player::IsReady ? Player::Instance.Get() : nullptr;
    if (canDetectPlayer && player && player != this) {
        Actor* pa = ActorOf(*player);
        if (pa && !pa->IsDead() && !(ignoreEssentialActor && pa->essential) &&
            statusTo(pa) >= whenStatusTowardsPlayer && InRange(player->transform().position(), d)) {
            AddDetected(player, d);
        }
    }

    platform::PhysicsWorld* world = canDetectNPCs ? engine().GetService<platform::PhysicsWorld>() : nullptr;
    if (world && maxDetectDistance > 0) {
        // Non-player characters live on their own layer; the player is the
        // player search's. A character with several volumes is listed once.
        const int n = world->OverlapSphereNonAlloc(transform().position(), maxDetectDistance,
                                                   std::span<platform::Ref<platform::Collider>>(colliderHits),
                                                   platform::LayerBit(kNPCLayer));
        for (int i = 0; i < n; ++i) {
            platform::Collider* c = colliderHits[static_cast<std::size_t>(i)].Get();
            SceneObject* o = c ? c->owner() : nullptr;
            if (!o || o == owner()) continue;
            // The volume may sit on a child object, so the controller is looked for up the
            // hierarchy.
            auto* other = o->GetComponentInParent<CharacterControllerBase>();
            if (!other || other == this || other->IsPlayer() || other->gameObject().IsDestroying()) continue;
            const bool listed = std::any_of(lastDetectedCharacters.begin(), lastDetectedCharacters.end(),
                                            [other](const DetectedTargetPtr& r) { return r->chara.Get() == other; });
            if (listed) continue;
            Actor* oa = other->actor();
            if (!oa || oa->IsDead() || (ignoreEssentialActor && oa->essential)) continue;
            if (statusTo(oa) < whenStatusTowardNPC) continue;
            if (InRange(other->transform().position(), d)) AddDetected(other, d);
        }
    }

    if (!lastDetectedCharacters.empty()) {
        // Sorting before the broadcast gives listeners the nearest first, and lets the loop below
        // engage the first usable entry.
        std::sort(lastDetectedCharacters.begin(), lastDetectedCharacters.end(),
                  [](const DetectedTargetPtr& a, const DetectedTargetPtr& b) { return a->distance < b->distance; });
        // A listener may have kept the last message. Refilling it would change the list under that
        // listener, so a new one is made.
        if (!detectedMessage_ || detectedMessage_.use_count() > 1 || !detectedMessage_->items.empty()) {
            detectedMessage_ = std::make_shared<platform::VariantArray>(&platform::TypeOf<DetectedTargetPtr>());
        }
        for (const DetectedTargetPtr& r : lastDetectedCharacters) {
            detectedMessage_->items.emplace_back(std::static_pointer_cast<platform::Reflected>(r));
        }
        gameObject().BroadcastMessage(S_OnDetectCharacters, platform::Variant(detectedMessage_));
        if (autoEngageClosest) {
            // Makes EngagedFollowStep act at its next run instead of waiting out the old interval.
            engagedFollowTimer = 0;
            for (const DetectedTargetPtr& r : lastDetectedCharacters) {
                ActorCharacter* chara = r->chara.Get();
                // The listeners have just run, so the character is looked up again. The excluded
                // object stays in the list but is not engaged.
                if (!chara || chara->owner() == exclude) continue;
                SelectTarget(chara);
                break;
            }
        }
    }

    // Ends the idle walk, which would otherwise carry on, since IdleStep gives no orders once a
    // target is selected.
    if (selectedTarget) Stop();
}

// ---- idle ----

void NPCController::IdleStep() {
    if (selectedTarget) return;
    NPCMoveBase* m = navi.Get();
    if (!m) return;
    const float dt = static_cast<float>(engine().time().deltaTime);
    const Vector3 own = transform().position();
    switch (idleMode) {
        case IdleMode::Stay: return;
        case IdleMode::Follow: {
            SceneObject* followed = followObject.Get();
            if (!followed) {
                platform::Log::Info(
                    "[NPCController] NPC set to follow but no object to follow was specified. Reverting to Stay mode.",
                    this);
                idleMode = IdleMode::Stay;
                return;
            }
            followTimer -= dt;
            // Distance is looked at only once per interval, so the mover is not given a new path
            // every frame.
            if (followTimer >= 0) return;
            followTimer = kFollowInterval;
            const Vector3 at = followed->transform().position();
            const float d = Vector3::Distance(own, at);
            float speed = 0;
            // Too near counts as well as too far. With distances of 5 and 10, a character at 0
            // runs to 7 when the object is at 12, and walks back to -2 when the object is at 3.
            // Between the two limits it stays put.
            if (d < minFollowDistance) speed = moveSpeed;
            else if (d > maxFollowDistance) speed = runSpeed;
            else return;
            activeMoveSpeed = speed;
            m->MoveTo(at - (at - own).Normalized() * minFollowDistance, speed, turnSpeed);
            return;
        }
        case IdleMode::Patrol: {
            // One leg at a time: the next order waits until the mover has finished the last.
            if (!patrolEnabled || m->IsMovingOrPathing()) return;
            WaypointPath* p = path.Get();
            if (!p) {
                platform::Log::Error("[NPCController] NPC set to patrol but no path specified.", this);
                idleMode = IdleMode::Stay;
                return;
            }
            activeMoveSpeed = moveSpeed;
            Vector3 to = p->GetPointPosition(currPatrolPoint) - own;
            if (pathIgnoreY) to.y = 0;
            // The arrival distance is compared with the squared distance, as authored.
            if (to.SqrMagnitude() <= pathWaypointDistance) {
                // The path is a loop: on 3 points, arriving at index 2 gives 3, which wraps to 0.
                // The index is left alone while a target is engaged, so patrol later resumes
                // towards the same point.
                ++currPatrolPoint;
                if (currPatrolPoint >= p->Length()) currPatrolPoint = 0;
            }
            m->MoveTo(p->GetPointPosition(currPatrolPoint), activeMoveSpeed, turnSpeed);
            return;
        }
        case IdleMode::Wander: {
            if (m->IsMovingOrPathing()) return;
            platform::Random& random = engine().random();
            // The flag marks a finished walk. The first frame at rest draws a waiting time and
            // clears it, later frames count down, and at 0 the next walk starts and sets it again.
            if (wanderGoIdle) {
                wanderGoIdle = false;
                idleTimer = random.Range(wanderDelayMin, wanderDelayMax);
                return;
            }
            idleTimer -= dt;
            if (idleTimer > 0) return;
            wanderGoIdle = true;
            activeMoveSpeed = moveSpeed;
            Vector3 offset{};
            if (wanderArea == WanderArea::Circular) {
                // Uniform over the disc, not crowded at its centre.
                const float angle = random.Range(0.0f, 2 * std::numbers::pi_v<float>);
                // The square root makes up for the area growing with the square of the radius: a
                // random value of 0.25 gives half the radius, the circle that holds a quarter of
                // the area.
                const float r = wanderRadius * std::sqrt(random.Value());
                offset = {std::cos(angle) * r, 0, std::sin(angle) * r};
            } else {
                const Vector3 local{random.Range(-wanderWH.x / 2, wanderWH.x / 2), 0,
                                    random.Range(-wanderWH.y / 2, wanderWH.y / 2)};
                // The rectangle is laid out around the origin first and then turned, so its width
                // and depth follow the rotation.
                offset = platform::Quaternion::AngleAxis(wanderRadius, Vector3::Up()) * local;
            }
            // Centred on spawnLocation, not on the present position, so repeated walks do not
            // drift away. The height is the character's own.
            m->MoveTo({spawnLocation.x + offset.x, own.y, spawnLocation.z + offset.z}, activeMoveSpeed, turnSpeed);
            return;
        }
    }
}

// ---- engaged ----

void NPCController::EngagedFollowStep() {
    Targetable* t = selectedTarget.Get();
    if (!t || t->gameObject().IsDestroying()) return;
    NPCMoveBase* m = navi.Get();
    if (!m) return;
    engagedFollowTimer -= static_cast<float>(engine().time().deltaTime);
    if (engagedFollowTimer >= 0) return;

    Actor* a = actor();
    const Vector3 targetPos = t->transform().position();
    if (const ActorSkill* s = a ? a->executingSkill() : nullptr; s && s->IsExecuting() && !s->mayPerformWhileMove) {
        // Turning only, and again next frame: the timer is not reset.
        FaceTowards(targetPos);
        return;
    }
    engagedFollowTimer = kEngagedFollowInterval;

    const Vector3 own = transform().position();
    float d = Vector3::Distance(own, targetPos);
    Vector3 point = targetPos;
    if (useEdgeToEdge) {
        // Starts at the height of the target's centre, so the probe runs level and its length is a
        // horizontal distance.
        const Vector3 from{own.x, targetPos.y + t->centerOffs.y, own.z};
        if (const platform::RaycastHit* hit = ProbeEdge(from, targetPos + t->centerOffs, *t)) {
            // Measures from surface to surface: a hit at 3 with a zRadius of 0.5 leaves 2.5.
            // Overlapping bodies give 0, not a negative distance. Without a hit the distance
            // between the positions stays in use.
            d = std::max(0.0f, hit->distance - zRadius);
            point = {hit->point.x, targetPos.y, hit->point.z};
        }
    }
    lastCalcedTargetPos = point;

    if (d < engagedMinDistance) {
        const ActorSkill* queued = a ? a->queuedSkill() : nullptr;
        // A skill ready to start takes precedence over backing off, so the character holds its
        // ground.
        if (queued && queued->IsReady()) return;
    } else if (d <= engagedMaxDistance) {
        FaceTowards(targetPos);
        return;
    }
    activeMoveSpeed = runSpeed;
    m->MoveTo(point - Level(point - own).Normalized() * engagedMinDistance, runSpeed, turnSpeed);
    FaceTowards(targetPos);
}

// ---- thinking ----

void NPCController::ThinkStep() {
    thinkTimer -= static_cast<float>(engine().time().deltaTime);
    if (thinkTimer > 0) return;
    thinkTimer = thinkInterval;
    // Runs before the event so that the block program sees the selection as it stands after any
    // disengaging.
    DisengageCheck();
    if (EventHandler_NPC* h = eventHandler.Get()) h->OnAIThink();
}

// The place to return to after a fight, and the centre for disengageDistanceHome. It depends on
// the idle mode, so for patrol and follow it moves along with the waypoint or the followed object.
Vector3 NPCController::HomePoint() const {
    switch (idleMode) {
        case IdleMode::Stay:
        case IdleMode::Wander: return spawnLocation;
        case IdleMode::Patrol:
            if (const WaypointPath* p = path.Get()) return p->GetPointPosition(currPatrolPoint);
            break;
        case IdleMode::Follow:
            if (const SceneObject* f = followObject.Get()) return f->transform().position();
            break;
    }
    // Nowhere to return to: home is where it stands.
    return transform().position();
}

// Decides whether to keep the target. Straying from the followed object or from home ends the
// fight with no new search; a lost target or a status below the threshold first triggers a search
// for another, and the character walks home only if none was engaged.
void NPCController::DisengageCheck() {
    if (!canDetectPlayer && !canDetectNPCs) return;
    // A selected object that is not a character controller is never dropped here.
    auto* target = dynamic_cast<CharacterControllerBase*>(selectedTarget.Get());
    if (!target) return;
    const Vector3 own = transform().position();

    if (idleMode == IdleMode::Follow) {
        if (const SceneObject* f = followObject.Get();
            f && Vector3::Distance(own, f->transform().position()) >= maxFollowDistance) {
            // No move is ordered: with the target cleared, IdleStep takes up following again.
            ForgetDetected();
            ClearTarget();
            return;
        }
    }

    // A target whose object is going, or that has no actor left, is dropped like a dead one.
    Actor* ta = target->actor();
    // The null test on the actor has to come before IsDead. A target distance limit of 0 or less
    // switches the last condition off.
    const bool lost = target->gameObject().IsDestroying() || !ta || ta->IsDead() ||
                      (disengageDistanceTarget > 0 &&
                       Vector3::Distance(own, target->transform().position()) >= disengageDistanceTarget);
    bool statusFell = false;
    if (!lost) {
        Actor* mine = actor();
        const StatusTowardsOther s = mine ? mine->HighestStatusToTarget(ta) : StatusTowardsOther::Friendly;
        statusFell = s < (target->IsPlayer() ? whenStatusTowardsPlayer : whenStatusTowardNPC);
        // A target still valid needs no more checks when home sets no limit; otherwise the home
        // distance is still to be tested.
        if (!statusFell && disengageDistanceHome <= 0) return;
    }

    const Vector3 home = HomePoint();
    // A home distance of 0 or less sets no limit.
    if (disengageDistanceHome > 0 && Vector3::Distance(own, home) >= disengageDistanceHome) {
        ForgetDetected();
        ClearTarget();
        RequestMoveTo(home, false);
        return;
    }
    if (!lost && !statusFell) return;

    // Remembered before clearing, so that the search below does not engage the very target just
    // given up.
    SceneObject* old = target->owner();
    ClearTarget();
    if (!ExecutingNow(actor())) DetectNow(old);
    if (selectedTarget) return;
    RequestMoveTo(home, false);
}

// ---- retaliation ----

nyxCommon::GeneralCallback NPCController::HealthListener() {
    // Registering and removing both build the callback here, so the two describe the same
    // listener. The weak binding does not keep the controller alive.
    return nyxCommon::GeneralCallback::BindWeak(this, "OnHPChange", &NPCController::OnHPChange);
}

void NPCController::RegisterHealthListener() {
    Actor* a = actor();
    ActorClass* cls = a ? a->actorClass() : nullptr;
    // A character without an actor, class or health attribute simply never retaliates.
    if (!cls || !cls->HP()) return;
    healthAttribute_ = cls->HP();
    cls->HP()->RegisterChangeListener(HealthListener());
}

void NPCController::OnHPChange(const platform::Variant& sender, const nyxCommon::CallbackArgs& /*args*/) {
    // With skipIfEngaged on, being hurt by a third party does not draw the character away from its
    // present target.
    if (skipIfEngaged && selectedTarget) return;
    const auto hp = sender.AsPlain<ActorAttribute>();
    if (!hp) return;
    SceneObject* cause = hp->lastInfluence();
    // Hurting oneself picks no fight with oneself, and a cause that cannot be
    // targeted (a trap, a falling rock) leaves the selection as it is.
    if (!cause || cause == owner() || cause->IsDestroying()) return;
    Targetable* t = cause->GetComponent<Targetable>();
    // Only a drop counts: 100 to 80 selects the cause, while healing from 80 to 100 does not.
    if (t && hp->lastConsumableValue() > hp->ConsumableValue()) SelectTarget(t);
}

// ---- the frame ----

void NPCController::FrameStep() {
    // Done on the first frame, even a paused one, and the flag is set beforehand, so it is tried
    // once whatever the outcome.
    if (!callbacksReged) {
        callbacksReged = true;
        RegisterHealthListener();
    }
    if (GameGlobal::Paused || !controlEnabled) return;
    // Idle comes before detection so that the Stop after a new selection also cancels a walk
    // ordered in this same frame. The engaged step then follows and can approach the new target at
    // once.
    IdleStep();
    DetectionStep(nullptr);
    EngagedFollowStep();
    ThinkStep();
}

}  // namespace nyxGame
