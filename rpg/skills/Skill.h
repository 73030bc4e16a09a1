#pragma once
// One usable ability: its definition (identity, timing, targeting and
// delivery settings) and its run-time state (execution and cooldown timers,
// pending delayed hits). A skill blueprint carries this component and its own
// block program; an actor that learns it runs a private copy as a child
// object. The skill changes no attribute itself: it times itself, picks its
// targets, delivers instantly or by projectiles and raises its events on the
// EventHandler_Skills beside it, whose program does the rest.
//
// The object is kept inactive while the skill is idle and switched on only
// while it executes, cools down or has delayed hits pending.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "rpg/actors/ActorSkill.h"
#include "rpg/actors/ItemSkillEvents.h"
#include "services/PersistableObject.h"

namespace nyxGame {

class InyxPool;

class Skill : public ActorSkill {
    NYX_CLASS(Skill, ActorSkill)
public:
    enum class Activation : int32_t { User = 0, Passive = 2 };
    enum class DeliveryMethod : int32_t { Instant = 0, Projectile = 1 };
    // Flags.
    enum TargetingMethod : int32_t { TM_Self = 1, TM_Selected = 2, TM_Auto = 4 };
    // Flags.
    enum ValidTargets : int32_t {
        VT_Player = 1,
        VT_FriendlyActor = 2,
        VT_NeutralActor = 4,
        VT_HostileActor = 8,
        VT_RPGObject = 16,
    };
    enum class ProjectileMoveMethod : int32_t { ActorFaceDirection = 0, AngledFromEach = 1, DirectToTarget = 2 };

    // Scene layers of what a skill can target.
    static constexpr int kPlayerLayer = 18;
    static constexpr int kNpcLayer = 19;
    static constexpr int kObjectLayer = 20;
    static constexpr const char* MessageUsesSkill = "OnUsesSkill";
    static constexpr std::size_t kRayHitBufferSize = 12;

    struct CollectedTarget {
        Targetable* t = nullptr;
        float distance = 0;
    };
    struct DelayedHit {
        // A target destroyed while the hit waits reads as none.
        platform::Ref<Targetable> selectedObject;
        platform::Vector3 selectedPosition{};
        platform::Vector3 mousePosition{};
        float timer = 0;
    };
    using TargetList = std::vector<platform::Ref<Targetable>>;

    Skill();

    // ---- settings (ActorSkill holds id, def, cirq, executionTimeout, the
    // move and queue flags, actorMustFaceTarget, targetLocation, the line of
    // sight mask and height and crosshairOffset) ----
    bool showDebugInfo = false;
    float cooldownTimeout = 1;
    bool autoQueue = false;
    Activation activation = Activation::User;
    DeliveryMethod deliveryMethod = DeliveryMethod::Instant;
    int32_t targetingMethodMask = TM_Auto;
    int32_t validTargetsMask = 0;
    int32_t maxEffects = 1;
    float targetingDistance = 2;
    int32_t targetingAngle = 45;
    int32_t targetingRadius = 5;
    float instantHitDelay = 0;
    int32_t secondaryMaxTargets = 0;
    int32_t secondaryRadius = 5;
    int32_t secondaryObstacleCheckMask = 0;
    float secondaryObstacbleCheckHeight = 1.5f;
    std::vector<platform::Ref<platform::SceneObject>> projectileFabs;
    float projectileCreateDelay = 0;
    float projectileCreateDelayBetween = 0;
    ProjectileMoveMethod projectileMoveMethod = ProjectileMoveMethod::ActorFaceDirection;
    bool moveMethod_b_opt = false;
    bool useVectorOffset = true;
    platform::Vector3 projectileCreateOffset{0, 1, 0.5f};
    std::string projectileCreateAtTagged;
    int32_t hitHeightPercentage = 50;
    int32_t maxFlightDistance = 10;
    float maxLiveTime = 0;
    float projectileMoveSpeed = 10;
    bool triggerSecondaryOnFizzle = false;
    bool triggerSecondaryOnFizzleOnlyIfObstacle = true;
    float collisionRayWidth = 0;
    bool destroyProjectileOnHit = true;
    bool lockProjectileUpDown = true;
    bool useGlobalCooldown = false;
    float targetSelectionRayWidth = 0;

    // ---- shared ----
    // Seconds left of the player's shared cooldown; counted down by the player's controller.
    static inline float GlobalCooldown = 0;
    // When set, projectiles come from and go back to it.
    static inline InyxPool* SkillProjectilePool = nullptr;

    // ---- run time ----
    platform::Ref<EventHandler_Skills> eventHandler;
    int32_t projectileFabCount = 0;
    float executeTimer = 0;
    float cooldownTimer = 0;
    std::vector<DelayedHit> delayedHits;

    PersistableObject* persistObj() const { return persistObj_.Get(); }
    void SetPersistObj(PersistableObject* p);

    void OnCreated() override;
    void OnStarted() override;
    void FrameStep() override;
    void LateFrameStep() override;

    // ---- phases ----
    bool IsExecuting() const override { return executeTimer > 0; }
    bool CoolingDown() const override;
    void ResetSkill();
    // Nothing keeps the object active.
    bool IsIdle() const;
    void Execute(Targetable* selectedObject, platform::Vector3 selectedPosition,
                 platform::Vector3 mousePosition) override;
    // Every setting into another skill; run-time state is not copied.
    void CopyTo(Skill& other) const;

    // ---- targeting and delivery ----
    int32_t TargetLayerMask() const;
    bool IsValidTargetableType(Targetable* target) const;
    bool IsValidTargetable(Targetable* target, platform::SceneObject* checkTr, platform::Vector3 checkFrom,
                           float checkHeight, int32_t checkMask) override;
    TargetList CollectTargets(Targetable* selectedObject, int32_t max, platform::Vector3 aroundPoint,
                              platform::Vector3 direction, int32_t angle, float radius, bool exludeSelected);
    TargetList CollectTargetsBasedOnTargetingLocation(Targetable* selectedObject, platform::Vector3 selectedPosition,
                                                      platform::Vector3 mousePosition);
    TargetList CollectSecondaryTargets(Targetable* excludeTarget, platform::Vector3 aroundPoint);
    Targetable* FindValidTargetAt(const platform::Ray& ray) override;
    bool DistanceAcceptable(platform::Vector3 currPos, platform::Vector3 targetPos, platform::Vector3 mousePos,
                            platform::Vector3& wantedPos, Targetable* selectedTarget) override;
    bool FacingAcceptable(platform::Vector3 currForward, platform::Vector3 targetPos, platform::Vector3 mousePos,
                          platform::Vector3& wantedDirection) override;
    void DoDelayedHit(const DelayedHit& dh);
    void DoHitsOn(const TargetList& targets, platform::SceneObject* projectile);
    bool AttemptHit(platform::SceneObject* onObject, platform::Vector3 hitPos, platform::SceneObject* projectile);
    void ExecuteSecondary(platform::Vector3 atLocation, Targetable* ignore, platform::SceneObject* projectile);
    void ExecuteFizzleEvent(platform::Vector3 pos, bool wasObstacle, platform::SceneObject* projectile);
    // The target's position raised by its share of its collider's height.
    platform::Vector3 HitPoint(const Targetable& target) const;

    // ---- projectiles ----
    platform::SceneObject* ChooseProjectileBlueprint();
    // The direction projectiles of the ActorFaceDirection and AngledFromEach patterns fly.
    platform::Vector3 AimDirection(platform::Vector3 selectedPosition, platform::Vector3 mousePosition) const;

    // The owner is the player.
    bool OwnerIsPlayer() const;
    // The owner is gone or dead.
    bool OwnerGoneOrDead() const;

protected:
    virtual void ExecuteInstant(Targetable* selectedObject, platform::Vector3 selectedPosition,
                                platform::Vector3 mousePosition);
    virtual void CreateProjectile(int32_t i, float waitTime, platform::Vector3 projectileForward,
                                  platform::Vector3 targetLocation, platform::SceneObject* targetTr,
                                  platform::Vector3 followOffset);
    virtual void ExecuteProjectile(Targetable* selectedObject, platform::Vector3 selectedPosition,
                                   platform::Vector3 mousePosition);

private:
    // What the start step sets up; run by Execute too when the skill is used
    // before its first frame.
    void Prepare();
    void CompactProjectileFabs();
    // The player camera's forward, else this object's; level when asked,
    // renormalised, and the owner's forward when nothing level is left.
    platform::Vector3 CameraAim(bool level) const;
    platform::Vector3 OwnerPosition() const;
    platform::Vector3 OwnerForward() const;
    platform::Vector3 OwnerRight() const;
    // Sphere overlap on the target layers, sorted by distance to the point.
    void GatherCandidates(platform::Vector3 aroundPoint, float radius, const Targetable* skip);

    platform::Ref<PersistableObject> persistObj_;
    bool prepared_ = false;

    // Shared by all skills, one search at a time.
    static std::vector<CollectedTarget>& Candidates();
    static std::array<platform::RaycastHit, kRayHitBufferSize>& RayHits();
};

}  // namespace nyxGame
