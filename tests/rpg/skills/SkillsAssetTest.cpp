// The skills database: lookups by id and by each name, a list that grows
// after the cache was built, blueprints that go away, the names list, the
// picked-skill field value, and the catalogue made when none is listed.
#include <gtest/gtest.h>

#include "tests/rpg/skills/SkillsTestUtil.h"

namespace skillstest {
namespace {

using nyxGame::nyxGameObjectIdentifyingType;

// Adds skill blueprints to the real SkillsAsset that the base fixture lists in the settings, so
// each test reads its definitions back through the catalogue.
class SkillsDatabase : public SkillsFixture {
protected:
    // Derives the other names from the ident: Fab("Slash", "slash") gives "short-slash" and
    // "meta-slash". It appends straight to skillFabs and tells the catalogue nothing, which the
    // tests on a changed list depend on.
    Skill* Fab(const std::string& screenName, const std::string& ident) {
        SceneObject* fab = engine->CreateBlueprint(screenName);
        Skill* s = fab->AddComponent<Skill>();
        s->def->screenName = screenName;
        s->def->ident = ident;
        s->def->shortName = "short-" + ident;
        s->def->meta = "meta-" + ident;
        catalogue->skillFabs.emplace_back(fab);
        return s;
    }
};

TEST_F(SkillsDatabase, LooksDefinitionsUpByIdAndByEachNameFirstInOrderWins) {
    Skill* slash = Fab("Slash", "slash");
    Skill* twin = Fab("Slash", "slash2");
    // The empty entry moves twin from index 1 to 2 until the first lookup drops it;
    // GetDefinitionIdx below expects 1 again.
    catalogue->skillFabs.insert(catalogue->skillFabs.begin() + 1, platform::Ref<SceneObject>());
    EXPECT_EQ(catalogue->GetDefinition(twin->id), twin);
    EXPECT_EQ(catalogue->skillFabs.size(), 2u) << "empty entries are removed when the cache is built";
    EXPECT_EQ(catalogue->GetDefinition(nyxCommon::UniqueID::Empty()), nullptr);
    EXPECT_EQ(catalogue->GetDefinition(nullptr), nullptr);
    struct Row {
        const char* text;
        nyxGameObjectIdentifyingType type;
        Skill* want;
    };
    // Text is matched exactly, and only against the field asked for: "slash" is an ident but no
    // screen name, and "SLASH" differs in case. Both skills are called "Slash", so the earlier one
    // is wanted.
    const std::vector<Row> rows = {
        {"slash2", nyxGameObjectIdentifyingType::ident, twin},
        {"Slash", nyxGameObjectIdentifyingType::screenName, slash},
        {"short-slash2", nyxGameObjectIdentifyingType::shortName, twin},
        {"meta-slash", nyxGameObjectIdentifyingType::meta, slash},
        {"slash", nyxGameObjectIdentifyingType::screenName, nullptr},
        {"SLASH", nyxGameObjectIdentifyingType::ident, nullptr},
        {"", nyxGameObjectIdentifyingType::ident, nullptr},
        {"slash", static_cast<nyxGameObjectIdentifyingType>(7), nullptr},
    };
    for (const Row& r : rows) EXPECT_EQ(catalogue->GetDefinition(r.text, r.type), r.want) << r.text;
    EXPECT_TRUE(catalogue->GetDefinitionUniqueId("slash2", nyxGameObjectIdentifyingType::ident) == twin->id);
    // A miss still gives an id object to dereference, so callers test IsEmpty() and not null.
    EXPECT_TRUE(catalogue->GetDefinitionUniqueId("none", nyxGameObjectIdentifyingType::ident)->IsEmpty());
    EXPECT_EQ(catalogue->GetDefinitionIdx(twin->id), 1);
    EXPECT_EQ(catalogue->GetDefinitionIdx(nyxCommon::UniqueID::Empty()), -1);
    EXPECT_EQ(catalogue->GetBlueprint(slash->id), &slash->gameObject());
    EXPECT_EQ(catalogue->GetScreenName(slash->id), "Slash");
    EXPECT_EQ(catalogue->GetScreenName(nyxCommon::UniqueID::Empty()), "-invalid-");
    EXPECT_EQ(catalogue->GetScreenName(nyxCommon::UniqueID::Create()), "-invalid-");
    EXPECT_EQ(catalogue->GetNames(), (std::vector<std::string>{"Slash", "Slash"}));
}

TEST_F(SkillsDatabase, ACatalogueThatGrewIsReReadByEveryLookup) {
    Fab("Slash", "slash");
    // Builds the cache with one skill. Without this call the next lookup would be the first build
    // and would not show a re-read.
    ASSERT_EQ(catalogue->GetNames().size(), 1u);
    Skill* late = Fab("Parry", "parry");
    EXPECT_EQ(catalogue->GetDefinition("parry", nyxGameObjectIdentifyingType::ident), late) << "names too";
    // Grows the list a second time, so that the lookup by id has to notice the change by itself.
    Skill* later = Fab("Riposte", "riposte");
    EXPECT_EQ(catalogue->GetDefinition(later->id), later);
}

TEST_F(SkillsDatabase, ABlueprintThatWentAwayIsDroppedAtTheNextLookup) {
    Skill* gone = Fab("Slash", "slash");
    Skill* kept = Fab("Parry", "parry");
    // A blueprint without a Skill component keeps its place in the list and adds an empty name.
    catalogue->skillFabs.emplace_back(engine->CreateBlueprint("Not a skill"));
    ASSERT_EQ(catalogue->GetNames().size(), 3u);
    engine->DestroyNow(&gone->gameObject());
    // Only kept may be used from here on, since gone went with its object. With the first entry
    // dropped, kept moves from index 1 to 0.
    EXPECT_EQ(catalogue->GetDefinitionIdx(kept->id), 0);
    EXPECT_EQ(catalogue->GetNames(), (std::vector<std::string>{"Parry", ""}));
    EXPECT_EQ(catalogue->skillFabs.size(), 2u);
}

TEST_F(SkillsDatabase, TheActorLearnsFromItThroughTheCatalogueItSees) {
    Skill* slash = Fab("Slash", "slash");
    EXPECT_EQ(nyxGame::SkillCatalogue::Listed(), catalogue);
    EXPECT_EQ(nyxGame::SkillsAsset::Instance(), catalogue);
    // The actor gets only an id, so it has to find the definition through the listed catalogue.
    EXPECT_NE(heroActor->LearnSkill(slash->id, true, false), nullptr);
    EXPECT_TRUE(heroActor->KnowSkill(slash->id));
}

TEST_F(SkillsDatabase, WithNoneListedAnEmptyOneIsUsedAndReportedOnce) {
    settings->RemoveAsset(catalogue);
    nyxGame::SkillsAsset* made = nyxGame::SkillsAsset::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, catalogue);
    // The second call returns the same object, which keeps the warning count below at one.
    EXPECT_EQ(nyxGame::SkillsAsset::Instance(), made);
    EXPECT_EQ(log->Count(platform::LogLevel::Warning), 1u);
}

TEST(SkillFieldData, CopiesAndNamesThePickedSkill) {
    nyxGame::SkillFieldData f;
    EXPECT_FALSE(f.IsValid());
    EXPECT_EQ(f.ToString(), "-invalid-");
    f.id = "0123456789abcdef0123456789abcdef";
    f.cachedName = "Slash";
    auto c = f.Copy();
    EXPECT_TRUE(c->IsValid());
    EXPECT_EQ(c->id, f.id);
    EXPECT_EQ(c->ToString(), "Slash");
}

}  // namespace
}  // namespace skillstest
