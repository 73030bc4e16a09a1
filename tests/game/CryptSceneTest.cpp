// The crypt run headless as the game runs it: two spawn points each raise a
// skeleton that patrols in front of them, sees the hero standing in the
// middle of the room, closes in and strikes with its skill from "On AI
// Think"; the hero's stand-in strikes back until both fall, playing their
// die clip and dropping a coin, and the next wave rises. The deaths each
// point counted come back after a save and a reload. The picture,
// docs/screens/crypt.png, was taken with
//   murkhall --headless --frames 400 --scene 07-crypt --screenshot docs/screens/crypt.png

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "foundation/nyxUtil.h"
#include "game/Game.h"
#include "game/PlayerStandIn.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "rpg/actors/Actor.h"
#include "rpg/control/NPCController.h"
#include "rpg/control/SpawnPoint.h"
#include "rpg/items/Item.h"
#include "services/GameGlobal.h"
#include "tests/game/GameOptionsForTests.h"

namespace {

murkhall::GameOptions CryptOptions(const std::string& dataName) {
    murkhall::GameOptions options = gametest::FreshHeadlessOptions(dataName);
    options.scene = "07-crypt";
    return options;
}

nyxGame::SpawnPoint* Point(murkhall::Game& game, const char* name) {
    platform::SceneObject* o = game.engine().Find(name);
    return o ? o->GetComponent<nyxGame::SpawnPoint>() : nullptr;
}

struct Counts {
    int spawned = 0;
    int deaths = 0;
};
Counts CountsOf(nyxGame::SpawnPoint* p) {
    Counts c;
    if (!p) return c;
    for (const auto& e : p->spawnGroup) {
        c.spawned += e->spawnCount;
        c.deaths += e->deaths;
    }
    return c;
}

int LootLying(murkhall::Game& game) {
    int n = 0;
    for (nyxGame::Item* it : game.engine().FindObjectsOfType<nyxGame::Item>()) {
        if (it->location == nyxGame::Item::ItemLocation::Scene && it->isRuntimeItem) ++n;
    }
    return n;
}

// The fight as its events: each kind of line once per character, in the
// order it first happened, and the die clip as seen on a dead skeleton.
class FightRecord {
public:
    void Watch(murkhall::Game& game) {
        for (nyxGame::NPCController* npc : game.engine().FindObjectsOfType<nyxGame::NPCController>()) {
            nyxGame::Actor* a = npc->actor();
            auto* animator = npc->GetComponent<platform::Animator>();
            if (!a || !a->IsDead() || !animator) continue;
            if (animator->GetCurrentAnimatorStateInfo(0).IsName("Dead") ||
                animator->GetNextAnimatorStateInfo(0).IsName("Dead")) {
                dieClips_[npc] = true;
            }
        }
    }
    int DieClipsSeen() const { return static_cast<int>(dieClips_.size()); }

private:
    std::map<const void*, bool> dieClips_;
};

bool IsFightLine(const std::string& m) {
    for (const char* head : {"Skeleton: ", "Bone Slash: ", "Smite: ", "West Spawn: ", "East Spawn: ", "Hero: "}) {
        if (m.rfind(head, 0) == 0) return true;
    }
    return false;
}

// The first time each line appears, in order; the skill lines without the
// object they name, which differs per skeleton.
std::vector<std::string> FirstOfEach(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (std::string m : lines) {
        if (const auto at = m.find(" hit "); at != std::string::npos) m = m.substr(0, at + 4);
        if (const auto at = m.find(": created "); at != std::string::npos) m = m.substr(0, at + 9);
        if (const auto at = m.find(": detected "); at != std::string::npos) m = m.substr(0, at + 10);
        bool seen = false;
        for (const std::string& o : out) seen = seen || o == m;
        if (!seen) out.push_back(m);
    }
    return out;
}

TEST(CryptSceneTest, TheHeroFightsTheFirstWaveToItsEndAndTheNextRises) {
    platform::LogCapture log;
    murkhall::Game game(CryptOptions("murkhall-crypt-data"));
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;

    FightRecord record;
    bool secondWave = false;
    int lootAtSecondWave = 0;
    for (int frame = 0; frame < 3000 && !secondWave; ++frame) {
        game.Run(1);
        record.Watch(game);
        const Counts west = CountsOf(Point(game, "West Spawn"));
        const Counts east = CountsOf(Point(game, "East Spawn"));
        secondWave = west.spawned == 2 && east.spawned == 2;
        lootAtSecondWave = LootLying(game);
    }
    ASSERT_NE(game.engine().activeScene(), nullptr);
    EXPECT_EQ(game.engine().activeScene()->name, "07-crypt");
    ASSERT_TRUE(secondWave);
    EXPECT_EQ(CountsOf(Point(game, "West Spawn")).deaths, 1);
    EXPECT_EQ(CountsOf(Point(game, "East Spawn")).deaths, 1);
    EXPECT_EQ(record.DieClipsSeen(), 2);
    // A coin from each, unless the hero stands on one and has taken it.
    EXPECT_GE(lootAtSecondWave, 1);
    platform::SceneObject* hero = game.engine().Find("Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_FALSE(hero->GetComponent<nyxGame::Actor>()->IsDead());

    std::vector<std::string> lines;
    for (const std::string& m : log.Messages(platform::LogLevel::Info)) {
        if (IsFightLine(m)) lines.push_back(m);
    }
    const std::vector<std::string> want = {
        "West Spawn: created",
        "East Spawn: created",
        "Skeleton: detected",
        "Skeleton: engaged",
        "Bone Slash: validate",
        "Bone Slash: activate by a skeleton",
        "Bone Slash: hit",
        "Smite: validate",
        "Smite: activate by the hero",
        "Smite: hit",
        "Skeleton: died",
    };
    EXPECT_EQ(FirstOfEach(lines), want) << ::testing::PrintToString(lines);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning) + log.Count(platform::LogLevel::Error) +
                  log.Count(platform::LogLevel::Exception),
              0u)
        << (log.Messages().empty() ? "" : log.Messages().back());
    game.Stop();
}

// Runs until no scene load and no restore is pending, then the frames the
// room's objects take to start and load.
void Settle(murkhall::Game& game) {
    for (int frame = 0; frame < 300; ++frame) {
        nyxGame::GameGlobal* g = nyxGame::GameGlobal::Instance.Get();
        if (!nyxCommon::nyxUtil::isLoadingLevel() && !(g && g->isSessionRestore)) break;
        game.Run(1);
    }
    game.Run(10);
}

TEST(CryptSceneTest, TheDeathsEachSpawnPointCountedComeBackAfterASaveAndAReload) {
    platform::LogCapture log;
    murkhall::Game game(CryptOptions("murkhall-crypt-save-data"));
    std::string error;
    ASSERT_TRUE(game.Start(error)) << error;
    for (int frame = 0; frame < 3000; ++frame) {
        game.Run(1);
        if (CountsOf(Point(game, "West Spawn")).deaths == 1 && CountsOf(Point(game, "East Spawn")).deaths == 1) break;
    }
    ASSERT_EQ(CountsOf(Point(game, "West Spawn")).deaths, 1);
    ASSERT_EQ(CountsOf(Point(game, "East Spawn")).deaths, 1);

    nyxGame::GameGlobal::SetActiveSaveSlot(0);
    ASSERT_TRUE(nyxGame::GameGlobal::SaveGameSession());
    // The counts move on after the save. The save falls in the frame of the
    // second death, with its coin just dropped: the coin is listed and recorded.
    Point(game, "West Spawn")->spawnGroup[0]->deaths = 3;
    Point(game, "East Spawn")->spawnGroup[0]->deaths = 0;

    ASSERT_TRUE(nyxGame::GameGlobal::LoadGameSession());
    Settle(game);
    ASSERT_NE(game.engine().activeScene(), nullptr);
    EXPECT_EQ(game.engine().activeScene()->name, "07-crypt");
    for (const char* name : {"West Spawn", "East Spawn"}) {
        SCOPED_TRACE(name);
        nyxGame::SpawnPoint* p = Point(game, name);
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->spawnGroup.size(), 1u);
        EXPECT_EQ(p->spawnGroup[0]->deaths, 1);
        // One of its three was used up by the death: a fresh wave raises the second.
        EXPECT_EQ(p->spawnGroup[0]->spawnCount, 2);
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error) + log.Count(platform::LogLevel::Exception), 0u)
        << ::testing::PrintToString(log.Messages(platform::LogLevel::Error));
    game.Stop();
}

}  // namespace
