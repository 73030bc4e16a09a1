#pragma once
// A stand-in for the player until the player's controller exists: registers
// the character on its object as the player, walks it to each of `items` in
// turn until that item has been picked up (the item takes itself into the
// bag when the player comes near), then equips the first equippable item of
// the bag, taking it out of the bag, and drops the loot table `lootTable` at
// `lootPoint`, raised by `yMod` as the "Drop Loot" block raises its point: a
// placed drop looks for the floor straight down from there, and a ray that
// starts on the floor's surface does not find it. Last it drops one unit of
// the bag's first entry back into the scene, sorts the bag and puts that
// entry's item on the first slot of its action bar. `sheathed`, when set, is
// hidden as the weapon is equipped: the model's own weapon, so the equipped
// one is seen alone.
//
// Like the player's controller it owns the action bar (`actionSlotCount`
// slots) and saves it with its own progress under its object's key, so a
// reloaded room goes on from where it was saved.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "rpg/skills/ActionSlots.h"
#include "services/IPersistable.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace murkhall {

class ItemCollector final : public platform::Component, public nyxGame::IPersistable {
    NYX_CLASS(ItemCollector, platform::Component)
public:
    std::vector<platform::Ref<platform::SceneObject>> items;
    float speed = 1.5f;     // metres a second across the floor
    float waitTime = 0.5f;  // seconds between the steps after the walk
    std::string lootTable;
    platform::Ref<platform::SceneObject> lootPoint;
    float yMod = 0.5f;
    platform::Ref<platform::SceneObject> sheathed;
    int32_t actionSlotCount = 4;
    bool persistenceOn = true;

    // What it has done so far: items walked to, then the equip, the loot,
    // the drop, and the sort.
    int32_t step() const { return step_; }
    bool equipped() const { return equipped_; }
    bool lootDropped() const { return lootDropped_; }
    bool finished() const { return step_ > static_cast<int32_t>(items.size()) + kSort; }
    nyxGame::ActionSlots& actionSlots() { return bar_; }

    // IPersistable: its progress and its action bar under the object's key.
    void Save(std::string_view key) override;
    void Load(std::string_view key) override;
    void DeleteSaveData(std::string_view key) override;
    void DisablePersistence() override { persistenceOn = false; }

    void OnStarted() override;
    void OnRemoved() override;
    void FrameStep() override;

private:
    // The steps after the walk, counted from the last item.
    static constexpr int32_t kEquip = 0, kLoot = 1, kDrop = 2, kSort = 3;

    bool WalkTo(const platform::SceneObject& target, float dt);
    void Equip();
    void DropOne();
    void SortAndSlot();

    int32_t step_ = 0;
    float waitLeft_ = 0;
    bool equipped_ = false;
    bool lootDropped_ = false;
    nyxGame::ActionSlots bar_;
};

}  // namespace murkhall
