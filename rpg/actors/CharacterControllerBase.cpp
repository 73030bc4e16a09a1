/*
 * Gives character controllers their default behaviour: move and face requests are refused, a
 * target can be held, and death and restore switch control and the component off and on.
 */
#include "rpg/actors/CharacterControllerBase.h"

#include "rpg/actors/Actor.h"

namespace nyxGame {

void CharacterControllerBase::OnCreated() {
    Targetable::OnCreated();
    _tr = &gameObject();
}

platform::Variant CharacterControllerBase::DataObject() const {
    // An object without an Actor yields an empty Variant.
    Actor* actor = GetComponent<Actor>();
    return actor ? platform::Variant(static_cast<platform::Object*>(actor)) : platform::Variant();
}

bool CharacterControllerBase::RequestMoveTo(platform::Vector3, bool) { return false; }

bool CharacterControllerBase::RequestFaceDirection(platform::Vector3, float) { return false; }

void CharacterControllerBase::SelectTarget(Targetable* target) { selectedTarget = target; }

void CharacterControllerBase::OnDeath() {
    selectedTarget = nullptr;
    controlEnabled = false;
    SetEnabled(false);
}

void CharacterControllerBase::OnRestore() {
    // Restoring does not bring the old target back.
    selectedTarget = nullptr;
    controlEnabled = true;
    SetEnabled(true);
}

}  // namespace nyxGame
