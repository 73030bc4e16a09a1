#pragma once
// How a non-player character's controller moves its character: it asks the
// mover on the same object to walk to a point or turn to a direction, and
// reads back whether it is still on its way. This base does nothing; the
// movers of this module derive from it.

#include "platform/core/Math.h"
#include "rpg/actors/ActorMover.h"

namespace nyxGame {

class NPCMoveBase : public ActorMover {
    NYX_CLASS(NPCMoveBase, ActorMover)
public:
    // True when the mover sets off towards the point. A request it cannot
    // follow (switched off, nothing to move with, no way there) answers
    // false and leaves any walk already under way as it was.
    virtual bool MoveTo(platform::Vector3 pos, float moveSpeed, float turnSpeed);
    virtual void FaceDirection(platform::Vector3 direction, float turnSpeed);
    // Turns without ending the walk; movers that cannot tell the two apart stop.
    virtual void FaceDirectionNoStop(platform::Vector3 direction, float turnSpeed);
    virtual void Stop() {}
    virtual platform::Vector3 Velocity() const { return {}; }
    virtual platform::Vector3 DesiredVelocity() const { return {}; }
    virtual void UpdateVelocity(platform::Vector3 v);
    virtual bool Grounded() const { return true; }
    virtual bool IsMovingOrPathing() const { return false; }
    virtual bool InControlledTurn() const { return false; }
};

// Turns the unit-or-longer `from` towards `to` by at most `maxRadians`,
// keeping its length; `from` itself when either has no direction.
platform::Vector3 TurnTowards(platform::Vector3 from, platform::Vector3 to, float maxRadians);

}  // namespace nyxGame
