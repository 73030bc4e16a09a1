// The item database and the marker settings: lookups, and caches that follow
// every change of their blueprints.
#include <gtest/gtest.h>

#include "rpg/items/LocationMarker.h"
#include "tests/rpg/items/ItemsTestUtil.h"

using namespace nyxGame;
using itemstest::ItemsFixture;
using Ident = nyxGameObjectIdentifyingType;

namespace {

class ItemsAssetTest : public ItemsFixture {};

TEST_F(ItemsAssetTest, LookupsByIdTextAndPosition) {
    Item* sword = Define("Sword");
    sword->def->ident = "sword";
    sword->def->shortName = "Swd";
    sword->def->meta = "blade";
    Item* bow = Define("Bow");
    Item* twin = Define("Sword");
    Item* plain = Define("");

    EXPECT_EQ(items->GetDefinition(sword->blueprintId), sword);
    EXPECT_EQ(items->GetDefinitionIdx(bow->blueprintId), 1);
    EXPECT_EQ(items->GetDefinition("sword", Ident::ident), sword);
    EXPECT_EQ(items->GetDefinition("Swd", Ident::shortName), sword);
    EXPECT_EQ(items->GetDefinition("blade", Ident::meta), sword);
    // The first of two equal screen names.
    EXPECT_EQ(items->GetDefinition("Sword", Ident::screenName), sword);
    EXPECT_NE(twin, sword);
    EXPECT_EQ(items->GetDefinition("sword", Ident::screenName), nullptr);  // case matters
    EXPECT_EQ(items->GetDefinition("Sword", static_cast<Ident>(7)), nullptr);
    EXPECT_EQ(items->GetScreenName(bow->blueprintId), "Bow");
    // An empty screen name shows the blueprint's object name.
    EXPECT_EQ(items->GetScreenName(plain->blueprintId), " Fab");
    EXPECT_EQ(items->GetNames(), (std::vector<std::string>{"Sword", "Bow", "Sword", " Fab"}));

    for (const auto& none : {nyxCommon::UniqueID::Empty(), nyxCommon::UniqueIDPtr{}, nyxCommon::UniqueID::Create()}) {
        EXPECT_EQ(items->GetDefinition(none), nullptr);
        EXPECT_EQ(items->GetDefinitionIdx(none), -1);
        EXPECT_EQ(items->GetScreenName(none), "-invalid-");
    }
    EXPECT_EQ(items->GetDefinition("", Ident::screenName), nullptr);
}

TEST_F(ItemsAssetTest, TheCacheFollowsEveryChangeOfTheBlueprints) {
    Item* sword = Define("Sword");
    Item* bow = Define("Bow");
    Item* staff = Define("Staff");
    ASSERT_EQ(items->GetDefinitionIdx(staff->blueprintId), 2);

    // Removed: positions shift on the next lookup.
    items->itemFabs.erase(items->itemFabs.begin());
    EXPECT_EQ(items->GetDefinition(sword->blueprintId), nullptr);
    EXPECT_EQ(items->GetDefinitionIdx(staff->blueprintId), 1);

    // Replaced at the same length: the new blueprint is found, the old one not.
    Item* potion = Define("Potion");
    items->itemFabs.pop_back();
    items->itemFabs[0] = &potion->gameObject();
    EXPECT_EQ(items->GetDefinition(potion->blueprintId), potion);
    EXPECT_EQ(items->GetDefinition(bow->blueprintId), nullptr);
    EXPECT_EQ(items->GetDefinition("Potion", Ident::screenName), potion);

    // A blueprint that loses its Item, or an empty entry, is dropped.
    platform::SceneObject* bare = engine->CreateBlueprint("Bare");
    items->itemFabs.emplace_back(bare);
    items->itemFabs.emplace_back(nullptr);
    EXPECT_TRUE(items->UpdateItemCache());
    EXPECT_EQ(items->itemFabs.size(), 2u);
    engine->DestroyNow(staff);
    EXPECT_EQ(items->GetDefinitionIdx(staff->blueprintId), -1);
    EXPECT_EQ(items->itemFabs.size(), 1u);
}

TEST_F(ItemsAssetTest, FieldRecordsShowInvalidWithoutACachedName) {
    ItemFieldData f;
    f.id = nyxCommon::UniqueID::Create()->KeyText();
    EXPECT_EQ(f.ToString(), "-invalid-");
    EXPECT_TRUE(f.IsValid());
    f.cachedName = "Sword";
    EXPECT_EQ(f.Copy()->ToString(), "Sword");
    EXPECT_FALSE(ItemFieldData().IsValid());
    EXPECT_EQ(EquipSlotData().ToString(), "-invalid-");
    MarkerFieldData m;
    m.id = "x";
    EXPECT_EQ(m.ToString(), "-invalid-");
    EXPECT_TRUE(m.IsValid());
}

TEST_F(ItemsAssetTest, MarkersAreFoundByNameAndIdAfterAnyChange) {
    auto fab = [&](const std::string& name) {
        platform::SceneObject* o = engine->CreateBlueprint(name);
        auto* m = o->AddComponent<Marker>();
        m->id = nyxCommon::UniqueID::Create();
        return m;
    };
    Marker* ring = fab("Ring");
    markers->markerFabs.emplace_back(&ring->gameObject());
    EXPECT_EQ(markers->GetDefinition(ring->id), ring);
    // A blueprint added since is found by name without a lookup by id first.
    Marker* arrow = fab("Arrow");
    markers->markerFabs.emplace_back(&arrow->gameObject());
    EXPECT_EQ(markers->GetDefinition("Arrow"), arrow);
    EXPECT_EQ(markers->GetBlueprint("Arrow"), &arrow->gameObject());
    EXPECT_TRUE(markers->GetDefinitionUniqueId("Arrow") == arrow->id);
    EXPECT_TRUE(markers->GetDefinitionUniqueId(1) == arrow->id);
    EXPECT_TRUE(markers->GetDefinitionUniqueId(2)->IsEmpty());
    EXPECT_TRUE(markers->GetDefinitionUniqueId(-1)->IsEmpty());

    // Swapped at the same length, the new kind is found and the old one is not.
    Marker* twin = fab("Ring");
    markers->markerFabs[1] = &twin->gameObject();
    EXPECT_EQ(markers->GetDefinition(arrow->id), nullptr);
    EXPECT_EQ(markers->GetDefinitionIdx(twin->id), 1);
    // Equal names: the first listed.
    EXPECT_EQ(markers->GetDefinition("Ring"), ring);
    EXPECT_EQ(markers->GetScreenName(twin->id), "Ring");
    EXPECT_EQ(markers->GetScreenName(nyxCommon::UniqueID::Empty()), "-invalid-");
    EXPECT_EQ(markers->GetNames(), (std::vector<std::string>{"Ring", "Ring"}));
    EXPECT_EQ(markers->GetDefinition(""), nullptr);
}

TEST_F(ItemsAssetTest, MissingSettingsAssetsAreReplacedByDefaults) {
    settings->assets.clear();
    EXPECT_NE(ItemsAsset::Instance(), nullptr);
    EXPECT_EQ(Logged(platform::LogLevel::Warning, "Item System Settings not present. Using defaults."), 1u);
    EXPECT_NE(LootAsset::Instance(), nullptr);
    EXPECT_EQ(Logged(platform::LogLevel::Warning, "Loot Tables not defined. Using defaults."), 1u);
    EXPECT_NE(MarkersAsset::Instance(), nullptr);
}

}  // namespace
