// Copies of item definitions in the scene, in bags and on characters: how
// they are made and dropped, how the player picks them up, and how dropped
// copies are saved and recreated.
#include <gtest/gtest.h>

#include "foundation/nyxUtil.h"
#include "rpg/items/DistanceBasedActivation.h"
#include "rpg/items/ItemInScene.h"
#include "services/FallToFloor.h"
#include "services/PersistableObject.h"
#include "tests/rpg/items/ItemsTestUtil.h"

using namespace nyxGame;
using itemstest::ItemsFixture;
using platform::LogLevel;
using Location = Item::ItemLocation;

namespace {

// Makes copies of definitions through Item::CreateItem for the scene, a bag or a character and
// checks the object, its art, its pickup and its saved record. A copy is made from the definition
// as it is at that moment, so tests change the definition before they drop it. Part of the setup
// happens at once and part in the first frames, such as shedding art and adding the pickup target,
// which is why checks on children come after Frames. Pickup tests also need a player, from
// MakePlayer or built by hand.
class ItemSceneTest : public ItemsFixture {
protected:
    // The simplest drop: the optional placement, push and delay arguments are left at their
    // defaults, so the copy stays where it is asked to be.
    Item* Drop(Item* def, platform::Vector3 at = {}) {
        return Item::CreateItem(def->blueprintId, Location::Scene, at, {}, nullptr);
    }
    static platform::SceneObject* Child(Item* it, const char* name) { return it->gameObject().FindChild(name); }
};

TEST_F(ItemSceneTest, AnUnknownDefinitionMakesNoCopy) {
    // A fresh ID belongs to no definition. The caller gets null and one logged error, so results
    // of CreateItem have to be checked where the ID may be unknown.
    EXPECT_EQ(Item::CreateItem(nyxCommon::UniqueID::Create(), Location::Scene, {}, {}, nullptr), nullptr);
    EXPECT_EQ(Logged(LogLevel::Error,
                     "[CreateItemInScene] An Item with the specified ItemBlueprint ID does not exist in the database."),
              1u);
}

TEST_F(ItemSceneTest, ASceneCopyShowsItsFloorArtAndIsRecordedForTheNextLoad) {
    Item* sword = Define("Sword");
    Item* it = Drop(sword, {2, 0, 3});
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->objectName(), "Sword");
    EXPECT_EQ(it->gameObject().parent()->name(), "Items");
    EXPECT_TRUE(it->isRuntimeItem);
    EXPECT_TRUE(it->blueprintId == sword->blueprintId);
    auto* persist = it->GetComponent<PersistableObject>();
    ASSERT_NE(persist, nullptr);
    // A dropped item must come back where it lay and stay gone once destroyed; its scale and
    // active state are not recorded.
    EXPECT_TRUE(persist->persistPosition && persist->persistRotation && persist->persistDestroyedState);
    EXPECT_FALSE(persist->persistScale || persist->persistActiveState);
    // The copy's key is among those to create when this level loads, and that holds before a
    // single frame has run.
    EXPECT_NE(global->PendingKeys().GetMergedCreateLoadKeys(nyxCommon::nyxUtil::loadedLevel(), "").find(persist->id->KeyText()), std::string::npos);
    // The floor and held art are sorted out in this frame, so the children can only be checked
    // after it.
    Frames(1);

    platform::SceneObject* floor = Child(it, "Floor");
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(Child(it, "Held"), nullptr);
    // Layer, trigger and ItemInScene all sit on the floor art, not on the item object, so that
    // child is what the player targets.
    EXPECT_EQ(floor->layer(), GameGlobal::LayerMapping::nyxItem);
    EXPECT_TRUE(floor->GetComponent<platform::Collider>()->isTrigger);
    auto* target = floor->GetComponent<ItemInScene>();
    ASSERT_NE(target, nullptr);
    // The target points back to the item, which is how an interaction with the floor art reaches
    // the copy.
    EXPECT_EQ(target->owner.Get(), it);
    EXPECT_EQ(target->TargetableType(), Targetable::Type::Item);
    EXPECT_FALSE(target->MustFaceToInteract());
    EXPECT_EQ(target->zRadius, 0);
    // No automatic pickup distance: the component switches itself off.
    EXPECT_FALSE(it->enabled());
}

TEST_F(ItemSceneTest, BagAndEquippedCopiesShedWhatTheyDoNotShow) {
    Item* sword = Define("Sword");
    Item* inBag = Item::CreateItem(sword->blueprintId, Location::Bag, {}, {}, nullptr);
    Item* worn = Item::CreateItem(sword->blueprintId, Location::Equipped, {}, {}, nullptr);
    Define("Ring")->heldArt = nullptr;
    // The ring was defined last, so it is the back of the database list and its ID can be read
    // from there.
    Item* ring = Item::CreateItem(items->itemFabs.back()->GetComponent<Item>()->blueprintId, Location::Equipped, {}, {},
                                  nullptr);
    Frames(2);
    // A bag copy is switched off and keeps neither art child, and it has no record of its own as a
    // scene object.
    EXPECT_FALSE(inBag->gameObject().activeSelf());
    EXPECT_TRUE(inBag->gameObject().children().empty());
    EXPECT_EQ(inBag->GetComponent<PersistableObject>(), nullptr);
    EXPECT_EQ(Child(worn, "Floor"), nullptr);
    platform::SceneObject* held = Child(worn, "Held");
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(held->activeSelf());
    // The collider is taken off the held art, so a worn item does not collide.
    EXPECT_EQ(held->GetComponent<platform::Collider>(), nullptr);
    // Without held art the item is worn unseen.
    EXPECT_EQ(Child(ring, "Floor"), nullptr);
    // Missing held art is allowed, so it must not be logged as an error.
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(ItemSceneTest, MisbuiltBlueprintsAreRepairedAtStart) {
    Item* sword = Define("Sword");
    // Both mistakes are made on the definition before the drop, a collider on the item object and
    // none on its floor art, so the copy inherits them.
    sword->gameObject().AddComponent<platform::BoxCollider>();
    platform::SceneObject* floor = sword->floorArt.Get();
    floor->GetComponents<platform::Collider>();
    // The collider has to be gone at once, because the copy is made right after this.
    engine->DestroyNow(floor->GetComponent<platform::Collider>());
    Item* it = Drop(sword);
    Frames(1);
    EXPECT_EQ(it->GetComponent<platform::Collider>(), nullptr);
    // The collider added in its place must be a trigger, the same as on a properly built floor
    // model.
    auto* added = Child(it, "Floor")->GetComponent<platform::BoxCollider>();
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->isTrigger);
    EXPECT_EQ(Logged(LogLevel::Warning,
                     "You should not place a collider on the Item object. The Item's Floor model object should have a "
                     "collider set as a trigger. Now Destroying the collider on the Item object."),
              1u);
    EXPECT_EQ(Logged(LogLevel::Warning,
                     "The Item's Floor model object should have a collider on it. Adding a default one now."),
              1u);
}

TEST_F(ItemSceneTest, DropsArePlacedOrPushedOneAfterAnother) {
    Item* coin = Define("Coin");
    // Nothing below: the placed drop lands 1.5 under the asked height.
    Item* placed = Item::CreateItem(coin->blueprintId, Location::Scene, {0, 4, 0}, {}, nullptr, true, {}, 0, false);
    // 4 - 1.5 = 2.5.
    EXPECT_FLOAT_EQ(placed->transform().position().y, 2.5f);
    platform::Vector3 p = placed->transform().position();
    // The drop is scattered around the asked point, at most 1 away on the ground. The comparison
    // uses squares, with a little slack for rounding.
    EXPECT_LE(p.x * p.x + p.z * p.z, 1.0001f);

    // The wait is the drop's index times this delay: 0, 0.3 and 0.6 seconds for the three coins.
    items->lootDropDelay = 0.3f;
    std::vector<Item*> popped;
    for (int32_t i = 0; i < 3; ++i) {
        popped.push_back(
            Item::CreateItem(coin->blueprintId, Location::Scene, {}, {}, nullptr, true, {1, 0, 0}, i, true));
    }
    auto shown = [&] {
        int n = 0;
        for (Item* it : popped) n += it->gameObject().activeSelf();
        return n;
    };
    // Even the coin with index 0 is hidden until a frame has run.
    EXPECT_EQ(shown(), 0);
    Frames(1);
    EXPECT_EQ(shown(), 1);
    EXPECT_NE(popped[0]->GetComponent<FallToFloor>(), nullptr);
    // Frames last 0.1 s. After four of them 0.4 s have passed the 0.3 of the second coin but not
    // the 0.6 of the third, and three more make 0.7.
    Frames(3);  // 0.4 s
    EXPECT_EQ(shown(), 2);
    Frames(3);
    EXPECT_EQ(shown(), 3);
    const auto* fall = popped[2]->GetComponent<FallToFloor>();
    ASSERT_NE(fall, nullptr);
    // A direction was given, so the push follows it and is not left to chance.
    EXPECT_FALSE(fall->giveRandomPush);
    EXPECT_FLOAT_EQ(fall->forwardVelocity.y, 2);
    // Sideways speed varies between about 1.8 and 2.5 and may be spread over x and z, so its
    // length is checked and not a single axis. The upward part is fixed at 2.
    const float flat = std::sqrt(fall->forwardVelocity.x * fall->forwardVelocity.x +
                                 fall->forwardVelocity.z * fall->forwardVelocity.z);
    EXPECT_GE(flat, 1.79f);
    EXPECT_LE(flat, 2.51f);
}

TEST_F(ItemSceneTest, WalkingNearPicksUpOnlyOnceThePlayerIsReady) {
    Item* potion = Define("Potion");
    // With a reach of 2, the copy at distance 1 is inside and the one at 5 is outside.
    potion->autoPickupDist = 2;
    Hero hero = MakePlayer();
    Player::IsReady = false;
    // This copy is destroyed when it is picked up. The Ref then turns false, where a raw pointer
    // would dangle; the far copy stays, so a raw pointer will do for it.
    platform::Ref<Item> near = Drop(potion, {1, 0, 0});
    Item* far = Drop(potion, {5, 0, 0});
    // Ten frames next to the player without a pickup show that the ready flag holds it back, not a
    // lack of time.
    Frames(10);
    EXPECT_TRUE(near->gameObject().activeSelf());
    EXPECT_TRUE(hero.bag->items().empty());
    Player::IsReady = true;
    Frames(2);
    EXPECT_EQ(hero.bag->ItemCount(potion), 1);
    EXPECT_TRUE(far->gameObject().activeInHierarchy());
    EXPECT_FALSE(near);
}

TEST_F(ItemSceneTest, OnlyThePlayersInteractionPicksUp) {
    Item* potion = Define("Potion");
    Hero hero = MakePlayer();
    // No pickup distance is set, so nothing but an interaction can take this copy.
    Item* it = Drop(potion, {6, 0, 0});
    Frames(1);
    auto* target = Child(it, "Floor")->GetComponent<ItemInScene>();
    platform::SceneObject* npc = engine->CreateObject("Npc");
    auto* other = npc->AddComponent<actorstest::ScriptedController>();
    // The message carries the controller that interacts. This one is not the player's, so the item
    // keeps its owner link and the bag stays empty.
    Child(it, "Floor")->SendMessage("OnInteract", platform::Variant(static_cast<platform::Object*>(other)));
    Frames(1);
    EXPECT_TRUE(hero.bag->items().empty());
    EXPECT_NE(target->owner.Get(), nullptr);
    Child(it, "Floor")->SendMessage("OnInteract", platform::Variant(static_cast<platform::Object*>(hero.controller)));
    // Checked without a frame in between: the pickup happens within the message.
    EXPECT_EQ(hero.bag->ItemCount(potion), 1);
}

TEST_F(ItemSceneTest, CurrencyGivesFromTheRangeOrItsLowerBound) {
    Item* coins = Define("Coins");
    coins->isCurrency = true;
    Hero hero = MakePlayer();
    coins->minCurrency = 5;
    coins->maxCurrency = 10;
    // The amount is drawn at random with the upper bound left out, so 5 to 10 gives 5 to 9. Forty
    // draws make a value outside that range likely to be noticed.
    for (int i = 0; i < 40; ++i) {
        // The balance adds up over the draws, so each one is measured against the value just
        // before it.
        const int32_t before = hero.bag->currency();
        Drop(coins)->PerformPickup();
        const int32_t got = hero.bag->currency() - before;
        EXPECT_GE(got, 5);
        EXPECT_LE(got, 9);
    }
    // With an upper bound equal to the lower one or below it there is nothing to draw from, and
    // both 5 and 2 give the lower bound, 5.
    for (int32_t max : {5, 2}) {
        coins->maxCurrency = max;
        const int32_t before = hero.bag->currency();
        Drop(coins)->PerformPickup();
        EXPECT_EQ(hero.bag->currency() - before, 5);
    }
}

TEST_F(ItemSceneTest, PickupWithoutAPlayerBagLeavesTheItem) {
    Item* potion = Define("Potion");
    platform::SceneObject* o = engine->CreateObject("Bagless");
    auto* c = o->AddComponent<actorstest::ScriptedController>();
    // The player is put together by hand because MakePlayer would supply a bag.
    c->player = true;
    Player::Instance = c;
    Player::IsReady = true;
    Item* it = Drop(potion);
    it->PerformPickup();
    Frames(1);
    // After a frame the copy is still there: a pickup that cannot deliver must not destroy the
    // item.
    EXPECT_NE(it->owner(), nullptr);
    EXPECT_EQ(Logged(LogLevel::Error,
                     "Item pickup can only be performed if the player object has an ItemBag component on it."),
              1u);
}

// It is listed for the next load at once, so its record must be there at
// once too: a save in the frame of the drop (a block saving on a kill that
// dropped loot) would otherwise list a copy with no definition to make.
TEST_F(ItemSceneTest, ACopyIsRecordedWholeTheMomentItIsDropped) {
    Item* sword = Define("Sword");
    Item* it = Drop(sword, {4, 0, 2});
    const std::string key = it->GetComponent<PersistableObject>()->Key();
    // No Frames call comes before this check. The record under the key plus ".it" holds the
    // definition's ID, which is what a load needs to make the copy.
    EXPECT_EQ(GameGlobal::GetStringKey(key + ".it", ""), sword->blueprintId->KeyText());

    Item::LoadCreate(key);
    Frames(3);
    std::vector<Item*> copies;
    for (Item* i : engine->FindObjectsOfType<Item>()) {
        // The original is still in the scene beside the recreated copy, so it has to be left out,
        // along with items that are not runtime copies.
        if (i != it && i->isRuntimeItem) copies.push_back(i);
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0]->blueprintId == sword->blueprintId);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(ItemSceneTest, ADroppedCopyIsSavedRecreatedAndForgottenOnceTaken) {
    Item* sword = Define("Sword");
    WithCounter(sword, 3);
    Item* it = Drop(sword, {4, 0, 2});
    Frames(2);
    // 8 differs from the definition's 3, so the recreated copy can only show it by reading the
    // saved state.
    it->cirq->SetLocalVarValue("charges", platform::Variant(int32_t(8)), true);
    auto* persist = it->GetComponent<PersistableObject>();
    const std::string key = persist->Key();
    persist->Save(platform::Variant(), {});
    EXPECT_EQ(GameGlobal::GetStringKey(key + ".it", ""), sword->blueprintId->KeyText());

    Item::LoadCreate(key);
    Frames(3);
    std::vector<Item*> copies;
    for (Item* i : engine->FindObjectsOfType<Item>()) {
        if (i != it && i->isRuntimeItem) copies.push_back(i);
    }
    ASSERT_EQ(copies.size(), 1u);
    Item* back = copies[0];
    // The new copy takes over the old key, so later saves and the removal below act on the same
    // record and do not start a second one.
    EXPECT_EQ(back->GetComponent<PersistableObject>()->Key(), key);
    EXPECT_EQ(back->transform().position(), (platform::Vector3{4, 0, 2}));
    EXPECT_EQ(Counter(back), 8);

    // Taken by the player: no record is left to bring it back.
    MakePlayer();
    back->PerformPickup();
    // The default "none" tells a missing record from one that is stored but empty.
    EXPECT_EQ(GameGlobal::GetStringKey(key + ".it", "none"), "none");
    // The key must leave the level's list as well; if it stayed, the next load would try to create
    // a copy that has no record.
    EXPECT_EQ(global->PendingKeys().GetMergedCreateLoadKeys(nyxCommon::nyxUtil::loadedLevel(), "").find(key), std::string::npos);

    // A key without a record creates nothing and logs one error, which names the full key with its
    // ".it" ending.
    Item::LoadCreate("no-such-key");
    EXPECT_EQ(Logged(LogLevel::Error,
                     "Failed to create Item from saved data. The Item's definition ID could not be read: no-such-key.it"),
              1u);
}

}  // namespace
