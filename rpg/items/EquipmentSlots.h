#pragma once
// What a character wears or wields, one entry per equipment slot (the slot
// names of the item settings). An equipped item is a copy placed under the
// character's child tagged "EquipSlot " and the slot's name, so its held art
// shows on that bone; without such a child it is still equipped, unseen.
// Taking an item off returns it to the character's bag, or drops or
// destroys it, by the drop option. Equipping reaches block programs two
// frames later, unequipping at once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "rpg/actors/ItemSkillEvents.h"
#include "rpg/items/ItemBag.h"
#include "services/IPersistable.h"

namespace platform {
class Registry;
}

namespace nyxGame {

class Item;

class EquippedItem : public platform::Reflected {
    NYX_CLASS(EquippedItem, platform::Reflected)
public:
    platform::Ref<Item> item;
    int32_t slot = 0;
};

using EquippedItemPtr = std::shared_ptr<EquippedItem>;

class EquipmentSlots : public platform::Component, public IPersistable {
    NYX_CLASS(EquipmentSlots, platform::Component)
public:
    using ItemDropOption = ItemBag::ItemDropOption;

    bool persistenceOn = true;
    platform::Ref<EventHandler_Item> eventHandler;
    // "Equipped Items": holds the copies that found no tagged child.
    platform::Ref<platform::SceneObject> equipTR;
    platform::Ref<ItemBag> bag;

    const std::vector<EquippedItemPtr>& items() const { return items_; }

    bool EquipItem(Item* it, int32_t toEquipSlotIdx, bool visualEquipFailSilent, ItemDropOption dropOpt);
    bool EquipItem(Item* it, std::string_view toEquipSlot, bool visualEquipFailSilent, ItemDropOption dropOpt);
    bool EquipItem(Item* it, bool visualEquipFailSilent, ItemDropOption dropOpt);
    bool UnEquipItem(int32_t slot, ItemDropOption dropOpt);
    bool UnEquipItem(std::string_view equipSlot, ItemDropOption dropOpt);
    Item* ItemInSlot(int32_t slot) const;
    Item* ItemInSlot(std::string_view slotName) const;
    bool ItemIsEquipped(const Item* it) const;

    // IPersistable: the ".equip" family under the persistable object's key.
    void Save(std::string_view key) override;
    void Load(std::string_view key) override;
    void DeleteSaveData(std::string_view key) override;
    void DisablePersistence() override { persistenceOn = false; }

    void OnCreated() override;
    void OnStarted() override;

private:
    const std::vector<std::string>& Slots() const;
    EquippedItemPtr EntryFor(int32_t slot) const;
    // Places a new copy of the item in the slot's entry and starts the
    // equip announcement; none when no copy could be made.
    EquippedItemPtr PlaceCopy(Item& it, int32_t slot, bool visualEquipFailSilent);
    EquippedItemPtr LoadItemToEquipSlot(Item* itemBlueprint, int32_t slot);
    void DeleteVarKeys(std::string_view key);
    void Raise(void (EventHandler_Item::*call)(const EventHandler_Item::Message&), const EventHandler_Item::Message& msg);
    platform::Routine TriggeEquipEvent(EventHandler_Item::Message msg);

    std::vector<EquippedItemPtr> items_;
};

void registerEquipmentTypes(platform::Registry& registry);

}  // namespace nyxGame
