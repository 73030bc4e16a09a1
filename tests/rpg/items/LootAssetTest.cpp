// Loot tables: groups, level and chance gates, where the rewards go.
#include <gtest/gtest.h>

#include <map>

#include "rpg/items/LootBlocks.h"
#include "tests/rpg/items/ItemsTestUtil.h"

using namespace nyxGame;
using namespace rpgeventstest;
using itemstest::ItemsFixture;
using platform::LogLevel;

namespace {

class LootAssetTest : public ItemsFixture {
protected:
    // The type stays at its default, which gives an item. Group 0 means ungrouped: such an entry
    // drops on its own and does not compete with others.
    LootPtr Entry(const Item* it, int32_t group = 0, int32_t count = 1) {
        auto l = std::make_shared<Loot>();
        l->id = it->blueprintId->Copy();
        l->group = group;
        l->count = count;
        return l;
    }
    // The returned reference stays valid when more tables are added, because the list holds shared
    // pointers and the table itself does not move.
    LootTable& Table(const std::string& name, std::vector<LootPtr> entries) {
        auto t = std::make_shared<LootTable>();
        t->name = name;
        t->loot = std::move(entries);
        loot->lootTables.push_back(t);
        return *t;
    }
    // How many units of each definition one drop into the bag gave.
    std::map<std::string, int> Gained(const std::string& table, platform::SceneObject* subject = nullptr) {
        std::map<std::string, int> before;
        // Stacks are summed by name before and after the drop, and the difference is the gain: 3
        // before and 4 after gives 1. Several stacks of one definition count together.
        for (const auto& e : hero.bag->items()) before[e->item->ToString()] += e->stack;
        // A failed check here does not end the method, since an ASSERT needs a function returning
        // void. The counting goes on and reports what did arrive.
        EXPECT_TRUE(loot->DropLootToPlayerBag(table, subject));
        std::map<std::string, int> out;
        for (const auto& e : hero.bag->items()) out[e->item->ToString()] += e->stack;
        for (auto& [k, v] : before) out[k] -= v;
        // Names without a change are removed, so an empty map means that nothing was gained and
        // size() is the number of different items received.
        std::erase_if(out, [](const auto& p) { return p.second == 0; });
        return out;
    }
    Hero hero;
};

TEST_F(LootAssetTest, AGroupGivesOneOfItsMembersAndUngroupedEntriesEachDrop) {
    Item* a = Define("A", 1000);
    Item* b = Define("B", 1000);
    Item* c = Define("C", 1000);
    Item* d = Define("D", 1000);
    Item* x = Define("X", 1000);
    hero = MakePlayer();
    // D stands between the members of group 1, so the group is not one unbroken run of entries. A
    // drop should give D and one of A, B and C: two names.
    Table("Chest", {Entry(a, 1), Entry(d), Entry(b, 1), Entry(c, 1)});
    std::map<std::string, int> picks;
    // The stack limit of 1000 leaves room for all 300 drops, D's 300 included.
    for (int i = 0; i < 300; ++i) {
        auto got = Gained("Chest");
        EXPECT_EQ(got.size(), 2u);
        EXPECT_EQ(got["D"], 1);
        got.erase("D");
        ASSERT_EQ(got.size(), 1u);
        ++picks[got.begin()->first];
    }
    for (const char* m : {"A", "B", "C"}) {
        // An even pick gives about 100 for each member over 300 drops, with a standard deviation
        // near 8. The bounds accept 71 to 129, more than three deviations either way, so chance
        // alone rarely fails the check.
        EXPECT_GT(picks[m], 70) << m;
        EXPECT_LT(picks[m], 130) << m;
    }
    // The group's members are found wherever they stand in the table.
    Table("Crate", {Entry(x), Entry(a, 2), Entry(b, 2)});
    for (int i = 0; i < 20; ++i) {
        auto got = Gained("Crate");
        // X is ungrouped and comes on every drop, and the second name is A or B. C belongs to the
        // other table and must not appear.
        EXPECT_EQ(got["X"], 1);
        EXPECT_EQ(got.size(), 2u);
        EXPECT_EQ(got.count("C"), 0u);
    }
}

TEST_F(LootAssetTest, LevelAndChanceGatesDecide) {
    Item* gem = Define("Gem", 1000);
    hero = MakePlayer();
    LootPtr gated = Entry(gem);
    // The entry needs a subject of level 5 or more: level 4 gives nothing, level 5 gives the gem.
    gated->lookatNpcLevel = true;
    gated->npcLevelCheck = 5;
    Table("Boss", {gated});
    // MakePlayer has to come first, because it creates heroClass. The frames after this line give
    // the boss its own class instance, whose level is then set.
    actorstest::ActorsFixture::Character boss = MakeCharacter("Boss", heroClass, "boss");
    Frames(3);
    ASSERT_NE(boss.actor->actorClass(), nullptr);
    boss.actor->actorClass()->SetCurrLevel(4);
    EXPECT_TRUE(Gained("Boss", boss.object).empty());
    EXPECT_TRUE(Gained("Boss").empty());  // no subject: level 0
    boss.actor->actorClass()->SetCurrLevel(5);
    EXPECT_EQ(Gained("Boss", boss.object)["Gem"], 1);

    // With the level check off, an empty result can come from the chance alone.
    gated->lookatNpcLevel = false;
    gated->chance = 0;
    EXPECT_TRUE(Gained("Boss").empty());
    // 0 and 100 are the two ends where the outcome does not depend on the random draw, so one call
    // is enough for each.
    EXPECT_FALSE(LootAsset::CanSpawnOnChance(0));
    EXPECT_TRUE(LootAsset::CanSpawnOnChance(100));
}

TEST_F(LootAssetTest, TheBagStopsAtItsFirstRefusalQuietly) {
    Item* ore = Define("Ore", 1, 30);
    hero = MakePlayer();
    items->storageMethod = ItemsAsset::StorageMethod::Weight;
    // An ore weighs 30 and the limit is 60. Two fit exactly, the third would make 90 and is
    // refused, so 2 of the 5 arrive. The drop still returns true, as Gained checks.
    hero.bag->maxWeight = 60;
    Table("Vein", {Entry(ore, 0, 5)});
    EXPECT_EQ(Gained("Vein")["Ore"], 2);
    EXPECT_EQ(log->Count(LogLevel::Error) + log->Count(LogLevel::Warning), 0u);
}

TEST_F(LootAssetTest, NothingReachesAPlayerThatIsNotReady) {
    Item* ore = Define("Ore", 10);
    hero = MakePlayer();
    // MakePlayer has set the flag to true, so it is taken back here. The bag component exists, yet
    // the unready player counts as having none. The call still returns true because the table was
    // found; the failure shows in the log.
    Player::IsReady = false;
    Table("Vein", {Entry(ore)});
    EXPECT_TRUE(loot->DropLootToPlayerBag("Vein", nullptr));
    EXPECT_TRUE(hero.bag->items().empty());
    EXPECT_EQ(Logged(LogLevel::Error, "The Player has no Item Bag component to drop loot items into."), 1u);
}

TEST_F(LootAssetTest, AttributesAndEventsReachThePlayer) {
    hero = MakePlayer();
    auto raise = std::make_shared<Loot>();
    raise->type = Loot::LootType::Attribute;
    raise->id = strength->id->Copy();
    // For an attribute the count is the amount added to its value, hence before + 3 below.
    raise->count = 3;
    auto evt = std::make_shared<Loot>();
    evt->type = Loot::LootType::EventTrigger;
    evt->eventName = "Reward";
    evt->param1 = "gold";
    auto s = State("Idle");
    Add(*s, "OnAddCurrencyToBagEvent", "Reward");
    // The script sits on the hero and not on the chest passed as subject, so an event seen here
    // has reached the player.
    Script(hero.object, {s});
    platform::SceneObject* subject = engine->CreateObject("Chest");
    Table("Shrine", {raise, evt});
    const float before = hero.actor->actorClass()->GetAttribute(strength->id)->Value();
    EXPECT_TRUE(loot->DropLoot("Shrine", {}, subject));
    EXPECT_FLOAT_EQ(hero.actor->actorClass()->GetAttribute(strength->id)->Value(), before + 3);
    // One event and not two: the attribute entry in the same table raises none that this script
    // sees.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(IsText("gold")(seen[0].vars.at("param1").second));
}

TEST_F(LootAssetTest, SceneDropsCountTheirDelaysFromEachCall) {
    Item* coin = Define("Coin");
    hero = MakePlayer();
    loot->useRB = true;
    items->lootDropDelay = 0.2f;
    Table("Purse", {Entry(coin, 0, 3)});
    EXPECT_TRUE(loot->DropLoot("Purse", {0, 1, 0}, nullptr));
    // One entry with count 3 makes three drops. The second call gives 3 again and not 6, which
    // shows that the counter restarts with each call and delays do not pile up.
    EXPECT_EQ(LootAsset::dropCount, 3);
    EXPECT_TRUE(loot->DropLoot("Purse", {0, 1, 0}, nullptr));
    EXPECT_EQ(LootAsset::dropCount, 3);

    EXPECT_FALSE(loot->DropLoot("", {}, nullptr));
    EXPECT_FALSE(loot->DropLoot("Nope", {}, nullptr));
    EXPECT_EQ(Logged(LogLevel::Error, "No Loot Table name specified."), 1u);
    EXPECT_EQ(Logged(LogLevel::Error, "The named Loot Table could not be found: Nope"), 1u);
    auto empty = std::make_shared<Loot>();
    Table("Broken", {empty});
    // An entry without an id is reported in the log, but the table itself was found, so the result
    // is true, unlike for a table name that does not exist.
    EXPECT_TRUE(loot->DropLoot("Broken", {}, nullptr));
    EXPECT_EQ(Logged(LogLevel::Error, "No Attribute or Item selected for the reward defined in Loot Table: Broken"), 1u);
}

// The block: from the given point raised by its height offset, or straight
// into the bag; a table that is not there fails the run, not the block.
TEST_F(LootAssetTest, TheDropLootBlockDropsFromItsPointOrIntoTheBag) {
    Item* coin = Define("Coin", 1000);
    hero = MakePlayer();
    loot->useRB = true;
    Table("Purse", {Entry(coin)});
    nyxCirqKit::String_Value name;
    name.value = "Purse";
    nyxCirqKit::Vector3_Value at;
    at.value = {10, 0, 5};
    Loot_Drop_nyxBlock drop;
    // The block keeps pointers to name and at, so both are declared before it and outlive it.
    // Changing name.value later changes what the next Run looks up.
    drop.name = &name;
    drop.pos = &at;
    drop.Created();
    ASSERT_TRUE(drop.blockIsValid);
    ASSERT_EQ(drop.Run(nyxCirqKit::BlockReturn::OK), nyxCirqKit::BlockReturn::OK);
    std::vector<platform::Vector3> dropped;
    for (Item* it : engine->FindObjectsOfType<Item>(true)) {
        // The coin's definition is an Item too. The two conditions leave just the copies made at
        // run time that lie in the scene.
        if (it->isRuntimeItem && it->location == Item::ItemLocation::Scene) dropped.push_back(it->transform().position());
    }
    ASSERT_EQ(dropped.size(), 1u);
    // The point {10, 0, 5} is raised by the block's default offset of 0.5, with x and z unchanged.
    EXPECT_EQ(dropped[0], (platform::Vector3{10, 0.5f, 5}));

    drop.directToBag = true;
    const std::size_t before = hero.bag->items().size();
    EXPECT_EQ(drop.Run(nyxCirqKit::BlockReturn::OK), nyxCirqKit::BlockReturn::OK);
    // The bag holds no coin yet, so the reward becomes a new entry and the size grows by one.
    EXPECT_EQ(hero.bag->items().size(), before + 1);

    name.value = "Nope";
    EXPECT_EQ(drop.Run(nyxCirqKit::BlockReturn::OK), nyxCirqKit::BlockReturn::Error);
    EXPECT_TRUE(drop.blockIsValid);
    const auto errors = log->Messages(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("Error while trying to create loot drops."), std::string::npos) << errors.back();

    Loot_Drop_nyxBlock unnamed;
    // Neither a name nor a point is set here, and Created answers by marking the block invalid.
    unnamed.Created();
    EXPECT_FALSE(unnamed.blockIsValid);
}

}  // namespace
