/*
 * Checks how the attribute and class settings assets are found, searched, copied and read from
 * JSON. Most tests use assets that the fixture lists, while one runs a bare engine to see the
 * defaults that Instance() makes. A lookup with an unknown id answers with a fixed value and logs
 * nothing. The last tests copy or read a class and then call Init with a level, where growth
 * curves turn into attribute values.
 */
#include <gtest/gtest.h>

#include "platform/content/ContentJson.h"
#include "rpg/actors/ActorAttributesAsset.h"
#include "rpg/actors/ActorClassesAsset.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using actorstest::ActorsFixture;

namespace {

class SettingsAssetsTest : public ActorsFixture {};

TEST_F(SettingsAssetsTest, InstancesAreTheListedAssets) {
    EXPECT_EQ(ActorAttributesAsset::Instance(), attributesAsset);
    EXPECT_EQ(ActorClassesAsset::Instance(), classesAsset);
}

// Uses TEST rather than the fixture, so no settings asset is listed and Instance() has to make
// one. The log is declared before the engine, so it is destroyed after it and still stands while
// the engine shuts down.
TEST(SettingsAssetsWithoutGlobal, ADefaultAssetIsMadeAndRemembered) {
    actorstest::RegisterActorsTestTypes();
    platform::LogCapture log;
    platform::Engine engine;
    ActorAttributesAsset* a = ActorAttributesAsset::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->attributes.empty());
    EXPECT_TRUE(IsNoId(a->hpAttribId));
    EXPECT_TRUE(IsNoId(a->xpAttribId));
    // A second call gives the same pointer, so a change made to the default asset by one caller is
    // seen by the next.
    EXPECT_EQ(ActorAttributesAsset::Instance(), a);
    ActorClassesAsset* c = ActorClassesAsset::Instance();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->npcMinDistance, 30);
    EXPECT_EQ(c->npcMaxDistance, 20);
    EXPECT_EQ(c->GetDefinition(nyxCommon::UniqueID::Create()), nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SettingsAssetsTest, AttributeLookupsAnswerNoneMinusOneOrInvalidQuietly) {
    log->Clear();
    // Four ids that match nothing: a null pointer, the empty id, a fresh id that no definition
    // has, and text that is not an id.
    for (const nyxCommon::UniqueIDPtr& id :
         {nyxCommon::UniqueIDPtr(), nyxCommon::UniqueID::Empty(), nyxCommon::UniqueID::Create(),
          std::make_shared<nyxCommon::UniqueID>("not an id")}) {
        EXPECT_EQ(attributesAsset->GetDefinition(id), nullptr);
        EXPECT_EQ(attributesAsset->GetDefinitionIdx(id), -1);
        EXPECT_EQ(attributesAsset->GetScreenName(id), "-invalid-");
    }
    EXPECT_TRUE(log->Entries().empty());

    // Searches with a copy of the id, so the match must go by the id's value and not by the shared
    // pointer.
    EXPECT_EQ(attributesAsset->GetDefinition(strength->id->Copy()), strength);
    // Indexes follow the list order: Health 0, Experience 1, Strength 2.
    EXPECT_EQ(attributesAsset->GetDefinitionIdx(experience->id), 1);
    EXPECT_EQ(attributesAsset->GetScreenName(health->id), "Health");
    EXPECT_EQ(attributesAsset->GetNames(), (std::vector<std::string>{"Health", "Experience", "Strength"}));
}

TEST_F(SettingsAssetsTest, ClassLookupsPassOverBlueprintsWithoutAClassAndFollowNewBlueprints) {
    platform::SceneObject* plain = engine->CreateBlueprint("Rock");
    platform::SceneObject* warriorFab = engine->CreateBlueprint("Warrior");
    auto* warrior = warriorFab->AddComponent<ActorClass>();
    warrior->id = nyxCommon::UniqueID::Create();
    warrior->def->screenName = "Warrior";
    // The rock has no ActorClass but keeps its place in the list, so the warrior's index is 1,
    // while GetNames() leaves the rock out and has "Warrior" at 0. An index into one list does not
    // fit the other.
    classesAsset->classFabs = {plain, warriorFab};

    log->Clear();
    EXPECT_EQ(classesAsset->GetDefinition(nyxCommon::UniqueIDPtr()), nullptr);
    EXPECT_EQ(classesAsset->GetDefinitionIdx(nyxCommon::UniqueID::Empty()), -1);
    EXPECT_EQ(classesAsset->GetBlueprint(nyxCommon::UniqueID::Create()), nullptr);
    EXPECT_EQ(classesAsset->GetScreenName(nyxCommon::UniqueID::Create()), "-invalid-");
    EXPECT_TRUE(log->Entries().empty());

    EXPECT_EQ(classesAsset->GetDefinition(warrior->id), warrior);
    EXPECT_EQ(classesAsset->GetDefinitionIdx(warrior->id), 1);
    EXPECT_EQ(classesAsset->GetBlueprint(warrior->id), warriorFab);
    EXPECT_EQ(classesAsset->GetScreenName(warrior->id), "Warrior");
    EXPECT_EQ(classesAsset->GetNames(), std::vector<std::string>{"Warrior"});

    // A blueprint added later is seen by the next lookup.
    platform::SceneObject* wolfFab = engine->CreateBlueprint("Wolf");
    auto* wolf = wolfFab->AddComponent<ActorClass>();
    wolf->id = nyxCommon::UniqueID::Create();
    wolf->def->screenName = "Wolf";
    classesAsset->classFabs.push_back(wolfFab);
    EXPECT_EQ(classesAsset->GetBlueprint(wolf->id), wolfFab);
    EXPECT_EQ(classesAsset->GetNames(), (std::vector<std::string>{"Warrior", "Wolf"}));
}

TEST_F(SettingsAssetsTest, AClassCopiedFromItsBlueprintHasItsOwnSettings) {
    platform::SceneObject* fab = engine->CreateBlueprint("Warrior");
    auto* blueprint = fab->AddComponent<ActorClass>();
    blueprint->id = nyxCommon::UniqueID::Create();
    auto str = Settings(strength, 3);
    str->canGrow = true;
    // Four levels from 2 to 8 give the values 2, 4, 6, 8 that the copy is checked for below.
    str->growthCurve = std::make_shared<nyxCommon::nyxCurve>(4, 2, 8);
    str->SetNameCache("Strength");
    blueprint->attributesInitData = {Settings(health, 30), str};

    platform::SceneObject* copyObject = engine->Instantiate(*fab);
    auto* copy = copyObject->GetComponent<ActorClass>();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->attributesInitData.size(), 2u);
    // Different pointers show that the settings are cloned with the component; a shared one would
    // let a change on the copy reach its blueprint.
    EXPECT_NE(copy->attributesInitData[1].get(), str.get());
    EXPECT_EQ(copy->attributesInitData[1]->nameCache(), "Strength");
    EXPECT_EQ(copy->attributesInitData[1]->growthCurve->values, (std::vector<int32_t>{2, 4, 6, 8}));
    EXPECT_TRUE(copy->id == blueprint->id);

    // Level 3 takes the third value of the growth curve (2, 4, 6, 8), so Strength is 6 and not its
    // base value 3.
    copy->Init(nullptr, 3);
    EXPECT_EQ(copy->GetAttribute(strength->id)->Value(), 6);
    EXPECT_EQ(str->baseValue, 3);  // the blueprint's settings are untouched
}

TEST_F(SettingsAssetsTest, SettingsAssetsAreReadFromContent) {
    const std::string hp = health->id->KeyText();
    const std::string text = R"({
        "attributes": [
            {"id": {"savedIdent": ")" + hp + R"("}, "def": {"ident": "hp", "screenName": "Vigour"}},
            {"id": {"savedIdent": "00000000000000000000000000000abc"}, "def": {"screenName": "Luck"}}
        ],
        "hpAttribId": {"savedIdent": ")" + hp + R"("}
    })";
    platform::Json j = platform::Json::parse(text);
    auto* asset = engine->AddAsset<ActorAttributesAsset>("Read");
    platform::ContentReader reader(*engine, "attributes.json");
    reader.ReadFields(j, *asset, "fields");
    EXPECT_TRUE(reader.errors().empty()) << (reader.errors().empty() ? "" : reader.errors()[0]);
    ASSERT_EQ(asset->attributes.size(), 2u);
    EXPECT_EQ(asset->GetScreenName(health->id), "Vigour");
    // The text gives no images, so the three slots come from the definition's own defaults.
    EXPECT_EQ(asset->attributes[1]->def->images.size(), 3u);
    EXPECT_TRUE(IsNoId(asset->xpAttribId));

    // The xp curve has one threshold for each of the 10 levels; the health curve has values for
    // levels 1 to 4.
    const std::string classText = R"({
        "maxLevel": 10,
        "xpCurve": {"yMin": 0, "yMax": 900, "values": [0, 100, 200, 300, 400, 500, 600, 700, 800, 900]},
        "attributesInitData": [
            {"id": {"savedIdent": ")" + hp + R"("}, "baseValue": 12, "canGrow": true,
             "growthCurve": {"yMin": 12, "yMax": 30, "values": [12, 18, 24, 30], "easingType": "Quadratic"},
             "nameCache": "Vigour"}
        ],
        "def": {"screenName": "Scout"}
    })";
    auto* cls = engine->CreateObject("Scout")->AddComponent<ActorClass>();
    platform::ContentReader classReader(*engine, "scout.json");
    classReader.ReadFields(platform::Json::parse(classText), *cls, "components[0]");
    EXPECT_TRUE(classReader.errors().empty()) << (classReader.errors().empty() ? "" : classReader.errors()[0]);
    ASSERT_EQ(cls->attributesInitData.size(), 1u);
    EXPECT_EQ(cls->attributesInitData[0]->nameCache(), "Vigour");
    EXPECT_EQ(cls->attributesInitData[0]->growthCurve->easingType, nyxCommon::nyxUtil::EasingType::Quadratic);

    cls->Init(nullptr, 3);
    // Level 3 picks 24 from 12, 18, 24, 30: the listed values are used as they stand, evenly
    // spaced although the easing is Quadratic.
    EXPECT_EQ(cls->HP()->Value(), 24);
    // The text lists health alone, yet XP() can be used after Init. 650 reaches the seven
    // thresholds from 0 to 600 but not 700, which makes level 7.
    cls->XP()->SetBaseValue(650);
    EXPECT_EQ(cls->currLevel(), 7);
    // 5000 lies beyond the last threshold, 900, and the level stops at maxLevel, 10.
    cls->XP()->SetBaseValue(5000);
    EXPECT_EQ(cls->currLevel(), 10);
}

}  // namespace
