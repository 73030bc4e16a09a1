/*
 * Gives a skill neutral answers: it accepts any distance and facing, takes any target that is not
 * null, finds none along a ray and does nothing when executed.
 */
#include "rpg/actors/Skill.h"

#include "rpg/actors/Actor.h"
#include "rpg/actors/Targetable.h"

namespace nyxGame {

Actor* Skill::owner() const { return owner_.Get(); }

void Skill::SetOwner(Actor* actor) { owner_ = actor; }

std::string Skill::ToString() const {
    if (def && !def->screenName.empty()) return def->screenName;
    // Component::owner() is the scene object, whereas owner() above is the actor, so the call has
    // to be qualified.
    return Component::owner() ? objectName() : name();
}

bool Skill::DistanceAcceptable(platform::Vector3 actorPosition, platform::Vector3, platform::Vector3,
                               platform::Vector3& outPosition, Targetable*) {
    outPosition = actorPosition;
    return true;
}

bool Skill::FacingAcceptable(platform::Vector3, platform::Vector3, platform::Vector3, platform::Vector3&) {
    return true;
}

bool Skill::IsValidTargetable(Targetable* target, platform::SceneObject*, platform::Vector3, float, int32_t) {
    return target != nullptr;
}

Targetable* Skill::FindValidTargetAt(const platform::Ray&) { return nullptr; }

void Skill::Execute(Targetable*, platform::Vector3, platform::Vector3) {}

}  // namespace nyxGame
