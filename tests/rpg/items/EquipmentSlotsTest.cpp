// Equipment: copies on the tagged holder, what a swap or an unequip does
// with the old item, refusals that change nothing, and saving.
#include <gtest/gtest.h>

#include "tests/rpg/items/ItemsTestUtil.h"

using namespace nyxGame;
using itemstest::ItemsFixture;
using Drop = ItemBag::ItemDropOption;
using platform::LogLevel;

namespace {

// Equips copies of two items on a hero and reads the outcome back from the slots, the hero's bag,
// the scene and the log. SetUp rebuilds sword, axe and hero for each test after the base fixture
// has run, since Define and MakePlayer work on what that fixture sets up. Sword is defined before
// axe, and RefusalsChangeNothing relies on that order when it erases the first database entry. The
// hero has two slots, 0 named "Weapon" and 1 named "Head", and only the first has a tagged holder
// on the character.
class EquipmentSlotsTest : public ItemsFixture {
protected:
    void SetUp() override {
        ItemsFixture::SetUp();
        sword = Define("Sword");
        axe = Define("Axe");
        hero = MakePlayer();
    }
    // Bag copies and worn copies share the blueprintId of a dropped one, so the location test is
    // what tells them apart. Each match adds 1 through the bool.
    std::size_t SceneCopies(const Item* of) const {
        std::size_t n = 0;
        for (Item* i : engine->FindObjectsOfType<Item>(true)) {
            n += i->isRuntimeItem && i->location == Item::ItemLocation::Scene && i->blueprintId == of->blueprintId;
        }
        return n;
    }
    Item* sword = nullptr;
    Item* axe = nullptr;
    Hero hero;
};

TEST_F(EquipmentSlotsTest, TheCopySitsOnTheTaggedHolderOrUnseenUnderEquippedItems) {
    ASSERT_TRUE(hero.equipment->EquipItem(sword, true, Drop::andDestroy) == false);  // no slot in its definition
    // This overload has no slot argument and takes the slot from the item, so setting the field on
    // the definition is enough for the same call to succeed.
    sword->equipSlot = 0;
    ASSERT_TRUE(hero.equipment->EquipItem(sword, true, Drop::andDestroy));
    Item* worn = hero.equipment->ItemInSlot("Weapon");
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(worn->gameObject().parent()->name(), "Hand_R");
    // The position equals that of the hand holder, so the copy sits on it without an offset.
    EXPECT_EQ(worn->transform().position(), (platform::Vector3{0.4f, 1.1f, 0}));
    Frames(1);
    EXPECT_TRUE(worn->gameObject().FindChild("Held")->activeSelf());
    // The question is put with the definition, while the slot holds a separate copy of it, so
    // comparing pointers would not give true here.
    EXPECT_TRUE(hero.equipment->ItemIsEquipped(sword));
    EXPECT_FALSE(hero.equipment->ItemIsEquipped(axe));

    // No object on the hero carries the Head tag. The item is still equipped, but at the origin
    // under the fallback parent, and false as third argument lets the missing holder be logged as
    // an error.
    ASSERT_TRUE(hero.equipment->EquipItem(axe, 1, false, Drop::andDestroy));
    Item* helm = hero.equipment->ItemInSlot(1);
    EXPECT_EQ(helm->gameObject().parent()->name(), "Equipped Items");
    EXPECT_EQ(helm->transform().position(), (platform::Vector3{}));
    EXPECT_EQ(Logged(LogLevel::Error, "[EquipmentSlots] An object with tag [EquipSlot Head] could not be found on the "
                                      "character. Item object could not be equipped."),
              1u);
    // The same missing holder with true as third argument: no second error is logged, so the total
    // stays at 1.
    hero.equipment->EquipItem(sword, 1, true, Drop::alwaysDestroy);
    EXPECT_EQ(log->Count(LogLevel::Error), 1u);
}

TEST_F(EquipmentSlotsTest, ASwapPutsTheOldItemBackOrDropsOrDestroysIt) {
    // A weight of 1 makes the axe too heavy for the bag once the limit drops to 0 below.
    axe->weight = 1;
    hero.equipment->EquipItem(sword, 0, true, Drop::andDestroy);
    // With andDestroy the old item goes to the bag first, and destroying is only the fallback. The
    // one entry left shows that the swap replaced the slot's content.
    ASSERT_TRUE(hero.equipment->EquipItem(axe, 0, true, Drop::andDestroy));
    EXPECT_EQ(hero.bag->ItemCount(sword), 1);
    EXPECT_EQ(hero.equipment->items().size(), 1u);

    // A full bag: destroyed.
    items->storageMethod = ItemsAsset::StorageMethod::Weight;
    // The axe needs 0 + 1 <= 0, which fails, so the swap still succeeds but the axe ends up
    // neither in the bag nor in the scene.
    hero.bag->maxWeight = 0;
    ASSERT_TRUE(hero.equipment->EquipItem(sword, 0, true, Drop::andDestroy));
    EXPECT_EQ(hero.bag->ItemCount(axe), 0);
    EXPECT_EQ(SceneCopies(axe), 0u);

    // Dropped in front even with room in the bag.
    hero.bag->maxWeight = 100;
    ASSERT_TRUE(hero.equipment->EquipItem(axe, 0, true, Drop::alwaysToScene));
    EXPECT_EQ(SceneCopies(sword), 1u);
    EXPECT_EQ(hero.bag->ItemCount(sword), 1);  // only the one put back before
    // With toScene the bag is again tried first. There is room under the limit of 100, so the axe
    // lands there and is not dropped.
    ASSERT_TRUE(hero.equipment->UnEquipItem("Weapon", Drop::toScene));
    EXPECT_EQ(hero.bag->ItemCount(axe), 1);
}

TEST_F(EquipmentSlotsTest, RefusalsChangeNothing) {
    hero.equipment->EquipItem(sword, 0, true, Drop::andDestroy);
    Item* worn = hero.equipment->ItemInSlot(0);

    // An item that cannot be copied does not push the worn one out.
    platform::SceneObject* loose = engine->CreateObject("Loose");
    Item* stray = loose->AddComponent<Item>();
    // A fresh ID matches no definition, so no copy can be made. The copy has to be attempted
    // before the worn item is touched, otherwise the sword would already be in the bag.
    stray->blueprintId = nyxCommon::UniqueID::Create();
    EXPECT_FALSE(hero.equipment->EquipItem(stray, 0, true, Drop::andDestroy));
    EXPECT_EQ(hero.equipment->ItemInSlot(0), worn);
    EXPECT_EQ(hero.bag->ItemCount(sword), 0);

    // A drop that could make no scene copy keeps the item.
    items->itemFabs.erase(items->itemFabs.begin());
    // The erased entry was the sword's definition, which a scene copy is made from. The slot must
    // keep the very same object, not a new copy.
    EXPECT_FALSE(hero.equipment->UnEquipItem(0, Drop::alwaysToScene));
    EXPECT_EQ(hero.equipment->ItemInSlot(0), worn);

    struct Case {
        std::function<bool()> call;
        const char* warning;
    };
    // Slots 0 and 1 exist, so 2 is the first index past the end. The last case turns a null result
    // into false to fit the shared signature.
    const Case cases[] = {
        {[&] { return hero.equipment->EquipItem(axe, 2, true, Drop::andDestroy); },
         "Equipping Item failed. Slot index invalid."},
        {[&] { return hero.equipment->EquipItem(axe, "Feet", true, Drop::andDestroy); },
         "Equipping Item failed. Equip Slot not defined: Feet"},
        {[&] { return hero.equipment->EquipItem(axe, "", true, Drop::andDestroy); },
         "Equipping Item failed. Equip Slot name invalid."},
        {[&] { return hero.equipment->EquipItem(nullptr, 0, true, Drop::andDestroy); },
         "Equipping Item failed. Item invalid."},
        {[&] { return hero.equipment->UnEquipItem(-1, Drop::andDestroy); },
         "UnEquipping Item failed. Slot index invalid."},
        {[&] { return hero.equipment->ItemInSlot("Feet") != nullptr; },
         "Can't find Item in Equip Slots. Equip Slot not defined: Feet"},
    };
    for (const Case& c : cases) {
        // The log keeps growing over the cases, so each one is measured as exactly one more line
        // than before its call.
        const std::size_t before = Logged(LogLevel::Warning, c.warning);
        EXPECT_FALSE(c.call()) << c.warning;
        EXPECT_EQ(Logged(LogLevel::Warning, c.warning), before + 1) << c.warning;
    }
    // Slot 0 was valid until here. With no slots at all, a message of its own is expected and not
    // the one about the index.
    items->equipSlots.clear();
    EXPECT_FALSE(hero.equipment->EquipItem(axe, 0, true, Drop::andDestroy));
    EXPECT_EQ(Logged(LogLevel::Warning, "Equipping Item failed. No equip slots defined."), 1u);
}

TEST_F(EquipmentSlotsTest, LoadRestoresSlotsAndSkipsDuplicatesAndStrangers) {
    // The counter has to be on the definition before the sword is equipped, because the worn copy
    // is made from it.
    WithCounter(sword, 2);
    hero.equipment->EquipItem(sword, 0, true, Drop::andDestroy);
    hero.equipment->EquipItem(axe, 1, true, Drop::andDestroy);
    // 6 is written to the worn copy and differs from the starting 2, so reading 6 after Load
    // proves that the state was saved.
    hero.equipment->ItemInSlot(0)->cirq->SetLocalVarValue("charges", platform::Variant(int32_t(6)));
    hero.equipment->Save("hero");
    const std::string saved = GameGlobal::GetStringKey("hero.equip", "");
    // Each item is stored as its ID, \x1e, the slot index and \x1f. The literals are split because
    // a hex escape takes in all hex digits that follow: "\x1e0" would be one escape.
    EXPECT_EQ(saved, sword->blueprintId->KeyText() + "\x1e" "0\x1f" + axe->blueprintId->KeyText() + "\x1e" "1\x1f");

    hero.equipment->UnEquipItem(0, Drop::alwaysDestroy);
    hero.equipment->Load("hero");
    ASSERT_EQ(hero.equipment->items().size(), 2u);
    EXPECT_EQ(Counter(hero.equipment->ItemInSlot(0)), 6);

    // Four records: the axe in slot 1 is accepted, the sword in 1 finds it taken, the sword in 7
    // is out of range, and an unknown ID asks for slot 0, which is free, so only its definition
    // can be the reason.
    GameGlobal::SetStringKey("hero.equip", axe->blueprintId->KeyText() + "\x1e" "1\x1f" + sword->blueprintId->KeyText() +
                                               "\x1e" "1\x1f" + sword->blueprintId->KeyText() + "\x1e" "7\x1f" +
                                               nyxCommon::UniqueID::Create()->KeyText() + "\x1e" "0\x1f");
    hero.equipment->Load("hero");
    // Load drops what was worn before it reads. Had the old axe stayed in slot 1, the first record
    // would have been refused too and the "already taken" count would be 2.
    ASSERT_EQ(hero.equipment->items().size(), 1u);
    EXPECT_EQ(hero.equipment->ItemInSlot(1)->blueprintId, axe->blueprintId);
    EXPECT_EQ(Logged(LogLevel::Warning, "[EquipmentSlots] Load error: The slot is already taken."), 1u);
    EXPECT_EQ(Logged(LogLevel::Warning, "[EquipmentSlots] Load error: Slot index invalid."), 1u);
    EXPECT_EQ(Logged(LogLevel::Warning, "[EquipmentSlots] Load error: Item definition could not be found."), 1u);
}

}  // namespace
