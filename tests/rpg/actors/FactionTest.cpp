// Factions: statuses between actors and towards the player, membership,
// faction variables and the manager's save, load, copy and delete listeners.
#include <gtest/gtest.h>

#include "cirq/nyxCirq.h"
#include "rpg/actors/IFactionEvents.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using actorstest::ActorsFixture;
using platform::LogLevel;
using S = nyxGame::StatusTowardsOther;

namespace {

// Writes down what the factions tell the handler.
class FactionEventsRecorder : public platform::Component, public IFactionEvents {
    NYX_CLASS(FactionEventsRecorder, platform::Component)
public:
    // In the order of the calls. Tests clear it to look at one step alone.
    std::vector<std::string> calls;
    void OnStatusChange(ActorFaction& f, ActorFaction& o, StatusTowardsOther s, int32_t fi, int32_t oi) override {
        // The two indices are written without a gap, so "status Town>Wolves 1 02" means Neutral,
        // from faction 0 towards faction 2.
        calls.push_back("status " + f.ToString() + ">" + o.ToString() + " " + std::to_string(int(s)) + " " +
                        std::to_string(fi) + std::to_string(oi));
    }
    void OnVariableChange(ActorFaction& f, ActorFaction& o, nyxCirqKit::nyxVar& v, int32_t, int32_t) override {
        calls.push_back("var " + f.ToString() + ">" + o.ToString() + " " + v.name + "=" + v.ToString());
    }
};

// SetUp only defines the factions. A test adds the members that should be there from the
// beginning, then calls Start, which makes the runtime factions and fills the pointers to them.
// Saving and loading go through the listener lists in global to the texts in provider, where a
// test can read or replace what is stored.
class FactionTest : public ActorsFixture {
protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        warrior = ClassFab("Warrior", {Settings(health, 20)});
        platform::SceneObject* o = engine->CreateObject("Manager");
        auto* program = o->AddComponent<nyxCirqKit::nyxCirq>();
        // Sits on the manager's own object; after the start the runtime factions have it as their
        // event handler.
        events = o->AddComponent<FactionEventsRecorder>();
        manager = o->AddComponent<ActorFactionManager>();
        manager->cirq = program;
        // Town is wary of wolves; the guard hates them; wolves are wary of the guard.
        manager->definedFactions = {Define("Town", {S::Friendly, S::Friendly, S::Neutral}),
                                    Define("Guard", {S::Friendly, S::Friendly, S::Hostile}),
                                    Define("Wolves", {S::Friendly, S::Neutral, S::Friendly})};
    }

    ActorFactionPtr Define(const std::string& name, std::vector<S> statusTo) {
        auto f = std::make_shared<ActorFaction>();
        f->id = nyxCommon::UniqueID::Create();
        f->def->screenName = name;
        f->statusTo = std::move(statusTo);
        auto rep = std::make_shared<FactionVarList>();
        rep->name = "rep";
        for (int i = 0; i < 3; ++i) {
            auto v = std::make_shared<nyxCirqKit::nyxVar>("rep");
            // Makes the variable an int from the start, which shows in the stored form as type 1.
            v->SetInt(0);
            rep->vars.push_back(v);
        }
        f->varListDef.push_back(rep);
        ids.push_back(f->id->Copy());
        return f;
    }

    void Start() {
        Frames(1);
        // A fatal assertion in a helper returns from the helper only, so after a failure here the
        // test goes on with the three pointers still null.
        ASSERT_EQ(manager->factions.size(), 3u);
        town = manager->factions[0].get();
        guard = manager->factions[1].get();
        wolves = manager->factions[2].get();
    }
    Actor* Member(const std::string& name, std::initializer_list<int> of) {
        Character c = MakeCharacter(name, warrior);
        // Filled in before the next frame, because the actor takes its start factions from this
        // list when it starts up. The numbers are indices in the order of definition.
        for (int i : of) c.actor->startFactions.push_back(ids[static_cast<std::size_t>(i)]->Copy());
        characters[name] = c;
        return c.actor;
    }
    // The "0.1" matches the {0, 1} that Save and Load pass. Indexing creates a missing entry as an
    // empty text, so a test for absence has to use count on the map.
    std::string& Stored(const std::string& key) { return provider->texts["0.1.faction" + key]; }
    void Save() { GameGlobal::InvokeLoadSaveListeners(global->LS_SaveEventListeners, {0, 1}); }
    void Load() { GameGlobal::InvokeLoadSaveListeners(global->LS_LoadEventListeners, {0, 1}); }

    ActorClass* warrior = nullptr;
    FactionEventsRecorder* events = nullptr;
    ActorFactionManager* manager = nullptr;
    std::vector<nyxCommon::UniqueIDPtr> ids;
    ActorFaction* town = nullptr;
    ActorFaction* guard = nullptr;
    ActorFaction* wolves = nullptr;
    std::map<std::string, Character> characters;
};

TEST_F(FactionTest, StartMakesNumberedRuntimeCopiesAndReleasesTheDefinitions) {
    // Keeps the first definition alive after the manager has let go of it, so that it can be
    // compared and looked up below.
    ActorFactionPtr authored = manager->definedFactions[0];
    Start();
    EXPECT_NE(town, authored.get());
    EXPECT_EQ(town->idx(), 0);
    EXPECT_EQ(wolves->idx(), 2);
    EXPECT_EQ(town->eventHandler(), events);
    EXPECT_TRUE(manager->definedFactions.empty());
    EXPECT_EQ(manager->GetDefinitionById(ids[0]), nullptr);
    EXPECT_EQ(manager->GetRuntimeById(ids[1]), guard);
    EXPECT_EQ(manager->GetRuntimeByIdent("Wolves", nyxGameObjectIdentifyingType::screenName), wolves);
    // A definition is still resolved to the index of its runtime copy, although the two are
    // different objects.
    EXPECT_EQ(manager->GetRuntimeIdx(*authored), 0);
    EXPECT_EQ(ActorFactionManager::Instance(), manager);
    // The object was created as "Manager", so the start has renamed it.
    EXPECT_EQ(manager->gameObject().name(), "Factions Manager");
}

// The status of one actor towards another, both ways.
TEST_F(FactionTest, TheMostHostileStatusBetweenAnyTwoFactionsDecides) {
    Actor* loner = Member("Loner", {});
    Actor* hermit = Member("Hermit", {});
    Actor* watchman = Member("Watchman", {0, 1});
    Actor* wolf = Member("Wolf", {2});
    Start();
    Frames(1);  // start factions are joined a frame after start
    ASSERT_EQ(watchman->factions().size(), 2u);
    struct Case {
        Actor* from;
        Actor* to;
        S status;
    };
    // Watchman is in Town and Guard. Towards Wolf these are Neutral and Hostile, so Hostile wins;
    // the other way Wolves is Friendly to Town and Neutral to Guard, which gives Neutral. An actor
    // without factions is Friendly in both directions.
    const Case cases[] = {{loner, hermit, S::Friendly}, {loner, wolf, S::Friendly}, {wolf, loner, S::Friendly},
                          {watchman, wolf, S::Hostile}, {wolf, watchman, S::Neutral}, {watchman, watchman, S::Friendly}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.from->Name() + " towards " + k.to->Name());
        EXPECT_EQ(k.from->HighestStatusToTarget(k.to), k.status);
    }
    // The statuses follow the runtime factions.
    wolves->statusTo[0] = S::Hostile;
    EXPECT_EQ(wolf->HighestStatusToTarget(watchman), S::Hostile);
}

TEST_F(FactionTest, AStatusTowardsThePlayerOverridesTheFactionsBothWays) {
    Actor* wolf = Member("Wolf", {2});
    Actor* hero = Member("Hero", {1});
    characters["Hero"].controller->player = true;
    Start();
    Frames(1);
    EXPECT_EQ(hero->HighestStatusToTarget(wolf), S::Hostile);
    wolf->overwriteStatus = true;
    wolf->statusTowardsPlayer = S::Neutral;
    // The override is set on the wolf, yet it also changes how the player sees the wolf: Hostile
    // between the factions, Neutral now.
    EXPECT_EQ(hero->HighestStatusToTarget(wolf), S::Neutral);
    EXPECT_EQ(wolf->HighestStatusToTarget(hero), S::Neutral);
    // The override is towards the player only.
    Actor* watchman = Member("Watchman", {1});
    // This actor came after Start, so it needs one frame to start and another to join its faction.
    Frames(2);
    EXPECT_EQ(watchman->HighestStatusToTarget(wolf), S::Hostile);
}

TEST_F(FactionTest, JoiningAndLeavingReportOnlyWhatTheyAreAskedTo) {
    Actor* a = Member("Hero", {});
    Start();
    a->JoinFaction(ids[1], false);
    // With false as the second argument the repeated join is reported, but the list still does not
    // grow.
    a->JoinFaction(ids[1], false);
    EXPECT_EQ(a->factions().size(), 1u);
    EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{"The Actor is already in the Faction."});
    log->Clear();
    a->LeaveFaction(ids[2], false);  // defined, not joined
    // The same repeated join with true, which keeps it quiet.
    a->JoinFaction(ids[1], true);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    const nyxCommon::UniqueIDPtr unknown = nyxCommon::UniqueID::Create();
    // An id that no faction has is an error both for joining and for leaving, unlike leaving a
    // known faction that was never joined.
    a->JoinFaction(unknown, false);
    a->LeaveFaction(unknown, false);
    EXPECT_EQ(log->Messages(LogLevel::Error),
              (std::vector<std::string>{"The Faction is not defined.", "The Faction is not defined."}));
    EXPECT_EQ(a->GetActorFaction(ids[1]), guard);
    a->LeaveFaction(ids[1], true);
    EXPECT_TRUE(a->factions().empty());
}

TEST_F(FactionTest, SettingAStatusOrVariableTellsTheHandlerEvenWhenNothingChanges) {
    Start();
    // Neutral is what Town already has towards Wolves, and the handler is told all the same.
    town->SetStatusTowards(*wolves, S::Neutral);
    town->SetFactionVarValue("rep", platform::Variant(int32_t(5)), *guard);
    // No variable has this name, so nothing is set, nobody is told and no error is logged.
    town->SetFactionVarValue("nope", platform::Variant(int32_t(5)), *guard);
    EXPECT_EQ(events->calls, (std::vector<std::string>{"status Town>Wolves 1 02", "var Town>Guard rep=5"}));
    EXPECT_EQ(*town->GetFactionVarValue("rep", *guard).Get<int32_t>(), 5);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    // A definition is no runtime faction; a faction past the tables is an error.
    ActorFaction outsider;
    EXPECT_EQ(town->GetStatusTowards(outsider), S::Friendly);
    // Cuts Town's tables to two entries, so Wolves with index 2 now lies past their end. The
    // setters and getters must notice this and not read beyond the table.
    town->statusTo.pop_back();
    town->varListDef[0]->vars.pop_back();
    town->SetStatusTowards(*wolves, S::Hostile);
    // Neither the Hostile that was just refused nor the earlier Neutral comes back, but Friendly,
    // the answer for a status that cannot be found.
    EXPECT_EQ(town->GetStatusTowards(*wolves), S::Friendly);
    EXPECT_EQ(town->GetFactionVariable("rep", *wolves), nullptr);
    EXPECT_EQ(events->calls.size(), 2u);
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "Failed to update Status of Faction towards another. This error should not have "
                              "occurred, please contact support."));
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "Failed to get Faction Variable. This error should not have occurred, please contact "
                              "support."));
}

TEST_F(FactionTest, StatusesAndVariablesSurviveTheSlotInTheirStoredForm) {
    Start();
    town->SetStatusTowards(*wolves, S::Hostile);
    town->SetFactionVarValue("rep", platform::Variant(int32_t(-3)), *wolves);
    guard->SetFactionVarValue("rep", platform::Variant(0.5f), *town);
    wolves->SetFactionVarValue("rep", platform::Variant(platform::Vector3(1, 2.5f, -1)), *wolves);
    Save();
    // Each status is followed by a 1F mark, in the order of the target factions. The literals are
    // split because a hex escape takes in every hex digit after it, so a 0 right behind 1F would
    // become part of the escape.
    EXPECT_EQ(Stored("0.st"), "0\x1F" "0\x1F" "2\x1F");
    // One record for each target faction: name, type and value, with 1E between them, 1D after the
    // variable and 1F after the faction. The type is 1 for an int, and in the lines below 2 for a
    // float and 5 for a 3-vector.
    EXPECT_EQ(Stored("0.vr"), "rep\x1E" "1\x1E" "0\x1D\x1F" "rep\x1E" "1\x1E" "0\x1D\x1F" "rep\x1E" "1\x1E" "-3\x1D\x1F");
    EXPECT_EQ(Stored("1.vr"), "rep\x1E" "2\x1E" "0.5\x1D\x1F" "rep\x1E" "1\x1E" "0\x1D\x1F" "rep\x1E" "1\x1E" "0\x1D\x1F");
    EXPECT_EQ(Stored("2.vr").substr(Stored("2.vr").rfind("rep")), "rep\x1E" "5\x1E" "1|2.5|-1\x1D\x1F");

    // The values are changed after saving, so that only a real load can bring the old ones back.
    // The variable of Wolves even changes from a vector to an int, and its type has to be restored
    // too.
    town->statusTo[2] = S::Friendly;
    town->SetFactionVarValue("rep", platform::Variant(int32_t(9)), *wolves);
    wolves->SetFactionVarValue("rep", platform::Variant(int32_t(0)), *wolves);
    events->calls.clear();
    Load();
    EXPECT_EQ(town->statusTo[2], S::Hostile);
    EXPECT_EQ(*town->GetFactionVarValue("rep", *wolves).Get<int32_t>(), -3);
    EXPECT_EQ(*guard->GetFactionVarValue("rep", *town).Get<float>(), 0.5f);
    EXPECT_EQ(*wolves->GetFactionVarValue("rep", *wolves).Get<platform::Vector3>(), platform::Vector3(1, 2.5f, -1));
    // Statuses load silently; every variable is set through the faction and told.
    EXPECT_EQ(events->calls.size(), 9u);
    EXPECT_EQ(events->calls[0], "var Town>Town rep=0");
}

TEST_F(FactionTest, StoredStatusesThatAreNoStatusAreSkippedWithAWarning) {
    Start();
    struct Case {
        const char* stored;
        S result;
        bool warned;
    };
    // The warned entries lie outside 0 to 2 or are no whole number at all, and the last one is too
    // large for 32 bits.
    const Case cases[] = {{"2", S::Hostile, false}, {"", S::Neutral, false},  {"3", S::Neutral, true},
                          {"-1", S::Neutral, true}, {"x", S::Neutral, true}, {"1.5", S::Neutral, true},
                          {"99999999999", S::Neutral, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string("stored [") + k.stored + "]");
        log->Clear();
        // Starts every row from Neutral, so a skipped entry shows as Neutral and the entry before
        // it, stored as 0, shows as Friendly. One bad entry must not stop the others from loading.
        town->statusTo = {S::Neutral, S::Neutral, S::Neutral};
        Stored("0.st") = std::string("0\x1F") + k.stored + "\x1F" "1\x1F";
        Load();
        EXPECT_EQ(town->statusTo, (std::vector<S>{S::Friendly, k.result, S::Neutral}));
        EXPECT_EQ(log->Count(LogLevel::Warning), k.warned ? 1u : 0u);
        if (k.warned) {
            EXPECT_TRUE(log->Contains(LogLevel::Warning, std::string("[Factions] The stored status [") + k.stored +
                                                             "] of Faction Town towards Faction 1 is not 0, 1 or 2; "
                                                             "it was skipped."));
        }
    }
}

TEST_F(FactionTest, ASlotSavedWithFewerFactionsLeavesTheOthersAsTheyAre) {
    Start();
    Stored("0.st") = "2\x1F";
    Stored("0.vr") = "rep\x1E" "1\x1E" "7\x1D\x1F";
    // Differs from the definition, so the last check can tell a status that was left alone from
    // one that was reset.
    guard->statusTo[0] = S::Neutral;
    Load();
    // Only the first entry was stored. The other two keep what the definition gave them.
    EXPECT_EQ(town->statusTo, (std::vector<S>{S::Hostile, S::Friendly, S::Neutral}));
    EXPECT_EQ(*town->GetFactionVarValue("rep", *town).Get<int32_t>(), 7);
    EXPECT_EQ(*town->GetFactionVarValue("rep", *guard).Get<int32_t>(), 0);
    EXPECT_EQ(guard->statusTo[0], S::Neutral);
}

TEST_F(FactionTest, AnObjectVariableIsSavedByNameOnlyAndNotRestored) {
    Start();
    platform::SceneObject* den = engine->CreateObject("Den");
    wolves->SetFactionVarValue("rep", platform::Variant(static_cast<platform::Object*>(den)), *town);
    Save();
    // The name is followed directly by the closing marks, with neither a type nor a value: three
    // letters and three marks make the six characters.
    EXPECT_EQ(Stored("2.vr").substr(0, 6), "rep\x1E\x1D\x1F");
    // Loading finds no value for this variable and must leave the 4 in place, not clear it.
    wolves->SetFactionVarValue("rep", platform::Variant(int32_t(4)), *town);
    Load();
    EXPECT_EQ(*wolves->GetFactionVarValue("rep", *town).Get<int32_t>(), 4);
}

TEST_F(FactionTest, CopyAndDeleteFollowTheSlots) {
    Start();
    Save();
    // The slot to write comes before the slot to read: this copies slot 1 to slot 4.
    GameGlobal::InvokeLoadSaveListeners(global->LS_CopyEventListeners, {0, 4, 1});
    EXPECT_EQ(provider->texts["0.4.faction2.st"], Stored("2.st"));
    EXPECT_EQ(provider->texts["0.4.faction2.vr"], Stored("2.vr"));
    GameGlobal::InvokeLoadSaveListeners(global->LS_DeleteEventListeners, {0, 1});
    EXPECT_EQ(provider->texts.count("0.1.faction0.st"), 0u);
    EXPECT_EQ(provider->texts.count("0.1.faction2.vr"), 0u);
    // Deleting slot 1 leaves its copy in slot 4 alone.
    EXPECT_EQ(provider->texts.count("0.4.faction0.st"), 1u);
}

TEST_F(FactionTest, ARemovedManagerLeavesNoListenerBehind) {
    Start();
    EXPECT_EQ(global->LS_LoadEventListeners.size(), 1u);
    // The object is really gone only after the next frame; the listener lists are checked after
    // that.
    engine->Destroy(&manager->gameObject());
    Frames(1);
    EXPECT_TRUE(global->LS_SaveEventListeners.empty());
    EXPECT_TRUE(global->LS_LoadEventListeners.empty());
    EXPECT_TRUE(global->LS_DeleteEventListeners.empty());
    EXPECT_TRUE(global->LS_CopyEventListeners.empty());
    Save();  // nothing left to call
    // With no listener left, the save writes no text at all.
    EXPECT_TRUE(provider->texts.empty());

    // Asked for afterwards, a manager without factions is made and kept.
    ActorFactionManager* made = ActorFactionManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Info, "Creating Factions Manager. Note, no factions are defined."));
    EXPECT_EQ(made->gameObject().name(), "Factions Manager");
    // The manager made on demand lives in the kept scene, not in the one that was in use.
    EXPECT_EQ(made->gameObject().scene(), &engine->keptScene());
    EXPECT_FALSE(made->persistenceOn);
    EXPECT_FALSE(made->persistVars);
    // Asking again returns the same manager and does not make a second one.
    EXPECT_EQ(ActorFactionManager::Instance(), made);
}

}  // namespace
