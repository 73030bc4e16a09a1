// The bag: stacking, weight and grid limits, removal, use, sorting, currency
// and the events it raises.
#include <gtest/gtest.h>

#include <limits>

#include "cirq/CommonEvents.h"
#include "services/PersistableObject.h"
#include "tests/rpg/items/ItemsTestUtil.h"

using namespace nyxGame;
using itemstest::ItemsFixture;
using Drop = ItemBag::ItemDropOption;
using Method = ItemsAsset::StorageMethod;
using platform::LogLevel;

namespace {

// Fills and empties an ItemBag on a chest and checks its entries, slots, weight and currency. A
// test calls Bag first: it sets the storage method on the shared items asset and stores the new
// bag in the field that Slots and the test bodies read. A second call leaves the old chest in the
// scene and moves on to a new, empty one. When adding, -1 as slot lets the bag choose, and a
// number before it is the count of units.
class ItemBagTest : public ItemsFixture {
protected:
    ItemBag* Bag(Method method) {
        items->storageMethod = method;
        platform::SceneObject* o = engine->CreateObject("Chest");
        o->transform().SetPosition({3, 0, 0});
        bag = o->AddComponent<ItemBag>();
        Frames(1);
        return bag;
    }
    // hSlots counts columns and vSlots rows. They are set on the definition, so this has to happen
    // before a copy is added.
    Item* Sized(const std::string& name, int32_t h, int32_t v) {
        Item* it = Define(name);
        it->hSlots = h;
        it->vSlots = v;
        return it;
    }
    // Slots come out in the order of the bag's list, not sorted, so the expected vectors check
    // list order as well. It needs a bag made by Bag.
    std::vector<int32_t> Slots() const {
        std::vector<int32_t> out;
        for (const auto& e : bag->items()) out.push_back(e->slot);
        return out;
    }
    ItemBag* bag = nullptr;
};

TEST_F(ItemBagTest, WeightAcceptsAnExactFillAndNoMore) {
    Bag(Method::Weight);
    // One unit per stack at weight 50: two reach the limit of 100 exactly, a third would make 150.
    Item* anvil = Define("Anvil", 1, 50);
    EXPECT_TRUE(bag->AddItemToBag(anvil, -1));
    EXPECT_TRUE(bag->AddItemToBag(anvil, -1));
    EXPECT_FALSE(bag->AddItemToBag(anvil, -1));
    EXPECT_TRUE(bag->IsFull());
    EXPECT_FLOAT_EQ(bag->currWeight(), 100);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 1}));
    bag->ChangeMaxWeightBy(10);
    EXPECT_FLOAT_EQ(bag->maxWeight, 110);
    // Every held copy lives switched off under the bag's holder.
    for (const auto& e : bag->items()) EXPECT_EQ(e->item->gameObject().parent(), bag->bagTR.Get());
}

TEST_F(ItemBagTest, StackingFollowsMaxStackAndTheSameDefinitionRule) {
    struct Case {
        int32_t maxStack;
        bool multi;
        bool forced;
        int32_t units;
        std::vector<int32_t> stacks;  // the entries' stacks after adding
    };
    // With a stack limit of 5, six units become {5, 1}, or just {5} when a second stack of the
    // same item is not allowed; the units that did fit are kept. Forced stacking ignores the
    // limit, so eight units form one stack.
    const Case cases[] = {
        {5, true, false, 6, {5, 1}},
        {5, false, false, 6, {5}},
        {1, true, false, 2, {1, 1}},
        {1, false, false, 2, {1}},
        {5, true, true, 8, {8}},
    };
    for (const Case& c : cases) {
        Bag(Method::Unlimited);
        bag->allowMultiStackSame = c.multi;
        bag->forcedStacking = c.forced;
        Item* arrow = Define("Arrow", c.maxStack);
        // The result is not asserted here because two of the cases cannot place all their units.
        bag->AddItemToBag(arrow, c.units, -1);
        std::vector<int32_t> stacks;
        for (const auto& e : bag->items()) stacks.push_back(e->stack);
        EXPECT_EQ(stacks, c.stacks) << c.maxStack << " " << c.multi << " " << c.forced;
        // The ban on a second stack applies per definition, so a different item still gets in.
        EXPECT_TRUE(bag->AddItemToBag(Define("Other"), -1));
    }
}

TEST_F(ItemBagTest, GridSlotsFitFootprintsAndTestEveryCell) {
    Bag(Method::Slots);
    Item* wide = Sized("Wide", 2, 1);
    Item* tall = Sized("Tall", 1, 2);
    Item* three = Sized("Three", 3, 1);
    Item* one = Sized("One", 1, 1);
    // The grid has 10 columns and 5 rows, slot = row * 10 + column. Filling 0 to 39 leaves only
    // the last row, 40 to 49, open.
    for (int32_t s = 0; s < 40; ++s) ASSERT_TRUE(bag->AddItemToBag(one, s));
    EXPECT_EQ(bag->FindBagSlotFor(*wide), 40);
    EXPECT_EQ(bag->FindBagSlotFor(*tall), -1);  // rows 4 and 5: past the grid
    // Freeing 31 gives the tall item 31 and, one row down, 41.
    bag->RemoveItemFromBag(31, Drop::andDestroy, false);
    EXPECT_EQ(bag->FindBagSlotFor(*tall), 31);
    // 38 and 39 would be followed by 40, which is the start of the next row, so three cells in one
    // row are first found at 40. In addition, 39 is still taken.
    bag->RemoveItemFromBag(38, Drop::andDestroy, false);
    EXPECT_EQ(bag->FindBagSlotFor(*three), 40);  // column 8 leaves two cells
    // A big item whose corner is free but whose other cells are not.
    Item* square = Sized("Square", 2, 2);
    // A 2 by 2 item at 20 needs 20, 21, 30 and 31. Only 20 and 31 are free, so testing the corner
    // alone would give a wrong fit.
    bag->RemoveItemFromBag(20, Drop::andDestroy, false);
    EXPECT_NE(bag->FindBagSlotFor(*square), 20);
    EXPECT_TRUE(bag->AddItemToBag(wide, -1));
    // Not at 20, 31 or 38, whose right neighbours are taken.
    EXPECT_EQ(bag->items().back()->spanSlots, (std::vector<int32_t>{40, 41}));
    // 41 is not the entry's own slot but is covered by its footprint, so it counts as taken. A
    // slot off the grid, such as 50, is reported as not open too.
    EXPECT_FALSE(bag->BagSlotIsOpen(41));
    EXPECT_FALSE(bag->BagSlotIsOpen(50));
}

TEST_F(ItemBagTest, ForcedSlotsMustBeFreeAndOnTheGrid) {
    Bag(Method::Slots);
    Item* one = Define("One");
    EXPECT_TRUE(bag->AddItemToBag(one, 10));
    EXPECT_FALSE(bag->AddItemToBag(one, 10));  // taken
    EXPECT_TRUE(bag->AddItemToBag(one, 50));   // off the grid: chosen instead
    // A forced slot that is on the grid but taken is refused, while one off the grid falls back to
    // the first open slot, here 0.
    EXPECT_EQ(Slots(), (std::vector<int32_t>{10, 0}));
    Item* wide = Sized("Wide", 2, 1);
    EXPECT_FALSE(bag->AddItemToBag(wide, 9));   // runs past the row
    // The footprint is 11 and 12, right beside the item at 10.
    EXPECT_TRUE(bag->AddItemToBag(wide, 11));
    EXPECT_FALSE(bag->AddItemToBag(one, 12));  // under the wide item
}

TEST_F(ItemBagTest, RemovingDropsOrDestroysAndAFailedDropChangesNothing) {
    Bag(Method::Weight);
    Item* gem = Define("Gem", 3, 2);
    WithCounter(gem, 4);
    Item* axe = Define("Axe", 1, 10);
    WithCounter(axe, 4);
    bag->AddItemToBag(gem, 2, -1);
    bag->AddItemToBag(axe, -1);
    Frames(1);
    // The entry's own copy gets the value 9, unlike the definition's 4, so the dropped item can
    // only show 9 if the state travels with it.
    ItemInBagPtr axes = bag->FindItem(axe);
    axes->item->cirq->SetLocalVarValue("charges", platform::Variant(int32_t(9)));
    EXPECT_TRUE(bag->RemoveItemFromBag(gem, Drop::andDestroy, true));
    EXPECT_EQ(bag->ItemCount(gem), 1);
    // Two gems and an axe weigh 2 * 2 + 10 = 14. True as last argument takes a single unit from
    // the stack, which leaves 12.
    EXPECT_FLOAT_EQ(bag->currWeight(), 12);

    EXPECT_TRUE(bag->RemoveItemFromBag(axes, Drop::toScene, true));
    EXPECT_FALSE(bag->HasItem(axe));
    Item* dropped = nullptr;
    for (Item* i : engine->FindObjectsOfType<Item>()) {
        if (i->location == Item::ItemLocation::Scene && i->isRuntimeItem) dropped = i;
    }
    ASSERT_NE(dropped, nullptr);
    // The chest stands at height 0, so the drop appears about 1.5 above it.
    EXPECT_NEAR(dropped->transform().position().y, 1.5f, 0.01f);
    EXPECT_EQ(Counter(dropped), 9);

    // The definition is gone from the database: no scene copy, the unit stays.
    items->itemFabs.erase(items->itemFabs.begin());
    EXPECT_FALSE(bag->RemoveItemFromBag(gem, Drop::toScene, true));
    EXPECT_EQ(bag->ItemCount(gem), 1);
    // 12 minus the axe's 10. The failed drop must not have taken the gem's 2 off as well.
    EXPECT_FLOAT_EQ(bag->currWeight(), 2);
    // Neither an empty pointer nor an entry that this bag does not hold may be removed.
    EXPECT_FALSE(bag->RemoveItemFromBag(ItemInBagPtr{}, Drop::andDestroy, true));
    EXPECT_FALSE(bag->RemoveItemFromBag(std::make_shared<ItemInBag>(), Drop::andDestroy, true));
}

TEST_F(ItemBagTest, SortCompactsInListOrderAndSlotCountIsTheHighestSlot) {
    Bag(Method::Weight);
    Item* one = Define("One");
    // The list order is 5, 3, 8. Sort numbers the entries along that list; numbering them by their
    // old slots would read {1, 0, 2}.
    for (int32_t s : {5, 3, 8}) bag->AddItemToBag(one, s);
    bag->Sort();
    EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(bag->maxSlotSaveHelper, 2);
    // Two more items take slots 3 and 4. GetSlotCount then gives 4 although the bag holds five
    // entries.
    for (int32_t s = 3; s < 5; ++s) bag->AddItemToBag(one, -1);
    EXPECT_EQ(bag->GetSlotCount(), 4);
    bag->autoSortOnAddRemove = true;
    // Slots 0, 2, 3 and 4 remain and are closed up without a call to Sort.
    bag->RemoveItemFromBag(1, Drop::andDestroy, false);
    EXPECT_EQ(Slots(), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(ItemBagTest, CurrencyCountsMagnitudesAndSaturates) {
    Bag(Method::Unlimited);
    bag->AddCurrency(-30);
    EXPECT_EQ(bag->currency(), 30);
    // Asking for more than the balance takes nothing: the next removal still starts from 30 and
    // leaves 20.
    EXPECT_FALSE(bag->RemoveCurrency(31));
    EXPECT_TRUE(bag->RemoveCurrency(-10));
    EXPECT_EQ(bag->currency(), 20);
    EXPECT_TRUE(bag->HasCurrencyAmount(-5));
    bag->AddCurrency(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(bag->currency(), std::numeric_limits<int32_t>::max());
    // The smallest int32 has no positive counterpart in 32 bits, so taking its magnitude must not
    // overflow, and the balance stays at the maximum.
    bag->AddCurrency(std::numeric_limits<int32_t>::min());
    EXPECT_EQ(bag->currency(), std::numeric_limits<int32_t>::max());
}

TEST_F(ItemBagTest, UsingRaisesAndConsumes) {
    Bag(Method::Unlimited);
    Item* potion = Define("Potion", 5);
    potion->consumeOnUse = true;
    bag->AddItemToBag(potion, 2, -1);
    // Use by ID takes one of two units, use by slot takes the last one and with it the entry, and
    // use by definition then finds nothing and returns false.
    EXPECT_TRUE(bag->UseItem(potion->blueprintId));
    EXPECT_EQ(bag->ItemCount(potion), 1);
    EXPECT_TRUE(bag->UseItem(0));
    EXPECT_FALSE(bag->UseItem(potion));
    EXPECT_TRUE(bag->FindItemEntry(potion->blueprintId).IsNone());
}

}  // namespace
