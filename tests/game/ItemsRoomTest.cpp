// The items scene run headless as the game runs it: the stand-in player
// walks to each item lying on the floor and picks it up, equips the sword
// from its bag (held under the warrior's tagged weapon grip) and drops the
// chest's loot table on the floor; the hero's program hears each item, bag
// and equipment event in order. The picture, docs/screens/items.png, was taken with
//   murkhall --headless --frames 480 --scene 04-items --screenshot docs/screens/items.png

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/ItemCollector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderComponents.h"
#include "rpg/items/EquipmentSlots.h"
#include "rpg/items/Item.h"
#include "rpg/items/ItemBag.h"
#include "tests/game/GameOptionsForTests.h"

namespace {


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

TEST(ItemSceneTest, TheHeroPicksUpEquipsAndDropsLootAndItsProgramHearsItInOrder) {
    platform::LogCapture log;
    murkhall::GameOptions options = gametest::FreshHeadlessOptions("murkhall-items-data");
    options.scene = "04-items";
    murkhall::Game game(options);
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
    murkhall::GameOptions options = gametest::FreshHeadlessOptions("murkhall-items-loot-data");
    options.scene = "04-items";
    murkhall::Game game(options);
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

}  // namespace
