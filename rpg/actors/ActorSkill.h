#pragma once
// A skill as the actor sees it: the component on a skill's scene object (a
// blueprint in the skills database, or the private copy an actor makes when
// it learns the skill). It holds what the actor reads to queue and start
// the skill; the timers, targeting and delivery behind the virtual
// operations belong to the skills module, which completes this class. The
// bodies here are the neutral answers of a skill that has none of that:
// never busy, always in range and facing, never finding a target.

#include <cstdint>
#include <string>

#include "cirq/nyxCirq.h"
#include "foundation/UniqueID.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "services/CommonDefinitionData.h"

namespace nyxGame {

class Actor;
class Targetable;

class ActorSkill : public platform::Component {
    NYX_CLASS(ActorSkill, platform::Component)
public:
    // Where the skill aims.
    enum class TargetLocation : int32_t {
        ActorDirection = 0,
        MouseDirection = 1,
        SelectedDirection = 2,
        AtClickPosition = 3,
        AtSelected = 4,
        MouseOver = 5,
        CameraForward = 6,
        CameraDirection = 7,
        CrosshairOver = 8,
    };

    nyxCommon::UniqueIDPtr id = nyxCommon::UniqueID::Empty();
    CommonDefinitionDataPtr def = std::make_shared<CommonDefinitionData>();
    platform::Ref<nyxCirqKit::nyxCirq> cirq;
    float executionTimeout = 0;
    bool mayPerformWhileMove = false;
    bool forceStop = false;
    bool canBeQueued = false;
    bool actorMustFaceTarget = false;
    TargetLocation targetLocation = TargetLocation::ActorDirection;
    int32_t obstacleCheckMask = 0;
    float obstacbleCheckHeight = 0;
    platform::Vector3 crosshairOffset{};

    // The actor that learned this copy; none on a blueprint. (Hides the
    // component's owner(): the object is gameObject().)
    Actor* owner() const;
    void SetOwner(Actor* actor);

    // The definition's screen name, else the object's name.
    std::string ToString() const override;

    virtual bool IsExecuting() const { return false; }
    virtual bool CoolingDown() const { return false; }
    bool IsReady() const { return !IsExecuting() && !CoolingDown(); }
    // outPosition starts as the actor's position; false with the point to walk to.
    virtual bool DistanceAcceptable(platform::Vector3 actorPosition, platform::Vector3 targetPosition,
                                    platform::Vector3 pointerPosition, platform::Vector3& outPosition,
                                    Targetable* selected);
    // False with the direction to turn to.
    virtual bool FacingAcceptable(platform::Vector3 currentForward, platform::Vector3 targetPosition,
                                  platform::Vector3 pointerPosition, platform::Vector3& outDirection);
    virtual bool IsValidTargetable(Targetable* target, platform::SceneObject* checkTr, platform::Vector3 checkFrom,
                                   float checkHeight, int32_t mask);
    virtual Targetable* FindValidTargetAt(const platform::Ray& ray);
    virtual void Execute(Targetable* selected, platform::Vector3 targetPosition, platform::Vector3 pointerPosition);

private:
    platform::Ref<Actor> owner_;
};

}  // namespace nyxGame
