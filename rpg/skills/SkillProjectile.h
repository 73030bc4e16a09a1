#pragma once
// One flying projectile of a skill: made inactive by the skill, switched on
// by name ("MakeActive") after its wait, then moved toward its aim point each
// frame, testing the whole way it moved for targets and obstacles. It ends
// at its first accepted hit (unless it pierces), on an obstacle, on arrival,
// when its time is up, or when its skill or the skill's owner is gone.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"

namespace nyxGame {

class Skill;
class EventHandler_Skills;

class SkillProjectile : public platform::Component {
    NYX_CLASS(SkillProjectile, platform::Component)
public:
    static constexpr const char* StepMakeActive = "MakeActive";

    platform::Ref<Skill> owner;
    float moveSpeed = 0;
    platform::Vector3 targetLocation{};
    platform::Ref<platform::SceneObject> targetTr;
    platform::Vector3 followOffset{};
    float maxLiveTime = 0;
    bool triggerSecondaryOnFizzle = false;
    bool triggerSecondaryOnFizzleOnlyIfObstacle = true;
    float collisionRayWidth = 0;
    int32_t validTargetsLayerMask = 0;
    int32_t obstacleCheckMask = 0;
    bool destroyProjectileOnHit = true;
    platform::Ref<platform::SceneObject> createAtDummy;
    platform::Ref<EventHandler_Skills> eventHandler;
    platform::Ref<platform::SceneObject> _tr;
    platform::Vector3 prevPos{};
    platform::RaycastHit hit;
    float distance = 0;
    platform::Ray ray{};
    std::vector<platform::Ref<platform::SceneObject>> hitList;
    // A derived projectile keeps flying after an accepted hit when set.
    bool overrideDestroy = false;

    virtual void MakeActive();
    // Called after each accepted hit.
    virtual void OnHit(platform::SceneObject* hitObj);
    void OnCreated() override;
    void OnStarted() override;
    void FrameStep() override;

    // Back to the pool when there is one, else destroyed.
    void DestroyThis();
    // Ready for another flight: no hits remembered, at its place, waiting.
    void ResetFlight();

private:
    // The first object the cast meets on the mask over this frame's path.
    std::optional<platform::RaycastHit> Cast(platform::PhysicsWorld& world, int32_t mask) const;
    void Fizzle(bool wasObstacle);
};

}  // namespace nyxGame
