// The bag's and the equipment's key families through the character's
// persistable object: a save, a change of everything and a load give the
// same keys again, a load replaces what was held, and deleting reaches every
// key a save wrote.
#include <gtest/gtest.h>

#include "services/PersistableObject.h"
#include "tests/rpg/items/ItemsTestUtil.h"

using namespace nyxGame;
using itemstest::ItemsFixture;
using Drop = ItemBag::ItemDropOption;
using platform::LogLevel;

namespace {

// The three definitions differ in stack limit and weight: an arrow stacks to 20 and weighs 1,
// while an axe and a sword each fill a slot and weigh 5 and 4. Axe and sword carry a persistent
// counter, the arrow has none, so arrows in the bag add no variables key.
class ItemsSaveTest : public ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        items->storageMethod = ItemsAsset::StorageMethod::Weight;
        arrow = Define("Arrow", 20, 1);
        axe = Define("Axe", 1, 5);
        WithCounter(axe, 1);
        sword = Define("Sword", 1, 4);
        WithCounter(sword, 1);
        hero = MakePlayer();
    }
    void SaveIntoSlot() {
        // Keys reads the provider's texts, so a save has to be flushed before its result can be
        // compared. The pending keys are cleared last, after the flush has used them.
        hero.persistable->Save(platform::Variant(), {});
        Flush();
        global->PendingKeys().ClearData();
    }
    std::map<std::string, std::string> Keys() const {
        std::map<std::string, std::string> out;
        for (const auto& [k, v] : provider->texts) {
            if (k.find(".hero.bag") != std::string::npos || k.find(".hero.equip") != std::string::npos) out[k] = v;
        }
        return out;
    }
    Item* arrow = nullptr;
    Item* axe = nullptr;
    Item* sword = nullptr;
    Hero hero;
};

TEST_F(ItemsSaveTest, SaveChangeLoadGivesBackEveryKey) {
    // With a stack limit of 20, the 25 arrows become 20 in slot 0 and 5 in slot 1, and the two
    // axes take slots 2 and 3. Slot 3 below is therefore the second axe.
    hero.bag->AddItemToBag(arrow, 25, -1);
    hero.bag->AddItemToBag(axe, 2, -1);
    hero.bag->AddCurrency(120);
    hero.equipment->EquipItem(sword, 0, true, Drop::alwaysDestroy);
    Frames(1);
    hero.bag->GetItemInSlot(3)->item->cirq->SetLocalVarValue("charges", platform::Variant(int32_t(7)));
    hero.equipment->ItemInSlot(0)->cirq->SetLocalVarValue("charges", platform::Variant(int32_t(9)));
    SaveIntoSlot();
    const auto saved = Keys();
    EXPECT_EQ(saved.at("0.1.hero.bag.c"), "120");
    // The literals are split because a hex escape takes in all hex digits that follow it: \x1e1
    // would be read as one escape instead of a separator and the digit 1.
    EXPECT_EQ(saved.at("0.1.hero.bag.3"), "charges\x1e" "1\x1e" "7\x1f");
    EXPECT_EQ(saved.at("0.1.hero.equip.0"), "charges\x1e" "1\x1e" "9\x1f");
    EXPECT_EQ(saved.size(), 6u);  // entries, currency, two axes' and the sword's variables, equipment

    // Everything changes, then the load brings it back.
    hero.bag->RemoveItemFromBag(arrow, Drop::andDestroy, false);
    hero.bag->RemoveItemFromBag(3, Drop::andDestroy, false);
    hero.bag->AddItemToBag(sword, -1);
    hero.bag->RemoveCurrency(100);
    hero.equipment->EquipItem(axe, 0, true, Drop::alwaysDestroy);
    hero.equipment->EquipItem(arrow, 1, true, Drop::alwaysDestroy);
    // 25 arrows at 1 and two axes at 5 make 35. The sword's 4 is left out because it was equipped,
    // not in the bag.
    const float weightBefore = 25 * 1 + 2 * 5;
    hero.bag->Load("hero");
    hero.equipment->Load("hero");
    Frames(1);
    EXPECT_FLOAT_EQ(hero.bag->currWeight(), weightBefore);
    EXPECT_EQ(hero.bag->items().size(), 4u);
    EXPECT_EQ(hero.bag->bagTR->children().size(), 4u);  // the old copies went
    EXPECT_EQ(hero.equipment->items().size(), 1u);
    SaveIntoSlot();
    // Saving once more and comparing the written keys also covers the counters 7 and 9, which the
    // checks on the loaded objects above do not look at.
    EXPECT_EQ(Keys(), saved);

    hero.persistable->DeleteSaveData();
    Flush();
    EXPECT_TRUE(Keys().empty());
}

TEST_F(ItemsSaveTest, AVariablesKeyLeftBehindBySortingIsDeletedAtTheNextSave) {
    hero.bag->AddItemToBag(arrow, -1);
    // The arrow takes slot 0 and the axe is put into slot 4, which leaves a gap for Sort to close.
    hero.bag->AddItemToBag(axe, 0 + 4);
    SaveIntoSlot();
    ASSERT_EQ(Keys().count("0.1.hero.bag.4"), 1u);
    hero.bag->Sort();  // the axe moves to slot 1
    SaveIntoSlot();
    // A variables key is named after the slot, not the item. Once the axe sits in slot 1 no item
    // writes the key of slot 4, so the save itself has to remove it.
    EXPECT_EQ(Keys().count("0.1.hero.bag.4"), 0u);
    EXPECT_EQ(Keys().count("0.1.hero.bag.1"), 1u);
}

TEST_F(ItemsSaveTest, BadRecordsAreSkippedWithAWarning) {
    const std::string a = arrow->blueprintId->KeyText();
    // A record is id, slot, stack. In order: stack 0 is invalid, slot -1 is outside the bag, slot
    // x is no number, 30 arrows load into slot 2, an axe then finds arrows there, and 5 more
    // arrows exceed the stack. That gives the counts 2, 1, 1 and 1 below.
    GameGlobal::SetStringKey("hero.bag", a + "\x1e" "0\x1e" "0\x1f" + a + "\x1e" "-1\x1e" "1\x1f" + a + "\x1e" "x\x1e" "1\x1f" +
                                             a + "\x1e" "2\x1e" "30\x1f" + axe->blueprintId->KeyText() + "\x1e" "2\x1e" "1\x1f" +
                                             a + "\x1e" "2\x1e" "5\x1f");
    hero.bag->Load("hero");
    ASSERT_EQ(hero.bag->items().size(), 1u);
    // A stored stack above the item's limit loads unchanged into an empty slot.
    EXPECT_EQ(hero.bag->items()[0]->stack, 30);
    // 30 arrows at weight 1; the refused records must not add to the weight.
    EXPECT_FLOAT_EQ(hero.bag->currWeight(), 30);
    EXPECT_EQ(Logged(LogLevel::Warning, "[ItemBag] Load error: The stored stack or slot is invalid."), 2u);
    EXPECT_EQ(Logged(LogLevel::Warning, "[ItemBag] Load error: The stored slot is outside the bag."), 1u);
    EXPECT_EQ(Logged(LogLevel::Warning, "[ItemBag] Load error: There is another type of Item in the specified slot."), 1u);
    EXPECT_EQ(Logged(LogLevel::Warning, "[ItemBag] Load error: The stack in the specified slot exceeded."), 1u);
}

}  // namespace
