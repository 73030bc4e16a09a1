#pragma once
// The base of the player's and the non-player characters' controllers, as
// the actor sees it: it sits beside the actor, says whether it is the
// player's, moves and turns on request, holds the selected target, and
// takes control away at death. Movement itself, input, speeds and their
// persistence belong to the character-control module, which derives from
// this; the bodies here are those of a controller that cannot move.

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
    // The controller's scene node: its own object.
    platform::Ref<platform::SceneObject> _tr;

    void OnCreated() override;
    Type TargetableType() const override { return Type::Character; }
    // The actor on the same object, or none.
    platform::Variant DataObject() const override;

    virtual bool IsPlayer() const { return false; }
    virtual platform::Vector3 Velocity() const { return {}; }
    virtual void Stop() {}
    virtual bool RequestMoveTo(platform::Vector3 position, bool useFasterMovement);
    virtual bool RequestFaceDirection(platform::Vector3 direction, float delayAfter);
    virtual void SelectTarget(Targetable* target);
    // Death and restoration: the target is let go and control and the
    // component are switched off or on.
    virtual void OnDeath();
    virtual void OnRestore();
};

}  // namespace nyxGame
