#include "rpg/actors/ActorCharacter.h"

#include "rpg/actors/Actor.h"

namespace nyxGame {

void ActorCharacter::OnCreated() {
    Targetable::OnCreated();
    _tr = &gameObject();
}

platform::Variant ActorCharacter::DataObject() const {
    Actor* actor = GetComponent<Actor>();
    return actor ? platform::Variant(static_cast<platform::Object*>(actor)) : platform::Variant();
}

bool ActorCharacter::RequestMoveTo(platform::Vector3, bool) { return false; }

bool ActorCharacter::RequestFaceDirection(platform::Vector3, float) { return false; }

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
