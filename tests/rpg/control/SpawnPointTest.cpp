// Spawn points in a headless scene: waves by each respawn method, respawn
// after deaths, switching off while the player is far, and the saved death
// counts. The frame time is 0.1 s; deaths are reported as a created
// character reports them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rpg/control/NPCController.h"
#include "rpg/control/NPCMoveNone.h"
#include "rpg/control/SpawnPoint.h"
#include "services/PersistableObject.h"
#include "tests/rpg/control/ControlTestUtil.h"

using namespace nyxGame;
using platform::Vector3;
using Method = SpawnPoint::SpawnMethod;
using State = SpawnPoint::State;

namespace {

// Drives spawn points frame by frame and checks what they create, count and save. A typical test
// places the player with PlayerAt, makes a point with Point and steps time with FramesUntil until
// characters show up in Alive. Kill then reports a death back to the point, whose method decides
// when the next wave may come. skeleton is the blueprint used unless a test passes another, and
// spawnObject holds the object of the latest point, so a second call to Point replaces it.
class SpawnPointTest : public controltest::ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        skeleton = engine->CreateBlueprint("Skeleton");
        skeleton->AddComponent<actorstest::BareActor>();
        skeleton->AddComponent<NPCMoveNone>();
        skeleton->AddComponent<NPCController>();
        // On the blueprint so that the wave test can show it is gone from the created characters;
        // without it that check would pass whatever the point does.
        skeleton->AddComponent<PersistableObject>();
    }

    void PlayerAt(Vector3 at) {
        if (!hero.object) {
            hero = Walking("Hero", at, true);
            Player::Instance = hero.controller;
            Player::IsReady = true;
        }
        hero.object->transform().SetPosition(at);
    }

    // Adds one entry per number in maxes, in that order: {3, 0, 2} gives entries 0, 1 and 2, with
    // entry 1 disabled by its 0. No frame runs here, so the caller can still change the entries or
    // load saved counts before the point takes a step.
    SpawnPoint* Point(Method method, std::vector<int> maxes, platform::SceneObject* fab = nullptr) {
        platform::SceneObject* o = engine->CreateObject("Spawn Point");
        spawnObject = o;
        SpawnPoint* sp = o->AddComponent<SpawnPoint>();
        sp->spawnMethod = method;
        for (int m : maxes) {
            auto e = std::make_shared<SpawnPoint::SpawnInfo>();
            e->max = m;
            e->fab = fab ? fab : skeleton;
            sp->spawnGroup.push_back(e);
        }
        return sp;
    }

    // The characters alive now, oldest first (an actor without a class
    // switches its object off, which does not matter here).
    std::vector<NPCController*> Alive() const { return engine->FindObjectsOfType<NPCController>(true); }

    // Kills the oldest living character of the entry, as its death does.
    void Kill(SpawnPoint& sp, int idx) {
        for (NPCController* n : Alive()) {
            if (n->spawnGroupIdx == idx && n->spawnPoint.Get() == &sp) {
                // The frame after the report lets the point act on it before the caller looks at
                // Alive() or the state. The return matters too, since the loop walks a list taken
                // before the destruction.
                engine->Destroy(&n->gameObject());
                sp.OnCharacterKilled(idx);
                Frames(1);
                return;
            }
        }
        ADD_FAILURE() << "no living character of entry " << idx;
    }

    // Frames until `done` holds, at most `most`; the frames it took, or -1.
    template <class F> int FramesUntil(int most, F done) {
        // A frame runs before the first check, so success is at least 1 and -1 is the sole failure
        // value; callers therefore test the result with greater than 0.
        for (int i = 1; i <= most; ++i) {
            Frames(1);
            if (done()) return i;
        }
        return -1;
    }

    platform::SceneObject* skeleton = nullptr;
    platform::SceneObject* spawnObject = nullptr;
    Walker hero;
};

TEST_F(SpawnPointTest, IndividualRespawnRecreatesEachDeadCharacterUntilTheEntryIsUsedUp) {
    PlayerAt({0, 0, 30});
    SpawnPoint* sp = Point(Method::IndividualRespawn, {3});
    Frames(20);
    EXPECT_TRUE(Alive().empty()) << "the player is beyond 20";
    EXPECT_EQ(sp->state, State::Idle);

    PlayerAt({0, 0, 15});
    ASSERT_GT(FramesUntil(10, [&] { return Alive().size() == 1; }), 0);
    NPCController* first = Alive()[0];
    EXPECT_EQ(first->spawnPoint.Get(), sp);
    EXPECT_EQ(first->spawnGroupIdx, 0);
    EXPECT_EQ(first->transform().position(), spawnObject->transform().position());
    // spawnRateTime is the moment the next wave falls due, so taking the rate off gives the moment
    // of this one. It is read before the kill because a new wave moves spawnRateTime on.
    const float firstWave = sp->spawnRateTime - sp->spawnRate;

    Kill(*sp, 0);
    EXPECT_EQ(sp->state, State::Ready);
    ASSERT_GT(FramesUntil(200, [&] { return Alive().size() == 1; }), 0);
    EXPECT_GE(static_cast<float>(engine->time().time), firstWave + sp->spawnRate) << "not before the wave's rate";

    Kill(*sp, 0);
    ASSERT_GT(FramesUntil(200, [&] { return Alive().size() == 1; }), 0);
    EXPECT_EQ(sp->spawnGroup[0]->spawnCount, 3);
    Kill(*sp, 0);
    EXPECT_GT(FramesUntil(200, [&] { return sp->state == State::Closed; }), 0);
    EXPECT_TRUE(Alive().empty()) << "three in all";
    EXPECT_EQ(sp->spawnGroup[0]->deaths, 3);
}

TEST_F(SpawnPointTest, ACreatedCharactersDeathIsCountedAndItsRestoreReported) {
    PlayerAt({0, 0, 5});
    SpawnPoint* sp = Point(Method::IndividualRespawn, {3});
    ASSERT_GT(FramesUntil(20, [&] { return Alive().size() == 1; }), 0);
    NPCController* npc = Alive()[0];
    Actor* actor = npc->GetComponent<Actor>();
    // Goes through the actor rather than the fixture's Kill, so the death has to travel from the
    // character to its point by itself. No frame runs before the checks: count and state change
    // within the call.
    actor->Kill();
    EXPECT_EQ(sp->spawnGroup[0]->deaths, 1);
    EXPECT_EQ(sp->state, State::Ready);

    actor->Restore();
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              "Restore should not be used on NPCs that where created by a Spawn Point."));
    EXPECT_TRUE(npc->enabled()) << "restored all the same";
    actor->Kill();
    EXPECT_EQ(sp->spawnGroup[0]->deaths, 2) << "each death is told";
}

TEST_F(SpawnPointTest, GroupRespawnWaitsForTheWholeGroup) {
    PlayerAt({0, 0, 5});
    SpawnPoint* sp = Point(Method::GroupRespawn, {3, 3});
    ASSERT_GT(FramesUntil(20, [&] { return Alive().size() == 2; }), 0);
    EXPECT_EQ(sp->state, State::MustWait);

    Kill(*sp, 0);
    // 150 frames are 15 s, longer than the 10 s between waves, so a wave held back merely by time
    // would have shown by now. It is the living character of entry 1 that keeps the group waiting.
    Frames(150);
    EXPECT_EQ(Alive().size(), 1u) << "one of the group still lives";
    EXPECT_EQ(sp->state, State::MustWait);

    Kill(*sp, 1);
    EXPECT_NE(sp->state, State::MustWait) << "the group is whole again";
    EXPECT_GT(FramesUntil(150, [&] { return Alive().size() == 2; }), 0);
}

// An entry that is used up (or disabled) can no longer want to spawn; the
// group goes on without it instead of waiting for it forever.
TEST_F(SpawnPointTest, GroupRespawnWaitsOnlyForEntriesThatCanSpawn) {
    PlayerAt({0, 0, 5});
    // Entry 0 may create one character, entry 1 three, and entry 2 none because its max is 0. The
    // first wave therefore brings two characters, and the second brings one, from entry 1 alone.
    SpawnPoint* sp = Point(Method::GroupRespawn, {1, 3, 0});
    ASSERT_GT(FramesUntil(20, [&] { return Alive().size() == 2; }), 0);
    Kill(*sp, 0);
    Kill(*sp, 1);
    ASSERT_GT(FramesUntil(150, [&] { return Alive().size() == 1; }), 0) << "the second wave";
    EXPECT_EQ(Alive()[0]->spawnGroupIdx, 1);
    Kill(*sp, 1);
    EXPECT_EQ(sp->state, State::Ready) << "entry 0 is used up and entry 2 disabled: nobody else to wait for";
    EXPECT_GT(FramesUntil(150, [&] { return Alive().size() == 1; }), 0);
}

TEST_F(SpawnPointTest, GroupContinuesCreatesAWaveEverySpawnRateUntilTheMaximum) {
    PlayerAt({0, 0, 5});
    SpawnPoint* sp = Point(Method::GroupContinues, {4});
    std::vector<double> createdAt;
    // Nobody is killed here, so the waves and the closing come from time and the maximum alone.
    // Four waves 10 s apart need a little over 300 frames; the limit of 600 ends the loop if the
    // point does not close.
    for (int f = 0; f < 600 && sp->state != State::Closed; ++f) {
        const std::size_t before = Alive().size();
        Frames(1);
        if (Alive().size() > before) createdAt.push_back(engine->time().time);
    }
    ASSERT_EQ(createdAt.size(), 4u);
    for (std::size_t i = 1; i < createdAt.size(); ++i) {
        EXPECT_NEAR(createdAt[i] - createdAt[i - 1], 10.0, 0.25) << "wave " << i;
    }
    EXPECT_EQ(sp->state, State::Closed);
}

TEST_F(SpawnPointTest, AWaveGivesEachCharacterItsEntrysSettingsAndTellsTheProgram) {
    PlayerAt({0, 0, 5});
    platform::SceneObject* path = engine->CreateObject("Path");
    SpawnPoint* sp = Point(Method::IndividualRespawn, {1, 1});
    // Entry 0 keeps its defaults as the counterpart, which tells settings taken from the entry
    // apart from those of the blueprint. The changes go into the shared entry before the first
    // frame, ahead of the wave that hands them out.
    SpawnPoint::SpawnInfo& e = *sp->spawnGroup[1];
    e.initLevel = 7;
    e.idleMode = NPCController::IdleMode::Follow;
    e.wanderArea = NPCController::WanderArea::Rectangular;
    e.wanderRadius = 30;
    e.wanderWH = {4, 6};
    e.followObject = path;
    e.minFollowDistance = 1;
    e.maxFollowDistance = 2;
    auto state = State("Watching");
    Add(*state, "SpawnCreatedNPCEvent", "Created");
    Script(spawnObject, {state});
    ASSERT_GT(FramesUntil(20, [&] { return Alive().size() == 2; }), 0);

    NPCController* n = Alive()[1];
    EXPECT_EQ(n->spawnGroupIdx, 1);
    EXPECT_EQ(n->idleMode, NPCController::IdleMode::Follow);
    EXPECT_EQ(n->wanderArea, NPCController::WanderArea::Rectangular);
    EXPECT_EQ(n->wanderRadius, 30);
    EXPECT_EQ(n->wanderWH, (platform::Vector2{4, 6}));
    EXPECT_EQ(n->followObject.Get(), path);
    EXPECT_EQ(n->maxFollowDistance, 2);
    EXPECT_EQ(n->GetComponent<Actor>()->startLevel, 7);
    EXPECT_NE(Alive()[0]->GetComponent<Actor>()->startLevel, 7) << "0 keeps the blueprint's level";
    EXPECT_EQ(Names(), (std::vector<std::string>{"Created", "Created"}));
    for (NPCController* c : Alive()) {
        EXPECT_EQ(c->GetComponent<PersistableObject>(), nullptr) << "created characters are never saved";
        EXPECT_FALSE(c->persistenceOn);
    }
}

TEST_F(SpawnPointTest, ABlueprintWithoutAControllerIsReportedAndCreatesNothing) {
    PlayerAt({0, 0, 5});
    platform::SceneObject* crate = engine->CreateBlueprint("Crate");
    SpawnPoint* sp = Point(Method::IndividualRespawn, {1}, crate);
    Frames(10);
    EXPECT_EQ(engine->Find("Crate"), nullptr);
    EXPECT_EQ(sp->spawnGroup[0]->spawnCount, 0);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error,
                              "[SpawnPoint] The blueprint \"Crate\" has no NPCController; no character is created "
                              "from it."));
}

TEST_F(SpawnPointTest, APointSwitchesItselfOffWhileThePlayerIsFarAndBackWhenNear) {
    PlayerAt({0, 0, 60});
    SpawnPoint* sp = Point(Method::IndividualRespawn, {1});
    const int off = FramesUntil(60, [&] { return !spawnObject->activeSelf(); });
    ASSERT_GT(off, 0);
    EXPECT_LE(off, 50) << "within 5 s";
    Frames(100);
    EXPECT_FALSE(spawnObject->activeSelf());
    EXPECT_TRUE(Alive().empty());

    PlayerAt({0, 0, 10});
    const int on = FramesUntil(60, [&] { return spawnObject->activeSelf(); });
    ASSERT_GT(on, 0);
    EXPECT_LE(on, 51) << "within 5 s";
    EXPECT_GT(FramesUntil(20, [&] { return Alive().size() == 1; }), 0);
    EXPECT_EQ(sp->spawnGroup[0]->spawnCount, 1);
}

// The player leaves between two checks and the point switches off: the same
// step must not start a wave from a point that is off.
TEST_F(SpawnPointTest, APointSwitchedOffByItsCheckStopsItsStep) {
    PlayerAt({0, 0, 5});
    SpawnPoint* sp = Point(Method::GroupContinues, {5});
    ASSERT_GT(FramesUntil(20, [&] { return Alive().size() == 1; }), 0);
    sp->spawnRateTime = 0;           // a wave is due,
    sp->activeCheckTime = 0;         // and so is the activity check,
    // If the distance check ran as well, it would find the player beyond 20 and could hold back
    // the wave by itself, and the test would pass without the switch-off having stopped anything.
    sp->plrDistanceCheckTime = 1e9;  // but not the spawn-distance check
    PlayerAt({0, 0, 80});
    Frames(1);
    EXPECT_FALSE(spawnObject->activeSelf());
    EXPECT_EQ(sp->state, State::Ready) << "no wave started";
    EXPECT_EQ(Alive().size(), 1u);
}

TEST_F(SpawnPointTest, TheDeathCountsAreSavedAndALoadedPointCreatesOnlyTheRest) {
    PlayerAt({0, 0, 5});
    SpawnPoint* sp = Point(Method::IndividualRespawn, {3, 0, 2});
    ASSERT_GT(FramesUntil(20, [&] { return Alive().size() == 2; }), 0);
    Kill(*sp, 0);
    // A record is the entry's index, character 0x1e, its deaths and character 0x1f. Here that is 0
    // with 1 death and 2 with none; which characters are alive at this moment is not recorded.
    sp->Save("sp1");
    EXPECT_EQ(GameGlobal::GetStringKey("sp1", "-"), std::string("0\x1e") + "1\x1f" + "2\x1e" + "0\x1f")
        << "entry 1 (max 0) is left out";

    for (NPCController* n : Alive()) engine->Destroy(&n->gameObject());
    engine->Destroy(spawnObject);
    Frames(1);
    SpawnPoint* again = Point(Method::IndividualRespawn, {3, 0, 2});
    again->Load("sp1");
    EXPECT_EQ(again->spawnGroup[0]->deaths, 1);
    // Loading sets spawnCount to the deaths and not to the number created before the save, so a
    // character that was alive then can be created anew. Entry 0 has 3 - 1 = 2 left; entry 2 has
    // no deaths and starts again with its full 2.
    EXPECT_EQ(again->spawnGroup[0]->spawnCount, 1);
    EXPECT_TRUE(again->spawnGroup[0]->wantsToSpawn);

    // Entry 0 creates the two it has left, entry 2 its two.
    int created0 = 0;
    for (int f = 0; f < 800; ++f) {
        Frames(1);
        for (NPCController* n : Alive()) {
            if (n->spawnGroupIdx == 0) {
                ++created0;
                // Killing at once keeps a character from being counted twice. The inner loop must
                // end after it, since Kill destroys an object and runs a frame while the list was
                // taken before both.
                Kill(*again, 0);
                break;
            }
        }
        if (again->state == State::Closed) break;
    }
    EXPECT_EQ(created0, 2);
    again->DeleteSaveData("sp1");
    EXPECT_EQ(GameGlobal::GetStringKey("sp1", "-"), "-");
}

TEST_F(SpawnPointTest, DamagedSaveRecordsAreSkipped) {
    struct Row {
        const char* label;
        std::string text;
        int deaths0, deaths1;
    };
    // The texts are joined from pieces because a hex escape in C++ takes in as many hex digits as
    // follow it: in one literal, \x1e followed by 2 would be read as a single escape of value
    // 0x1e2. A bad record costs just itself, as in the third row, where entry 1 still gets its
    // death.
    const std::vector<Row> rows = {
        {"good", std::string("0\x1e") + "2\x1f" + "1\x1e" + "1\x1f", 2, 1},
        {"no closing separator", std::string("1\x1e") + "2", 0, 2},
        {"index not a number", std::string("x\x1e") + "2\x1f" + "1\x1e" + "1\x1f", 0, 1},
        {"deaths not a number", std::string("0\x1e") + "two\x1f", 0, 0},
        {"empty field", std::string("0\x1e\x1f"), 0, 0},
        {"three fields", std::string("0\x1e") + "2\x1e" + "3\x1f", 0, 0},
        {"index out of range", std::string("5\x1e") + "2\x1f" + "-1\x1e" + "2\x1f", 0, 0},
        {"empty pieces", std::string("\x1f\x1f") + "1\x1e" + "3\x1f", 0, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        SpawnPoint* sp = Point(Method::IndividualRespawn, {3, 3});
        GameGlobal::SetStringKey("sp", r.text);
        sp->Load("sp");
        EXPECT_EQ(sp->spawnGroup[0]->deaths, r.deaths0);
        EXPECT_EQ(sp->spawnGroup[1]->deaths, r.deaths1);
        EXPECT_EQ(sp->spawnGroup[1]->spawnCount, r.deaths1);
        // Three deaths use up a max of 3, so the last row leaves entry 1 not wanting to spawn;
        // with 2 deaths or fewer it still does.
        EXPECT_EQ(sp->spawnGroup[1]->wantsToSpawn, r.deaths1 < 3);
        engine->Destroy(spawnObject);
        Frames(1);
    }
}

}  // namespace
