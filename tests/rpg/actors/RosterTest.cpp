// The player roster: choosing a character and its art, spawning the chosen
// one or the default (and nothing when neither can be made), placing it,
// taking over an existing player, removing it, the choice kept per slot by
// its listeners, and its blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "cirq/ValueHolders.h"
#include "cirq/nyxCirq.h"
#include "rpg/actors/ActorEventHandlers.h"
#include "rpg/actors/PlayerManager.h"
#include "rpg/actors/PlayerManagerBlocks.h"
#include "tests/rpg/actors/ActorsTestUtil.h"

using namespace nyxGame;
using actorstest::ActorsFixture;
using nyxCirqKit::BlockReturn;
using platform::LogLevel;
using platform::SceneObject;

namespace {

// A player controller that registers itself as the current player when it is made.
class HeroController : public ActorCharacter {
    NYX_CLASS(HeroController, ActorCharacter)
public:
    bool IsPlayer() const override { return true; }
    // Calls the base first, then claims the registry: the newest live controller becomes
    // Player::Instance and raises the ready flag. The last live hero made therefore wins.
    void OnCreated() override {
        ActorCharacter::OnCreated();
        // Fab puts this controller on blueprints. Without the guard, setting up a blueprint could
        // register it as the current player before anything was spawned.
        if (gameObject().isBlueprint()) return;
        Player::Instance = this;
        Player::IsReady = true;
    }
};

// Removes its object as soon as it is made, as a broken blueprint might.
class SelfRemoving : public platform::Component {
    NYX_CLASS(SelfRemoving, platform::Component)
public:
    void OnCreated() override {
        // The blueprint has to survive so that copies can be made from it; only a live copy
        // removes itself. Destroy is the deferred removal, so the test runs a frame before it
        // expects the object to be gone.
        if (!gameObject().isBlueprint()) engine().Destroy(&gameObject());
    }
};

// Counts the runs of the events it ends.
class CountBlock : public nyxCirqKit::nyxBlock {
    NYX_CLASS(CountBlock, nyxCirqKit::nyxBlock)
public:
    // Borrowed, not owned. It must be set before the block runs, because Run dereferences it
    // without a check.
    int* runs = nullptr;
    BlockReturn Run(BlockReturn) override {
        ++*runs;
        return BlockReturn::OK;
    }
};

// Expected when no character is chosen and no default can be made. The test of a character removed
// during its creation checks that this line is absent there.
constexpr const char* kNotSetUp = "The Player Manager is not correctly set up. There should be a default player set.";

// Sets up one live roster with three entries and a program that counts created players. Tests
// drive the roster directly or through the load and save listeners, then read the outcome from the
// scene, the log and the provider's texts.
class RosterTest : public ActorsFixture {
public:
    using ActorsFixture::log;

protected:
    void SetUp() override {
        ActorsFixture::SetUp();
        // The test types are registered before the blueprints and the program below make use of
        // them.
        auto& r = platform::Registry::Instance();
        r.Class<HeroController>("RosterTest.HeroController", "ActorsTest");
        r.Class<CountBlock>("RosterTest.CountBlock", "ActorsTest");
        r.Class<SelfRemoving>("RosterTest.SelfRemoving", "ActorsTest");

        peasant = Fab("Peasant");
        knight = Fab("Knight");
        ranger = Fab("Ranger");
        knightArt = engine->CreateBlueprint("KnightArt0");
        rangerArt = engine->CreateBlueprint("RangerArt0");

        SceneObject* o = engine->CreateObject("Roster");
        roster = o->AddComponent<PlayerManager>();
        // Entry 0 has one art. Entry 1 has two art places, the second of them unset. Entry 2 has
        // neither character nor art. So 0 to 2 are valid player indices, 3 is the first one
        // outside, and art index 1 of the ranger is in range but empty.
        roster->playerCharacters = {Entry(knight, {knightArt}), Entry(ranger, {rangerArt, nullptr}),
                                    Entry(nullptr, {})};
        // The roster's program announces the new player.
        auto s = std::make_shared<nyxCirqKit::nyxState>("Watch");
        // The event carries the ident of the player-created event, and its only block is the
        // counter, so createdRuns rises by one per run of the event.
        auto created = std::make_shared<PM_PlayerCreatedEvent>();
        created->name = "Created";
        created->uniqueIdent = ActorEventIdent::PlayerCreated;
        auto* count = created->AddBlock<CountBlock>();
        // Points into the fixture, which GoogleTest makes anew for each test, so the count starts
        // at 0.
        count->runs = &createdRuns;
        created->firstBlock = count;
        s->AddEvent(created, nullptr);
        auto c = std::make_unique<nyxCirqKit::nyxCirq>();
        c->states = {s};
        o->Attach(std::move(c), true);
        // The handler is looked at only after a frame has run. A failed assertion here also keeps
        // the test body from running with a null handler.
        Frames(1);
        ASSERT_TRUE(roster->eventHandler);
    }
    void TearDown() override {
        // The flag is static and HeroController raises it, so it would otherwise stay set for the
        // next test.
        Player::IsReady = false;
        ActorsFixture::TearDown();
    }

public:

    // A player blueprint: a controller that registers as the player and a persistable object.
    SceneObject* Fab(const std::string& name) {
        SceneObject* fab = engine->CreateBlueprint(name);
        // The tag carries the blueprint's name into the copy. A spawned object is called "Player"
        // whatever it was made from, so the tag is how tests tell which blueprint was used.
        fab->SetTag(name);
        auto* po = fab->AddComponent<PersistableObject>();
        // The identifier gives the object a key of its own, to which it returns when its custom
        // key is emptied.
        po->id = nyxCommon::UniqueID::Create();
        fab->AddComponent<HeroController>();
        return fab;
    }
    // Art indices are positions in the list given here. A null character or art is kept as an
    // unset place rather than dropped, so {rangerArt, nullptr} makes two places and index 1 is
    // valid but empty.
    static PlayerManagerCharacterDataPtr Entry(SceneObject* character, std::vector<SceneObject*> arts) {
        auto e = std::make_shared<PlayerManagerCharacterData>();
        e->characterBlueprint = character;
        for (SceneObject* a : arts) e->artBlueprints.emplace_back(a);
        return e;
    }

    // Every object named "Player", live.
    std::vector<SceneObject*> Players() const {
        std::vector<SceneObject*> out;
        for (SceneObject* o : engine->AllObjects()) {
            // An object waiting to be removed is skipped, so a check right after DestroyPlayer or
            // Destroy does not count the old player. The match is by name, so a player that has
            // been renamed is not found either.
            if (o->name() == "Player" && !o->IsDestroying()) out.push_back(o);
        }
        return out;
    }
    static std::vector<std::string> Children(const SceneObject* o) {
        // Names in child order. A copy is named after its blueprint with " (copy)" added, which is
        // how the art cases recognise the art.
        std::vector<std::string> out;
        for (const SceneObject* c : o->children()) out.push_back(c->name());
        return out;
    }
    // The two numbers are the first two parts of the storage key: Save(1) passes {0, 1} and the
    // choice lands under "0.1.plrman.a" and "0.1.plrman.b".
    void Save(int32_t slot) { GameGlobal::InvokeLoadSaveListeners(global->LS_SaveEventListeners, {0, slot}); }
    void Load(int32_t slot) { GameGlobal::InvokeLoadSaveListeners(global->LS_LoadEventListeners, {0, slot}); }
    // The suffix ".a" holds the character index and ".b" the art index. An absent key gives
    // "-missing-", which keeps it apart from "-1", the stored form of no choice.
    std::string Stored(int32_t slot, const char* suffix) const {
        auto it = provider->texts.find("0." + std::to_string(slot) + ".plrman" + suffix);
        return it == provider->texts.end() ? "-missing-" : it->second;
    }
    // Writes past the roster, so a test can store text that the roster itself would not save, such
    // as an index outside the list or a word.
    void Store(int32_t slot, const char* suffix, const std::string& text) {
        provider->texts["0." + std::to_string(slot) + ".plrman" + suffix] = text;
    }

    PlayerManager* roster = nullptr;
    SceneObject* peasant = nullptr;
    SceneObject* knight = nullptr;
    SceneObject* ranger = nullptr;
    SceneObject* knightArt = nullptr;
    SceneObject* rangerArt = nullptr;
    int createdRuns = 0;
};

TEST_F(RosterTest, CreationNamesTheRosterMakesItTheInstanceAndFindsItsHandler) {
    EXPECT_EQ(PlayerManager::Instance.Get(), roster);
    // The object was created as "Roster", so this name can only come from the roster renaming it.
    EXPECT_EQ(roster->gameObject().name(), "Player Manager");
    EXPECT_EQ(roster->eventHandler.Get(), roster->gameObject().GetComponent<EventHandler_PlayerManager>());
    // In both fields -1 means that nothing is chosen.
    EXPECT_EQ(roster->charaToSpawn, -1);
    EXPECT_EQ(roster->artToUse, -1);
}

TEST_F(RosterTest, ChoosingACharacterAndItsArtChecksTheRoster) {
    struct Step {
        bool art;  // SetActivePlayerArt, else SetActivePlayer
        int32_t idx;
        // The values expected after the step, not before it.
        int32_t chara;
        int32_t artAfter;
        const char* error;
    };
    // The steps share one roster and build on each other, so their order matters. After player 1
    // and art 1, the bad index 5 gives player -1 but keeps art 1; the next art call finds no
    // player and sets the art to -1 as well. Later, art 1 fails for player 0, which has a single
    // art.
    const Step steps[] = {
        {false, 1, 1, -1, nullptr},
        {true, 1, 1, 1, nullptr},
        // The choice is reset first; the art is left as it was.
        {false, 5, -1, 1, "[PlayerManager] Setting Active Player not possible. Invalid index: 5"},
        {true, 0, -1, -1, "[PlayerManager] You first need to set the active player index."},
        {false, -1, -1, -1, "[PlayerManager] Setting Active Player not possible. Invalid index: -1"},
        {false, 0, 0, -1, nullptr},
        {true, 1, 0, -1, "[PlayerManager] Setting player art not possible. Invalid index: 1"},
        {true, 0, 0, 0, nullptr},
        {true, -1, 0, -1, "[PlayerManager] Setting player art not possible. Invalid index: -1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE((s.art ? "art " : "player ") + std::to_string(s.idx));
        // Leaves just this step's messages, so the comparison below proves one error and no second
        // one.
        log->Clear();
        if (s.art) roster->SetActivePlayerArt(s.idx);
        else roster->SetActivePlayer(s.idx);
        EXPECT_EQ(roster->charaToSpawn, s.chara);
        EXPECT_EQ(roster->artToUse, s.artAfter);
        if (s.error) EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{s.error});
        else EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    }
}

TEST_F(RosterTest, BlueprintsAreLookedUpByIndexAndABadIndexIsReported) {
    EXPECT_EQ(roster->GetPlayerBlueprint(0), knight);
    // Index 2 is inside the list, so the null result is not an error. The count is checked before
    // the bad indices are tried to show this.
    EXPECT_EQ(roster->GetPlayerBlueprint(2), nullptr);  // an entry without a character
    EXPECT_EQ(roster->GetPlayerArtBlueprint(1, 0), rangerArt);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
    EXPECT_EQ(roster->GetPlayerBlueprint(3), nullptr);
    // The player index is checked before the art index: the message names -1, not the art.
    EXPECT_EQ(roster->GetPlayerArtBlueprint(-1, 0), nullptr);
    // The ranger's art places are 0 and 1, so 2 is the first one outside.
    EXPECT_EQ(roster->GetPlayerArtBlueprint(1, 2), nullptr);
    EXPECT_EQ(log->Messages(LogLevel::Error),
              (std::vector<std::string>{"[PlayerManager] The Player index is invalid: 3",
                                        "[PlayerManager] The Player index is invalid: -1",
                                        "[PlayerManager] The Art index is invalid: 2"}));
}

// ---- spawning ----

struct SpawnCase {
    const char* name;
    // The table below is built before any fixture exists, so a case cannot name a blueprint
    // directly. It reaches the roster and the blueprints through these arguments when the test
    // runs, which is why the fixture members it uses are public.
    std::function<void(PlayerManager&, RosterTest&)> setup;
    // Null means that no player may appear.
    const char* made;  // tag of the blueprint spawned, or none
    std::vector<std::string> art;
    // Read only when a message is given; with a null message its value has no effect.
    LogLevel level;
    const char* message;  // the one line logged, or none
};

// GoogleTest finds this by its name and prints the case's name; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const SpawnCase& c, std::ostream* os) { *os << c.name; }

class RosterSpawn : public RosterTest, public ::testing::WithParamInterface<SpawnCase> {};

// Applies the case's setup, spawns once with an empty key and no location, then checks the scene,
// the registry, the created event and the log against the case.
TEST_P(RosterSpawn, MakesTheChosenOrDefaultPlayerOrNothing) {
    const SpawnCase& c = GetParam();
    c.setup(*roster, *this);
    // Taken after the setup, so it covers the spawn alone. Comparing totals also catches a
    // leftover that is not named "Player", such as a stray art copy.
    const std::size_t before = engine->AllObjects().size();
    roster->SpawnPlayer("", nullptr);

    const std::vector<SceneObject*> players = Players();
    if (c.made) {
        ASSERT_EQ(players.size(), 1u);
        SceneObject* p = players[0];
        EXPECT_EQ(p->tag(), c.made);
        EXPECT_EQ(Children(p), c.art);
        ASSERT_TRUE(Player::Instance);
        // The controller registered itself on creation; this ties the registry to the object found
        // in the scene.
        EXPECT_EQ(&Player::Instance->gameObject(), p);
        auto* po = p->GetComponent<PersistableObject>();
        ASSERT_TRUE(po);
        // An empty key on a newly made player becomes "player".
        EXPECT_EQ(po->Key(), "player");
        EXPECT_FALSE(po->persistPosition) << "no slot is being restored";
        // No frame has run since the spawn, so the event must run within SpawnPlayer itself.
        EXPECT_EQ(createdRuns, 1);
    } else {
        // Checked before anything is made: nothing is left behind.
        EXPECT_TRUE(players.empty());
        EXPECT_FALSE(Player::Instance);
        EXPECT_EQ(engine->AllObjects().size(), before);
        EXPECT_EQ(createdRuns, 0);
    }
    // Both levels are summed, so an extra line fails the case even when it has another level than
    // the expected one.
    const std::size_t logged = log->Count(LogLevel::Error) + log->Count(LogLevel::Warning);
    if (c.message) {
        EXPECT_EQ(logged, 1u);
        EXPECT_TRUE(log->Contains(c.level, c.message)) << c.message;
    } else {
        EXPECT_EQ(logged, 0u);
    }
}

const SpawnCase kSpawnCases[] = {
    {"TheDefaultBlueprintWinsOverTheDefaultEntry",
     [](PlayerManager& m, RosterTest& t) {
         // All defaults are set. The peasant is made and has no child: the default art index
         // belongs to the default entry and is not applied to the default blueprint.
         m.defaultPlayerFab = t.peasant;
         m.defaultCharaIdx = 0;
         m.defaultCharaArtIdx = 0;
     },
     "Peasant", {}, LogLevel::Info, nullptr},
    {"TheDefaultEntryWithItsArt",
     [](PlayerManager& m, RosterTest&) {
         m.defaultCharaIdx = 0;
         m.defaultCharaArtIdx = 0;
     },
     "Knight", {"KnightArt0 (copy)"}, LogLevel::Info, nullptr},
    {"TheDefaultEntryWithAnUnsetArt",
     [](PlayerManager& m, RosterTest&) {
         // Place 1 exists but is empty. The missing art costs a warning, not the player.
         m.defaultCharaIdx = 1;
         m.defaultCharaArtIdx = 1;
     },
     "Ranger", {}, LogLevel::Warning,
     "[PlayerManager] Failed to instantiate player art. The art blueprint at index [1] is not valid."},
    {"TheDefaultEntryWithAnArtBeyondItsList",
     [](PlayerManager& m, RosterTest&) {
         // Index 4 lies beyond the knight's single art. Unlike an unset place, this gives a player
         // without art and no log line.
         m.defaultCharaIdx = 0;
         m.defaultCharaArtIdx = 4;
     },
     "Knight", {}, LogLevel::Info, nullptr},
    {"NoDefaultAtAll", [](PlayerManager&, RosterTest&) {}, nullptr, {}, LogLevel::Error, kNotSetUp},
    {"ADefaultEntryWithoutACharacter", [](PlayerManager& m, RosterTest&) { m.defaultCharaIdx = 2; }, nullptr, {},
     LogLevel::Error, kNotSetUp},
    {"ADefaultEntryOutsideTheRoster", [](PlayerManager& m, RosterTest&) { m.defaultCharaIdx = 3; }, nullptr, {},
     LogLevel::Error, kNotSetUp},
    {"TheChosenCharacterWithItsArt",
     [](PlayerManager& m, RosterTest& t) {
         // The default is set as well, to show that a choice goes before it.
         m.defaultPlayerFab = t.peasant;
         m.SetActivePlayer(1);
         m.SetActivePlayerArt(0);
     },
     "Ranger", {"RangerArt0 (copy)"}, LogLevel::Info, nullptr},
    {"TheChosenCharacterWithAnUnsetArt",
     [](PlayerManager& m, RosterTest&) {
         m.SetActivePlayer(1);
         m.SetActivePlayerArt(1);
     },
     "Ranger", {}, LogLevel::Warning,
     "[PlayerManager] Failed to instantiate player art. The art blueprint at index [1] is not valid."},
    {"TheChosenCharacterWithAnArtBeyondItsList",
     [](PlayerManager& m, RosterTest&) {
         // The fields are written directly because SetActivePlayerArt(5) would refuse the index
         // and leave -1, and the spawn would never see the 5.
         m.charaToSpawn = 0;
         m.artToUse = 5;
     },
     "Knight", {}, LogLevel::Info, nullptr},
    {"AChosenEntryWithoutACharacter",
     [](PlayerManager& m, RosterTest& t) {
         // A valid default is present, yet no player is made: a chosen entry that cannot be
         // spawned ends in an error and does not fall back.
         m.defaultPlayerFab = t.peasant;
         m.SetActivePlayer(2);
     },
     nullptr, {}, LogLevel::Error,
     "[PlayerManager] Failed to create player. The actor blueprint at index [2] is not valid."},
    {"AChosenEntryOutsideTheRoster", [](PlayerManager& m, RosterTest&) { m.charaToSpawn = 7; }, nullptr, {},
     LogLevel::Error, "[PlayerManager] Failed to create player. The actor blueprint at index [7] is not valid."},
    {"AnOutOfRangeChoiceFallsBackToTheDefault",
     [](PlayerManager& m, RosterTest& t) {
         m.defaultPlayerFab = t.peasant;
         // The setter refuses 5 and leaves -1, so the spawn sees no choice and takes the default.
         // Its own error is cleared next, because the case expects an empty log.
         m.SetActivePlayer(5);
         t.log->Clear();
     },
     "Peasant", {}, LogLevel::Info, nullptr},
};

// The case name becomes part of the test name, so names must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RosterSpawn, ::testing::ValuesIn(kSpawnCases),
                         [](const ::testing::TestParamInfo<SpawnCase>& i) { return std::string(i.param.name); });

TEST_F(RosterTest, ACharacterRemovedWhileItIsMadeLeavesNoPlayerBehind) {
    SceneObject* doomed = Fab("Doomed");
    // The copy made from this blueprint removes itself during its creation, so the roster is left
    // with an object that is already on its way out.
    doomed->AddComponent<SelfRemoving>();
    roster->defaultPlayerFab = doomed;
    roster->SpawnPlayer("", nullptr);
    EXPECT_TRUE(Players().empty());
    // The event must not announce a player that did not survive.
    EXPECT_EQ(createdRuns, 0);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[PlayerManager] Failed to create player. The object made from "
                                               "[Doomed] was removed while it was being created."));
    // The default was usable, so the general set-up message would mislead.
    EXPECT_FALSE(log->Contains(LogLevel::Error, kNotSetUp));
    // Lets the deferred removal finish. The search then goes by tag, since the copy may not have
    // been given the name "Player" yet.
    Frames(1);
    for (SceneObject* o : engine->AllObjects()) EXPECT_NE(o->tag(), "Doomed");
}

TEST_F(RosterTest, APlayerStandsUprightAtTheHeadingOfItsLocation) {
    roster->defaultPlayerFab = peasant;
    SceneObject* gate = engine->CreateObject("Gate");
    gate->transform().SetPosition({3, 1, 4});
    // Only the turn of 45 about y may reach the player; the tilts of 30 and 10 must be dropped.
    gate->transform().SetEulerAngles({30, 45, 10});  // turned and tilted
    roster->SpawnPlayer("", &gate->transform());
    ASSERT_EQ(Players().size(), 1u);
    const platform::Transform& at = Players()[0]->transform();
    EXPECT_NEAR(at.position().x, 3, 1e-4);
    EXPECT_NEAR(at.position().y, 1, 1e-4);
    EXPECT_NEAR(at.position().z, 4, 1e-4);
    const platform::Vector3 e = at.eulerAngles();
    // An angle may be read back as 360 instead of 0. Adding 360 and taking the remainder gives 0
    // for both.
    EXPECT_NEAR(std::fmod(e.x + 360.0f, 360.0f), 0, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
    EXPECT_NEAR(std::fmod(e.z + 360.0f, 360.0f), 0, 1e-3);
    // The art sits on the character, at its origin.
    roster->DestroyPlayer();
    Frames(1);
    // The default blueprint goes before the default entry and brings no art, so it has to be
    // cleared for the knight and its art to be made.
    roster->defaultPlayerFab = nullptr;
    roster->defaultCharaIdx = 0;
    roster->defaultCharaArtIdx = 0;
    roster->SpawnPlayer("", &gate->transform());
    ASSERT_EQ(Players().size(), 1u);
    ASSERT_EQ(Players()[0]->children().size(), 1u);
    const platform::Transform& art = Players()[0]->children()[0]->transform();
    // Local to the character: 0 here, although the gate stands at x 3 and z 4.
    EXPECT_NEAR(art.localPosition().x, 0, 1e-5);
    EXPECT_NEAR(art.localPosition().z, 0, 1e-5);
    // The art's world heading is the player's 45.
    EXPECT_NEAR(art.eulerAngles().y, 45, 1e-3);
}

TEST_F(RosterTest, WithoutALocationThePlayerStandsJustAboveTheOrigin) {
    roster->defaultPlayerFab = peasant;
    roster->SpawnPlayer("", nullptr);
    ASSERT_EQ(Players().size(), 1u);
    const platform::Transform& at = Players()[0]->transform();
    EXPECT_EQ(at.position(), (platform::Vector3{0, 0.1f, 0}));
    EXPECT_NEAR(at.eulerAngles().y, 0, 1e-4);
}

TEST_F(RosterTest, AnExistingPlayerIsTakenOverNotDuplicated) {
    roster->defaultPlayerFab = peasant;
    roster->SpawnPlayer("hero", nullptr);
    ASSERT_EQ(Players().size(), 1u);
    SceneObject* first = Players()[0];
    auto* po = first->GetComponent<PersistableObject>();
    EXPECT_EQ(po->Key(), "hero");
    // Players() goes by name, so it finds this object again only because taking it over names it
    // "Player" once more.
    first->SetName("Somebody");

    roster->SetActivePlayer(0);  // a choice does not replace a player that exists
    roster->SpawnPlayer("knight2", nullptr);
    ASSERT_EQ(Players(), std::vector<SceneObject*>{first});
    EXPECT_EQ(po->Key(), "knight2");
    // Taking over a player announces it too, so the count rises although nothing new was made.
    EXPECT_EQ(createdRuns, 2);

    // An empty key works differently here than on a new player: the custom key is emptied, not set
    // to "player".
    roster->SpawnPlayer("", nullptr);  // back to its identifier key
    EXPECT_TRUE(po->customKey.empty());
    EXPECT_EQ(Players().size(), 1u);
    EXPECT_EQ(createdRuns, 3);
}

TEST_F(RosterTest, APlayerSpawnedWhileASlotIsRestoredTakesItsSavedPosition) {
    roster->defaultPlayerFab = peasant;
    // The flag is up only around the call, so the spawn itself must read it. The spawn cases check
    // the opposite result with the flag down.
    global->isSessionRestore = true;
    roster->SpawnPlayer("", nullptr);
    global->isSessionRestore = false;
    ASSERT_EQ(Players().size(), 1u);
    EXPECT_TRUE(Players()[0]->GetComponent<PersistableObject>()->persistPosition);
}

TEST_F(RosterTest, DestroyingClearsTheRegistryAndRemovesThePlayer) {
    roster->defaultPlayerFab = peasant;
    roster->DestroyPlayer();  // no player: nothing happens
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);

    roster->SpawnPlayer("", nullptr);
    ASSERT_TRUE(Player::Instance);
    // Set so that its clearing below can be seen.
    Player::Camera = engine->CreateObject("Eye")->AddComponent<platform::Camera>();
    // The reference turns false once the object is gone, so it can be tested after the removal,
    // when a plain pointer would dangle.
    platform::Ref<SceneObject> player(&Player::Instance->gameObject());
    roster->DestroyPlayer();
    EXPECT_FALSE(Player::Instance);
    // The raw flag is read because IsReady is false without a player, whatever the flag holds.
    EXPECT_FALSE(Player::_ready);
    EXPECT_FALSE(Player::Camera);
    // The registry is cleared within the call, but the object itself goes only with the frame.
    Frames(1);
    EXPECT_FALSE(player);

    roster->SpawnPlayer("", nullptr);
    EXPECT_EQ(Players().size(), 1u);
}

TEST_F(RosterTest, APlayerAlreadyOnItsWayOutIsNotTakenOver) {
    roster->defaultPlayerFab = peasant;
    roster->SpawnPlayer("", nullptr);
    platform::Ref<SceneObject> old(&Player::Instance->gameObject());
    // The old player is marked for removal but still exists during the next spawn. Taking it over
    // would leave no player after the frame.
    engine->Destroy(old.Get());
    roster->SpawnPlayer("", nullptr);
    Frames(1);
    EXPECT_FALSE(old);
    ASSERT_EQ(Players().size(), 1u);
    // The registry must name the new player, not the one that went.
    EXPECT_EQ(&Player::Instance->gameObject(), Players()[0]);
}

// ---- the choice per slot ----

TEST_F(RosterTest, TheChoiceIsSavedDeletedAndCopiedPerSlot) {
    roster->SetActivePlayer(1);
    roster->SetActivePlayerArt(0);
    Save(1);
    EXPECT_EQ(Stored(1, ".a"), "1");
    EXPECT_EQ(Stored(1, ".b"), "0");

    // The target slot comes before the source: {0, 2, 1} copies slot 1 into slot 2.
    GameGlobal::InvokeLoadSaveListeners(global->LS_CopyEventListeners, {0, 2, 1});
    EXPECT_EQ(Stored(2, ".a"), "1");
    EXPECT_EQ(Stored(2, ".b"), "0");
    // Copying from an empty slot writes "-1" to both keys instead of leaving them absent.
    GameGlobal::InvokeLoadSaveListeners(global->LS_CopyEventListeners, {0, 3, 9});  // nothing stored there
    EXPECT_EQ(Stored(3, ".a"), "-1");
    EXPECT_EQ(Stored(3, ".b"), "-1");

    GameGlobal::InvokeLoadSaveListeners(global->LS_DeleteEventListeners, {0, 1});
    EXPECT_EQ(Stored(1, ".a"), "-missing-");
    EXPECT_EQ(Stored(1, ".b"), "-missing-");
    // The copy in slot 2 stands on its own and outlives slot 1.
    EXPECT_EQ(Stored(2, ".a"), "1");
}

TEST_F(RosterTest, EveryLoadReadsItsSlotAndASlotWithoutAChoiceHasNone) {
    Store(0, ".a", "0");
    Store(0, ".b", "0");
    Store(2, ".a", "1");
    Store(2, ".b", "1");
    struct Case {
        int32_t slot;
        int32_t chara;
        int32_t art;
    };
    // Slot 3 holds no choice: the hero of slot 2 must not carry over.
    const Case cases[] = {{0, 0, 0}, {2, 1, 1}, {3, -1, -1}, {0, 0, 0}};
    // Slot 0 is loaded again at the end to show that the empty slot 3 before it leaves nothing
    // that blocks a later load.
    for (const Case& c : cases) {
        Load(c.slot);
        EXPECT_EQ(roster->charaToSpawn, c.chara) << "slot " << c.slot;
        EXPECT_EQ(roster->artToUse, c.art) << "slot " << c.slot;
    }
    // A slot without a choice is a normal state and is not reported.
    EXPECT_EQ(log->Count(LogLevel::Warning), 0u);

    // Loading slot 0, choosing again and saving into slot 1 leaves slot 0 alone.
    Load(0);
    // Choosing a player leaves the art alone, so the art 0 loaded from slot 0 is still set and is
    // saved into slot 1 as ".b".
    roster->SetActivePlayer(1);
    Save(1);
    EXPECT_EQ(Stored(0, ".a"), "0");
    EXPECT_EQ(Stored(0, ".b"), "0");
    EXPECT_EQ(Stored(1, ".a"), "1");
    EXPECT_EQ(Stored(1, ".b"), "0");
}

TEST_F(RosterTest, AStoredChoiceTheRosterCannotSpawnFallsBackToTheDefault) {
    struct Case {
        const char* a;
        const char* b;
        int32_t chara;
        int32_t art;
        const char* warning;
    };
    // A bad player index drops the art as well and is reported once. With player 1 and art 2, only
    // the art is dropped, since the ranger's places are 0 and 1. Text that is not a number counts
    // as no choice.
    const Case cases[] = {
        {"9", "0", -1, -1, "[PlayerManager] The stored player index [9] is not in the roster; the default player is used."},
        {"-4", "-1", -1, -1,
         "[PlayerManager] The stored player index [-4] is not in the roster; the default player is used."},
        {"1", "2", 1, -1, "[PlayerManager] The stored art index [2] of player index [1] is not valid; the player has no art."},
        {"two", "0", -1, -1, "[PlayerManager] The stored choice [two] under 0.4.plrman.a is not a number; nothing is chosen."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        log->Clear();
        // Sets a valid choice first, so that a -1 afterwards must come from the load and not from
        // the row before.
        roster->SetActivePlayer(0);
        Store(4, ".a", c.a);
        Store(4, ".b", c.b);
        Load(4);
        EXPECT_EQ(roster->charaToSpawn, c.chara);
        EXPECT_EQ(roster->artToUse, c.art);
        EXPECT_EQ(log->Messages(LogLevel::Warning), std::vector<std::string>{c.warning});
    }
    // And the spawn takes the default.
    roster->defaultPlayerFab = peasant;
    Store(4, ".a", "9");
    // The stored 9 is outside the three entries, so the load leaves -1 and the spawn below takes
    // the peasant.
    Load(4);
    roster->SpawnPlayer("", nullptr);
    ASSERT_EQ(Players().size(), 1u);
    EXPECT_EQ(Players()[0]->tag(), "Peasant");
}

TEST_F(RosterTest, ARemovedRosterLeavesTheListenersAndIsNoLongerTheInstance) {
    const std::size_t listeners = global->LS_LoadEventListeners.size();
    engine->DestroyNow(&roster->gameObject());
    // One listener less: the roster took out its own entry and left the others.
    EXPECT_EQ(global->LS_LoadEventListeners.size(), listeners - 1);
    EXPECT_FALSE(PlayerManager::Instance);
    // A listener left behind would now be called for a roster that no longer exists.
    Load(0);
    Save(0);
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

// ---- blocks ----

class RosterBlocks : public RosterTest {
protected:
    template <class B> B* Block() {
        // The list shares ownership for the whole test, so the plain pointers handed out stay
        // valid. When it grows, it moves the shared pointers, not the blocks.
        blocks.push_back(std::make_shared<B>());
        return static_cast<B*>(blocks.back().get());
    }
    nyxCirqKit::Int_Value* Int(int32_t v) {
        auto* b = Block<nyxCirqKit::Int_Value>();
        b->value = v;
        return b;
    }
    // Created checks the fields and sets blockIsValid, so a block's required fields must be filled
    // in before this is called.
    template <class B> B* Made(B* b) {
        b->Created();
        return b;
    }
    std::vector<std::shared_ptr<nyxCirqKit::nyxBlock>> blocks;
};

TEST_F(RosterBlocks, AMissingIndexMakesTheBlockInvalid) {
    auto* art = Block<PlrMan_GetPlrArtBlueprint_nyxBlock>();
    // Only the art index is set and the player index is left out: one missing field of the two is
    // enough to make the block invalid.
    art->idx = Int(0);
    auto* blueprint = Block<PlrMan_GetPlrBlueprint_nyxBlock>();
    auto* setArt = Block<PlrMan_SetActiveArt_nyxBlock>();
    auto* setChara = Block<PlrMan_SetActiveChara_nyxBlock>();
    auto* spawn = Block<PlrMan_SpawnPlr_nyxBlock>();
    auto* destroy = Block<PlrMan_DestroyPlr_nyxBlock>();
    for (nyxCirqKit::nyxBlock* b : std::vector<nyxCirqKit::nyxBlock*>{art, blueprint, setArt, setChara, spawn, destroy})
        b->Created();
    EXPECT_FALSE(art->blockIsValid);
    EXPECT_FALSE(blueprint->blockIsValid);
    EXPECT_FALSE(setArt->blockIsValid);
    EXPECT_FALSE(setChara->blockIsValid);
    EXPECT_TRUE(spawn->blockIsValid) << "its fields are optional";
    EXPECT_TRUE(destroy->blockIsValid);
    EXPECT_TRUE(log->Contains(LogLevel::Error, art->FormatLogLine("The index fields must be set.")));
    EXPECT_TRUE(log->Contains(LogLevel::Error, blueprint->FormatLogLine("The index field must be set.")));
    EXPECT_TRUE(log->Contains(LogLevel::Error, setArt->FormatLogLine("The index field must be set.")));
}

TEST_F(RosterBlocks, BlocksChooseLookUpSpawnAndRemoveThroughTheRoster) {
    auto* setChara = Block<PlrMan_SetActiveChara_nyxBlock>();
    setChara->idx = Int(1);
    Made(setChara);
    auto* setArt = Block<PlrMan_SetActiveArt_nyxBlock>();
    setArt->idx = Int(0);
    Made(setArt);
    EXPECT_EQ(setChara->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(setArt->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_EQ(roster->charaToSpawn, 1);
    EXPECT_EQ(roster->artToUse, 0);

    auto* blueprint = Block<PlrMan_GetPlrBlueprint_nyxBlock>();
    blueprint->idx = Int(0);
    Made(blueprint);
    // The result is the blueprint itself, not a copy of it.
    EXPECT_EQ(blueprint->RunAndGetWorldObject(), knight);
    auto* art = Block<PlrMan_GetPlrArtBlueprint_nyxBlock>();
    // The first index picks the roster entry, the second the art within that entry.
    art->idxplr = Int(1);
    art->idx = Int(0);
    Made(art);
    EXPECT_EQ(art->RunAndGetWorldObject(), rangerArt);

    SceneObject* gate = engine->CreateObject("Gate");
    // Differs from the default place in x, y and z, so the position below shows that the location
    // was used.
    gate->transform().SetPosition({2, 0, 2});
    auto* spawn = Block<PlrMan_SpawnPlr_nyxBlock>();
    spawn->obj = Block<nyxCirqKit::WorldObject_Value>();
    spawn->obj->value = gate;
    spawn->ident = Block<nyxCirqKit::String_Value>();
    spawn->ident->value = "ranger";
    Made(spawn);
    EXPECT_EQ(spawn->Run(BlockReturn::OK), BlockReturn::OK);
    ASSERT_EQ(Players().size(), 1u);
    // The ranger comes from the choice the two blocks made above; the spawn block names no
    // character itself.
    EXPECT_EQ(Players()[0]->tag(), "Ranger");
    EXPECT_EQ(Players()[0]->transform().position(), (platform::Vector3{2, 0, 2}));
    EXPECT_EQ(Players()[0]->GetComponent<PersistableObject>()->Key(), "ranger");

    auto* destroy = Made(Block<PlrMan_DestroyPlr_nyxBlock>());
    EXPECT_EQ(destroy->Run(BlockReturn::OK), BlockReturn::OK);
    EXPECT_FALSE(Player::Instance);

    // Without fields: the default key, at the default place.
    Frames(1);
    // Unset fields act like the empty key and the null location passed to SpawnPlayer directly.
    auto* plain = Made(Block<PlrMan_SpawnPlr_nyxBlock>());
    EXPECT_EQ(plain->Run(BlockReturn::OK), BlockReturn::OK);
    ASSERT_EQ(Players().size(), 1u);
    EXPECT_EQ(Players()[0]->GetComponent<PersistableObject>()->Key(), "player");
    EXPECT_EQ(Players()[0]->transform().position(), (platform::Vector3{0, 0.1f, 0}));
    EXPECT_EQ(log->Count(LogLevel::Error), 0u);
}

TEST_F(RosterBlocks, WithoutARosterEveryBlockEndsInError) {
    engine->DestroyNow(&roster->gameObject());
    auto* destroy = Made(Block<PlrMan_DestroyPlr_nyxBlock>());
    auto* spawn = Made(Block<PlrMan_SpawnPlr_nyxBlock>());
    auto* setChara = Block<PlrMan_SetActiveChara_nyxBlock>();
    // Both index blocks get their index, so the error they end in comes from the absent roster and
    // not from an unset field.
    setChara->idx = Int(0);
    Made(setChara);
    auto* blueprint = Block<PlrMan_GetPlrBlueprint_nyxBlock>();
    blueprint->idx = Int(0);
    Made(blueprint);
    const std::string message = "The Player Manager is not active. Make sure you've set it up correctly.";
    for (nyxCirqKit::nyxBlock* b : std::vector<nyxCirqKit::nyxBlock*>{destroy, spawn, setChara, blueprint}) {
        // Clears the previous block's line, so the list below must hold this block's message
        // alone.
        log->Clear();
        EXPECT_EQ(b->Run(BlockReturn::OK), BlockReturn::Error);
        EXPECT_EQ(log->Messages(LogLevel::Error), std::vector<std::string>{b->FormatLogLine(message)});
    }
    // The failed lookup leaves no object in the block for a later reader.
    EXPECT_EQ(blueprint->value.Get(), nullptr);
    EXPECT_TRUE(Players().empty());
}

}  // namespace
