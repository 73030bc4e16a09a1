// The game's own actors scene, run from the game's content as the game runs
// it (start-up scene first), saved through the session save into the real
// preference store and restored from it.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/nyxUtil.h"
#include "platform/content/Content.h"
#include "platform/store/PreferenceStore.h"
#include "platform/content/SceneLoader.h"
#include "services/LoadSave_PrefStore.h"
#include "rpg/control/ControlTypes.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using S = nyxGame::StatusTowardsOther;

namespace {

const std::string kTownsfolk = "e0f5b79447d344de9a319a1c59558ca0";
const std::string kRaiders = "998a3e6d3d504b778530b32a6497d338";

std::string ContentDir() {
    return (std::filesystem::path(NYX_SOURCE_ROOT) / "game" / "content").string();
}

class ActorContentTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        actorstest::RegisterActorsTestTypes();
        nyxGame::registerControlTypes(platform::Registry::Instance());
        platform::PreferenceStore::SetDataDirectory(data.path());
        content = &engine->AddService<platform::Content>(*engine);
        std::string error;
        ASSERT_TRUE(content->Open(ContentDir(), error)) << error;
        loader = &engine->AddService<platform::SceneLoader>(*engine, *content);
    }
    void TearDown() override {
        engine.reset();
        platform::PreferenceStore::SetDataDirectory("");
        EngineFixture::TearDown();
    }

    // Frames until no scene load and no restore is pending, then the frames
    // the new objects need to start and load.
    void Settle() {
        for (int i = 0; i < 50; ++i) {
            GameGlobal* g = GameGlobal::Instance.Get();
            if (!nyxCommon::nyxUtil::isLoadingLevel() && !(g && g->isSessionRestore)) break;
            Frames(1);
        }
        Frames(3);
    }
    Actor* Find(const std::string& name) {
        platform::SceneObject* o = engine->Find(name);
        return o ? o->GetComponent<Actor>() : nullptr;
    }
    static ActorFaction* Faction(const std::string& id) {
        return ActorFactionManager::Instance()->GetRuntimeById(std::make_shared<nyxCommon::UniqueID>(id));
    }
    static std::vector<std::string> Memberships(const Actor* a) {
        std::vector<std::string> out;
        for (const auto& f : a->factions()) out.push_back(f->ToString());
        return out;
    }

    servicestest::TempDir data;
    platform::Content* content = nullptr;
    platform::SceneLoader* loader = nullptr;
};

TEST_F(ActorContentTest, TwoActorsOfDifferentFactionsAndClassesSurviveASaveAndARestore) {
    ASSERT_TRUE(loader->LoadScene(0));
    Settle();
    ASSERT_TRUE(GameGlobal::HasInstance());
    ASSERT_NE(dynamic_cast<LoadSave_PrefStore*>(GameGlobal::Instance->loadSaveProvider.Get()), nullptr);
    const platform::Content::SceneEntry* scene = content->FindScene("02-actors");
    ASSERT_NE(scene, nullptr);
    nyxCommon::nyxUtil::LoadLevel(scene->index);
    Settle();

    Actor* guard = Find("Guard");
    const uint64_t guardId = guard ? guard->instanceId() : 0;
    Actor* raider = Find("Raider");
    ASSERT_NE(guard, nullptr);
    ASSERT_NE(raider, nullptr);
    ASSERT_NE(guard->actorClass(), nullptr);
    ASSERT_NE(raider->actorClass(), nullptr);
    EXPECT_EQ(guard->actorClass()->ToString(), "Warrior");
    EXPECT_EQ(raider->actorClass()->ToString(), "Rogue");
    EXPECT_EQ(guard->actorClass()->currLevel(), 3);
    EXPECT_EQ(guard->actorClass()->HP()->Value(), 44);
    EXPECT_EQ(raider->actorClass()->HP()->Value(), 25);
    EXPECT_EQ(Memberships(guard), std::vector<std::string>{"Townsfolk"});
    EXPECT_EQ(Memberships(raider), std::vector<std::string>{"Raiders"});
    EXPECT_EQ(guard->HighestStatusToTarget(raider), S::Hostile);
    EXPECT_EQ(raider->HighestStatusToTarget(guard), S::Neutral);

    // Play: the guard gains levels and takes a wound, the raiders make peace
    // and the raider joins the town.
    ActorClass* cls = guard->actorClass();
    cls->XP()->SetBaseValue(cls->LevelToXP(5));
    cls->HP()->SetConsumableValue(13, nullptr);
    raider->actorClass()->HP()->SetConsumableValue(4, nullptr);
    raider->JoinFaction(std::make_shared<nyxCommon::UniqueID>(kTownsfolk), false);
    Faction(kRaiders)->SetStatusTowards(*Faction(kTownsfolk), S::Friendly);
    Faction(kTownsfolk)->SetFactionVarValue("reputation", platform::Variant(int32_t(42)), *Faction(kRaiders));
    Frames(1);
    // The start-up waits on the language screen here, so no slot is active yet.
    GameGlobal::SetActiveSaveSlot(0);
    ASSERT_TRUE(GameGlobal::SaveGameSession());

    // What was saved is read back from the disk, not from memory.
    platform::PreferenceStore::SetDataDirectory(data.path());

    // After the save the guard dies and the town turns on the raiders again.
    guard->Kill();
    Faction(kRaiders)->SetStatusTowards(*Faction(kTownsfolk), S::Hostile);
    Frames(2);
    ASSERT_TRUE(guard->inDeathLoop);

    ASSERT_TRUE(GameGlobal::LoadGameSession());
    Settle();
    Actor* guardBack = Find("Guard");
    Actor* raiderBack = Find("Raider");
    ASSERT_NE(guardBack, nullptr);
    ASSERT_NE(raiderBack, nullptr);
    // A new object (its memory may be the old one's).
    EXPECT_NE(guardBack->instanceId(), guardId);
    ASSERT_NE(guardBack->actorClass(), nullptr);
    ASSERT_NE(raiderBack->actorClass(), nullptr);
    EXPECT_EQ(guardBack->actorClass()->ToString(), "Warrior");
    EXPECT_EQ(raiderBack->actorClass()->ToString(), "Rogue");
    EXPECT_EQ(guardBack->actorClass()->currLevel(), 5);
    EXPECT_EQ(guardBack->actorClass()->HP()->Value(), 48);
    EXPECT_EQ(guardBack->actorClass()->HP()->ConsumableValue(), 13);
    EXPECT_FALSE(guardBack->inDeathLoop);
    EXPECT_EQ(raiderBack->actorClass()->HP()->ConsumableValue(), 4);
    EXPECT_EQ(Memberships(guardBack), std::vector<std::string>{"Townsfolk"});
    EXPECT_EQ(Memberships(raiderBack), (std::vector<std::string>{"Raiders", "Townsfolk"}));
    EXPECT_EQ(Faction(kRaiders)->GetStatusTowards(*Faction(kTownsfolk)), S::Friendly);
    EXPECT_EQ(*Faction(kTownsfolk)->GetFactionVarValue("reputation", *Faction(kRaiders)).Get<int32_t>(), 42);
    EXPECT_EQ(raiderBack->HighestStatusToTarget(guardBack), S::Friendly);
    EXPECT_EQ(guardBack->HighestStatusToTarget(raiderBack), S::Hostile);  // the town still hates raiders
    Frames(5);
    EXPECT_NE(Find("Guard"), nullptr);
    // The actors' content reads cleanly, and nothing of theirs complained.
    for (const auto& e : content->errors()) ADD_FAILURE() << e;
    for (auto level : {platform::LogLevel::Error, platform::LogLevel::Warning}) {
        for (const auto& e : log->Messages(level)) {
            EXPECT_EQ(e.find("Actor"), std::string::npos) << e;
            EXPECT_EQ(e.find("Faction"), std::string::npos) << e;
        }
    }
}

}  // namespace
