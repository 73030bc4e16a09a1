#pragma once
// The base of the player's and the non-player characters' controllers, as
// the actor and the skills see it: it sits beside the actor, says whether it
// is the player's, moves and turns on request, holds the selected target and
// the edge point last probed on it, and takes control away at death.
// Movement itself, interaction, speeds and their persistence belong to the
// character-control module, whose CharacterControllerBase derives from this;
// the bodies here are those of a controller that cannot move.

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Targetable.h"

namespace nyxGame {

class Actor;

class ActorCharacter : public Targetable {
    NYX_CLASS(ActorCharacter, Targetable)
public:
    // Whether the character may act; the actor's late step does nothing without it.
    bool controlEnabled = true;
    // Held by the actor while a skill that may not run while moving executes.
    bool hint_DoNotMove = false;
    platform::Ref<Targetable> selectedTarget;
    // Skills measure their range to the selected target's edge, not its centre.
    bool useEdgeToEdge = false;
    // Where the selected target stood when its edge point was last probed, and that point.
    platform::Vector3 lastTargetPos{};
    platform::Vector3 lastCalcedTargetPos{};
    // The controller's scene node: its own object.
    platform::Ref<platform::SceneObject> _tr;

    void OnCreated() override;
    Type TargetableType() const override { return Type::Character; }
    // The actor on the same object, or none.
    platform::Variant DataObject() const override;

    virtual bool IsPlayer() const { return false; }
    // The character's actual velocity.
    virtual platform::Vector3 Velocity() const { return {}; }
    // Ends any movement at once.
    virtual void Stop() {}
    // Stop, and let go of what the character was about to do: the actor's
    // queued skill here, the interaction too in a real controller. The
    // selection stays.
    virtual void StopAll();
    // True when the controller accepted the request.
    virtual bool RequestMoveTo(platform::Vector3 position, bool useFasterMovement);
    // True when the controller will turn; delayAfter is how long it holds
    // the facing before its own steering takes over.
    virtual bool RequestFaceDirection(platform::Vector3 direction, float delayAfter);
    // Faces the point, height difference included.
    virtual bool RequestLookAt(platform::Vector3 position, float delayAfter);
    virtual void SelectTarget(Targetable* target);
    // Death and restoration: the target is let go and control and the
    // component are switched off or on.
    virtual void OnDeath();
    virtual void OnRestore();

protected:
    // The actor on the same object, or none.
    Actor* OwnActor() const;
};

}  // namespace nyxGame
