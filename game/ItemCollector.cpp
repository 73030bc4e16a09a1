/*
 * Walks a character to each listed object in turn until that object is gone, then runs an equip, a
 * loot, a drop and a sort stage with a pause before each. One counter, step_, drives it all:
 * values below the number of items pick a target, values from there on pick a stage. OnStarted
 * makes the character the current player and sets up the action bar, FrameStep moves the counter
 * on, and Save and Load keep the counter, two flags and the bar under the object's key.
 */
#include "game/ItemCollector.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/actors/Player.h"
#include "rpg/items/EquipmentSlots.h"
#include "rpg/items/Item.h"
#include "rpg/items/ItemBag.h"
#include "rpg/items/LootAsset.h"
#include "services/GameGlobal.h"
#include "services/KeyFamily.h"

namespace murkhall {

namespace {

// Its progress under its object's key; the action bar keeps its own family beside it.
enum CollectorKey : std::size_t { kStep, kEquipped, kLootDropped };
// Indexed by CollectorKey, so both must keep the same order: kEquipped is 1 and picks
// ".collect.equipped".
constexpr nyxGame::FamilyKey kCollectorKeys[] = {{".collect.step"}, {".collect.equipped"}, {".collect.loot"}};

std::string KeyOf(std::string_view key, CollectorKey k) { return nyxGame::FamilyKeyOf(key, kCollectorKeys[k]); }

}  // namespace

void ItemCollector::OnStarted() {
    auto* character = GetComponent<nyxGame::ActorCharacter>();
    if (!character) {
        platform::Log::Error("The item collector needs a character on its object to stand in for the player.", this);
        SetEnabled(false);
        return;
    }
    nyxGame::Player::Instance = character;
    nyxGame::Player::IsReady = true;
    bar_.Init(actionSlotCount, GetComponent<nyxGame::Actor>());
}

void ItemCollector::OnRemoved() {
    // Leave no player behind that no longer exists.
    if (nyxGame::Player::Instance.Get() == GetComponent<nyxGame::ActorCharacter>()) {
        nyxGame::Player::Instance = nullptr;
        nyxGame::Player::IsReady = false;
    }
}

// Moves by at most speed * dt and tells whether the target was reached. At speed 2 and dt 0.5 the
// stride is 1: from 3 away it leaves 2 and gives false, from 0.4 away it lands on the spot and
// gives true. Height is ignored and the walker keeps its own.
bool ItemCollector::WalkTo(const platform::SceneObject& target, float dt) {
    platform::Transform& t = transform();
    platform::Vector3 to = target.transform().position() - t.position();
    to.y = 0;
    const float distance = to.Magnitude();
    // Also keeps the division below away from zero.
    if (distance < 1e-3f) return true;
    const platform::Vector3 dir = to * (1.0f / distance);
    t.SetRotation(platform::Quaternion::LookRotation(dir, {0, 1, 0}));
    const float stride = std::min(distance, speed * dt);
    t.SetPosition(t.position() + dir * stride);
    return stride >= distance;
}

void ItemCollector::Equip() {
    auto* bag = GetComponent<nyxGame::ItemBag>();
    auto* equipment = GetComponent<nyxGame::EquipmentSlots>();
    if (!bag || !equipment) return;
    for (const nyxGame::ItemInBagPtr& entry : bag->items()) {
        nyxGame::Item* it = entry->item.Get();
        if (!it || !it->canEquip) continue;
        // The item leaves the bag only once the slots have taken it. A refusal ends the search
        // with the bag unchanged, and FrameStep still moves on.
        if (!equipment->EquipItem(it, false, nyxGame::ItemBag::ItemDropOption::toScene)) return;
        equipped_ = true;
        if (platform::SceneObject* own = sheathed.Get()) own->SetActive(false);
        bag->RemoveItemFromBag(entry, nyxGame::ItemBag::ItemDropOption::alwaysDestroy, true);
        return;
    }
}

void ItemCollector::DropOne() {
    auto* bag = GetComponent<nyxGame::ItemBag>();
    if (!bag || bag->items().empty()) return;
    bag->RemoveItemFromBag(bag->items().front(), nyxGame::ItemBag::ItemDropOption::toScene, true);
}

void ItemCollector::SortAndSlot() {
    auto* bag = GetComponent<nyxGame::ItemBag>();
    if (!bag) return;
    bag->Sort();
    // Both front() and slot 0 need a non-empty list.
    if (bag->items().empty() || bar_.slots.empty()) return;
    const nyxGame::Item* first = bag->items().front()->item.Get();
    if (first) bar_.EquipItem(0, first->blueprintId);
}

void ItemCollector::FrameStep() {
    const float dt = static_cast<float>(engine().time().deltaTime);
    const auto count = static_cast<int32_t>(items.size());
    if (step_ < count) {
        // Gone: picked up (or never there), so on to the next.
        platform::SceneObject* target = items[static_cast<std::size_t>(step_)].Get();
        if (!target) {
            ++step_;
            waitLeft_ = waitTime;
            return;
        }
        // The result is not used: arriving does not advance the step, only the target's
        // disappearance does.
        WalkTo(*target, dt);
        return;
    }
    waitLeft_ -= dt;
    // With waitTime 1 and frames of 0.25 the stage runs on the fourth frame, when the wait reaches
    // 0.
    if (waitLeft_ > 0) return;
    waitLeft_ = waitTime;
    if (step_ == count + kEquip) {
        Equip();
    } else if (step_ == count + kLoot) {
        // An empty table drops nothing, yet the stage still counts as done.
        if (!lootTable.empty()) {
            const platform::Vector3 at = (lootPoint ? lootPoint->transform().position() : transform().position()) +
                                         platform::Vector3{0, yMod, 0};
            lootDropped_ = nyxGame::LootAsset::Instance()->DropLoot(lootTable, at, &gameObject());
        }
    } else if (step_ == count + kDrop) {
        DropOne();
    } else if (step_ == count + kSort) {
        SortAndSlot();
    } else {
        // Past the last stage the counter stays put, so the finished state is stable and can be
        // saved.
        return;
    }
    ++step_;
}

// ---- saving ----

void ItemCollector::Save(std::string_view key) {
    if (!persistenceOn) return;
    nyxGame::GameGlobal::SetIntKey(KeyOf(key, kStep), step_);
    nyxGame::GameGlobal::SetBoolKey(KeyOf(key, kEquipped), equipped_);
    nyxGame::GameGlobal::SetBoolKey(KeyOf(key, kLootDropped), lootDropped_);
    bar_.Save(key);
}

void ItemCollector::Load(std::string_view key) {
    if (!persistenceOn) return;
    // The value step_ holds after the sort stage, so a finished run loads as finished. The clamp
    // keeps a saved step from being negative, which would index far outside items, or from lying
    // past the end when the list has become shorter.
    const int32_t last = static_cast<int32_t>(items.size()) + kSort + 1;
    step_ = std::clamp(nyxGame::GameGlobal::GetIntKey(KeyOf(key, kStep), step_), 0, last);
    equipped_ = nyxGame::GameGlobal::GetBoolKey(KeyOf(key, kEquipped), equipped_);
    lootDropped_ = nyxGame::GameGlobal::GetBoolKey(KeyOf(key, kLootDropped), lootDropped_);
    // The remaining wait is not saved, so a loaded stage starts with a full pause.
    waitLeft_ = waitTime;
    // The equipment loads beside it: the weapon is back in the hand.
    if (platform::SceneObject* own = sheathed.Get(); own && equipped_) own->SetActive(false);
    bar_.Load(key);
}

void ItemCollector::DeleteSaveData(std::string_view key) {
    if (!persistenceOn) return;
    // Goes through the whole key table, so a key added there is deleted too.
    for (const nyxGame::FamilyKey& k : kCollectorKeys) nyxGame::GameGlobal::DeleteKey(nyxGame::FamilyKeyOf(key, k));
    bar_.DeleteSaveData(key);
}

}  // namespace murkhall
