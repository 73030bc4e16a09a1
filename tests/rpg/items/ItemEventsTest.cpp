// What bags and equipment tell block programs, and when.
#include <gtest/gtest.h>

#include "tests/rpg/items/ItemsTestUtil.h"

using namespace nyxGame;
using namespace rpgeventstest;
using itemstest::ItemsFixture;
using Drop = ItemBag::ItemDropOption;

namespace {

// Puts a script with event blocks on the object that owns a bag or equipment and checks which
// events reach it, in which order and with which variables. Firings collect in the seen list, and
// tests clear it between steps so that indexes start again at 0. Additions and equips are
// announced two frames late while removals, uses, unequips and currency changes arrive within the
// call, so the number of Frames between steps is part of what is tested.
class ItemEventsTest : public ItemsFixture {
protected:
    // Each pair holds the class of an event block and the name its firing is recorded under. They
    // all sit in one state, so they listen side by side.
    platform::SceneObject* Host(const std::vector<std::pair<const char*, const char*>>& kinds) {
        platform::SceneObject* o = engine->CreateObject("Chest");
        auto s = State("Idle");
        for (const auto& [cls, name] : kinds) Add(*s, cls, name);
        Script(o, {s});
        return o;
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const Seen& s : seen) out.push_back(s.event);
        return out;
    }
};

TEST_F(ItemEventsTest, BagAdditionsArriveTwoFramesLaterAndSkipCopiesGoneMeanwhile) {
    platform::SceneObject* o = Host({{"OnAddItemToBagEvent", "Added"},
                                     {"OnRemoveItemFromBagEvent", "Removed"},
                                     {"OntemUseEvent", "Used"},
                                     {"OnAddCurrencyToBagEvent", "Coins"},
                                     {"OnRemCurrencyFromBagEvent", "Spent"}});
    auto* bag = o->AddComponent<ItemBag>();
    Frames(1);
    Item* potion = Define("Potion");
    ASSERT_TRUE(bag->AddItemToBag(potion, -1));
    Frames(1);
    EXPECT_TRUE(seen.empty());
    Frames(1);
    ASSERT_EQ(Events(), (std::vector<std::string>{"Added"}));
    Item* copy = bag->items()[0]->item.Get();
    // The event names the bag's own copy, not the definition that was passed in, and the chest as
    // owner.
    ExpectVars(seen[0], {{"bagSlot", VariableType::Int, IsInt(0)},
                         {"item", VariableType::AssetObject, Is(copy)},
                         {"owner", VariableType::WorldObject, Is(o)}});

    // Added and removed at once: the removal is told, the addition of a copy
    // that is gone is not.
    seen.clear();
    // Slot 0 still holds the first potion, so this one goes to slot 1 and is taken out again
    // before its two frames have passed.
    bag->AddItemToBag(potion, -1);
    bag->RemoveItemFromBag(1, Drop::andDestroy, true);
    bag->UseItem(0);
    // Four frames are more than the delay of two, so a late addition would have shown up by now.
    Frames(4);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Removed", "Used"}));

    seen.clear();
    // No frame passes before the check: currency is announced at once, and -7 is reported as the
    // amount 7 that was added.
    bag->AddCurrency(-7);
    bag->RemoveCurrency(3);
    ASSERT_EQ(Events(), (std::vector<std::string>{"Coins", "Spent"}));
    ExpectVars(seen[0], {{"amount", VariableType::Int, IsInt(7)}, {"owner", VariableType::WorldObject, Is(o)}});
}

// Removing (or using up) an entry passed straight from items(): the erase
// shifts that vector, and the event must still name the entry removed.
TEST_F(ItemEventsTest, RemovingAnEntryOfTheBagsOwnListTellsThatEntry) {
    platform::SceneObject* o = Host({{"OnRemoveItemFromBagEvent", "Removed"}});
    auto* bag = o->AddComponent<ItemBag>();
    Frames(1);
    Item* sword = Define("Sword");
    Item* potion = Define("Potion");
    potion->consumeOnUse = true;
    bag->AddItemToBag(sword, -1);
    bag->AddItemToBag(potion, -1);
    // Lets the delayed announcements of both additions run out before the removals are examined.
    Frames(3);
    seen.clear();
    // The copy's address is taken first, since after the removal items()[0] is the potion. It is
    // only compared later, not read through.
    Item* swordCopy = bag->items()[0]->item.Get();
    // The argument refers to an element of the list being changed. Read after the erase it would
    // name the potion in slot 1 instead of the sword in slot 0.
    ASSERT_TRUE(bag->RemoveItemFromBag(bag->items()[0], Drop::alwaysDestroy, true));
    ASSERT_EQ(seen.size(), 1u);
    ExpectVars(seen[0], {{"bagSlot", VariableType::Int, IsInt(0)},
                         {"item", VariableType::AssetObject, Is(swordCopy)},
                         {"owner", VariableType::WorldObject, Is(o)}});
    ASSERT_EQ(bag->items().size(), 1u);
    EXPECT_TRUE(bag->HasItem(potion));

    // The last entry: nothing follows it to slide into its place.
    Item* potionCopy = bag->items()[0]->item.Get();
    ASSERT_TRUE(bag->UseItem(bag->items()[0]));
    ASSERT_EQ(seen.size(), 2u);
    // The potion moved to index 0 of the list but kept bag slot 1, and the event reports the slot.
    // Using up the last unit is told as a removal.
    ExpectVars(seen[1], {{"bagSlot", VariableType::Int, IsInt(1)},
                         {"item", VariableType::AssetObject, Is(potionCopy)},
                         {"owner", VariableType::WorldObject, Is(o)}});
    EXPECT_TRUE(bag->items().empty());
}

TEST_F(ItemEventsTest, EquipArrivesTwoFramesLaterAndUnequipAtOnce) {
    Hero hero = MakePlayer();
    auto s = State("Idle");
    Add(*s, "OnEquipItemEvent", "Equipped");
    Add(*s, "OnUnEquipItemEvent", "Unequipped");
    Script(hero.object, {s});
    // MakePlayer has already built the equipment when the script is attached, so its start is run
    // by hand with the script in place.
    hero.equipment->OnStarted();
    Item* sword = Define("Sword");
    Item* axe = Define("Axe");
    ASSERT_TRUE(hero.equipment->EquipItem(sword, 0, true, Drop::alwaysDestroy));
    Frames(2);
    ASSERT_EQ(Events(), (std::vector<std::string>{"Equipped"}));
    ExpectVars(seen[0], {{"equipSlot", VariableType::Int, IsInt(0)},
                         {"item", VariableType::AssetObject, Is(hero.equipment->ItemInSlot(0))},
                         {"owner", VariableType::WorldObject, Is(hero.object)}});
    seen.clear();
    // A swap tells the old item's removal before the new one's arrival.
    ASSERT_TRUE(hero.equipment->EquipItem(axe, "Weapon", true, Drop::alwaysDestroy));
    // The swap in slot 0, addressed here by its name, has told only the removal so far; the axe
    // follows after two frames.
    EXPECT_EQ(Events(), (std::vector<std::string>{"Unequipped"}));
    Frames(2);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Unequipped", "Equipped"}));
    // Equipped and taken off before the announcement: nothing arrives.
    seen.clear();
    // Slot 1 is empty, so no swap adds a removal of its own and the single "Unequipped" belongs to
    // this sword.
    hero.equipment->EquipItem(sword, 1, true, Drop::alwaysDestroy);
    hero.equipment->UnEquipItem(1, Drop::alwaysDestroy);
    Frames(3);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Unequipped"}));
    // An empty slot: true, nothing told.
    seen.clear();
    // The step above emptied the Head slot. Having nothing to take off counts as success, not as a
    // refusal.
    EXPECT_TRUE(hero.equipment->UnEquipItem("Head", Drop::alwaysDestroy));
    EXPECT_TRUE(seen.empty());
}

}  // namespace
