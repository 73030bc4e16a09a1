// The game's server data: reading the item, dungeon, actor and skill tables
// from their replies, and opening and reading the sealed local cache.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/data/DungeonSettings.h"
#include "game/data/ItemRecords.h"
#include "game/data/ServerProtocol.h"
#include "platform/crypto/SealedFile.h"

namespace {

using namespace murkhall::data;

std::string ItemLine(int id) {
    return std::to_string(id) + "|4|3|1|2|14|WIZARD'S WILL " + std::to_string(id) +
           "|LEVEL 4|WIZARD ONLY|0|10|10|0|0|0|10||+10 Life|+10 Mana||||+10 Intellect|50";
}

std::string ItemTableBody(int count) {
    std::string body = std::to_string(count) + "^";
    for (int i = 0; i < count; ++i) body += (i ? "*" : "") + ItemLine(1 + i % (kItemCapacity - 1));
    return body;
}

// 1,000 item records, as the reader meets them line by line.
void BM_ItemRecords1000(benchmark::State& state) {
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i) lines.push_back(ItemLine(1 + i % (kItemCapacity - 1)));
    for (auto _ : state) {
        int ok = 0;
        for (const std::string& l : lines) ok += ReadItemRecord(l).has_value();
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_ItemRecords1000)->Unit(benchmark::kMicrosecond);

// 1,000 lines of the built-in set (its 182 records over and over), read
// and written out again: the game's own records, texts and all.
void BM_BuiltInItemLines1000(benchmark::State& state) {
    const auto builtIns = BuiltInItemRecords();
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i) lines.push_back(builtIns[1 + i % kBuiltInItemCount]);
    for (auto _ : state) {
        std::size_t written = 0;
        for (const std::string& l : lines) {
            if (auto r = ReadItemRecord(l)) written += FormatItemRecord(*r)->size();
        }
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_BuiltInItemLines1000)->Unit(benchmark::kMicrosecond);

// The whole item table at the client's capacity, then the dungeon and skill tables.
void BM_ItemAndDungeonTables(benchmark::State& state) {
    const std::string items = ItemTableBody(kItemCapacity);
    std::string dungeons = "20^";
    std::string skills = "20^";
    for (int i = 0; i < 20; ++i) {
        dungeons += (i ? "*" : "") + std::to_string(i) +
                    "+THE LANTERN HALL+A hall of old lamps.+Find the oil+Light the lamps+Leave+small+1+74|109|12+"
                    "w|d|s|c|w|d|s|c|w|d|s|c+1.5+100";
        skills += (i ? "*" : "") + std::to_string(i) + "|10|2|1.5";
    }
    for (auto _ : state) {
        ItemTable it;
        DungeonTable dt;
        SkillTable st;
        benchmark::DoNotOptimize(ReadItemTable(items, it));
        benchmark::DoNotOptimize(ReadDungeonTable(dungeons, dt));
        benchmark::DoNotOptimize(ReadSkillTable(skills, st));
    }
}
BENCHMARK(BM_ItemAndDungeonTables)->Unit(benchmark::kMicrosecond);

// The dungeon, actor and skill replies at the client's capacity, as the
// dungeon data reads them: each table, the non-player rows of the actor
// table, and every dungeon's settings text.
struct DungeonReplies {
    std::string dungeons = "20^", actors = "1^0|12|120|40=", skills = "20^";
    DungeonReplies() {
        const std::string layout = "5|5|5|1|1|0|2|6|1|2|1|1|1|1|2|8|1|2|1|1|1|0|1|0|3|1|0|0|0|1|0|1|0";
        for (int i = 0; i < kDungeonCapacity; ++i) {
            dungeons += (i ? "*" : "") + std::to_string(i) +
                        "+THE LANTERN HALL+A hall of old lamps.+Find the oil+Light the lamps+Leave+small+1+74|109|12+" +
                        layout + "+1.5+100";
            skills += (i ? "*" : "") + std::to_string(i) + "|10|2|1.5";
        }
        for (int i = 0; i < kNpcRowCapacity; ++i) actors += (i ? "*" : "") + std::to_string(i) + "|5|30|10|0|1";
    }
    int Read() const {
        DungeonTable dt;
        ActorTable at;
        SkillTable st;
        int ok = ReadDungeonTable(dungeons, dt) == ReplyStatus::Ok;
        ok += ReadActorTable(actors, at) == ReplyStatus::Ok;
        ok += ReadNpcRows(at.npcStream).has_value();
        ok += ReadSkillTable(skills, st) == ReplyStatus::Ok;
        std::string why;
        for (const DungeonRecord& d : dt.records) ok += ReadDungeonLayout(d.settings, why).has_value();
        return ok;
    }
};

void BM_DungeonActorSkillTables(benchmark::State& state) {
    const DungeonReplies replies;
    if (replies.Read() != 4 + kDungeonCapacity) state.SkipWithError("a reply did not read");
    for (auto _ : state) benchmark::DoNotOptimize(replies.Read());
}
BENCHMARK(BM_DungeonActorSkillTables)->Unit(benchmark::kMicrosecond);

// What a fresh start parses: 1,000 item records and the three other tables
// (the budget is 2 ms for all of it).
void BM_ItemRecordsAndDungeonTables(benchmark::State& state) {
    std::vector<std::string> lines;
    for (int i = 0; i < 1000; ++i) lines.push_back(ItemLine(1 + i % (kItemCapacity - 1)));
    const DungeonReplies replies;
    for (auto _ : state) {
        int ok = 0;
        for (const std::string& l : lines) ok += ReadItemRecord(l).has_value();
        ok += replies.Read();
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_ItemRecordsAndDungeonTables)->Unit(benchmark::kMicrosecond);

// Opening the local cache (one Argon2id derivation at the store's cost) and
// reading every item array out of it.
void BM_OpenAndReadLocalCache(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "murkhall-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string path = dir + "/localcache.cfg";
    static const char* kIntKeys[] = {"ItemUID", "ItemLevel", "ItemClass", "ItemType", "ItemRarity", "ItemBlueprintIndex",
                                     "ItemDamage", "ItemLife", "ItemMana", "ItemArmor", "ItemStrenght", "ItemDexterity",
                                     "ItemIntellect", "ItemPrice"};
    static const char* kTextKeys[] = {"ItemName", "ItemLevelText", "ItemClassText", "ItemDamageText", "ItemLifeText",
                                      "ItemManaText", "ItemArmorText", "ItemStrenghtText", "ItemDexterityText",
                                      "ItemIntellectText"};
    {
        platform::SealedFile f(path, "MurkyLanterns7!");
        for (const char* k : kIntKeys) f.Set(k, std::vector<int32_t>(kItemCapacity, 42));
        for (const char* k : kTextKeys) f.Set(k, std::vector<std::string>(kItemCapacity, "WIZARD'S WILL"));
        f.Set("dungeonSettings", std::vector<std::string>(30, "w|d|s|c|w|d|s|c|w|d|s|c"));
        f.Set("DungeonDifficulty", std::vector<float>(20, 1.5f));
        if (f.Save() != platform::SealedFileStatus::Ok) state.SkipWithError("the cache was not written");
    }
    const platform::SealedFileCost cost;
    state.SetLabel("Argon2id ops " + std::to_string(cost.opsLimit) + ", " + std::to_string(cost.memoryKiB / 1024) +
                   " MiB, " + std::to_string(std::filesystem::file_size(path) / 1024) + " KiB file");
    for (auto _ : state) {
        platform::SealedFile f(path, "MurkyLanterns7!");
        if (f.Load() != platform::SealedFileStatus::Ok) state.SkipWithError("the cache did not open");
        std::size_t n = 0;
        for (const char* k : kIntKeys) n += f.Get<std::vector<int32_t>>(k)->size();
        for (const char* k : kTextKeys) n += f.Get<std::vector<std::string>>(k)->size();
        benchmark::DoNotOptimize(n);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OpenAndReadLocalCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
