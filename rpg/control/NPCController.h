#pragma once
// The brain of a computer-controlled character. While nothing is selected it
// stays, wanders around its home point, patrols a waypoint path or follows an
// object; at intervals it looks for the player and for other characters
// (distance, forward cone, line of sight) and engages the closest; engaged,
// it keeps within a distance band of its target and faces it, gives up when
// it strays too far from home or from the target, and selects whoever hurt
// it. It moves nothing itself: the mover on the same object does, and the
// character's block program starts the skills from "On AI Think" and
// "On Detect Characters".

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/Callbacks.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Variant.h"
#include "rpg/actors/ActorFaction.h"
#include "rpg/actors/ActorNPC.h"
#include "rpg/control/CharacterControllerBase.h"

namespace platform {
class SceneObject;
}

namespace nyxGame {

class ActorAttribute;
class EventHandler_NPC;
class NPCMoveBase;
class SpawnPoint;
class WaypointPath;

class NPCController : public CharacterControllerBase {
    NYX_CLASS(NPCController, CharacterControllerBase)
public:
    enum class IdleMode : int32_t { Stay = 0, Wander = 1, Patrol = 2, Follow = 3 };
    enum class WanderArea : int32_t { Circular = 0, Rectangular = 1 };

    // One detected character; the list a detection pass sends is of these.
    using DetectedTarget = NPCDetectedTarget;
    using DetectedTargetPtr = std::shared_ptr<DetectedTarget>;

    static constexpr const char* S_OnDetectCharacters = "OnDetectCharacters";
    // Every non-player character lives on this layer.
    static constexpr int32_t kNPCLayer = 19;

    // Speed when chasing, closing a band, following from far or on a faster move request.
    float runSpeed = 6;
    float thinkInterval = 1;
    IdleMode idleMode = IdleMode::Stay;
    WanderArea wanderArea = WanderArea::Circular;
    // Circle radius; for a rectangle its rotation about the vertical axis in degrees.
    float wanderRadius = 10;
    // Rectangle width (x) and depth (y, along z).
    platform::Vector2 wanderWH{1, 1};
    float wanderDelayMin = 0.5f;
    float wanderDelayMax = 2;
    platform::Ref<WaypointPath> path;
    platform::Ref<platform::SceneObject> followObject;
    float minFollowDistance = 5;
    float maxFollowDistance = 10;
    bool canDetectPlayer = false;
    bool canDetectNPCs = false;
    // The lowest status towards the other that counts as a foe.
    StatusTowardsOther whenStatusTowardsPlayer = StatusTowardsOther::Hostile;
    StatusTowardsOther whenStatusTowardNPC = StatusTowardsOther::Hostile;
    bool ignoreEssentialActor = true;
    bool pathIgnoreY = true;
    // Compared with the squared distance to the waypoint.
    float pathWaypointDistance = 1;
    float detectionTimeout = 1;
    // No detection and no retaliation while a target is selected.
    bool skipIfEngaged = true;
    bool autoEngageClosest = true;
    float detection360Distance = 5;
    // 0: no forward detection.
    float detectionForwardDistance = 8;
    // The full cone, in degrees.
    float detectionForwardAngle = 30;
    int32_t detectionObstacleMask = 1 << 8;
    int32_t detectionFwObstacleMask = (1 << 8) | (1 << 9);
    // Height of the line-of-sight ray above both ends.
    float obstacleCheckOffsetY = 1;
    float engagedMinDistance = 2;
    float engagedMaxDistance = 5;
    // 0 or less: no limit.
    float disengageDistanceHome = 35;
    float disengageDistanceTarget = 10;
    // Switched on and off by the manager by distance to the player.
    bool managedNPC = false;
    // Kept for authored data; read by nothing.
    bool AgentSpy = false;
    int32_t MyEnemyMask = 0;
    int32_t MyInteractionMask = 0;
    int32_t LayerMapOne = 0;
    int32_t LayerMapTwo = 0;
    int32_t LayerMapThree = 0;
    int32_t LayerMapFour = 0;
    int32_t LayerMapFive = 0;

    // Home point: where it was created; the wander block may move it.
    platform::Vector3 spawnLocation{};
    platform::Ref<NPCMoveBase> navi;
    // The spawn point that created it, or none, and its entry there.
    platform::Ref<SpawnPoint> spawnPoint;
    int32_t spawnGroupIdx = 0;
    // The speed of the last move request.
    float activeMoveSpeed = 0;

    // Run-time state.
    float thinkTimer = 0;
    float idleTimer = 0;
    float followTimer = 0;
    float engagedFollowTimer = 0;
    float detectionTimer = 0;
    bool wanderGoIdle = false;
    int32_t currPatrolPoint = 0;
    float detectionAngle = 0;      // half the forward cone
    float maxDetectDistance = 0;   // the larger detection distance
    bool callbacksReged = false;   // the health listener was tried
    platform::Ref<EventHandler_NPC> eventHandler;
    // Nearest first.
    std::vector<DetectedTargetPtr> lastDetectedCharacters;
    bool patrolEnabled = true;

    void OnCreated() override;
    void OnRemoved() override;
    void OnStarted() override;
    void FrameStep() override;

    void EnableControl(bool enable) override;
    void OnDeath() override;
    void OnRestore() override;
    float MoveSpeed() const override;
    bool Grounded() const override;
    platform::Vector3 Velocity() const override;
    platform::Vector3 Movement() const override;
    // Always true; the delay is not used.
    bool RequestFaceDirection(platform::Vector3 direction, float delayAfter) override;
    bool RequestMoveTo(platform::Vector3 position, bool useFasterMovement) override;
    void Stop() override;

    void EnablePatrol(bool enable);
    // The point is clamped to the path.
    void SetPatrolPath(WaypointPath* p, int32_t pointOnPath);
    int32_t LastDetectedTotal() const { return static_cast<int32_t>(lastDetectedCharacters.size()); }
    // None, or -1, outside the list.
    CharacterControllerBase* GetDetected(int32_t idx) const;
    float GetDetectedDistance(int32_t idx) const;
    // Whether the point is seen: within the all-round radius with a clear
    // line, or within the forward cone with a clear line.
    bool InRange(platform::Vector3 targetLocation, float& distance) const;
    // Health listener: selects whoever caused a drop.
    void OnHPChange(const platform::Variant& sender, const nyxCommon::CallbackArgs& args);

private:
    void IdleStep();
    void DetectionStep(platform::SceneObject* exclude);
    void EngagedFollowStep();
    void ThinkStep();
    void DisengageCheck();
    void RegisterHealthListener();

    // A detection pass now: the timer restarts, the list is made anew and
    // told, and the closest (not on `exclude`) may be engaged.
    void DetectNow(platform::SceneObject* exclude);
    // Empties lastDetectedCharacters.
    void ForgetDetected();
    void AddDetected(ActorCharacter* chara, float distance);
    bool SightBlocked(platform::Vector3 from, platform::Vector3 to, float distance, int32_t mask) const;
    void FaceTowards(platform::Vector3 point);
    platform::Vector3 HomePoint() const;
    nyxCommon::GeneralCallback HealthListener();

    // Records of earlier passes that nobody else holds, and the message list,
    // reused so that a pass allocates nothing once warmed up.
    std::vector<DetectedTargetPtr> spareRecords_;
    std::shared_ptr<platform::VariantArray> detectedMessage_;
    std::weak_ptr<ActorAttribute> healthAttribute_;
};

}  // namespace nyxGame
