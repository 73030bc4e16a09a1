#pragma once
// The dungeon, actor and skill tables from the game server: downloaded on
// the graphs' word, kept in arrays indexed by dungeon or skill id, written to
// the table cache and read back from it on later starts. A reply is read
// whole before any of it is taken, so a bad one leaves the arrays and the
// cache as they were.

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/GraphHost.h"
#include "game/data/LocalCaches.h"
#include "game/data/ServerLink.h"
#include "game/data/ServerProtocol.h"

namespace murkhall::data {

class DungeonData {
public:
    DungeonData(platform::WebRequests& web, platform::Component& owner, LocalCaches& caches, GraphHost& graphs);

    std::string dungeonsUrl = address::kDungeons;
    std::string actorsUrl = address::kActors;
    std::string skillsUrl = address::kSkills;
    // Where "GenericError" and "CheckVersions" go; set by the scene's wiring,
    // which keeps it alive. None: those events are logged and dropped.
    ServerEventSink* TheUiAdmin = nullptr;
    std::string dungeonsRawData;
    std::vector<std::string> dungeonsCountSplit = std::vector<std::string>(2);
    std::vector<std::string> dungeonsDataSplit = std::vector<std::string>(30);
    std::vector<std::string> dungeonsCoreData = std::vector<std::string>(55);
    std::vector<std::string> dungeonSettings = std::vector<std::string>(30);
    bool DataProcessingError = false;
    int32_t TotalDungeons = 0;
    int32_t DungeonIndex = 0;
    std::string NPCRawStream;
    std::string actorsRawData;
    std::vector<std::string> actorsMainSplit = std::vector<std::string>(2);
    std::vector<std::string> playerMainSplit = std::vector<std::string>(2);
    std::vector<std::string> actorsCountSplit = std::vector<std::string>(2);
    int32_t TotalActors = 0;
    int32_t PlayerDamage = 0, PlayerLife = 0, PlayerMana = 0;
    std::string skillsRawData;
    std::vector<std::string> skillsCountSplit = std::vector<std::string>(2);
    std::vector<std::string> skillsDataSplit = std::vector<std::string>(30);
    std::vector<std::string> skillsCoreData = std::vector<std::string>(55);
    int32_t TotalSkills = 0;
    int32_t CurrentSkillId = 0;
    std::vector<int32_t> SkillId = std::vector<int32_t>(kSkillCapacity, 0);
    std::vector<int32_t> skillOne = std::vector<int32_t>(kSkillCapacity, 0);
    std::vector<int32_t> skillTwo = std::vector<int32_t>(kSkillCapacity, 0);
    std::vector<float> skillThree = std::vector<float>(kSkillCapacity, 0.0f);
    std::vector<int32_t> DungeonId = std::vector<int32_t>(kDungeonCapacity, 0);
    std::vector<int32_t> ExitType = std::vector<int32_t>(kDungeonCapacity, 0);
    std::vector<std::string> DungeonName = std::vector<std::string>(kDungeonCapacity);
    std::vector<std::string> DungeonDescription = std::vector<std::string>(kDungeonCapacity);
    std::vector<std::string> ObjectiveOne = std::vector<std::string>(kDungeonCapacity);
    std::vector<std::string> ObjectiveTwo = std::vector<std::string>(kDungeonCapacity);
    std::vector<std::string> ObjectiveThree = std::vector<std::string>(kDungeonCapacity);
    std::vector<std::string> DungeonSize = std::vector<std::string>(kDungeonCapacity);
    std::vector<int32_t> MyEmptyIntArray = std::vector<int32_t>(250, 0);
    std::vector<float> MyEmptyFloatArray = std::vector<float>(250, 0.0f);
    std::vector<std::string> MyEmptyStringArray = std::vector<std::string>(250);
    int32_t BossLootId = 0;
    std::vector<int32_t> BossLoot = std::vector<int32_t>(kDungeonCapacity, 0);
    std::vector<std::string> DungeonLoot = std::vector<std::string>(kDungeonCapacity);
    std::vector<std::string> ExpBossLoot = std::vector<std::string>(10);
    std::vector<float> DungeonDifficulty = std::vector<float>(kDungeonCapacity, 0.0f);
    std::vector<int32_t> DungeonXp = std::vector<int32_t>(kDungeonCapacity, 0);

    void GetDungeonsData();
    void GetActorsData();
    void GetSkillsData();
    void StoreDungeonData();
    void LoadDungeonData();
    void StoreActorsData();
    void LoadActorsData();
    void StoreSkillsData();
    void LoadSkillsData();
    void ExplodeBossLoot(int32_t dungeon, int32_t index);

    enum class Table { Dungeons, Actors, Skills };

private:
    void StartDownload(Table table, const std::string& address);
    platform::Routine Download(Table table, std::string address);
    // Takes a whole reply; false, with nothing changed, when it does not read.
    bool ApplyDungeons(std::string_view body);
    bool ApplyActors(std::string_view body);
    bool ApplySkills(std::string_view body);
    void RaiseOnAdmin(std::string_view event, std::optional<int32_t> argument);

    ServerLink link_;
    LocalCaches& caches_;
    GraphHost& graphs_;
};

}  // namespace murkhall::data
