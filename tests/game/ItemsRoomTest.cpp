// The items scene run headless as the game runs it: the stand-in player
// walks to each item lying on the floor and picks it up, equips the sword
// from its bag (held under the warrior's tagged weapon grip), drops the
// chest's loot table on the floor, drops a potion back, sorts its bag and
// puts the potion on its action bar; the hero's program hears each item, bag
// and equipment event in order, and a saved room comes back as it was. The
// picture, docs/screens/items.png, was taken with
//   murkhall --headless --frames 480 --scene 04-items --screenshot docs/screens/items.png

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/nyxUtil.h"
#include "game/Game.h"
#include "game/ItemCollector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderComponents.h"
#include "rpg/items/EquipmentSlots.h"
#include "rpg/items/Item.h"
#include "rpg/items/ItemBag.h"
#include "rpg/items/ItemsAsset.h"
#include "rpg/skills/SkillsAsset.h"
#include "services/FallToFloor.h"
#include "services/GameGlobal.h"
#include "tests/game/GameOptionsForTests.h"

namespace {

murkhall::GameOptions RoomOptions(const std::string& dataName) {
    murkhall::GameOptions options = gametest::FreshHeadlessOptions(dataName);
    options.scene = "04-items";
    return options;
}

bool IsItemLine(const std::string& m) {
    for (const char* head : {"Bag: ", "Equipment: ", "Loot: "}) {
        if (m.rfind(head, 0) == 0) return true;
    }
    return false;
}

murkhall::ItemCollector* Collector(murkhall::Game& game) {
    platform::SceneObject* hero = game.engine().Find("Hero");
    return hero ? hero->GetComponent<murkhall::ItemCollector>() : nullptr;
}

// Runs the room until the hero has dropped the chest's loot, then the loot's own frames.
void PlayUntilTheLootIsDropped(murkhall::Game& game) {
    for (int frame = 0; frame < 1100; ++frame) {
        game.Run(1);
        if (murkhall::ItemCollector* c = Collector(game); c && c->lootDropped()) break;
    }
    game.Run(5);
}

// The copies lying in the scene that were made while playing.
std::vector<nyxGame::Item*> DroppedCopies(murkhall::Game& game) {
    std::vector<nyxGame::Item*> out;
    for (nyxGame::Item* it : game.engine().FindObjectsOfType<nyxGame::Item>()) {
        if (it->location == nyxGame::Item::ItemLocation::Scene && it->isRuntimeItem) out.push_back(it);
    }
    return out;
}

TEST(ItemsRoomTest, TheHeroPicksUpEquipsAndDropsLootAndItsProgramHearsItInOrder) {
    platform::LogCapture log;
    murkhall::Game game(RoomOptions("murkhall-items-data"));
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;

    for (int frame = 0; frame < 200 && !game.engine().Find("Iron Sword"); ++frame) game.Run(1);
    // Copies made later carry the same names: hold on to the ones lying there.
    std::vector<platform::Ref<platform::SceneObject>> lying;
    for (const char* name : {"Iron Sword", "Healing Potion", "Second Potion", "Gold Coins"}) {
        lying.emplace_back(game.engine().Find(name));
        ASSERT_TRUE(lying.back()) << name;
    }
    platform::SceneObject* hero = nullptr;
    for (int frame = 0; frame < 900; ++frame) {
        game.Run(1);
        hero = game.engine().Find("Hero");
        auto* collector = hero ? hero->GetComponent<murkhall::ItemCollector>() : nullptr;
        if (collector && collector->lootDropped()) break;
    }
    ASSERT_NE(game.engine().activeScene(), nullptr);
    EXPECT_EQ(game.engine().activeScene()->name, "04-items");
    ASSERT_NE(hero, nullptr);
    auto* collector = hero->GetComponent<murkhall::ItemCollector>();
    ASSERT_TRUE(collector->equipped());
    ASSERT_TRUE(collector->lootDropped());
    game.Run(5);  // the loot's own frames

    // Everything on the floor was taken.
    for (const auto& item : lying) EXPECT_FALSE(item);
    // The bag: two potions stacked, the coins as currency, the sword gone to the hand.
    auto* bag = hero->GetComponent<nyxGame::ItemBag>();
    ASSERT_EQ(bag->items().size(), 1u);
    EXPECT_EQ(bag->items()[0]->item->ToString(), "Healing Potion");
    EXPECT_EQ(bag->items()[0]->stack, 2);
    EXPECT_EQ(bag->currency(), 5);
    EXPECT_FLOAT_EQ(bag->currWeight(), 1.0f);

    // The sword is held under the model's weapon grip, its held art shown and
    // the model's own sword put away.
    auto* equipment = hero->GetComponent<nyxGame::EquipmentSlots>();
    nyxGame::Item* sword = equipment->ItemInSlot("Weapon");
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->ToString(), "Iron Sword");
    EXPECT_EQ(sword->location, nyxGame::Item::ItemLocation::Equipped);
    platform::SceneObject* grip = sword->gameObject().parent();
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->name(), "Weapon Grip");
    EXPECT_TRUE(grip->CompareTag("EquipSlot Weapon"));
    EXPECT_EQ(grip->parent()->name(), "Hand_R");
    ASSERT_TRUE(sword->heldArt);
    EXPECT_TRUE(sword->heldArt->activeInHierarchy());
    EXPECT_FALSE(sword->floorArt);
    EXPECT_FALSE(grip->parent()->FindChild("Sword")->activeSelf());

    // The chest's table: one of its first group (two potions or the coins),
    // the bow, and neither staff (one has no chance, one wants a higher level).
    std::vector<std::string> dropped;
    for (nyxGame::Item* it : game.engine().FindObjectsOfType<nyxGame::Item>()) {
        if (it->location == nyxGame::Item::ItemLocation::Scene && it->isRuntimeItem) dropped.push_back(it->ToString());
    }
    std::sort(dropped.begin(), dropped.end());
    const std::vector<std::string> potions = {"Healing Potion", "Healing Potion", "Yew Bow"};
    const std::vector<std::string> coins = {"Gold Coins", "Yew Bow"};
    EXPECT_TRUE(dropped == potions || dropped == coins) << ::testing::PrintToString(dropped);

    std::vector<std::string> lines;
    for (const std::string& m : log.Messages(platform::LogLevel::Info)) {
        if (IsItemLine(m)) lines.push_back(m);
    }
    const std::vector<std::string> want = {
        "Bag: added Iron Sword",
        "Bag: added Healing Potion",
        // The second potion joins the first one's stack, and is told too.
        "Bag: added Healing Potion",
        "Bag: currency + 5",
        // Equipping copies the sword to the hand, then takes it from the bag.
        "Bag: removed Iron Sword",
        "Equipment: equipped Iron Sword",
        "Loot: dropped from the chest",
    };
    EXPECT_EQ(lines, want);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning) + log.Count(platform::LogLevel::Error) +
                  log.Count(platform::LogLevel::Exception),
              0u)
        << (log.Messages().empty() ? "" : log.Messages().back());
    game.Stop();
}

// The floor's top is at height 0 and reaches 7 each way; the chest stands on it.
TEST(ItemsRoomTest, TheChestsLootLiesOnTheFloorInTheCamerasView) {
    murkhall::Game game(RoomOptions("murkhall-items-loot-data"));
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    PlayUntilTheLootIsDropped(game);
    ASSERT_TRUE(Collector(game) && Collector(game)->lootDropped());

    const std::vector<nyxGame::Item*> dropped = DroppedCopies(game);
    ASSERT_FALSE(dropped.empty());
    for (nyxGame::Item* it : dropped) {
        SCOPED_TRACE(it->ToString());
        const platform::Vector3 at = it->transform().position();
        EXPECT_NEAR(at.y, 0.0f, 0.05f);
        EXPECT_LT(std::abs(at.x), 7.0f);
        EXPECT_LT(std::abs(at.z), 7.0f);
        ASSERT_TRUE(it->floorArt);
        EXPECT_TRUE(it->floorArt->activeInHierarchy());
        const auto renderers = it->floorArt->GetComponentsInChildren<platform::MeshRenderer>();
        ASSERT_FALSE(renderers.empty());
        for (const platform::MeshRenderer* r : renderers) {
            EXPECT_TRUE(r->isVisible());
            // Above the floor's top, where the camera sees it, not inside the floor.
            EXPECT_GT(r->bounds().max().y, 0.0f);
        }
    }
    game.Stop();
}

// What the room holds that a save must give back: readable lines, and places.
struct RoomState {
    std::vector<std::string> bag;        // name, stack and cell of each entry, in list order
    std::string purse;                   // currency and weight
    std::vector<std::string> equipment;  // slot, item, where it is held and what shows
    std::vector<std::string> bar;        // the action slots that hold something
    std::vector<std::string> lying;      // the items in the scene, by name
    std::vector<platform::Vector3> places;  // where each of them lies
    platform::Vector3 hero;                 // where the hero stands
};

// Saved places are kept to the millimetre.
void ExpectSamePlaces(const std::vector<platform::Vector3>& got, const std::vector<platform::Vector3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_LT((got[i] - want[i]).Magnitude(), 2e-3f)
            << i << ": (" << got[i].x << ", " << got[i].y << ", " << got[i].z << ") want (" << want[i].x << ", "
            << want[i].y << ", " << want[i].z << ")";
    }
}

RoomState ReadRoom(murkhall::Game& game) {
    RoomState s;
    platform::SceneObject* hero = game.engine().Find("Hero");
    if (!hero) return s;
    s.hero = hero->transform().position();
    auto* bag = hero->GetComponent<nyxGame::ItemBag>();
    for (const nyxGame::ItemInBagPtr& e : bag->items()) {
        s.bag.push_back((e->item ? e->item->ToString() : "-") + " x" + std::to_string(e->stack) + " @" +
                        std::to_string(e->slot));
    }
    s.purse = std::to_string(bag->currency()) + " coins, weight " + std::to_string(bag->currWeight());
    auto* equipment = hero->GetComponent<nyxGame::EquipmentSlots>();
    for (const nyxGame::EquippedItemPtr& e : equipment->items()) {
        const nyxGame::Item* it = e->item.Get();
        if (!it) continue;
        const platform::SceneObject* holder = it->gameObject().parent();
        std::string line = std::to_string(e->slot) + ": " + it->ToString();
        if (holder) {
            line += " under " + (holder->parent() ? holder->parent()->name() + "/" : "") + holder->name() + " [" +
                    holder->tag() + "]";
        }
        line += it->heldArt && it->heldArt->activeInHierarchy() ? ", held art shown" : ", no held art";
        s.equipment.push_back(line);
    }
    auto* collector = hero->GetComponent<murkhall::ItemCollector>();
    if (const platform::SceneObject* own = collector->sheathed.Get()) {
        s.equipment.push_back(own->activeInHierarchy() ? "own sword shown" : "own sword put away");
    }
    nyxGame::ActionSlots& bar = collector->actionSlots();
    for (const nyxGame::ActionSlots::SlotPtr& slot : bar.slots) {
        if (slot->type == nyxGame::ActionSlots::SlotType::None) continue;
        s.bar.push_back(std::to_string(slot->idx) +
                        (slot->type == nyxGame::ActionSlots::SlotType::Skill ? ": skill " : ": item ") +
                        slot->id->KeyText());
    }
    std::vector<std::pair<std::string, platform::Vector3>> lying;
    for (nyxGame::Item* it : game.engine().FindObjectsOfType<nyxGame::Item>()) {
        if (it->location != nyxGame::Item::ItemLocation::Scene) continue;
        lying.emplace_back(it->ToString() + (it->isRuntimeItem ? " (dropped)" : ""), it->transform().position());
    }
    std::sort(lying.begin(), lying.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second.x < b.second.x;
    });
    for (const auto& [name, at] : lying) {
        s.lying.push_back(name);
        s.places.push_back(at);
    }
    return s;
}

// Runs until no scene load and no restore is pending, then the frames the
// room's objects take to start, load and announce what they hold.
void Settle(murkhall::Game& game) {
    for (int frame = 0; frame < 300; ++frame) {
        nyxGame::GameGlobal* g = nyxGame::GameGlobal::Instance.Get();
        if (!nyxCommon::nyxUtil::isLoadingLevel() && !(g && g->isSessionRestore)) break;
        game.Run(1);
    }
    game.Run(10);
}

TEST(ItemsRoomTest, AfterASaveAndAReloadTheBagEquipmentActionSlotsAndFloorAreAsSaved) {
    platform::LogCapture log;
    murkhall::Game game(RoomOptions("murkhall-items-save-data"));
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    PlayUntilTheLootIsDropped(game);
    const std::vector<nyxGame::Item*> loot = DroppedCopies(game);
    // Then the hero drops a potion back, sorts the bag and puts what it
    // holds first on its bar, and the potion comes to rest.
    for (int frame = 0; frame < 600 && !(Collector(game) && Collector(game)->finished()); ++frame) game.Run(1);
    ASSERT_TRUE(Collector(game)->finished());
    for (int frame = 0; frame < 600 && !game.engine().FindObjectsOfType<nyxGame::FallToFloor>().empty(); ++frame) {
        game.Run(1);
    }
    EXPECT_TRUE(game.engine().FindObjectsOfType<nyxGame::FallToFloor>().empty());
    platform::Ref<platform::SceneObject> droppedBack;
    for (nyxGame::Item* it : DroppedCopies(game)) {
        if (std::find(loot.begin(), loot.end(), it) == loot.end()) droppedBack = &it->gameObject();
    }
    ASSERT_TRUE(droppedBack);
    EXPECT_EQ(droppedBack->name(), "Healing Potion");

    using IdentBy = nyxGame::nyxGameObjectIdentifyingType;
    nyxGame::ItemsAsset* db = nyxGame::ItemsAsset::Instance();
    const nyxCommon::UniqueIDPtr potion = db->GetDefinition("potion", IdentBy::ident)->blueprintId;
    const nyxCommon::UniqueIDPtr bow = db->GetDefinition("bow", IdentBy::ident)->blueprintId;
    const nyxCommon::UniqueIDPtr cleave =
        nyxGame::SkillsAsset::Instance()->GetDefinitionUniqueId("cleave", IdentBy::ident);
    ASSERT_TRUE(cleave && !cleave->IsEmpty());
    Collector(game)->actionSlots().EquipSkill(2, cleave);

    const RoomState saved = ReadRoom(game);
    // One potion left of the two, moved down to the first cell by the sort.
    EXPECT_EQ(saved.bag, std::vector<std::string>{"Healing Potion x1 @0"});
    EXPECT_EQ(saved.purse, "5 coins, weight 0.500000");
    EXPECT_EQ(saved.equipment, (std::vector<std::string>{
                                   "0: Iron Sword under Hand_R/Weapon Grip [EquipSlot Weapon], held art shown",
                                   "own sword put away"}));
    ASSERT_EQ(saved.bar.size(), 2u);
    EXPECT_EQ(saved.bar[1], "2: skill " + cleave->KeyText());
    EXPECT_EQ(saved.bar[0], "0: item " + potion->KeyText());
    // Only copies made in play lie about: the chest's loot and the potion
    // dropped back; every item put in the room was taken.
    ASSERT_EQ(saved.lying.size(), loot.size() + 1);
    for (const std::string& name : saved.lying) EXPECT_NE(name.find(" (dropped)"), std::string::npos) << name;
    // On the floor, not in it nor under it.
    for (const platform::Vector3& at : saved.places) EXPECT_NEAR(at.y, 0.0f, 0.05f);

    nyxGame::GameGlobal::SetActiveSaveSlot(0);
    ASSERT_TRUE(nyxGame::GameGlobal::SaveGameSession());

    // Everything changes after the save: the bag fills, the sword goes, the
    // bar is redone, the dropped potion is taken away, a bow is dropped and
    // the hero walks off.
    {
        platform::SceneObject* hero = game.engine().Find("Hero");
        auto* bag = hero->GetComponent<nyxGame::ItemBag>();
        bag->AddItemToBag(db->GetDefinition(potion), 3, -1);
        bag->AddItemToBag(db->GetDefinition(bow), -1);
        bag->AddCurrency(40);
        ASSERT_TRUE(hero->GetComponent<nyxGame::EquipmentSlots>()->UnEquipItem(
            "Weapon", nyxGame::ItemBag::ItemDropOption::alwaysDestroy));
        nyxGame::ActionSlots& bar = Collector(game)->actionSlots();
        bar.ClearSlot(0);
        bar.ClearSlot(2);
        bar.EquipItem(1, bow);
        game.engine().Destroy(droppedBack.Get());
        nyxGame::Item::CreateItem(bow, nyxGame::Item::ItemLocation::Scene, {-2, 0, 2}, {}, nullptr);
        hero->transform().SetPosition({-3, 0, 3});
        game.Run(5);
    }
    const RoomState changed = ReadRoom(game);
    EXPECT_NE(changed.bag, saved.bag);
    EXPECT_NE(changed.purse, saved.purse);
    EXPECT_NE(changed.equipment, saved.equipment);
    EXPECT_NE(changed.bar, saved.bar);
    EXPECT_NE(changed.lying, saved.lying);
    EXPECT_GT((changed.hero - saved.hero).Magnitude(), 1.0f);

    ASSERT_TRUE(nyxGame::GameGlobal::LoadGameSession());
    Settle(game);
    ASSERT_NE(game.engine().activeScene(), nullptr);
    EXPECT_EQ(game.engine().activeScene()->name, "04-items");
    const RoomState restored = ReadRoom(game);
    EXPECT_EQ(restored.bag, saved.bag);
    EXPECT_EQ(restored.purse, saved.purse);
    EXPECT_EQ(restored.equipment, saved.equipment);
    EXPECT_EQ(restored.bar, saved.bar);
    EXPECT_EQ(restored.lying, saved.lying);
    ExpectSamePlaces(restored.places, saved.places);
    ExpectSamePlaces({restored.hero}, {saved.hero});
    // The hero goes on from where it was: no second loot, nothing taken again.
    game.Run(120);
    EXPECT_EQ(ReadRoom(game).lying, saved.lying);
    EXPECT_EQ(ReadRoom(game).bag, saved.bag);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning) + log.Count(platform::LogLevel::Error) +
                  log.Count(platform::LogLevel::Exception),
              0u)
        << (log.Messages().empty() ? "" : log.Messages().back());
    game.Stop();
}

}  // namespace
