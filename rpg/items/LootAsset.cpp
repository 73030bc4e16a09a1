/*
 * Rolls a named reward table and hands out what it yields: items into the scene or the player's
 * bag, attribute changes, or events. Both public drop methods go through Select, which finds the
 * table, draws one entry from each numbered group and then goes through the ungrouped entries.
 * Every chosen entry passes to Drop, which applies the level and chance checks before giving the
 * reward. dropCount is shared state that numbers the scene copies of one drop. A true result means
 * that the table was found, not that anything was given.
 */
#include "rpg/items/LootAsset.h"

#include <algorithm>

#include "cirq/nyxCirq.h"
#include "cirq/nyxEvent.h"
#include "foundation/Modules.h"
#include "foundation/nyxUtil.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Actor.h"
#include "rpg/actors/ActorAttribute.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/actors/ActorClass.h"
#include "rpg/actors/Player.h"
#include "rpg/items/Item.h"
#include "rpg/items/ItemBag.h"
#include "rpg/items/ItemsAsset.h"
#include "services/GameGlobal.h"

namespace nyxGame {

namespace {

// Without a running engine, rolls use a local generator that lives as long as the program, so its
// sequence continues from call to call.
platform::Random& RandomSource() {
    static platform::Random fallback;
    platform::Engine* engine = platform::Engine::Current();
    return engine ? engine->random() : fallback;
}

// The player's object once it is ready; rewards never reach a player that
// is still being set up.
platform::SceneObject* ReadyPlayer() {
    ActorCharacter* p = Player::Instance.Get();
    return Player::IsReady && p ? &p->gameObject() : nullptr;
}

// Null covers both a player that is not ready and a player object without an Actor; callers report
// the two alike.
Actor* ReadyPlayerActor() {
    platform::SceneObject* p = ReadyPlayer();
    return p ? p->GetComponent<Actor>() : nullptr;
}

}  // namespace

// The id is copied as an object of its own, so editing the copy's id leaves the source alone, and
// a null id becomes the empty id. _nameCache is not carried over and starts at its default.
LootPtr Loot::Copy() const {
    auto c = std::make_shared<Loot>();
    c->type = type;
    c->count = count;
    c->id = id ? id->Copy() : nyxCommon::UniqueID::Empty();
    c->chance = chance;
    c->lookatNpcLevel = lookatNpcLevel;
    c->npcLevelCheck = npcLevelCheck;
    c->group = group;
    c->eventName = eventName;
    c->param1 = param1;
    c->cirqOf = cirqOf;
    return c;
}

LootTablePtr LootTable::Copy() const {
    auto c = std::make_shared<LootTable>();
    c->name = name;
    c->loot.reserve(loot.size());
    // Null entries stay in place as null, so positions in the copy match the source; Select skips
    // them.
    for (const LootPtr& l : loot) c->loot.push_back(l ? l->Copy() : nullptr);
    return c;
}

// As long as no engine exists, the default is not remembered, so an asset listed later is still
// picked up.
LootAsset* LootAsset::Instance() {
    static platform::Ref<LootAsset> remembered;
    if (remembered) return remembered.Get();
    if (LootAsset* listed = GameGlobal::Asset<LootAsset>()) {
        remembered = listed;
        return listed;
    }
    platform::Log::Warning("Loot Tables not defined. Using defaults.");
    if (platform::Engine* engine = platform::Engine::Current()) {
        remembered = engine->AddAsset<LootAsset>("LootAsset (default)");
        return remembered.Get();
    }
    static std::unique_ptr<LootAsset> fallback = std::make_unique<LootAsset>();
    return fallback.get();
}

// The chance is a percentage: at 25, a draw of 10 succeeds and a draw of 60 fails. The first test
// is needed because the comparison includes equality, so a draw of exactly 0 would otherwise let a
// chance of 0 succeed. Neither 0 nor 100 uses up a random number.
bool LootAsset::CanSpawnOnChance(float chance) {
    if (chance <= 0) return false;
    if (chance >= 100) return true;
    return chance >= RandomSource().Range(0.0f, 100.0f);
}

bool LootAsset::DropLoot(std::string_view name, platform::Vector3 fromPos, platform::SceneObject* subject) {
    // The reset makes the numbering start at 0 for each drop and then run on across all entries of
    // the table.
    dropCount = 0;
    return Select(name, fromPos, subject, false);
}

bool LootAsset::DropLootToPlayerBag(std::string_view name, platform::SceneObject* subject) {
    // The empty position has no effect, since nothing is placed in the scene. The subject still
    // counts, for the level check and as a possible event target.
    return Select(name, {}, subject, true);
}

bool LootAsset::Select(std::string_view name, platform::Vector3 pos, platform::SceneObject* subject, bool toBag) {
    if (name.empty()) {
        platform::Log::Error("No Loot Table name specified.");
        return false;
    }
    // The name must match exactly, and the first of several tables with the same name is used.
    auto found = std::find_if(lootTables.begin(), lootTables.end(),
                              [name](const LootTablePtr& t) { return t && t->name == name; });
    if (found == lootTables.end()) {
        platform::Log::Error("The named Loot Table could not be found: " + std::string(name));
        return false;
    }
    const LootTable& table = **found;

    // Groups in the order they are first met, each with its members' positions.
    std::vector<std::pair<int32_t, std::vector<std::size_t>>> groups;
    // Sorts positions by group. For entries with groups 0, 2, 1, 2 the result is group 2 with
    // positions 1 and 3, then group 1 with position 2; position 0 is left to the last loop.
    for (std::size_t i = 0; i < table.loot.size(); ++i) {
        const Loot* l = table.loot[i].get();
        if (!l || l->group == 0) continue;
        auto g = std::find_if(groups.begin(), groups.end(), [l](const auto& e) { return e.first == l->group; });
        if (g == groups.end()) {
            groups.push_back({l->group, {}});
            // push_back may move the storage and invalidate g, so it is taken again from the end.
            g = groups.end() - 1;
        }
        g->second.push_back(i);
    }
    for (const auto& [number, members] : groups) {
        const int32_t count = static_cast<int32_t>(members.size());
        // The upper bound must be exclusive, as r is used as an index: three members give 0 to 2.
        // The pick comes before the chance roll and is not repeated. With two members at 50
        // percent each, each is given a quarter of the time and the group yields nothing the other
        // half.
        const int32_t r = count > 1 ? RandomSource().Range(0, count) : 0;
        Drop(table, *table.loot[members[static_cast<std::size_t>(r)]], pos, subject, toBag);
    }
    // Ungrouped entries are independent of each other, so one call may give several of them or
    // none.
    for (const LootPtr& l : table.loot) {
        if (l && l->group == 0) Drop(table, *l, pos, subject, toBag);
    }
    return true;
}

// A return here gives up this entry only; Select carries on with the next. The table is passed
// just for its name in the error messages.
void LootAsset::Drop(const LootTable& table, const Loot& lt, platform::Vector3 pos, platform::SceneObject* subject,
                     bool toBag) {
    // An event entry is identified by eventName, so it is the one type allowed to have no id.
    if (IsNoId(lt.id) && lt.type != Loot::LootType::EventTrigger) {
        platform::Log::Error("No Attribute or Item selected for the reward defined in Loot Table: " + table.name);
        return;
    }
    if (lt.lookatNpcLevel) {
        const Actor* a = subject ? subject->GetComponent<Actor>() : nullptr;
        // A missing subject, Actor or class counts as level 0. With npcLevelCheck at 5, level 5
        // passes, while level 4 or no subject at all ends the entry silently.
        const int32_t level = a && a->actorClass() ? a->actorClass()->currLevel() : 0;
        if (level < lt.npcLevelCheck) return;
    }
    // One roll decides the whole entry: a count of 3 gives all three units or none.
    if (!CanSpawnOnChance(lt.chance)) return;

    switch (lt.type) {
        case Loot::LootType::Item: {
            if (lt.count <= 0) return;
            Item* definition = ItemsAsset::Instance()->GetDefinition(lt.id);
            if (!definition) {
                platform::Log::Error(
                    "Item Definition not found. It might have been removed and the loot tables where not updated. "
                    "Defined as reward in Loot Table: " +
                    table.name);
                return;
            }
            if (toBag) {
                Actor* player = ReadyPlayerActor();
                // The actor hands out its bag as a general type, so the cast also rejects a bag of
                // another kind, with the same error as no bag.
                auto* bag = player ? dynamic_cast<ItemBag*>(player->bag()) : nullptr;
                if (!bag) {
                    platform::Log::Error("The Player has no Item Bag component to drop loot items into.");
                    return;
                }
                bag->AddItemToBag(definition, lt.count, -1);
                return;
            }
            for (int32_t i = 0; i < lt.count; ++i) {
                // Each unit gets its own random point, used as x and z with a height of 0, so
                // copies scatter horizontally around the drop position.
                const platform::Vector3 p = nyxCommon::nyxUtil::PickPointInCircle(1.0f);
                Item* copy = Item::CreateItem(definition->blueprintId, Item::ItemLocation::Scene, pos, {}, nullptr, true,
                                              {p.x, 0, p.z}, dropCount, useRB);
                // A failure stops the remaining units, but copies already created stay in the
                // scene.
                if (!copy) {
                    platform::Log::Error("Error while trying to create Item [" + definition->ToString() +
                                         "]. Defined as reward in Loot Table: " + table.name);
                    return;
                }
                // Counting only after success keeps the numbers free of gaps: the first copy is
                // created with 0, the next with 1.
                ++dropCount;
            }
            return;
        }
        case Loot::LootType::Attribute: {
            // The reward goes to the player even when a subject is given. The count is the amount
            // of the change and, unlike for items, is not tested for being positive.
            Actor* player = ReadyPlayerActor();
            ActorClass* cls = player ? player->actorClass() : nullptr;
            ActorAttributePtr attribute = cls ? cls->GetAttribute(lt.id) : nullptr;
            if (!attribute) {
                platform::Log::Error("Attribute not found on Player. Defined as reward in Loot Table: " + table.name);
                return;
            }
            attribute->ChangeBaseValueBy(lt.count);
            return;
        }
        case Loot::LootType::EventTrigger: {
            // 0 selects the ready player and any other value the subject, which may be null and is
            // then reported below.
            platform::SceneObject* target = lt.cirqOf == 0 ? ReadyPlayer() : subject;
            if (!target) {
                platform::Log::Error("The Target for the Event Trigger is invalid.");
                return;
            }
            auto* cirq = target->GetComponent<nyxCirqKit::nyxCirq>();
            if (!cirq) {
                platform::Log::Error("The Target for the Event Trigger has no Cirq.");
                return;
            }
            nyxCirqKit::nyxEvent* evt = cirq->GetEvent(lt.eventName);
            if (!evt) {
                platform::Log::Error("The Target for the Event Trigger does not have an Event named: " + lt.eventName);
                return;
            }
            // The value has to be in place before RunEvent, so that the event's blocks can read it
            // as param1.
            evt->SetTempVarValue("param1", platform::Variant(lt.param1));
            cirq->RunEvent(evt);
            return;
        }
    }
}

void registerLootTypes(platform::Registry& r) {
    const char* M = nyxCommon::kRpgModule;
    r.Enum<Loot::LootType>("nyxGame.LootAsset.Loot.LootType", M, {{"Item", 1}, {"Attribute", 2}, {"EventTrigger", 3}});
    auto loot = r.Class<Loot>("nyxGame.LootAsset.Loot", M)
                    .Field("type", &Loot::type)
                    .Field("count", &Loot::count)
                    .Field("id", &Loot::id)
                    .Field("chance", &Loot::chance)
                    .Field("lookatNpcLevel", &Loot::lookatNpcLevel)
                    .Field("npcLevelCheck", &Loot::npcLevelCheck)
                    .Field("group", &Loot::group)
                    .Field("eventName", &Loot::eventName)
                    .Field("param1", &Loot::param1)
                    .Field("cirqOf", &Loot::cirqOf)
                    .Field("_nameCache", &Loot::_nameCache);
    loot.info().clonePlain = [](const platform::Reflected& src) -> std::shared_ptr<platform::Reflected> {
        return static_cast<const Loot&>(src).Copy();
    };
    auto table = r.Class<LootTable>("nyxGame.LootAsset.LootTable", M)
                     .Field("name", &LootTable::name)
                     .Field("loot", &LootTable::loot);
    // Cloning through Copy gives the new table its own entries; copying the list of shared
    // pointers would leave both tables editing the same ones.
    table.info().clonePlain = [](const platform::Reflected& src) -> std::shared_ptr<platform::Reflected> {
        return static_cast<const LootTable&>(src).Copy();
    };
    // dropCount is not registered, since it only has meaning during a drop.
    r.Class<LootAsset>("nyxGame.LootAsset", M)
        .Field("lootTables", &LootAsset::lootTables)
        .Field("useRB", &LootAsset::useRB);
}

}  // namespace nyxGame
