#pragma once
// The loot tables: rewards of a defeated enemy, an opened chest or any moment
// a block program chooses. A table's entries drop items into the scene or
// the player's bag, raise an attribute of the player, or run a named event.
// Entries sharing a group number give one of them per drop; ungrouped ones
// are each considered; every chosen entry passes its level and chance gates.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/UniqueID.h"
#include "platform/core/Asset.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {
class Registry;
class SceneObject;
}  // namespace platform

namespace nyxGame {

class Loot : public platform::Reflected {
    NYX_CLASS(Loot, platform::Reflected)
public:
    enum class LootType : int32_t { Item = 1, Attribute = 2, EventTrigger = 3 };

    LootType type = LootType::Item;
    int32_t count = 1;
    nyxCommon::UniqueIDPtr id = nyxCommon::UniqueID::Empty();
    float chance = 100;
    bool lookatNpcLevel = false;
    int32_t npcLevelCheck = 1;
    int32_t group = 0;
    std::string eventName;
    std::string param1;
    // 0: the player's program runs the event; anything else: the subject's.
    int32_t cirqOf = 0;
    std::string _nameCache;

    std::shared_ptr<Loot> Copy() const;
};

using LootPtr = std::shared_ptr<Loot>;

class LootTable : public platform::Reflected {
    NYX_CLASS(LootTable, platform::Reflected)
public:
    std::string name;
    std::vector<LootPtr> loot;
    std::string ToString() const override { return name; }
    std::shared_ptr<LootTable> Copy() const;
};

using LootTablePtr = std::shared_ptr<LootTable>;

class LootAsset : public platform::Asset {
    NYX_CLASS(LootAsset, platform::Asset)
public:
    std::vector<LootTablePtr> lootTables;
    // Dropped items fall physically instead of being placed on the floor.
    bool useRB = false;
    // Items dropped into the scene by the current DropLoot call.
    static inline int32_t dropCount = 0;

    static LootAsset* Instance();

    bool DropLoot(std::string_view name, platform::Vector3 fromPos, platform::SceneObject* subject);
    bool DropLootToPlayerBag(std::string_view name, platform::SceneObject* subject);
    void Drop(const LootTable& table, const Loot& lt, platform::Vector3 pos, platform::SceneObject* subject, bool toBag);
    static bool CanSpawnOnChance(float chance);

private:
    bool Select(std::string_view name, platform::Vector3 pos, platform::SceneObject* subject, bool toBag);
};

void registerLootTypes(platform::Registry& registry);

}  // namespace nyxGame
