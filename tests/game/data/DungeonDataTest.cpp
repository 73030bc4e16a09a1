#include <gtest/gtest.h>

#include <algorithm>

#include "game/data/DataProbe.h"
#include "game/data/DungeonData.h"
#include "game/data/DungeonSettings.h"
#include "game/data/NpcData.h"
#include "platform/crypto/SealedFile.h"
#include "platform/tween/Tweens.h"
#include "tests/game/data/DataFixture.h"

using namespace murkhall::data;
using namespace datatest;

namespace {

// The dungeon data with its own graphs and the interface object's.
struct Dungeons {
    Dungeons(platform::WebRequests& web, platform::Component& carrier, LocalCaches& caches)
        : data(web, carrier, caches, own) {
        data.TheUiAdmin = &admin;
    }
    RecordingGraphs own, admin;
    DungeonData data;
};

class DungeonDownloads : public ServerData {};

TEST_F(DungeonDownloads, TheThreeTablesFromTheLocalServerReachTheCacheAndComeBack) {
    {
        Dungeons d(*web, *carrier, *caches);
        d.own.sceneBools["FirstDataPhase"] = true;
        d.data.GetDungeonsData();
        d.data.GetActorsData();
        d.data.GetSkillsData();
        ASSERT_TRUE(Until([&] { return d.own.events.size() == 3; }));
        std::sort(d.own.events.begin(), d.own.events.end(), [](const Raised& a, const Raised& b) { return a.name < b.name; });
        EXPECT_EQ(d.own.events, (RaisedList{{"SaveActorsVars", {}}, {"SaveDungeonVars", {}}, {"ShowWelcomeScreen", {}}}));
        EXPECT_TRUE(d.admin.events.empty());
        EXPECT_FALSE(d.data.DataProcessingError);
        EXPECT_EQ(d.data.TotalDungeons, 2);
        EXPECT_EQ(d.data.dungeonsCoreData[1], "THE DROWNED CRYPT") << "the fields of the last record read";
        EXPECT_EQ(d.own.scene["PlayerInitialDamage"], 12);
        EXPECT_EQ(d.own.scene["PlayerInitialLife"], 120);
        EXPECT_EQ(d.own.scene["PlayerInitialMana"], 40);
        EXPECT_EQ(d.data.TotalSkills, 3);
    }
    // A later start reads the same tables from the cache alone.
    LocalCaches reopened(caches->directory());
    Dungeons d(*web, *carrier, reopened);
    d.data.LoadDungeonData();
    d.data.LoadActorsData();
    d.data.LoadSkillsData();
    EXPECT_EQ(d.data.DungeonId[1], 1);
    EXPECT_EQ(d.data.DungeonName[1], "THE DROWNED CRYPT");
    EXPECT_EQ(d.data.ObjectiveThree[1], "Slay the warden");
    EXPECT_EQ(d.data.DungeonSize[0], "small");
    EXPECT_EQ(d.data.BossLoot, (std::vector<int32_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(d.data.DungeonDifficulty[1], 2.25f);
    EXPECT_EQ(d.data.DungeonXp[1], 250);
    EXPECT_EQ(d.data.dungeonSettings.size(), 30u);
    std::string why;
    auto layout = ReadDungeonLayout(d.data.dungeonSettings[1], why);
    ASSERT_TRUE(layout) << why;
    EXPECT_EQ((*layout)[0], 7) << "the settings text is kept as it came";
    EXPECT_EQ(d.data.PlayerMana, 40);
    EXPECT_EQ(d.data.NPCRawStream, "0|5|30|10|0|1*1|8|45|15|1|2*2|20|200|80|2|3");
    EXPECT_EQ(d.data.skillTwo[1], 4);
    EXPECT_EQ(d.data.skillThree[1], 0.75f);
    d.data.ExplodeBossLoot(0, 1);
    EXPECT_EQ(d.data.BossLootId, 109);
}

// Which event ends a good download follows the graphs' phase variables.
TEST_F(DungeonDownloads, ThePhaseDecidesTheEvent) {
    using Starter = void (DungeonData::*)();
    const Starter starters[] = {&DungeonData::GetDungeonsData, &DungeonData::GetActorsData, &DungeonData::GetSkillsData};
    const char* firstEvents[] = {"SaveDungeonVars", "SaveActorsVars", "ShowWelcomeScreen"};
    const int32_t steps[] = {2, 4, 1};
    for (bool first : {true, false}) {
        for (bool update : {true, false}) {
            for (int t = 0; t < 3; ++t) {
                SCOPED_TRACE(testing::Message() << "first " << first << ", update " << update << ", table " << t);
                Dungeons d(*web, *carrier, *caches);
                d.own.sceneBools = {{"FirstDataPhase", first}, {"UpdateDataPhase", update}};
                (d.data.*starters[t])();
                ASSERT_TRUE(Settle());
                EXPECT_EQ(d.own.events, (first ? RaisedList{{firstEvents[t], {}}} : RaisedList{}));
                EXPECT_EQ(d.admin.events, (!first && update ? RaisedList{{"CheckVersions", steps[t]}} : RaisedList{}))
                    << "neither phase: no event at all";
            }
        }
    }
}

TEST_F(DungeonDownloads, TheProbeOnlyLogs) {
    thedata probe(*web, *carrier);
    probe.CheckServer();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Received: DATA OK"));
    probe.serverurl = "indexd.php?op=9";
    probe.GetDungeonsData();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "There is an error"));
}

class DungeonReplies : public ScriptedData {};

// Replies the local server does not send, against a table holding one
// known dungeon, skill and hero.
TEST_F(DungeonReplies, OnlyAWholeReplyChangesAnything) {
    struct Case {
        const char* name;
        DungeonData::Table table;
        const char* body;
        bool taken;
    };
    const Case cases[] = {
        {"one record of id 7", DungeonData::Table::Dungeons, "1^7+SEVENTH+d+a+b+c+large+0++1|2+3.5+70", true},
        {"ERR whatever follows", DungeonData::Table::Dungeons, "ERR^1^7+X+d+a+b+c+l+0++s+1+1", false},
        {"an id past the table", DungeonData::Table::Dungeons, "1^20+X+d+a+b+c+l+0++s+1+1", false},
        {"a count past the records", DungeonData::Table::Dungeons, "2^7+X+d+a+b+c+l+0++s+1+1", false},
        {"a comma decimal", DungeonData::Table::Dungeons, "1^7+X+d+a+b+c+l+0++s+1,5+1", false},
        {"a good record after a bad one", DungeonData::Table::Dungeons, "2^7+X+d+a+b+c+l+0++s+1+1*8+Y+d", false},
        {"an actor count of 0", DungeonData::Table::Actors, "0^0|9|99|33=", true},
        {"26 non-player rows", DungeonData::Table::Actors,
         "1^0|9|99|33=0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*"
         "0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*"
         "0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1*"
         "0|1|1|1|1|1*0|1|1|1|1|1*0|1|1|1|1|1",
         false},
        {"no player record", DungeonData::Table::Actors, "1^=0|1|1|1|1|1", false},
        {"skill 19", DungeonData::Table::Skills, "1^19|5|6|0.5", true},
        {"skill -1", DungeonData::Table::Skills, "1^-1|5|6|0.5", false},
        {"a skill value too large for 32 bits", DungeonData::Table::Skills, "1^3|5000000000|6|0.5", false},
        {"empty", DungeonData::Table::Skills, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dungeons d(*web, *carrier, *caches);
        d.own.sceneBools["FirstDataPhase"] = true;
        d.data.DungeonName[7] = "OLD SEVENTH";
        d.data.DungeonName[8] = "OLD EIGHTH";
        d.data.skillOne[3] = 42;
        d.data.PlayerLife = 50;
        d.data.NPCRawStream = "kept";
        const char* url = c.table == DungeonData::Table::Dungeons ? d.data.dungeonsUrl.c_str()
                          : c.table == DungeonData::Table::Actors ? d.data.actorsUrl.c_str()
                                                                  : d.data.skillsUrl.c_str();
        scripted->SetReply(Url(url), c.body);
        switch (c.table) {
            case DungeonData::Table::Dungeons: d.data.GetDungeonsData(); break;
            case DungeonData::Table::Actors: d.data.GetActorsData(); break;
            case DungeonData::Table::Skills: d.data.GetSkillsData(); break;
        }
        ASSERT_TRUE(Settle());
        EXPECT_EQ(d.data.DataProcessingError, !c.taken);
        EXPECT_EQ(d.admin.events, (c.taken ? RaisedList{} : RaisedList{{"GenericError", {}}}));
        EXPECT_EQ(d.own.events.size(), c.taken ? 1u : 0u);
        const bool stored = caches->HasKey(c.table == DungeonData::Table::Dungeons ? "DungeonName"
                                           : c.table == DungeonData::Table::Actors ? "PlayerLife"
                                                                                   : "skillOne",
                                           kTableCacheFile);
        EXPECT_EQ(stored, c.taken) << "a reply not taken is not stored";
        if (!c.taken) {
            EXPECT_EQ(d.data.DungeonName[7], "OLD SEVENTH");
            EXPECT_EQ(d.data.skillOne[3], 42);
            EXPECT_EQ(d.data.PlayerLife, 50);
            EXPECT_EQ(d.data.NPCRawStream, "kept");
        }
        caches->Delete(kTableCacheFile);
    }

    // The cases taken, looked at closely.
    Dungeons d(*web, *carrier, *caches);
    d.data.DungeonName[8] = "OLD EIGHTH";
    scripted->SetReply(Url(d.data.dungeonsUrl), "1^7+SEVENTH+d+a+b+c+large+0++1|2+3.5+70");
    scripted->SetReply(Url(d.data.actorsUrl), "0^0|9|99|33=");
    d.data.GetDungeonsData();
    d.data.GetActorsData();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(d.data.DungeonName[7], "SEVENTH");
    EXPECT_EQ(d.data.DungeonName[8], "OLD EIGHTH") << "ids not in the reply keep their values";
    EXPECT_EQ(d.data.DungeonDifficulty[7], 3.5f);
    EXPECT_EQ(d.data.dungeonSettings[7], "1|2");
    EXPECT_EQ(d.data.PlayerDamage, 9) << "a count of 0 still sets the hero";
    EXPECT_EQ(d.data.PlayerLife, 99);
    EXPECT_EQ(d.data.NPCRawStream, "");
    EXPECT_EQ(d.own.scene["PlayerInitialMana"], 33);
}

// Two downloads at once: a failing one never answers for the other.
TEST_F(DungeonReplies, EachDownloadAnswersForItself) {
    Dungeons d(*web, *carrier, *caches);
    d.own.sceneBools["UpdateDataPhase"] = true;
    scripted->SetReply(Url(d.data.dungeonsUrl), "ERR");
    scripted->SetReply(Url(d.data.skillsUrl), "1^0|1|2|3");
    d.data.GetDungeonsData();
    d.data.GetSkillsData();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(d.admin.events, (RaisedList{{"GenericError", {}}, {"CheckVersions", 1}}));
}

// A data component gone while its download is under way takes its routine
// with it; a carrier gone leaves nothing to fetch with, which is a failure.
TEST_F(DungeonReplies, GoingMidwayIsSafe) {
    auto d = std::make_unique<Dungeons>(*web, *carrier, *caches);
    scripted->SetReply(Url(d->data.dungeonsUrl), "1^7+SEVENTH+d+a+b+c+large+0++1|2+3.5+70");
    d->data.GetDungeonsData();
    d.reset();
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(caches->HasKey("DungeonName", kTableCacheFile));

    Dungeons kept(*web, *carrier, *caches);
    engine->DestroyNow(carrier->owner());
    kept.data.GetSkillsData();
    EXPECT_TRUE(kept.data.DataProcessingError);
    EXPECT_EQ(kept.admin.events, (RaisedList{{"GenericError", {}}}));
}

// Reading the cache: a list without a default that is missing, or not of
// its length, ends the read with nothing taken; one with a default falls
// back to empty entries.
TEST_F(DungeonReplies, TheTableCacheIsReadWholeOrNotAtAll) {
    {
        Dungeons d(*web, *carrier, *caches);
        d.data.DungeonName[3] = "THIRD";
        d.data.DungeonXp[3] = 30;
        d.data.SkillId[2] = 2;
        d.data.StoreDungeonData();
        d.data.StoreSkillsData();
    }
    const std::string path = caches->directory() + "/" + kTableCacheFile;
    struct Case {
        const char* key;
        std::optional<platform::SealedValue> value;  // none: removed
        bool read;
    };
    const Case cases[] = {
        {"DungeonXp", std::nullopt, false},
        {"BossLootFlag", std::nullopt, false},
        {"DungeonDifficulty", platform::SealedValue(std::vector<float>(19, 1.0f)), false},
        {"DungeonXp", platform::SealedValue(std::string("not a list")), false},
        {"DungeonName", std::nullopt, true},
        {"DungeonSize", platform::SealedValue(std::vector<std::string>(21, "x")), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        {
            platform::SealedFile f(path, CachePassword());
            ASSERT_EQ(f.Load(), platform::SealedFileStatus::Ok);
            platform::SealedFile copy(path + ".case", CachePassword());
            for (const auto& [k, v] : f.entries()) copy.Set(k, v);
            if (c.value) {
                copy.Set(c.key, *c.value);
            } else {
                copy.DeleteKey(c.key);
            }
            ASSERT_EQ(copy.Save(), platform::SealedFileStatus::Ok);
        }
        std::filesystem::create_directories(caches->directory() + "/case");
        std::filesystem::rename(path + ".case", caches->directory() + "/case/" + kTableCacheFile);
        LocalCaches other(caches->directory() + "/case");
        Dungeons d(*web, *carrier, other);
        d.data.DungeonName[3] = "BEFORE";
        d.data.LoadDungeonData();
        EXPECT_EQ(d.data.DungeonName[3], c.read ? (std::string(c.key) == "DungeonName" ? "" : "THIRD") : "BEFORE");
        EXPECT_EQ(d.data.DungeonXp[3], c.read ? 30 : 0);
        if (!c.read) {
            EXPECT_TRUE(log->Contains(platform::LogLevel::Error, std::string("[DungeonData] The table cache has no usable \"") +
                                                                     c.key + "\"; no dungeon was read."));
        }
        for (auto* list : {&d.data.DungeonName, &d.data.DungeonSize}) EXPECT_EQ(list->size(), 20u);
        std::filesystem::remove_all(caches->directory() + "/case");
    }

    // Nothing cached at all: the lists with a default come back empty and
    // the first one without ends the read.
    caches->Delete(kTableCacheFile);
    Dungeons d(*web, *carrier, *caches);
    d.data.SkillId[2] = 9;
    d.data.LoadSkillsData();
    EXPECT_EQ(d.data.SkillId, std::vector<int32_t>(20, 0));
    d.data.LoadActorsData();
    EXPECT_EQ(d.data.PlayerLife, 0);
    d.data.DungeonName[0] = "BEFORE";
    d.data.LoadDungeonData();
    EXPECT_EQ(d.data.DungeonName[0], "BEFORE");
}

TEST_F(DungeonReplies, PiecesOfTheBossLootList) {
    RecordingGraphs graphs;
    DungeonData d(*web, *carrier, *caches, graphs);
    d.DungeonLoot[2] = "12|40|77";
    struct Case {
        int32_t dungeon, index, id;
    };
    for (const Case& c : {Case{2, 1, 40}, Case{2, 0, 12}, Case{2, 3, 0}, Case{2, -1, 0}, Case{20, 0, 0}, Case{0, 0, 0}}) {
        d.BossLootId = 99;
        d.ExplodeBossLoot(c.dungeon, c.index);
        EXPECT_EQ(d.BossLootId, c.id) << c.dungeon << "/" << c.index;
    }
    d.ExplodeBossLoot(2, 2);
    EXPECT_EQ(d.ExpBossLoot, (std::vector<std::string>{"12", "40", "77"}));
}

TEST(NpcRows, TheStreamFillsRowsByPosition) {
    platform::LogCapture capture;
    platform::Engine engine;
    npcdata npc(engine);
    npc.npcdatachain = "0|5|30|10|0|1*1|8|45|15|1|2*2|20|200|80|2|3";
    npc.ExplodeChain();
    EXPECT_EQ(std::vector<int32_t>(npc.NpcDamage.begin(), npc.NpcDamage.begin() + 4), (std::vector<int32_t>{5, 8, 20, 0}));
    EXPECT_EQ(npc.NpcLife[1], 45);
    EXPECT_EQ(npc.NpcXp[2], 80);
    EXPECT_EQ(npc.NpcAbility[1], 1);
    EXPECT_EQ(npc.ActorType[2], 3);
    EXPECT_EQ(npc.FirstSplit.size(), 3u);
    EXPECT_EQ(npc.TheRow, (std::vector<std::string>{"2", "20", "200", "80", "2", "3"}));

    for (const char* bad : {"0|5|30|10|0*1|8|45|15|1|2", "0|5|x|10|0|1"}) {
        npc.npcdatachain = bad;
        npc.ExplodeChain();
        EXPECT_EQ(npc.NpcDamage[0], 5) << bad;
    }
    std::string many;
    for (int i = 0; i < 26; ++i) many += (i ? "*" : "") + std::string("0|9|9|9|9|9");
    npc.npcdatachain = many;
    npc.ExplodeChain();
    EXPECT_EQ(npc.NpcDamage[0], 5) << "more rows than the arrays hold change nothing";
    EXPECT_EQ(npc.NpcDamage.size(), 25u);

    // The tweens: started with their defaults, and all stopped at once.
    npc.StopTweens();
    npc.IniTweens();
    auto* tweens = engine.GetService<platform::Tweens>();
    ASSERT_TRUE(tweens && tweens->initialized());
    float written = -1;
    tweens->Start(1.0, [&](float share) { written = share; });
    tweens->Start(2.0, [](float) {});
    engine.Run(2);
    EXPECT_GT(written, 0.0f);
    npc.StopTweens();
    EXPECT_EQ(tweens->running(), 0u);
    written = -1;
    engine.Run(2);
    EXPECT_EQ(written, -1) << "a stopped tween writes no more";
}

TEST(DungeonLayouts, ThirtyThreeWholeNumbers) {
    std::string why;
    const std::string good = "4|5|5|1|1|0|2|6|1|2|1|1|1|1|2|8|1|2|1|1|1|0|1|0|3|1|0|0|0|1|0|1|9";
    auto layout = ReadDungeonLayout(good, why);
    ASSERT_TRUE(layout) << why;
    EXPECT_EQ((*layout)[0], 4) << "MaxTiles";
    EXPECT_EQ((*layout)[1], 5) << "RowCount";
    EXPECT_EQ((*layout)[2], 5) << "ColumnCount";
    EXPECT_EQ((*layout)[32], 9) << "BaseRandomEnemy";
    EXPECT_TRUE(ReadDungeonLayout(good + "|77|x", why)) << "pieces after the 33rd are ignored";
    struct Bad {
        std::string text;
        const char* why;
    };
    const Bad bad[] = {
        {good.substr(0, good.rfind('|')), "the settings hold 32 pieces, not 33"},
        {"4|5|x" + good.substr(5), "piece 2 is not a whole number"},
        {"4||5" + good.substr(5), "piece 1 is not a whole number"},
        {"", "the settings hold 1 pieces, not 33"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(ReadDungeonLayout(b.text, why)) << b.text;
        EXPECT_EQ(why, b.why);
    }
}

}  // namespace
