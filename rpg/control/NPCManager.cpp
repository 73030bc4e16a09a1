/*
 * Registrations and a countdown feed one list of characters, which a routine walks in slices,
 * comparing each one's distance from the player with two thresholds. While that routine is
 * suspended between slices, passRunning_ makes Add and Remove write to side lists, and Merge folds
 * these in at the end, so indices into the main list stay valid. The static entry points work
 * through _instance, which OnCreated sets and OnRemoved clears if it still names the manager being
 * removed.
 */
#include "rpg/control/NPCManager.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorClassesAsset.h"
#include "rpg/actors/Player.h"
#include "rpg/control/CharacterControllerBase.h"

namespace nyxGame {

using platform::Vector3;

namespace {

ActorCharacter* ThePlayer() { return Player::Instance.Get(); }

void EraseFirst(std::vector<platform::Ref<CharacterControllerBase>>& list, const CharacterControllerBase* npc) {
    auto it = std::find_if(list.begin(), list.end(),
                           [npc](const platform::Ref<CharacterControllerBase>& r) { return r.Get() == npc; });
    // One entry goes per call, so a controller registered twice is still listed once after a
    // single removal.
    if (it != list.end()) list.erase(it);
}

}  // namespace

NPCManager* NPCManager::Instance(platform::Engine& engine) {
    if (NPCManager* m = _instance.Get()) return m;
    return engine.CreateObject(kObjectName)->AddComponent<NPCManager>();
}

void NPCManager::Add(CharacterControllerBase* npc) {
    if (!npc || !npc->owner()) return;
    NPCManager* m = Instance(npc->engine());
    if (m->passRunning_) m->to_add.emplace_back(npc);
    else m->npcs.emplace_back(npc);
    const ActorCharacter* player = ThePlayer();
    platform::SceneObject& o = npc->gameObject();
    // A character that registers far away is switched off at once, with the same limit as the
    // pass, instead of staying on until the next one.
    if (player && o.activeSelf() &&
        Vector3::Distance(player->transform().position(), npc->transform().position()) >=
            ActorClassesAsset::Instance()->npcMaxDistance) {
        o.SetActive(false);
    }
}

void NPCManager::Remove(CharacterControllerBase* npc) {
    // Read directly rather than through Instance, so that a removal never creates a manager.
    NPCManager* m = _instance.Get();
    if (!m || !npc) return;
    if (m->passRunning_) m->to_remove.emplace_back(npc);
    else EraseFirst(m->npcs, npc);
}

void NPCManager::TakeOver(NPCManager& older) {
    if (older.co != 0) older.StopRoutine(older.co);
    older.co = 0;
    older.passRunning_ = false;
    // Must come before the copy: otherwise characters waiting in to_add would be left behind and
    // those in to_remove would be carried over.
    older.Merge();
    npcs.insert(npcs.end(), older.npcs.begin(), older.npcs.end());
    older.npcs.clear();
}

void NPCManager::OnCreated() {
    if (NPCManager* older = _instance.Get(); older && older != this) {
        // Its characters registered once and will not register again.
        TakeOver(*older);
        engine().Destroy(&older->gameObject());
    }
    _instance = this;
}

void NPCManager::OnStarted() {
    ActorClassesAsset* settings = ActorClassesAsset::Instance();
    timer = settings->npcCheckTimer;
    if (settings->npcCheckTimer <= 0 || settings->npcMaxDistance <= 0 || settings->npcMinDistance <= 0) {
        timer = 0;
        SetEnabled(false);
    }
    // The off distance must lie beyond the on distance, or a character would flicker.
    if (settings->npcMaxDistance <= settings->npcMinDistance) settings->npcMaxDistance = settings->npcMinDistance + 1;
}

void NPCManager::OnRemoved() {
    // A newer manager may already be the one in use.
    if (_instance.Get() == this) _instance = nullptr;
    if (co != 0) StopRoutine(co);
    co = 0;
    passRunning_ = false;
}

void NPCManager::LateFrameStep() {
    // The countdown stands still during a pass, so the interval is counted from the end of one
    // pass to the start of the next.
    if (!ThePlayer() || passRunning_) return;
    timer -= static_cast<float>(engine().time().deltaTime);
    if (timer > 0) return;
    const ActorClassesAsset* settings = ActorClassesAsset::Instance();
    timer = settings->npcCheckTimer;
    if (npcs.empty()) return;
    passRunning_ = true;
    const platform::RoutineHandle h = StartRoutine(Pass());
    // A pass that has already ended has set co to 0; storing its handle then would leave a
    // finished routine recorded as running.
    if (passRunning_) co = h;
}

platform::Routine NPCManager::Pass() {
    passRunning_ = true;
    const ActorCharacter* player = ThePlayer();
    // Taken once, so characters in later batches are measured from where the player stood when the
    // pass began.
    const Vector3 at = player ? player->transform().position() : Vector3{};
    const ActorClassesAsset* settings = ActorClassesAsset::Instance();
    int32_t counted = 0;
    // Registrations during the pass wait in to_add, so the list keeps its size.
    for (std::size_t i = 0; i < npcs.size(); ++i) {
        CharacterControllerBase* npc = npcs[i].Get();
        if (!npc) continue;
        platform::SceneObject& o = npc->gameObject();
        const float d = Vector3::Distance(at, npc->transform().position());
        // Between the two distances nothing changes: with 30 for on and 40 for off, a character at
        // 35 keeps whatever state it has.
        if (!o.activeSelf() && d <= settings->npcMinDistance) o.SetActive(true);
        else if (o.activeSelf() && d >= settings->npcMaxDistance) o.SetActive(false);
        // With 120 live characters the pass waits after the 50th and the 100th, then once more
        // after the loop.
        if (++counted % kBatch == 0) co_await platform::EndOfFrame();
    }
    co_await platform::EndOfFrame();
    Merge();
    co = 0;
    passRunning_ = false;
}

void NPCManager::Merge() {
    npcs.insert(npcs.end(), to_add.begin(), to_add.end());
    // Additions go in first, so a character added and removed during the same pass ends up
    // unlisted.
    for (const auto& r : to_remove) EraseFirst(npcs, r.Get());
    to_add.clear();
    to_remove.clear();
    // Runs backwards so that erasing a dead reference does not shift entries still to be checked.
    for (std::size_t i = npcs.size(); i-- > 0;) {
        if (!npcs[i]) npcs.erase(npcs.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace nyxGame
