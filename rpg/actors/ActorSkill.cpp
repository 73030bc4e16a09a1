/*
 * Gives base skill behaviour that derived skills override, so an actor can query and run any skill
 * without testing its kind.
 */
#include "rpg/actors/ActorSkill.h"

#include "rpg/actors/Actor.h"
#include "rpg/actors/Targetable.h"

namespace nyxGame {

Actor* ActorSkill::owner() const { return owner_.Get(); }

void ActorSkill::SetOwner(Actor* actor) { owner_ = actor; }

std::string ActorSkill::ToString() const {
    // A null def is tolerated, and an empty screen name counts as none.
    if (def && !def->screenName.empty()) return def->screenName;
    // The qualified call is needed because ActorSkill::owner() hides it and returns the learning
    // actor; objectName() is asked only when attached to an object.
    return Component::owner() ? objectName() : name();
}

bool ActorSkill::DistanceAcceptable(platform::Vector3 actorPosition, platform::Vector3, platform::Vector3,
                               platform::Vector3& outPosition, Targetable*) {
    // Written even on success, so the caller can read outPosition either way.
    outPosition = actorPosition;
    return true;
}

bool ActorSkill::FacingAcceptable(platform::Vector3, platform::Vector3, platform::Vector3, platform::Vector3&) {
    return true;
}

bool ActorSkill::IsValidTargetable(Targetable* target, platform::SceneObject*, platform::Vector3, float, int32_t) {
    return target != nullptr;
}

Targetable* ActorSkill::FindValidTargetAt(const platform::Ray&) { return nullptr; }

void ActorSkill::Execute(Targetable*, platform::Vector3, platform::Vector3) {}

}  // namespace nyxGame
