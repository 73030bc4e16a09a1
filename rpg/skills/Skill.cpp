/*
 * Drives one skill through its use. Execute starts the timers, raises the activation events and
 * delivers instantly or by projectiles; FrameStep then counts the timers down and releases delayed
 * hits, and LateFrameStep switches the object off once IsIdle finds nothing pending. Both
 * OnStarted and Execute run Prepare when it has not run yet, so whichever comes first sets the
 * run-time state up. Events raised on the way can run other code, so refs and list positions are
 * checked again after them.
 */
#include "rpg/skills/Skill.h"

#include <algorithm>
#include <cmath>

#include "cirq/nyxCirq.h"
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
#include "rpg/skills/SkillsAsset.h"
#include "services/DataAsset.h"
#include "services/GameGlobal.h"
#include "services/PersistableObject.h"

namespace nyxGame {

using platform::Vector3;

namespace {

// Drops the height without renormalising, so a sloping direction comes out shorter and callers
// must normalise it.
Vector3 Level(Vector3 v) { return {v.x, 0, v.z}; }

}  // namespace

Skill::Skill() {
    id = nyxCommon::UniqueID::Create();
    mayPerformWhileMove = true;
    forceStop = true;
    canBeQueued = true;
    actorMustFaceTarget = true;
    obstacbleCheckHeight = 1.5f;
    projectileFabs.resize(5);
}

std::vector<Skill::CollectedTarget>& Skill::Candidates() {
    static std::vector<CollectedTarget> buffer;
    return buffer;
}

std::array<platform::RaycastHit, Skill::kRayHitBufferSize>& Skill::RayHits() {
    static std::array<platform::RaycastHit, kRayHitBufferSize> buffer;
    return buffer;
}

void Skill::SetPersistObj(PersistableObject* p) { persistObj_ = p; }

// ---- life ----

void Skill::OnCreated() {
    persistObj_ = GetComponent<PersistableObject>();
    if (!cirq) cirq = GetComponent<nyxCirqKit::nyxCirq>();
}

// Clears both timers, so it must come before a use sets them; prepared_ keeps a later OnStarted
// from wiping a running cooldown. For an instant skill the template count stays zero, and
// CreateProjectile returns at once on that.
void Skill::Prepare() {
    prepared_ = true;
    showDebugInfo = false;
    executeTimer = 0;
    cooldownTimer = 0;
    eventHandler = GetComponent<EventHandler_Skills>();
    if (!cirq) cirq = GetComponent<nyxCirqKit::nyxCirq>();
    projectileFabCount = 0;
    if (deliveryMethod == DeliveryMethod::Projectile) CompactProjectileFabs();
}

void Skill::OnStarted() {
    // The shared collider buffer of the global object is sized by its
    // settings; ours grows with what an overlap reports, so nothing is lost.
    Candidates().reserve(std::max<std::size_t>(Candidates().capacity(), GameGlobal::colliderHits.size()));
    // A skill used before its first frame keeps its timers and stays on.
    if (!prepared_) Prepare();
    // Execute switches the object on again when the skill is next used.
    if (IsIdle()) gameObject().SetActive(false);
}

// Packs the list in place: {A, none, B} becomes {A, B, none} with a count of 2. Random choice by
// index then cannot land on a gap between templates.
void Skill::CompactProjectileFabs() {
    // Usable templates first, in their authored order.
    std::size_t n = 0;
    for (std::size_t i = 0; i < projectileFabs.size(); ++i) {
        if (!projectileFabs[i]) continue;
        // A template already in its place must be left alone, since clearing slot i after the copy
        // would erase it.
        if (i != n) {
            projectileFabs[n] = projectileFabs[i];
            projectileFabs[i] = nullptr;
        }
        ++n;
    }
    projectileFabCount = static_cast<int32_t>(n);
}

// The skill's own cooldown holds for any owner, while the shared one blocks only skills that opt
// in and belong to the player.
bool Skill::CoolingDown() const {
    return cooldownTimer > 0 || (useGlobalCooldown && OwnerIsPlayer() && GlobalCooldown > 0);
}

bool Skill::OwnerIsPlayer() const {
    Actor* a = owner();
    if (!a) return false;
    if (a->isPlayer()) return true;
    ActorCharacter* ch = a->character();
    return ch && ch->IsPlayer();
}

// A missing owner counts as dead, so a false result also tells the caller that there is an owner.
bool Skill::OwnerGoneOrDead() const {
    Actor* a = owner();
    return !a || a->IsDead();
}

// Leaves the shared cooldown running and the object's active state alone; LateFrameStep switches
// the object off if nothing else needs it.
void Skill::ResetSkill() {
    executeTimer = 0;
    cooldownTimer = 0;
    delayedHits.clear();
}

bool Skill::IsIdle() const {
    return executeTimer <= 0 && cooldownTimer <= 0 && !showDebugInfo && !(cirq && cirq->NeedObjectActive) &&
           delayedHits.empty();
}

void Skill::Execute(Targetable* selectedObject, Vector3 selectedPosition, Vector3 mousePosition) {
    if (!prepared_) Prepare();
    Actor* actor = owner();
    // Before the veto: a refused use still starts the shared cooldown.
    if (useGlobalCooldown) GlobalCooldown = SkillsAsset::Instance()->globalCooldownValue;
    EventHandler_Skills* handler = eventHandler.Get();
    if (handler && !handler->OnValidateSkill(actor, this)) return;
    gameObject().SetActive(true);
    executeTimer = executionTimeout;
    cooldownTimer = cooldownTimeout;
    // Validation and activation may run code that removes the handler or the owner, so both are
    // fetched again before each use.
    if ((handler = eventHandler.Get())) {
        handler->OnActivate(actor, this, selectedPosition, mousePosition);
        if ((actor = owner())) actor->gameObject().BroadcastMessage(MessageUsesSkill, platform::Variant(this));
    }
    if (canBeQueued && autoQueue && (actor = owner())) {
        actor->QueueSkillForExecution(this, true, selectedObject, selectedPosition, mousePosition);
    }
    // With no valid target kinds nothing is delivered, but the timers and events above have
    // already taken effect, so such a skill can work through its events alone.
    if (validTargetsMask != 0) {
        if (deliveryMethod == DeliveryMethod::Instant) {
            ExecuteInstant(selectedObject, selectedPosition, mousePosition);
        } else if (deliveryMethod == DeliveryMethod::Projectile) {
            ExecuteProjectile(selectedObject, selectedPosition, mousePosition);
        }
    }
    // With both timeouts zero and no delayed hit queued, the use is already over here.
    if (IsIdle()) gameObject().SetActive(false);
}

void Skill::FrameStep() {
    const float dt = static_cast<float>(engine().time().deltaTime);
    // The timers run one after the other: 0.5 s of execution and 1 s of cooldown take about 1.5 s
    // together. Time left over in the frame that ends execution is not carried into the cooldown.
    if (executeTimer > 0) {
        executeTimer -= dt;
        if (executeTimer <= 0) executeTimer = 0;
    } else if (cooldownTimer > 0) {
        cooldownTimer -= dt;
        if (cooldownTimer <= 0) cooldownTimer = 0;
    }
    if (delayedHits.empty()) return;
    // Hits still waiting are dropped with their owner rather than landing later.
    if (OwnerGoneOrDead()) {
        delayedHits.clear();
        return;
    }
    // From the last to the first; a hit's events may change the list.
    for (std::size_t i = delayedHits.size(); i-- > 0;) {
        // An earlier hit's events may have shortened the list below this index.
        if (i >= delayedHits.size()) continue;
        DelayedHit& dh = delayedHits[i];
        dh.timer -= dt;
        if (dh.timer > 0) continue;
        // The hit is copied because erasing ends the life of dh, and it is erased before it is
        // dealt so that events which change the list cannot make it land twice.
        const DelayedHit due = dh;
        delayedHits.erase(delayedHits.begin() + static_cast<std::ptrdiff_t>(i));
        DoDelayedHit(due);
    }
}

void Skill::LateFrameStep() {
    if (IsIdle() && gameObject().activeSelf()) gameObject().SetActive(false);
}

// Settings are listed by hand, so a new one must be added here or the other skill keeps its own
// value. A missing id or definition becomes an empty one instead of null.
void Skill::CopyTo(Skill& o) const {
    o.id = id ? id->Copy() : nyxCommon::UniqueID::Empty();
    o.def = def ? def->Copy() : std::make_shared<CommonDefinitionData>();
    o.executionTimeout = executionTimeout;
    o.cooldownTimeout = cooldownTimeout;
    o.mayPerformWhileMove = mayPerformWhileMove;
    o.forceStop = forceStop;
    o.canBeQueued = canBeQueued;
    o.autoQueue = autoQueue;
    o.actorMustFaceTarget = actorMustFaceTarget;
    o.activation = activation;
    o.deliveryMethod = deliveryMethod;
    o.targetingMethodMask = targetingMethodMask;
    o.validTargetsMask = validTargetsMask;
    o.targetLocation = targetLocation;
    o.maxEffects = maxEffects;
    o.targetingDistance = targetingDistance;
    o.targetingAngle = targetingAngle;
    o.targetingRadius = targetingRadius;
    o.obstacleCheckMask = obstacleCheckMask;
    o.obstacbleCheckHeight = obstacbleCheckHeight;
    o.instantHitDelay = instantHitDelay;
    o.secondaryMaxTargets = secondaryMaxTargets;
    o.secondaryRadius = secondaryRadius;
    o.secondaryObstacleCheckMask = secondaryObstacleCheckMask;
    o.secondaryObstacbleCheckHeight = secondaryObstacbleCheckHeight;
    // Copies references, so both skills use the same template objects.
    o.projectileFabs = projectileFabs;
    o.projectileCreateDelay = projectileCreateDelay;
    o.projectileCreateDelayBetween = projectileCreateDelayBetween;
    o.projectileMoveMethod = projectileMoveMethod;
    o.moveMethod_b_opt = moveMethod_b_opt;
    o.useVectorOffset = useVectorOffset;
    o.projectileCreateOffset = projectileCreateOffset;
    o.projectileCreateAtTagged = projectileCreateAtTagged;
    o.hitHeightPercentage = hitHeightPercentage;
    o.maxFlightDistance = maxFlightDistance;
    o.maxLiveTime = maxLiveTime;
    o.projectileMoveSpeed = projectileMoveSpeed;
    o.triggerSecondaryOnFizzle = triggerSecondaryOnFizzle;
    o.triggerSecondaryOnFizzleOnlyIfObstacle = triggerSecondaryOnFizzleOnlyIfObstacle;
    o.collisionRayWidth = collisionRayWidth;
    o.destroyProjectileOnHit = destroyProjectileOnHit;
    o.lockProjectileUpDown = lockProjectileUpDown;
    o.useGlobalCooldown = useGlobalCooldown;
    o.targetSelectionRayWidth = targetSelectionRayWidth;
    o.crosshairOffset = crosshairOffset;
    o.showDebugInfo = showDebugInfo;
    // The block program is copied only when both skills already have one; none is created here.
    if (cirq && o.cirq) cirq->CopyTo(*o.cirq);
}

// ---- where things are ----

Vector3 Skill::OwnerPosition() const {
    Actor* a = owner();
    return a ? a->transform().position() : transform().position();
}

Vector3 Skill::OwnerForward() const {
    Actor* a = owner();
    return a ? a->transform().forward() : transform().forward();
}

Vector3 Skill::OwnerRight() const {
    Actor* a = owner();
    return a ? a->transform().right() : transform().right();
}

Vector3 Skill::CameraAim(bool level) const {
    platform::Camera* cam = Player::Camera.Get();
    Vector3 f = cam ? cam->transform().forward() : transform().forward();
    if (!level) return f;
    f = Level(f);
    // A camera looking straight down leaves no level direction to aim along.
    if (f.SqrMagnitude() < 1e-8f) return Level(OwnerForward()).Normalized();
    return f.Normalized();
}

}  // namespace nyxGame
