/*
 * Sets up the scene that the item tests share. SetUp registers the item types, then creates the
 * item, loot and marker assets and lists them in the settings; the helpers build definitions and a
 * player on top. Define appends to the item database, so a definition's position follows the order
 * of the calls, and WithCounter extends a definition already made. MakePlayer runs frames, so
 * whatever the player should meet in them has to be prepared before it. The ready flag and the
 * drop counter are static and are reset here, as they would otherwise carry over between tests.
 */
#pragma once
// The actors' fixture with the item, loot and marker settings listed, item
// definitions made as blueprints (a floor art child with a collider, a held
// art child), and a player: a character with a bag and equipment slots,
// registered as the player and ready.

#include <memory>
#include <string>

#include "cirq/nyxCirq.h"
#include "platform/physics/Collider.h"
#include "rpg/actors/Player.h"
#include "rpg/items/EquipmentSlots.h"
#include "rpg/items/Item.h"
#include "rpg/items/ItemBag.h"
#include "rpg/items/ItemsAsset.h"
#include "rpg/items/ItemsTypes.h"
#include "rpg/items/LootAsset.h"
#include "rpg/items/MarkersAsset.h"
#include "tests/rpg/actors/ActorsTestUtil.h"
#include "tests/rpg/actors/RpgEventsTestUtil.h"

namespace itemstest {

class ItemsFixture : public rpgeventstest::RpgEventsFixture {
protected:
    void SetUp() override {
        RpgEventsFixture::SetUp();
        nyxGame::registerItemsTypes(platform::Registry::Instance());
        items = engine->AddAsset<nyxGame::ItemsAsset>("Items");
        loot = engine->AddAsset<nyxGame::LootAsset>("Loot");
        markers = engine->AddAsset<nyxGame::MarkersAsset>("Markers");
        settings->AddAsset(items);
        settings->AddAsset(loot);
        settings->AddAsset(markers);
        // These values are the baseline for a test: storage without a limit and no pick-up
        // distance. A test that needs another storage method sets it after this SetUp has run.
        items->autoPickItemDisableDistance = 0;
        items->storageMethod = nyxGame::ItemsAsset::StorageMethod::Unlimited;
        // The order gives the slot indices: Weapon is slot 0 and Head is slot 1.
        items->equipSlots = {"Weapon", "Head"};
        nyxGame::LootAsset::dropCount = 0;
    }
    void TearDown() override {
        nyxGame::Player::IsReady = false;
        RpgEventsFixture::TearDown();
    }

    // A definition blueprint listed in the database.
    nyxGame::Item* Define(const std::string& screenName, int32_t maxStack = 1, float weight = 0) {
        platform::SceneObject* fab = engine->CreateBlueprint(screenName + " Fab");
        platform::SceneObject* floor = engine->CreateBlueprint("Floor");
        floor->SetParent(fab, false);
        floor->AddComponent<platform::SphereCollider>();
        platform::SceneObject* held = engine->CreateBlueprint("Held");
        held->SetParent(fab, false);
        held->AddComponent<platform::BoxCollider>();
        // The held art starts switched off, so a new definition shows its floor art.
        held->SetActive(false);
        auto* it = fab->AddComponent<nyxGame::Item>();
        // A fresh id for each call keeps two definitions with the same screen name apart.
        it->blueprintId = nyxCommon::UniqueID::Create();
        it->def->screenName = screenName;
        it->floorArt = floor;
        it->heldArt = held;
        it->maxStack = maxStack;
        it->weight = weight;
        items->itemFabs.emplace_back(fab);
        return it;
    }
    // Gives the definition a program with a persistent integer variable.
    static void WithCounter(nyxGame::Item* it, int32_t value) {
        auto* program = it->gameObject().AddComponent<nyxCirqKit::nyxCirq>();
        auto v = std::make_shared<nyxCirqKit::nyxVar>("charges");
        v->SetInt(value);
        // The counter is marked persistent, which the save tests rely on: they expect it among the
        // stored keys.
        v->persist = true;
        program->vars.push_back(v);
        it->cirq = program;
    }
    static int32_t Counter(nyxGame::Item* it) {
        const platform::Variant v = it->cirq->GetLocalVarValue("charges");
        // -1 stands for "no integer there", so a counter that really holds -1 cannot be told from
        // an absent one.
        return v.Get<int32_t>() ? *v.Get<int32_t>() : -1;
    }

    // Plain pointers that own nothing. A default Hero is all null, so a fixture that keeps one as
    // a member must assign MakePlayer's result before using it.
    struct Hero {
        platform::SceneObject* object = nullptr;
        nyxGame::PersistableObject* persistable = nullptr;
        nyxGame::ItemBag* bag = nullptr;
        nyxGame::EquipmentSlots* equipment = nullptr;
        nyxGame::Actor* actor = nullptr;
        actorstest::ScriptedController* controller = nullptr;
    };

    // The player, started and ready, with a hand tagged for the weapon slot.
    Hero MakePlayer(const std::string& key = "hero") {
        // The class is made on the first call and shared by later ones in the same test. It also
        // serves other characters, but it is null until a player has been made.
        if (!heroClass) heroClass = ClassFab("Hero Class", {Settings(health, 20), Settings(strength, 5)});
        Hero h;
        h.object = engine->CreateObject("Hero");
        h.persistable = h.object->AddComponent<nyxGame::PersistableObject>();
        h.persistable->customKey = key;
        h.persistable->persistPosition = false;
        h.bag = h.object->AddComponent<nyxGame::ItemBag>();
        h.equipment = h.object->AddComponent<nyxGame::EquipmentSlots>();
        h.actor = h.object->AddComponent<nyxGame::Actor>();
        h.actor->classId = heroClass->id->Copy();
        h.controller = h.object->AddComponent<actorstest::ScriptedController>();
        h.controller->player = true;
        platform::SceneObject* hand = engine->CreateObject("Hand_R");
        hand->SetParent(h.object, false);
        hand->transform().SetLocalPosition({0.4f, 1.1f, 0});
        hand->SetTag("EquipSlot Weapon");
        // The player is registered and marked ready before the frames run, so components that ask
        // for the player in their first frames already find this one.
        nyxGame::Player::Instance = h.controller;
        nyxGame::Player::IsReady = true;
        Frames(3);
        return h;
    }

    // How many times the line was logged at that level.
    std::size_t Logged(platform::LogLevel level, const std::string& line) const {
        // Counts lines equal to the whole text; a line that merely contains it does not count.
        const auto lines = log->Messages(level);
        return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), line));
    }

    nyxGame::ItemsAsset* items = nullptr;
    nyxGame::LootAsset* loot = nullptr;
    nyxGame::MarkersAsset* markers = nullptr;
    nyxGame::ActorClass* heroClass = nullptr;
};

}  // namespace itemstest
