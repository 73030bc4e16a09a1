#include "game/ItemCollector.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorCharacter.h"
#include "rpg/actors/Player.h"
#include "rpg/items/EquipmentSlots.h"
#include "rpg/items/Item.h"
#include "rpg/items/ItemBag.h"
#include "rpg/items/LootAsset.h"

namespace murkhall {

void ItemCollector::OnStarted() {
    auto* character = GetComponent<nyxGame::ActorCharacter>();
    if (!character) {
        platform::Log::Error("The item collector needs a character on its object to stand in for the player.", this);
        SetEnabled(false);
        return;
    }
    nyxGame::Player::Instance = character;
    nyxGame::Player::IsReady = true;
}

void ItemCollector::OnRemoved() {
    // Leave no player behind that no longer exists.
    if (nyxGame::Player::Instance.Get() == GetComponent<nyxGame::ActorCharacter>()) {
        nyxGame::Player::Instance = nullptr;
        nyxGame::Player::IsReady = false;
    }
}

bool ItemCollector::WalkTo(const platform::SceneObject& target, float dt) {
    platform::Transform& t = transform();
    platform::Vector3 to = target.transform().position() - t.position();
    to.y = 0;
    const float distance = to.Magnitude();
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
        if (!equipment->EquipItem(it, false, nyxGame::ItemBag::ItemDropOption::toScene)) return;
        equipped_ = true;
        if (platform::SceneObject* own = sheathed.Get()) own->SetActive(false);
        bag->RemoveItemFromBag(entry, nyxGame::ItemBag::ItemDropOption::alwaysDestroy, true);
        return;
    }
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
        WalkTo(*target, dt);
        return;
    }
    waitLeft_ -= dt;
    if (waitLeft_ > 0) return;
    waitLeft_ = waitTime;
    if (step_ == count) {
        Equip();
    } else if (step_ == count + 1) {
        if (!lootTable.empty()) {
            const platform::Vector3 at = (lootPoint ? lootPoint->transform().position() : transform().position()) +
                                         platform::Vector3{0, yMod, 0};
            lootDropped_ = nyxGame::LootAsset::Instance()->DropLoot(lootTable, at, &gameObject());
        }
    } else {
        return;
    }
    ++step_;
}

}  // namespace murkhall
