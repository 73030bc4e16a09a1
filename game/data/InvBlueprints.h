#pragma once
// The game's own item database: parallel arrays indexed by item id (entry 0
// stands for no item), filled from the built-in records on a first start,
// from the game server's item table, or from the copy of either in the
// table cache. The graphs read the arrays by id to show, price, equip and
// compare items.

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/GraphHost.h"
#include "game/data/LocalCaches.h"
#include "game/data/ServerLink.h"
#include "game/data/ServerProtocol.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/net/WebRequests.h"

namespace murkhall::data {

class InvBlueprints {
public:
    using Numbers = std::vector<int32_t>;
    using Texts = std::vector<std::string>;

    // The owner carries the download's routine (stopped if it still runs
    // when the database goes); `graphs` is the graph of the database's own
    // object. The caches and the graphs outlive it.
    InvBlueprints(platform::WebRequests& web, platform::Component& owner, LocalCaches& caches, GraphHost& graphs);

    std::string itemsUrl = address::kItems;
    // Where the errors and "CheckVersions" go; set by the scene's wiring,
    // which keeps it alive. None: those events are logged and dropped.
    ServerEventSink* TheUiAdmin = nullptr;
    std::string itemsRawData;
    Texts itemsCountSplit = Texts(2);
    Texts itemsDataSplit = Texts(kItemCapacity);
    Texts itemCoreData = Texts(35);
    bool DataProcessingError = false;
    int32_t TotalItems = 0;

    Numbers ItemUID = Numbers(kItemCapacity);
    Numbers ItemLevel = Numbers(kItemCapacity);
    Numbers ItemClass = Numbers(kItemCapacity);
    Numbers ItemType = Numbers(kItemCapacity);
    Numbers ItemRarity = Numbers(kItemCapacity);
    Numbers ItemBlueprintIndex = Numbers(kItemCapacity);
    Texts ItemName = Texts(kItemCapacity);
    Texts ItemLevelText = Texts(kItemCapacity);
    Texts ItemClassText = Texts(kItemCapacity);
    Numbers ItemDamage = Numbers(kItemCapacity);
    Numbers ItemLife = Numbers(kItemCapacity);
    Numbers ItemMana = Numbers(kItemCapacity);
    Numbers ItemArmor = Numbers(kItemCapacity);
    Numbers ItemStrenght = Numbers(kItemCapacity);
    Numbers ItemDexterity = Numbers(kItemCapacity);
    Numbers ItemIntellect = Numbers(kItemCapacity);
    Texts ItemDamageText = Texts(kItemCapacity);
    Texts ItemLifeText = Texts(kItemCapacity);
    Texts ItemManaText = Texts(kItemCapacity);
    Texts ItemArmorText = Texts(kItemCapacity);
    Texts ItemStrenghtText = Texts(kItemCapacity);
    Texts ItemDexterityText = Texts(kItemCapacity);
    Texts ItemIntellectText = Texts(kItemCapacity);
    Numbers ItemPrice = Numbers(kItemCapacity);

    Numbers MyEmptyIntArray = Numbers(kItemCapacity);
    Texts MyEmptyStringArray = Texts(kItemCapacity);
    std::vector<platform::Ref<platform::SceneObject>> InventoryItems =
        std::vector<platform::Ref<platform::SceneObject>>(kItemCapacity);
    Texts ItemLocalData = Texts(kItemCapacity);
    Texts DungeonLocalData = Texts(80);
    Numbers ItemsFromLoot = Numbers(10);
    Numbers TabHelmet = Numbers(10);
    Numbers TabArmor = Numbers(10);
    Numbers TabShield = Numbers(10);
    Numbers TabWeapon = Numbers(10);
    Numbers TabJewelry = Numbers(10);

    void PopulateDataLocally();
    void GetItemsData();
    void LoadTheData();
    void PopulateDungeonData();
    void CheckItemDataStatus() {}
    void UpdateDataFromCloud() {}
    void StoreFullItemData() {}
    void ReadLocalItemData() {}

    // The record of one item as the arrays hold it; for a valid id only.
    ItemRecord RecordAt(int32_t id) const;

private:
    void Store(const ItemRecord& record);
    void SaveArrays(bool withTotal);
    void RaisePhaseEvent();
    void RaiseOnAdmin(std::string_view event, std::optional<int32_t> argument);
    void Downloaded(const ExchangeResult& r);

    ServerLink link_;
    LocalCaches& caches_;
    GraphHost& graphs_;
};

}  // namespace murkhall::data
