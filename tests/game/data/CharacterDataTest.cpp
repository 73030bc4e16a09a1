/*
 * Exercises CharacterData against real cache files in a temporary directory, with graph events and
 * variables caught in memory. The usual path makes a record with CreateHero, drops the objects
 * with Restart, and calls CheckInitialization again, so that what the second object holds can only
 * have come from disk. CheckInitialization must meet a committed hero before it reads. Otherwise
 * it asks for a record, and a damaged one stops it with a logged error. The last test swaps the
 * in-memory host for a real graph object, to show that events and variables pass through it.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/CharacterData.h"
#include "platform/core/Log.h"

using namespace murkhall::data;
namespace fs = std::filesystem;

namespace {

// Stands in for the graphs with two maps and a list. The getters use operator[], so merely reading
// an unknown name answers 0 and leaves an entry behind. A check that a map is empty, or equal to a
// given one, therefore also catches stray reads.
class RecordingGraphs : public GraphHost {
public:
    // The event's argument is dropped here; these tests compare names and their order only.
    void RaiseEvent(std::string_view name, std::optional<int32_t>) override { events.emplace_back(name); }
    int32_t ApplicationInt(std::string_view name) override { return app[std::string(name)]; }
    void SetApplicationInt(std::string_view name, int32_t value) override { app[std::string(name)] = value; }
    int32_t SceneInt(std::string_view name) override { return scene[std::string(name)]; }
    void SetSceneInt(std::string_view name, int32_t value) override { scene[std::string(name)] = value; }
    std::vector<std::string> events;
    std::map<std::string, int32_t> app, scene;
};

const DeviceIdentity kDevice{"device-7", "model", "name", "os"};

class CharacterDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs the writable buffer of a
        // string. A directory for each test keeps one test's record from being found by another.
        std::string pattern = (fs::path(::testing::TempDir()) / "murkhall-record-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        Restart();
    }
    void TearDown() override {
        // CharacterData was built on a reference to the caches, so it goes first. The error_code
        // form of remove_all keeps a failed clean-up from throwing out of the teardown.
        data.reset();
        caches.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A new start of the game over the same files.
    void Restart() {
        // The old data object must be gone before the caches it refers to are replaced. Events are
        // cleared, but graphs.app and graphs.scene survive a restart, so a test that needs them
        // blank clears them itself.
        data.reset();
        caches = std::make_unique<LocalCaches>(dir);
        graphs.events.clear();
        data = std::make_unique<CharacterData>(*caches, graphs, kDevice);
    }
    // The first start: a record made and a hero committed to it.
    void CreateHero() {
        // Leaves "DoInitialize" and "SaveFileDone" in the event list on a first start. The closing
        // UpdateCharactersCache is what makes the next start read the record instead of asking for
        // one.
        data->CheckInitialization();
        data->InitializeSaveFile();
        data->CharacterNameOne = "LAMP LIGHTER";
        data->CharacterClassOne = 2;
        data->UpdateCharactersCache();
    }
    std::string Bytes() const {
        // Reads the file raw, still sealed, so tests can compare or spoil it without going through
        // the caches. A file that cannot be opened gives an empty string.
        std::ifstream in(fs::path(dir) / kDefaultCacheFile, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string dir;
    platform::LogCapture log;
    RecordingGraphs graphs;
    std::unique_ptr<LocalCaches> caches;
    // Declared after the graphs and caches it refers to, so it would also be destroyed before them
    // without the explicit reset.
    std::unique_ptr<CharacterData> data;
};

using Events = std::vector<std::string>;

TEST_F(CharacterDataTest, AFirstStartAsksForARecordAndReadsNothing) {
    data->CheckInitialization();
    EXPECT_EQ(graphs.events, Events{"DoInitialize"});
    // With the recording getters this rules out reads of application variables as well as writes.
    EXPECT_TRUE(graphs.app.empty());
    data->InitializeSaveFile();
    EXPECT_EQ(graphs.events, (Events{"DoInitialize", "SaveFileDone"}));
    Restart();
    data->CheckInitialization();
    EXPECT_EQ(graphs.events, Events{"DoInitialize"}) << "a record without a hero asks again";
}

TEST_F(CharacterDataTest, AFreshRecordReadsBackAtTheNextStart) {
    CreateHero();
    // The test never sets this item: 74 is part of the starting equipment, checked in full after
    // the restart below.
    EXPECT_EQ(data->EquippedItemsOne[2], 74);
    Restart();
    // InitStage moves from 0 to 1, while the second half of the test starts from 3 and expects 3.
    // A read that always wrote 1, or always added 1, would fail one of the two.
    graphs.app["InitStage"] = 0;
    data->CheckInitialization();
    EXPECT_EQ(graphs.events, Events{"CharacterDataReady"});
    EXPECT_EQ(graphs.app["InitStage"], 1);
    EXPECT_TRUE(data->InitStatus);
    EXPECT_EQ(data->thedui, "device-7");
    EXPECT_EQ(data->CharacterNameOne, "LAMP LIGHTER");
    EXPECT_EQ(data->CharacterClassOne, 2);
    EXPECT_EQ(data->DungeonLevelOne, 1);
    // Ones are expected at indexes 0, 4 and 8 of the twelve, zeros at the rest.
    for (std::size_t i = 0; i < 12; ++i) EXPECT_EQ(data->CurrentAbilitiesOne[i], i % 4 == 0 ? 1 : 0) << i;
    EXPECT_EQ(data->AvailableAbilitiesOne[8], 1);
    EXPECT_EQ(data->EquippedItemsOne, (std::vector<int32_t>{0, 0, 74, 0, 0, 109, 0, 0, 0, 0, 0}));

    Restart();
    graphs.app["InitStage"] = 3;
    data->CheckInitialization();
    EXPECT_EQ(graphs.app["InitStage"], 3);
}

TEST_F(CharacterDataTest, TheReadCopiesVersionsAndTuningIntoTheGraphs) {
    CreateHero();
    // The versions live in the graphs' scene variables, not in CharacterData, so they are set
    // before UpdatePlayerId runs and saves from them.
    graphs.scene = {{"DataVersion", 4}, {"DungeonsVersion", 2}, {"ItemsVersion", 3}, {"ActorsVersion", 1}, {"ServerMessageId", 9}};
    data->PlayerId = 12;
    data->CharacterLevelOne = 5;
    data->UpdatePlayerId();
    // These two keys have no setter used here and are written straight to the default file. The
    // read renames one on its way out: "ValueFour" becomes the application's "gValueFour", while
    // "HeroChance" keeps its name and goes to the scene.
    caches->Save("ValueFour", int32_t{40});
    caches->Save("HeroChance", int32_t{6});
    data->MagicCounter = 3;
    data->UpdateLocalInventories(10);
    Restart();
    // Without this the versions set above would still be in the map, and the comparison at the end
    // would pass with no read at all.
    graphs.scene.clear();
    data->CheckInitialization();
    EXPECT_EQ(data->PlayerId, 12);
    EXPECT_EQ(graphs.app["PlayerLevel"], 5);
    EXPECT_EQ(graphs.app["MagicCounter"], 3);
    EXPECT_EQ(graphs.app["gValueFour"], 40);
    // Comparing the whole map also fails if the read touches any other scene variable.
    EXPECT_EQ(graphs.scene, (std::map<std::string, int32_t>{{"ActorsVersion", 1}, {"DataVersion", 4}, {"DungeonsVersion", 2},
                                                             {"HeroChance", 6}, {"ItemsVersion", 3}, {"ServerMessageId", 9}}));
}

// A key read without a default that is missing (or not of its length) ends
// the read: no event follows, and nothing of the record is taken, not even
// what comes before that key.
TEST_F(CharacterDataTest, AMissingKeyWithoutADefaultEndsTheRead) {
    CreateHero();
    struct Case {
        const char* key;
        platform::SealedValue value;  // what the key is set to, unless it is removed
        bool remove;
    };
    // Covers a key that is gone, an array of the wrong length (ten values where the inventory has
    // fifty slots) and a value of the wrong type.
    const Case cases[] = {
        {"dui", int32_t{0}, true},
        {"WeaponsInv", int32_t{0}, true},
        {"JewelryInv", std::vector<int32_t>(10, 0), false},
        {"HelmetInv", std::string("not an array"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Restart();
        // The hero is made again for each case, so that the key spoilt by the case before is
        // written afresh and the error names the current one.
        CreateHero();
        // A marker in the saved name: if the read assigned fields as it went along, this text
        // would turn up in CharacterNameOne.
        caches->Save("NameOne", std::string("SHOULD NOT BE READ"));
        data->PlayerId = 5;
        data->UpdatePlayerId();
        if (c.remove) {
            // The key is removed by opening the sealed file directly. The Restart below then
            // builds new caches, which meet the edited file.
            platform::SealedFile f((fs::path(dir) / kDefaultCacheFile).string(), CachePassword());
            ASSERT_EQ(f.Load(), platform::SealedFileStatus::Ok);
            f.DeleteKey(c.key);
            ASSERT_EQ(f.Save(), platform::SealedFileStatus::Ok);
        } else {
            caches->Save(c.key, c.value);
        }
        Restart();
        log.Clear();
        // The application variables outlive the restart, so they are emptied for the PlayerLevel
        // check to speak of this read alone.
        graphs.app.clear();
        data->CheckInitialization();
        EXPECT_EQ(graphs.events, Events{});
        EXPECT_EQ(data->CharacterNameOne, "");
        EXPECT_EQ(data->PlayerId, 0);
        EXPECT_EQ(data->thedui, "");
        EXPECT_FALSE(graphs.app.contains("PlayerLevel")) << "the graphs are not told half a record";
        EXPECT_TRUE(log.Contains(platform::LogLevel::Error,
                                 std::string("[CharacterData] The player's record has no usable \"") + c.key +
                                     "\"; nothing was read."));
    }
}

TEST_F(CharacterDataTest, AnUnreadableRecordIsNeitherReadNorReplaced) {
    CreateHero();
    std::string bytes = Bytes();
    // Flips one bit in the middle and keeps the length, so the damage has to be noticed from the
    // content.
    bytes[bytes.size() / 2] ^= 1;
    {
        // The block closes the stream, which flushes the bytes before the next start opens the
        // file.
        std::ofstream out(fs::path(dir) / kDefaultCacheFile, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    Restart();
    data->CheckInitialization();
    EXPECT_EQ(graphs.events, Events{}) << "no fresh record is asked for over the damaged one";
    EXPECT_TRUE(log.Contains(platform::LogLevel::Error, "[CharacterData] The player's record cannot be read: damaged file."));
    // Both calls would normally write. After an unreadable record they must leave the file byte
    // for byte as it was.
    data->InitializeSaveFile();
    data->UpdateLocalInventories(12);
    EXPECT_EQ(Bytes(), bytes);
}

TEST_F(CharacterDataTest, DeletingAHeroClearsEveryKeyOfItsSlot) {
    CreateHero();
    data->CharacterXpOne = 500;
    data->HeroPointsDataOne[3] = 7;
    data->UpdateLocalInventories(8);
    data->CharacterNameTwo = "SECOND";
    data->DungeonProgressTwo[1] = 4;

    graphs.events.clear();
    // 0 names no slot: the graphs still hear "ShowDeleteDone", but neither hero is touched. Slots
    // count from 1.
    data->CharacterId = 0;
    data->DeleteCharacter();
    EXPECT_EQ(graphs.events, Events{"ShowDeleteDone"});
    EXPECT_EQ(data->CharacterNameOne, "LAMP LIGHTER");

    data->CharacterId = 2;
    data->DeleteCharacter();
    EXPECT_EQ(data->CharacterNameTwo, "");
    EXPECT_EQ(data->DungeonProgressTwo, std::vector<int32_t>(20, 0));
    EXPECT_EQ(caches->Read<std::string>("NameTwo"), "");
    // A deleted slot keeps its keys, holding zeros of the full length. That matters because a
    // missing or short array can end the next read.
    EXPECT_EQ(caches->Read<std::vector<int32_t>>("ItemsTwo"), std::vector<int32_t>(11, 0));

    data->CharacterId = 1;
    data->DeleteCharacter();
    // From here the values come from the file rather than from the object that did the deleting.
    Restart();
    for (const char* key : {"LevelOne", "ClassOne", "DungeonOne", "xpone"}) EXPECT_EQ(caches->Read<int32_t>(key), 0) << key;
    EXPECT_EQ(caches->Read<std::string>("NameOne"), "");
    for (const char* key : {"AbilitiesOne", "SpellsOne", "ItemsOne", "DungeonProgressOne", "HeroPointsOne"}) {
        auto v = caches->Read<std::vector<int32_t>>(key);
        ASSERT_TRUE(v) << key;
        EXPECT_TRUE(std::all_of(v->begin(), v->end(), [](int32_t x) { return x == 0; })) << key;
    }
}

TEST_F(CharacterDataTest, InventoriesSaveByCategory) {
    CreateHero();
    // Both inventories change in memory, but category 6 may write only one of them, so the helmet
    // on disk stays 0 until category 12 is saved.
    data->InventoryHelmet[0] = 1;
    data->InventoryJewelry[0] = 150;
    data->UpdateLocalInventories(6);
    EXPECT_EQ(caches->Read<std::vector<int32_t>>("JewelryInv")->at(0), 150);
    EXPECT_EQ(caches->Read<std::vector<int32_t>>("HelmetInv")->at(0), 0) << "6 saves only the jewellery";
    data->UpdateLocalInventories(12);
    EXPECT_EQ(caches->Read<std::vector<int32_t>>("HelmetInv")->at(0), 1);
    data->PlayerGold = 9;
    data->UpdateLocalInventories(11);
    EXPECT_EQ(caches->Read<int32_t>("gld"), 0) << "an unknown category saves nothing";

    // Weapons full: adding one changes nothing and saves nothing.
    std::fill(data->InventoryWeapons.begin(), data->InventoryWeapons.end(), 75);
    data->UpdateLocalInventories(5);
    const std::string before = Bytes();
    data->DevToolAddItem(4, 80);
    EXPECT_EQ(data->InventoryWeapons, std::vector<int32_t>(50, 75));
    EXPECT_EQ(Bytes(), before);
    // The numbers here are not those of UpdateLocalInventories: 1 is the helmets and 4 the
    // weapons, while 6, the jewellery there, is nothing here. Helmet slot 0 is taken by item 1, so
    // 80 lands in slot 1 and is saved at once.
    data->DevToolAddItem(1, 80);
    EXPECT_EQ(data->InventoryHelmet[1], 80);
    EXPECT_EQ(caches->Read<std::vector<int32_t>>("HelmetInv")->at(1), 80);
    const std::string afterAdd = Bytes();
    data->DevToolAddItem(6, 80);
    EXPECT_EQ(Bytes(), afterAdd) << "no inventory 6";
    // Jewellery slot 0 holds 150, so slot 1 is where the item would have gone had 6 been taken for
    // the jewellery.
    EXPECT_EQ(data->InventoryJewelry[1], 0);
}

TEST_F(CharacterDataTest, AWipeDeletesAllFourFiles) {
    CreateHero();
    // CreateHero writes only the default file. Saving a value to the other three makes them exist,
    // so that their absence afterwards means something.
    for (const char* f : {kTableCacheFile, kVideoSettingsFile, kRuntimeSettingsFile}) caches->Save("x", int32_t{1}, f);
    data->ClearTestData();
    for (const char* f : {kDefaultCacheFile, kTableCacheFile, kVideoSettingsFile, kRuntimeSettingsFile}) {
        EXPECT_FALSE(fs::exists(fs::path(dir) / f)) << f;
    }
    Restart();
    data->CheckInitialization();
    EXPECT_EQ(graphs.events, Events{"DoInitialize"}) << "back to the first start";
}

TEST_F(CharacterDataTest, SelectingADungeon) {
    data->SelectDungeon(4);
    EXPECT_EQ(data->SelectedDungeon, 4);
    EXPECT_EQ(graphs.events, Events{"StartDungeonLoading"});
}

}  // namespace

#include "platform/graph/GraphObject.h"
#include "tests/support/EngineFixture.h"

namespace {

// The record's events reach the graph of its own object, and its variables
// are the graph's.
class CharacterDataGraphs : public testsupport::EngineFixture {};

TEST_F(CharacterDataGraphs, EventsAndVariablesGoThroughTheGraphObject) {
    std::string dir = (fs::path(::testing::TempDir()) / "murkhall-recordgraph-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    auto* graph = engine->CreateObject("Record")->AddComponent<platform::GraphObject>();
    std::vector<std::string> problems;
    // Each event leaves a mark in a variable, which is how the test sees that it arrived.
    // "CharacterDataReady" copies DataVersion at the moment the event is handled.
    auto program = platform::ReadGraphProgram(R"({ "events": {
        "DoInitialize": [ { "set": "application.Asked", "value": 1 } ],
        "SaveFileDone": [ { "set": "application.Saved", "value": 1 } ],
        "CharacterDataReady": [ { "set": "scene.Ready", "value": { "var": "scene.DataVersion" } } ] } })",
                                              "record.graph.json", problems);
    ASSERT_TRUE(program && problems.empty());
    graph->SetProgram(std::make_shared<platform::GraphProgram>(std::move(*program)));
    // Gives -1 for a variable that is absent or not an int32, a value no check expects. The
    // Variant is kept in a local because the pointer from Get refers into it.
    auto value = [&](platform::GraphScope scope, const char* name) {
        const platform::Variant v = graph->GetVariable(scope, name);
        const int32_t* n = v.Get<int32_t>();
        return n ? *n : -1;
    };
    {
        LocalCaches caches(dir);
        GraphObjectHost host(*graph);
        CharacterData data(caches, host, kDevice);
        data.CheckInitialization();
        EXPECT_EQ(value(platform::GraphScope::Application, "Asked"), 1);
        data.InitializeSaveFile();
        EXPECT_EQ(value(platform::GraphScope::Application, "Saved"), 1);
        // No hero name is set before this commit, and the second start still reads the record.
        data.UpdateCharactersCache();
        graph->SetVariable(platform::GraphScope::Scene, "DataVersion", platform::Variant(int32_t{6}));
        data.UpdatePlayerId();
    }
    // New caches and a new CharacterData over the same directory, with the same graph, play the
    // second start.
    LocalCaches caches(dir);
    GraphObjectHost host(*graph);
    CharacterData data(caches, host, kDevice);
    graph->SetVariable(platform::GraphScope::Application, "InitStage", platform::Variant(int32_t{0}));
    data.CheckInitialization();
    EXPECT_EQ(value(platform::GraphScope::Application, "InitStage"), 1);
    EXPECT_EQ(value(platform::GraphScope::Scene, "Ready"), 6) << "the read set the version before the event";
    fs::remove_all(dir);
}

}  // namespace
