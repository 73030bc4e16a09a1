#pragma once
// An item: the component of an item definition's blueprint object, and of
// every copy of it made at run time. A copy lives in exactly one place, set
// by its creator and never changed: lying in the scene (its floor art shown,
// picked up by the player), in a bag (no art, switched off), or equipped
// (its held art shown). Moving an item always makes a new copy.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "rpg/actors/ActorItem.h"
#include "services/IPersistable.h"

namespace platform {
class Collider;
class Registry;
class Rigidbody;
class SceneObject;
}  // namespace platform

namespace nyxCirqKit {
class nyxCirq;
}

namespace nyxGame {

class EventHandler_Item;
class InyxPool;
class PersistableObject;

class Item : public ActorItem, public IPersistable {
    NYX_CLASS(Item, ActorItem)
public:
    enum class ItemLocation : int32_t { Scene = 0, Bag = 1, Equipped = 2 };

    // Copies are made and destroyed through it when set; nothing sets it.
    static inline InyxPool* ItemPool = nullptr;

    bool persistenceOn = true;
    int32_t itemType = -1;
    int32_t itemSubType = -1;
    // Shown while the item lies in the scene; its collider is the pickup trigger.
    platform::Ref<platform::SceneObject> floorArt;
    // Shown while the item is equipped; may be the floor art.
    platform::Ref<platform::SceneObject> heldArt;
    int32_t maxStack = 1;
    float weight = 0;
    int32_t hSlots = 1;
    int32_t vSlots = 1;
    float autoPickupDist = 0;
    int32_t baseValue = 1;
    bool isCurrency = false;
    int32_t minCurrency = 1;
    int32_t maxCurrency = 1;  // excluded
    bool canEquip = false;
    bool consumeOnUse = false;
    int32_t equipSlot = -1;
    bool freezeRotWhenDrop = false;
    ItemLocation location = ItemLocation::Scene;
    float distanceCheckTime = 0;
    platform::Ref<nyxCirqKit::nyxCirq> cirq;
    platform::Ref<PersistableObject> persistObj;
    platform::Ref<EventHandler_Item> eventHandler;
    bool isRuntimeItem = false;
    platform::Vector3 dropForward{};
    platform::Ref<platform::Collider> _collider;
    platform::Ref<platform::Rigidbody> _rigidbody;

    // The screen name, else the object's name.
    std::string ToString() const override;

    static Item* CreateItem(const nyxCommon::UniqueIDPtr& blueprintId, ItemLocation location, platform::Vector3 pos,
                            platform::Quaternion rot, const nyxCommon::UniqueIDPtr& withSaveKey);
    static Item* CreateItem(const nyxCommon::UniqueIDPtr& blueprintId, ItemLocation location, platform::Vector3 pos,
                            platform::Quaternion rot, const nyxCommon::UniqueIDPtr& withSaveKey, bool dropEffect,
                            platform::Vector3 dropForward, int32_t delayCounter, bool useRB);
    // The delayed half of a physical drop.
    void DoDropEffect();
    // The player takes this scene copy into its bag.
    void PerformPickup();
    // Recreates a saved run-time scene copy from its key.
    static void LoadCreate(std::string key);

    // IPersistable: key + ".it" holds the definition of a scene copy.
    void Save(std::string_view key) override;
    void Load(std::string_view key) override;
    void DeleteSaveData(std::string_view key) override;
    void DisablePersistence() override;

    void OnCreated() override;
    void OnStarted() override;
    void LateFrameStep() override;

    // Copies every local variable of one item's program into another's, by
    // name and value; nothing unless both have one.
    static void CopyVariables(const Item& from, Item& to);

private:
    void DropPush();
};

// A block field naming an item definition.
class ItemFieldData : public platform::Reflected {
    NYX_CLASS(ItemFieldData, platform::Reflected)
public:
    std::string id;
    std::string cachedName;
    std::string ToString() const override { return cachedName.empty() ? "-invalid-" : cachedName; }
    std::shared_ptr<ItemFieldData> Copy() const { return std::make_shared<ItemFieldData>(*this); }
    bool IsValid() const { return !id.empty(); }
};

// A block field naming an equipment slot.
class EquipSlotData : public platform::Reflected {
    NYX_CLASS(EquipSlotData, platform::Reflected)
public:
    std::string name;
    std::string ToString() const override { return name.empty() ? "-invalid-" : name; }
    std::shared_ptr<EquipSlotData> Copy() const { return std::make_shared<EquipSlotData>(*this); }
};

void registerItemTypes(platform::Registry& registry);

}  // namespace nyxGame
