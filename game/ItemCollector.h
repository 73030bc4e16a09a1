#pragma once
// A stand-in for the player until the player's controller exists: registers
// the character on its object as the player, walks it to each of `items` in
// turn until that item has been picked up (the item takes itself into the
// bag when the player comes near), then equips the first equippable item of
// the bag, taking it out of the bag, and last drops the loot table
// `lootTable` at `lootPoint`, raised by `yMod` as the "Drop Loot" block
// raises its point: a placed drop looks for the floor straight down from
// there, and a ray that starts on the floor's surface does not find it.
// `sheathed`, when set, is hidden as the weapon is equipped: the model's own
// weapon, so the equipped one is seen alone.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform {
class SceneObject;
}  // namespace platform

namespace murkhall {

class ItemCollector final : public platform::Component {
    NYX_CLASS(ItemCollector, platform::Component)
public:
    std::vector<platform::Ref<platform::SceneObject>> items;
    float speed = 1.5f;     // metres a second across the floor
    float waitTime = 0.5f;  // seconds between the steps after the walk
    std::string lootTable;
    platform::Ref<platform::SceneObject> lootPoint;
    float yMod = 0.5f;
    platform::Ref<platform::SceneObject> sheathed;

    // What it has done so far: items walked to, then the equip, then the loot.
    int32_t step() const { return step_; }
    bool equipped() const { return equipped_; }
    bool lootDropped() const { return lootDropped_; }

    void OnStarted() override;
    void OnRemoved() override;
    void FrameStep() override;

private:
    bool WalkTo(const platform::SceneObject& target, float dt);
    void Equip();

    int32_t step_ = 0;
    float waitLeft_ = 0;
    bool equipped_ = false;
    bool lootDropped_ = false;
};

}  // namespace murkhall
