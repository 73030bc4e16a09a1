#pragma once
// The inventory of one character: entries of items with stack counts and
// slot numbers, and a currency counter. The storage method of the item
// settings decides how a bag is limited (not at all, by weight, or by a grid
// of cells). The bag keeps a private, switched-off copy of every item it
// holds under its child object "Item Bag", so each unit of a non-stacking
// item keeps its own program variables.
//
// Additions reach block programs two frames later (after the new copy has
// started), removals, uses and currency changes at once, on the bag's own
// item event handler first and then on the copy's.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "rpg/actors/ActorBag.h"
#include "rpg/actors/ItemSkillEvents.h"
#include "rpg/items/ItemsAsset.h"
#include "services/IPersistable.h"

namespace platform {
class Registry;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class Item;

// One entry of a bag.
class ItemInBag : public platform::Reflected {
    NYX_CLASS(ItemInBag, platform::Reflected)
public:
    // The bag's own copy.
    platform::Ref<Item> item;
    int32_t stack = 0;
    // In the grid: the cell of the footprint's top-left corner.
    int32_t slot = 0;
    // In the grid, for an item of more than one cell: every cell it covers.
    std::vector<int32_t> spanSlots;
};

using ItemInBagPtr = std::shared_ptr<ItemInBag>;

class ItemBag : public ActorBag, public IPersistable {
    NYX_CLASS(ItemBag, ActorBag)
public:
    // What becomes of an item that leaves a bag or an equipment slot.
    enum class ItemDropOption : int32_t { andDestroy = 0, toScene = 1, alwaysDestroy = 2, alwaysToScene = 3 };

    float maxWeight = 100;
    int32_t slotsWidth = 10;
    int32_t slotsHeight = 5;
    bool allowMultiStackSame = true;
    bool autoSortOnAddRemove = false;
    bool persistenceOn = true;
    bool forcedStacking = false;
    platform::Ref<ItemsAsset> cfg;
    platform::Ref<EventHandler_Item> eventHandler;
    platform::Ref<platform::SceneObject> bagTR;
    // The highest slot that may have a saved variables key.
    int32_t maxSlotSaveHelper = 0;

    int32_t currency() const { return currency_; }
    float currWeight() const { return currWeight_; }
    const std::vector<ItemInBagPtr>& items() const { return items_; }

    bool AddItemToBag(Item* it, int32_t forceSlot);
    void AddItemToBag(Item* it, int32_t count, int32_t forceSlot);
    bool RemoveItemFromBag(const ItemInBagPtr& iib, ItemDropOption opt, bool triggerEvents);
    bool RemoveItemFromBag(const Item* it, ItemDropOption opt, bool triggerEvents);
    bool RemoveItemFromBag(int32_t bagSlot, ItemDropOption opt, bool triggerEvents);
    bool UseItem(const ItemInBagPtr& iib);
    bool UseItem(const Item* it);
    bool UseItem(const nyxCommon::UniqueIDPtr& itemFabId) override;
    bool UseItem(int32_t bagSlot);
    ItemInBagPtr FindItem(const Item* it) const;
    ItemInBagPtr FindItem(const nyxCommon::UniqueIDPtr& itemFabId) const;
    platform::Variant FindItemEntry(const nyxCommon::UniqueIDPtr& itemFabId) const override;
    ItemInBagPtr GetItemInSlot(int32_t bagSlot) const;
    int32_t ItemCount(const Item* it) const;
    bool HasItem(const Item* it) const;
    void Sort();
    bool IsFull() const;
    int32_t GetSlotCount() const;
    void ChangeMaxWeightBy(int32_t val);

    void AddCurrency(int32_t amount);
    bool RemoveCurrency(int32_t amount);
    bool HasCurrencyAmount(int32_t amount) const { return currency_ >= amount; }

    // IPersistable: the ".bag" family under the persistable object's key.
    void Save(std::string_view key) override;
    void Load(std::string_view key) override;
    void DeleteSaveData(std::string_view key) override;
    void DisablePersistence() override { persistenceOn = false; }

    void OnCreated() override;
    void OnStarted() override;

    int32_t FindBagSlotFor(const Item& it) const;
    bool BagSlotIsOpen(int32_t slot) const;

private:
    ItemsAsset& Settings();
    ItemsAsset::StorageMethod Method() { return Settings().storageMethod; }
    // Every cell of the footprint at that corner is on the grid and free.
    bool FootprintIsOpen(int32_t slot, const Item& it) const;
    bool SlotIsTaken(int32_t slot, const Item& it);
    Item* CreateBagItemInstance(const Item& it);
    void FillSpan(ItemInBag& entry, const Item& it) const;
    ItemInBagPtr LoadItemToBagSlot(Item* itemBlueprint, int32_t addToSlot, int32_t addStack);
    void DeleteVarKeys(std::string_view key, int32_t highest);
    void Raise(void (EventHandler_Item::*call)(const EventHandler_Item::Message&), const EventHandler_Item::Message& msg,
               bool onCopy);
    platform::Routine TriggePickupEvent(EventHandler_Item::Message msg);
    EventHandler_Item::Message MessageFor(const ItemInBag& entry);

    int32_t currency_ = 0;
    float currWeight_ = 0;
    std::vector<ItemInBagPtr> items_;
    // The highest slot whose variables key the last save or load may have left.
    int32_t storedSlotsHigh_ = -1;
    // How many entries use each slot up to the entry count, while sorting.
    std::vector<int32_t> sortUse_;
};

void registerItemBagTypes(platform::Registry& registry);

}  // namespace nyxGame
