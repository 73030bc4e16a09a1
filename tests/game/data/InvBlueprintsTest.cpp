#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/data/InvBlueprints.h"
#include "game/data/ItemHolders.h"
#include "game/data/ItemRecords.h"
#include "platform/crypto/SealedFile.h"
#include "tests/game/data/DataFixture.h"

using namespace murkhall::data;
using datatest::Events;

namespace {

class InvBlueprintsTest : public datatest::ChosenData {
protected:
    void MakeDatabase() {
        items = std::make_unique<InvBlueprints>(*web, *carrier, *caches, graphs);
        items->TheUiAdmin = &uiAdmin;
    }
    void Download() {
        items->GetItemsData();
        ASSERT_TRUE(Settle());
    }
    datatest::RecordingGraphs uiAdmin;
    std::unique_ptr<InvBlueprints> items;
};

// The rows the built-in set is known by, with all 24 fields.
TEST(BuiltInItems, TellingRows) {
    const auto lines = BuiltInItemRecords();
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "1|1|0|1|0|4|EXPLORER'S HAT|||0|0|5|0|0|0|0|||+5 Mana|||||5");
    EXPECT_EQ(lines[12], "12|4|3|1|2|14|WIZARD'S WILL|LEVEL 4|WIZARD ONLY|0|10|10|0|0|0|10||+10 Life|+10 Mana||||+10 Intellect|50");
    EXPECT_EQ(lines[74], "74|0|1|3|0|0|SHORT SWORD||WARRIOR ONLY|10|0|0|0|0|0|0|+10 Damage|||||||10");
    EXPECT_EQ(lines[84], "84|10|1|3|3|10|DEATHBRINGER|LEVEL 10|WARRIOR ONLY|100|80|70|0|80|0|0|+100 Damage|+80 Life|+70 Mana||+80 Strenght|||250");
    EXPECT_EQ(lines[109], "109|0|1|6|0|0|WOODEN BUCKLER||WARRIOR ONLY|0|0|0|5|0|0|0||||+5 Armor||||10");
    EXPECT_EQ(lines[122], "122|1|0|9|1|0|AMULET OF STRENGHT|||10|0|0|0|20|0|0|+10 Damage||||+20 Strenght|||40");
    EXPECT_EQ(lines[177], "177|10|0|8|3|0|WIZARD'S WILL|LEVEL 10||100|90|80|0|0|0|100|+100 Damage|+90 Life|+80 Mana||||+100 Intellect|200");
}

// Every built-in record keeps the rules of its kind and of the record texts.
TEST(BuiltInItems, EveryRecordFollowsTheRules) {
    struct Kind {
        int32_t first, last, type, itemClass;  // class -1: any
    };
    const Kind kinds[] = {{1, 27, 1, -1},    {28, 53, 2, -1},  {54, 73, 7, -1},   {74, 86, 3, 1},   {87, 95, 4, 2},
                          {96, 108, 5, 3},   {109, 121, 6, 1}, {122, 146, 9, 0},  {147, 182, 8, 0}};
    const std::set<int32_t> prices = {5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90,
                                      100, 120, 140, 150, 180, 200, 250, 300, 400, 500, 600};
    std::set<int32_t> levels, rarities, pricesUsed;
    const auto lines = BuiltInItemRecords();
    for (const Kind& k : kinds) {
        for (int32_t id = k.first; id <= k.last; ++id) {
            SCOPED_TRACE(lines[id]);
            auto r = ReadItemRecord(lines[id]);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->id, id);
            EXPECT_EQ(r->type, k.type);
            if (k.itemClass >= 0) {
                EXPECT_EQ(r->itemClass, k.itemClass);
            }
            if (k.type == 8 || k.type == 9) {
                EXPECT_EQ(r->blueprintIndex, 0);
            }
            EXPECT_TRUE(r->level >= 0 && r->level <= 10);
            EXPECT_TRUE(prices.count(r->price));
            EXPECT_EQ(*r, WithItemTexts(*r)) << "the texts follow from the numbers";
            EXPECT_FALSE(r->name.empty());
            levels.insert(r->level);
            rarities.insert(r->rarity);
            pricesUsed.insert(r->price);
        }
    }
    EXPECT_EQ(levels.size(), 11u);
    EXPECT_EQ(rarities, (std::set<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(pricesUsed, prices);
    EXPECT_EQ(ReadItemRecord(lines[12])->name, ReadItemRecord(lines[177])->name) << "two items share a name";
}

TEST(ItemRecordLine, FormatReadsBackAndRefusesWhatWouldNot) {
    auto r = ReadItemRecord(BuiltInItemRecords()[84]);
    ASSERT_TRUE(r);
    EXPECT_EQ(FormatItemRecord(*r), BuiltInItemRecords()[84]);
    r->stats[3] = -7;
    r->name = "  A NAME, WITH: MARKS  ";
    EXPECT_EQ(ReadItemRecord(FormatItemRecord(*r).value()), r);

    auto with = [&](auto change) {
        ItemRecord c = *ReadItemRecord(BuiltInItemRecords()[84]);
        change(c);
        return c;
    };
    const ItemRecord refused[] = {
        with([](ItemRecord& c) { c.id = 0; }),        with([](ItemRecord& c) { c.id = 350; }),
        with([](ItemRecord& c) { c.level = -1; }),    with([](ItemRecord& c) { c.itemClass = 4; }),
        with([](ItemRecord& c) { c.type = 0; }),      with([](ItemRecord& c) { c.rarity = 4; }),
        with([](ItemRecord& c) { c.blueprintIndex = 100; }), with([](ItemRecord& c) { c.price = -1; }),
        with([](ItemRecord& c) { c.name = "A|B"; }),  with([](ItemRecord& c) { c.classText = "A*B"; }),
        with([](ItemRecord& c) { c.statTexts[6] = "^"; }),
    };
    for (const ItemRecord& c : refused) EXPECT_FALSE(FormatItemRecord(c)) << c.id << " " << c.name;

    // A line is 24 fields, not one more: a trailing bar is a 25th.
    EXPECT_FALSE(ReadItemRecord(BuiltInItemRecords()[84] + "|"));
    EXPECT_FALSE(ReadItemRecord(BuiltInItemRecords()[84] + "|5"));
    EXPECT_FALSE(ReadItemRecord("74|0|1|3|0|0|SHORT*SWORD||WARRIOR ONLY|10|0|0|0|0|0|0|+10 Damage|||||||10"));
}

TEST_F(InvBlueprintsTest, TheBuiltInSetFillsTheDatabaseAndTheCache) {
    UseScriptedReplies();
    MakeDatabase();
    items->PopulateDataLocally();
    EXPECT_EQ(Names(graphs), Events{"StageTwoDone"});
    EXPECT_EQ(items->ItemLocalData[74], BuiltInItemRecords()[74]);
    EXPECT_EQ(items->ItemName[84], "DEATHBRINGER");
    EXPECT_EQ(items->ItemStrenghtText[84], "+80 Strenght");
    EXPECT_EQ(items->ItemPrice[182], ReadItemRecord(BuiltInItemRecords()[182])->price);
    EXPECT_EQ(items->ItemUID[183], 0);
    EXPECT_EQ(items->RecordAt(0), ItemRecord{}) << "entry 0 stays no item";
    for (int32_t id = 1; id <= kBuiltInItemCount; ++id) EXPECT_EQ(FormatItemRecord(items->RecordAt(id)), BuiltInItemRecords()[id]);

    // The next start reads the same arrays back; the built-in fill writes no count.
    ReopenCaches();
    graphs.events.clear();
    MakeDatabase();
    EXPECT_FALSE(caches->HasKey("TotalItems", kTableCacheFile));
    items->LoadTheData();
    EXPECT_EQ(Names(graphs), Events{"ItemDataLoaded"});
    for (int32_t id = 0; id <= kBuiltInItemCount; ++id) {
        EXPECT_EQ(items->RecordAt(id), ReadItemRecord(BuiltInItemRecords()[id]).value_or(ItemRecord{})) << id;
    }
    EXPECT_EQ(items->RecordAt(kBuiltInItemCount + 1), ItemRecord{});
}

TEST_F(InvBlueprintsTest, ADownloadAddsAndReplacesByIdAndIsKept) {
    UseLocalServer();
    MakeDatabase();
    items->PopulateDataLocally();
    items->ItemName[74] = "OLD NAME";
    graphs.sceneBools["FirstDataPhase"] = true;
    Download();
    EXPECT_EQ(Names(graphs), (Events{"StageTwoDone", "FirstItemDataDone"}));
    EXPECT_TRUE(uiAdmin.events.empty());
    EXPECT_FALSE(items->DataProcessingError);
    // The local server's table: 74 and 109 as built in, and 200 LANTERN BOW.
    EXPECT_EQ(items->TotalItems, 3);
    EXPECT_EQ(items->ItemName[74], "SHORT SWORD");
    EXPECT_EQ(items->ItemName[200], "LANTERN BOW");
    EXPECT_EQ(items->ItemDexterityText[200], "+4 Dexterity");
    EXPECT_EQ(items->ItemName[84], "DEATHBRINGER") << "ids not in the reply keep what they held";
    EXPECT_EQ(items->itemsCountSplit[0], "3");
    EXPECT_EQ(items->itemCoreData[6], "LANTERN BOW");

    ReopenCaches();
    MakeDatabase();
    EXPECT_EQ(caches->ReadOr<int32_t>("TotalItems", 0, kTableCacheFile), 3);
    items->LoadTheData();
    EXPECT_EQ(items->ItemName[200], "LANTERN BOW");
    EXPECT_EQ(items->ItemName[84], "DEATHBRINGER");
}

TEST_F(InvBlueprintsTest, TheDataPhaseChoosesTheEvent) {
    UseScriptedReplies();
    Reply("indexd.php?op=2", "0^");
    struct Case {
        bool first, update;
        Events own, admin;
    };
    const Case cases[] = {
        {true, false, {"FirstItemDataDone"}, {}},
        {true, true, {"FirstItemDataDone"}, {}},
        {false, true, {}, {"CheckVersions 3"}},
        {false, false, {}, {}},  // a good download outside both phases is no error
    };
    for (const Case& c : cases) {
        graphs.events.clear();
        uiAdmin.events.clear();
        graphs.sceneBools = {{"FirstDataPhase", c.first}, {"UpdateDataPhase", c.update}};
        MakeDatabase();
        items->ItemName[5] = "KEPT";
        Download();
        EXPECT_EQ(Names(graphs), c.own);
        EXPECT_EQ(Names(uiAdmin), c.admin);
        EXPECT_EQ(items->TotalItems, 0);
        EXPECT_EQ(items->ItemName[5], "KEPT") << "a count of 0 stores nothing new";
        EXPECT_EQ(caches->ReadOr<int32_t>("TotalItems", -1, kTableCacheFile), 0);
        EXPECT_EQ(caches->ReadOr<std::vector<std::string>>("ItemName", {}, kTableCacheFile)->at(5), "KEPT")
            << "and writes the unchanged arrays";
    }
}

TEST_F(InvBlueprintsTest, ARefusedOrUnreadableTableChangesNothing) {
    UseScriptedReplies();
    MakeDatabase();
    items->PopulateDataLocally();
    graphs.events.clear();
    graphs.sceneBools["FirstDataPhase"] = true;
    const std::string sword = BuiltInItemRecords()[74];
    const char* bodies[] = {"ERR", "ERR^1^whatever", "2^BAD", "351^", "x^1", ""};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        uiAdmin.events.clear();
        Reply("indexd.php?op=2", std::string(body));
        Download();
        EXPECT_TRUE(items->DataProcessingError);
        EXPECT_EQ(Names(uiAdmin), Events{"GenericError"});
        EXPECT_TRUE(graphs.events.empty());
        EXPECT_EQ(items->ItemName[74], "SHORT SWORD");
    }
    // A record past the table's ids, inside an otherwise good reply, spoils the reply.
    uiAdmin.events.clear();
    Reply("indexd.php?op=2", "2^" + sword + "*350|0|1|3|0|0|FAR SWORD||WARRIOR ONLY|10|0|0|0|0|0|0|+10 Damage|||||||10");
    Download();
    EXPECT_EQ(Names(uiAdmin), Events{"GenericError"});
    EXPECT_EQ(items->TotalItems, 0);
    EXPECT_EQ(caches->ReadOr<int32_t>("TotalItems", -1, kTableCacheFile), -1) << "nothing was written";
}

TEST_F(InvBlueprintsTest, ReadingTheCache) {
    UseScriptedReplies();
    MakeDatabase();
    items->PopulateDataLocally();
    caches->Save("ItemPrice", std::vector<int32_t>(12, 9), kTableCacheFile);
    struct Case {
        int32_t initStage;
        Events events;
    };
    for (const Case& c : {Case{7, {"LoopItemsLoot", "ItemDataLoaded"}}, Case{6, {"ItemDataLoaded"}}}) {
        graphs.events.clear();
        graphs.app["InitStage"] = c.initStage;
        MakeDatabase();
        items->LoadTheData();
        EXPECT_EQ(Names(graphs), c.events);
        EXPECT_EQ(items->ItemName[74], "SHORT SWORD");
        EXPECT_EQ(items->ItemPrice.size(), 350u) << "an array of another length reads as empty";
        EXPECT_EQ(items->ItemPrice[74], 0);
    }
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                              "[InvBlueprints] \"ItemPrice\" in the table cache is not 350 entries long; it reads as empty."));

    // A missing file reads as the empty arrays; a file of another password is not read at all.
    std::filesystem::remove(std::filesystem::path(CacheDir()) / kTableCacheFile);
    ReopenCaches();
    MakeDatabase();
    items->LoadTheData();
    EXPECT_EQ(items->ItemName[74], "");
    {
        platform::SealedFile foreign((std::filesystem::path(CacheDir()) / kTableCacheFile).string(), "OtherLanterns8?");
        foreign.Set("ItemName", std::vector<std::string>(350, "FORGED"));
        ASSERT_EQ(foreign.Save(), platform::SealedFileStatus::Ok);
    }
    ReopenCaches();
    MakeDatabase();
    items->ItemName[3] = "HELD";
    graphs.events.clear();
    items->LoadTheData();
    EXPECT_EQ(items->ItemName[3], "HELD");
    EXPECT_EQ(Names(graphs), Events{"ItemDataLoaded"});
    EXPECT_EQ(log->Count(platform::LogLevel::Error), 1u);
}

TEST_F(InvBlueprintsTest, LootIndexIsTenFreshDrawsSortedWithTheRest) {
    UseScriptedReplies();
    auto* loot = engine->CreateObject("Loot")->AddComponent<LootTables>();
    loot->LootIndex = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5000, -3, 17, 2000, 1};
    loot->SortNow();
    EXPECT_TRUE(std::is_sorted(loot->LootIndex.begin(), loot->LootIndex.end()));
    EXPECT_EQ(loot->LootIndex.size(), 15u);
    const auto drawn = std::count_if(loot->LootIndex.begin(), loot->LootIndex.end(), [](int32_t v) { return v >= 1 && v <= 999; });
    EXPECT_GE(drawn, 10);
    for (int32_t kept : {5000, -3, 2000}) EXPECT_NE(std::find(loot->LootIndex.begin(), loot->LootIndex.end(), kept), loot->LootIndex.end());

    loot->KeepAlive();
    EXPECT_EQ(loot->gameObject().scene(), &engine->keptScene());
}

TEST_F(InvBlueprintsTest, DungeonScratchTexts) {
    UseScriptedReplies();
    MakeDatabase();
    items->DungeonLocalData.assign(80, "x");
    items->PopulateDungeonData();
    EXPECT_EQ(items->DungeonLocalData[0], "x");
    for (std::size_t i = 1; i <= 5; ++i) EXPECT_EQ(items->DungeonLocalData[i], "");
    EXPECT_EQ(items->DungeonLocalData[6], "x");
}

}  // namespace
