#pragma once
// The item database: the definitions' blueprints in authored order, a cache
// of each one's Item, the storage method every bag follows, the item types,
// the equipment slot names and the settings of items in the scene.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/UniqueID.h"
#include "platform/core/Asset.h"
#include "rpg/actors/ItemCatalogue.h"
#include "platform/core/Object.h"
#include "services/CommonDefinitionData.h"

namespace platform {
class Registry;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class Item;

// An item type with its sub-types (the asset's list).
class ItemType : public platform::Reflected {
    NYX_CLASS(ItemType, platform::Reflected)
public:
    std::string name;
    std::vector<std::string> subTypes;
    std::string ToString() const override { return name; }
};


class ItemsAsset : public ItemCatalogue {
    NYX_CLASS(ItemsAsset, ItemCatalogue)
public:
    enum class StorageMethod : int32_t { Unlimited = 0, Weight = 1, Slots = 2 };

    std::vector<platform::Ref<platform::SceneObject>> itemFabs;
    // The Item of each entry of itemFabs, same order (not stored).
    std::vector<platform::Ref<Item>> items;
    StorageMethod storageMethod = StorageMethod::Weight;
    float autoPickItemDisableDistance = 20;
    float autoPickItemDisableTimeout = 10;
    std::vector<std::shared_ptr<ItemType>> itemTypes;
    std::vector<std::string> equipSlots;
    bool runtimeCreatedItemsPersist = true;
    float lootDropDelay = 0;

    // The asset listed in the global settings, remembered; a default one
    // (with a warning) when none is listed.
    static ItemsAsset* Instance();

    // Drops empty entries and blueprints without an Item and rebuilds the
    // cache; true when an entry was dropped.
    bool UpdateItemCache();
    Item* GetDefinition(const nyxCommon::UniqueIDPtr& id);
    Item* GetDefinition(std::string_view text, nyxGameObjectIdentifyingType identType);
    int32_t GetDefinitionIdx(const nyxCommon::UniqueIDPtr& id);
    std::string GetScreenName(const nyxCommon::UniqueIDPtr& id);
    std::vector<std::string> GetNames();

    // The position of the slot name, -1 when it is not listed.
    int32_t EquipSlotIndex(std::string_view name) const;

    ActorItem* FindItem(const nyxCommon::UniqueIDPtr& id) override;

private:
    // The cache no longer mirrors the blueprints: one was added, removed,
    // replaced or lost its Item.
    bool CacheStale() const;
    void UpdateCacheIfNeeded();
};

void registerItemsAssetTypes(platform::Registry& registry);

}  // namespace nyxGame
