/*
 * Gives the base controller its bodies: movement and facing requests are refused, while selection,
 * death and restoration only change this object's own state. The actor beside it is looked up at
 * each use and not stored.
 */
#include "rpg/actors/ActorCharacter.h"

#include "rpg/actors/Actor.h"

namespace nyxGame {

void ActorCharacter::OnCreated() {
    Targetable::OnCreated();
    _tr = &gameObject();
}

Actor* ActorCharacter::OwnActor() const { return owner() ? GetComponent<Actor>() : nullptr; }

platform::Variant ActorCharacter::DataObject() const {
    Actor* actor = OwnActor();
    return actor ? platform::Variant(static_cast<platform::Object*>(actor)) : platform::Variant();
}

void ActorCharacter::StopAll() {
    if (Actor* actor = OwnActor()) actor->ClearQueuedSkill();
    Stop();
}

bool ActorCharacter::RequestMoveTo(platform::Vector3, bool) { return false; }

bool ActorCharacter::RequestFaceDirection(platform::Vector3, float) { return false; }

bool ActorCharacter::RequestLookAt(platform::Vector3 position, float delayAfter) {
    // The difference is normalised, so only the direction to the point counts, not its distance.
    // With the refusing body above, the answer is false.
    return RequestFaceDirection((position - transform().position()).Normalized(), delayAfter);
}

void ActorCharacter::SelectTarget(Targetable* target) { selectedTarget = target; }

void ActorCharacter::OnDeath() {
    selectedTarget = nullptr;
    controlEnabled = false;
    SetEnabled(false);
}

void ActorCharacter::OnRestore() {
    selectedTarget = nullptr;
    controlEnabled = true;
    SetEnabled(true);
}

}  // namespace nyxGame
