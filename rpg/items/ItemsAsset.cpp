/*
 * Resolves item definitions from an id, a text or a position. The blueprint list itemFabs is the
 * source, and items is a parallel cache holding the Item found on each blueprint. Lookups by id or
 * text check the cache against the list before reading it, so a changed list is noticed at the
 * next lookup without anyone reporting the change. Code that reads items directly skips that check
 * and may see old entries.
 */
#include "rpg/items/ItemsAsset.h"

#include <algorithm>

#include "foundation/Modules.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/items/Item.h"
#include "services/GameGlobal.h"

namespace nyxGame {

// While an engine runs, the search and the warning happen once and the result is kept. Without an
// engine nothing is kept: each call searches the settings again, warns again and returns the same
// static object.
ItemsAsset* ItemsAsset::Instance() {
    static platform::Ref<ItemsAsset> remembered;
    if (remembered) return remembered.Get();
    if (ItemsAsset* listed = GameGlobal::Asset<ItemsAsset>()) {
        remembered = listed;
        return listed;
    }
    platform::Log::Warning("Item System Settings not present. Using defaults.");
    if (platform::Engine* engine = platform::Engine::Current()) {
        remembered = engine->AddAsset<ItemsAsset>("ItemsAsset (default)");
        return remembered.Get();
    }
    static std::unique_ptr<ItemsAsset> fallback = std::make_unique<ItemsAsset>();
    return fallback.get();
}

bool ItemsAsset::UpdateItemCache() {
    const std::size_t before = itemFabs.size();
    // The erase must come before the rebuild, because the loop below dereferences each entry
    // untested. Erasing moves later entries forward, so an index obtained earlier may name another
    // item: with five blueprints and the second one empty, index 4 becomes 3 and the result is
    // true.
    std::erase_if(itemFabs, [](const platform::Ref<platform::SceneObject>& fab) {
        return !fab || !fab->GetComponent<Item>();
    });
    items.clear();
    items.reserve(itemFabs.size());
    for (const auto& fab : itemFabs) items.emplace_back(fab->GetComponent<Item>());
    return itemFabs.size() != before;
}

bool ItemsAsset::CacheStale() const {
    // Equal sizes are established first, so that one index is in range for both lists. The owner
    // comparison in the loop then catches changes that keep the size, such as two blueprints
    // trading places.
    if (items.size() != itemFabs.size()) return true;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item* it = items[i].Get();
        if (!it || !itemFabs[i] || it->owner() != itemFabs[i].Get()) return true;
    }
    return false;
}

void ItemsAsset::UpdateCacheIfNeeded() {
    if (CacheStale()) UpdateItemCache();
}

Item* ItemsAsset::GetDefinition(const nyxCommon::UniqueIDPtr& id) {
    const int32_t idx = GetDefinitionIdx(id);
    return idx < 0 ? nullptr : items[static_cast<std::size_t>(idx)].Get();
}

// An empty text returns null before any search, so it cannot match a definition whose own text is
// empty.
Item* ItemsAsset::GetDefinition(std::string_view text, nyxGameObjectIdentifyingType identType) {
    if (text.empty()) return nullptr;
    UpdateCacheIfNeeded();
    platform::Ref<Item> found = FindDefinitionByText(
        items, text, identType, [](const platform::Ref<Item>& it) { return it ? it->def.get() : nullptr; });
    return found.Get();
}

int32_t ItemsAsset::GetDefinitionIdx(const nyxCommon::UniqueIDPtr& id) {
    if (IsNoId(id)) return -1;
    UpdateCacheIfNeeded();
    // The refresh above leaves no null entries, which is why they are dereferenced without a test.
    // If two definitions share an id, the first in list order wins.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->blueprintId == id) return static_cast<int32_t>(i);
    }
    return -1;
}

std::string ItemsAsset::GetScreenName(const nyxCommon::UniqueIDPtr& id) {
    Item* it = GetDefinition(id);
    return it ? it->ToString() : std::string("-invalid-");
}

// The names keep the order of items, so a position here equals the result of GetDefinitionIdx
// until the list changes.
std::vector<std::string> ItemsAsset::GetNames() {
    UpdateCacheIfNeeded();
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const auto& it : items) names.push_back(it->ToString());
    return names;
}

int32_t ItemsAsset::EquipSlotIndex(std::string_view name) const {
    // The comparison is exact, including upper and lower case, and a repeated name gives its first
    // position.
    auto found = std::find(equipSlots.begin(), equipSlots.end(), name);
    return found == equipSlots.end() ? -1 : static_cast<int32_t>(found - equipSlots.begin());
}

ActorItem* ItemsAsset::FindItem(const nyxCommon::UniqueIDPtr& id) { return GetDefinition(id); }

void registerItemsAssetTypes(platform::Registry& r) {
    const char* M = nyxCommon::kRpgModule;
    r.Enum<ItemsAsset::StorageMethod>("nyxGame.ItemsAsset.StorageMethod", M,
                                      {{"Unlimited", 0}, {"Weight", 1}, {"Slots", 2}});
    r.Class<ItemType>("nyxGame.ItemType", M)
        .Field("name", &ItemType::name)
        .Field("subTypes", &ItemType::subTypes)
        .CloneByCopy();
    // NotSerialized qualifies the field named just before it, here items, which the lookups
    // rebuild from itemFabs.
    r.Class<ItemsAsset>("nyxGame.ItemsAsset", M)
        .Field("itemFabs", &ItemsAsset::itemFabs)
        .Field("items", &ItemsAsset::items)
        .NotSerialized()
        .Field("storageMethod", &ItemsAsset::storageMethod)
        .Field("autoPickItemDisableDistance", &ItemsAsset::autoPickItemDisableDistance)
        .Field("autoPickItemDisableTimeout", &ItemsAsset::autoPickItemDisableTimeout)
        .Field("itemTypes", &ItemsAsset::itemTypes)
        .Field("equipSlots", &ItemsAsset::equipSlots)
        .Field("runtimeCreatedItemsPersist", &ItemsAsset::runtimeCreatedItemsPersist)
        .Field("lootDropDelay", &ItemsAsset::lootDropDelay);
}

}  // namespace nyxGame
