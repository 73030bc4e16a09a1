/*
 * Steps through the actor's known skills with next_, which is both the index of the skill due and
 * the count that used() reports.
 */
#include "game/SkillCaster.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/actors/Targetable.h"

namespace murkhall {

void SkillCaster::FrameStep() {
    auto* actor = GetComponent<nyxGame::Actor>();
    if (!actor) return;
    const auto& known = actor->knownSkills();
    if (next_ >= static_cast<int32_t>(known.size())) return;
    // The one before is still on its way.
    if (actor->queuedSkill() || actor->executingSkill()) {
        // Refilled on every busy frame, so the wait starts when the skill ends.
        waitLeft_ = waitTime;
        return;
    }
    waitLeft_ -= static_cast<float>(engine().time().deltaTime);
    if (waitLeft_ > 0) return;
    const auto i = static_cast<std::size_t>(next_++);
    nyxGame::Targetable* target = nullptr;
    // With fewer targets than skills, the later skills get a null target and are queued all the
    // same.
    if (i < targets.size() && targets[i]) target = targets[i]->GetComponent<nyxGame::Targetable>();
    if (nyxGame::ActorCharacter* ch = actor->character()) ch->SelectTarget(target);
    actor->QueueSkillForExecution(known[i].Get(), false);
    waitLeft_ = waitTime;
}

}  // namespace murkhall
