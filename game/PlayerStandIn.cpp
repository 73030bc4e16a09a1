/*
 * Runs from FrameStep: once the wait has run out, a selected target that still lives within reach
 * is kept, otherwise NearestFoe picks another, and the first known skill is queued. The wait is
 * refilled on busy frames, so it counts from the end of a skill. Search and check both measure
 * from this object's position.
 */
#include "game/PlayerStandIn.h"

#include <span>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/control/CharacterControllerBase.h"
#include "rpg/control/NPCController.h"

namespace murkhall {

namespace {

// A null controller, or one with no actor, counts as not alive, so callers can pass lookups and
// casts unchecked.
bool Alive(const nyxGame::CharacterControllerBase* c) {
    const nyxGame::Actor* a = c ? c->actor() : nullptr;
    return a && !a->IsDead();
}

float SquaredDistance(platform::Vector3 a, platform::Vector3 b) {
    const platform::Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

nyxGame::CharacterControllerBase* PlayerStandIn::NearestFoe() {
    auto* world = engine().GetService<platform::PhysicsWorld>();
    if (!world) return nullptr;
    const platform::Vector3 at = transform().position();
    const int n = world->OverlapSphereNonAlloc(at, reach, std::span<platform::Ref<platform::Collider>>(hits_),
                                               platform::LayerBit(nyxGame::NPCController::kNPCLayer));
    nyxGame::CharacterControllerBase* best = nullptr;
    float bestDistance = 0;
    for (int i = 0; i < n; ++i) {
        platform::Collider* c = hits_[static_cast<std::size_t>(i)].Get();
        platform::SceneObject* o = c ? c->owner() : nullptr;
        auto* npc = o ? o->GetComponentInParent<nyxGame::CharacterControllerBase>() : nullptr;
        if (!Alive(npc)) continue;
        const float d = SquaredDistance(at, npc->transform().position());
        // Several colliders of one character give the same distance; the strict comparison keeps
        // the first.
        if (!best || d < bestDistance) {
            best = npc;
            bestDistance = d;
        }
    }
    for (auto& h : hits_) h = nullptr;
    return best;
}

void PlayerStandIn::FrameStep() {
    auto* actor = GetComponent<nyxGame::Actor>();
    nyxGame::ActorCharacter* self = actor ? actor->character() : nullptr;
    if (!self || actor->IsDead() || actor->knownSkills().empty()) return;
    if (actor->queuedSkill() || actor->executingSkill()) {
        waitLeft_ = waitTime;
        return;
    }
    waitLeft_ -= static_cast<float>(engine().time().deltaTime);
    if (waitLeft_ > 0) return;
    // Restarted before a target is looked for, so with no foe about the search runs at most once
    // per wait, not every frame.
    waitLeft_ = waitTime;
    auto* current = dynamic_cast<nyxGame::CharacterControllerBase*>(self->selectedTarget.Get());
    // Alive comes first because current may be null. Squares are compared: a reach of 3 admits up
    // to 9.
    if (!Alive(current) ||
        SquaredDistance(transform().position(), current->transform().position()) > reach * reach) {
        current = NearestFoe();
        self->SelectTarget(current);
    }
    if (!current) return;
    actor->QueueSkillForExecution(actor->knownSkills().front().Get(), false);
    ++used_;
}

}  // namespace murkhall
