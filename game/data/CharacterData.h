#pragma once
// The player's record in the local cache: created on the first start, read
// into these fields at every later one, written back part by part when the
// graphs ask, one hero slot emptied, or every cache file wiped.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/data/GraphHost.h"
#include "game/data/LocalCaches.h"
#include "game/data/ServerLink.h"
#include "game/data/ServerProtocol.h"

namespace murkhall::data {

class CharacterData {
public:
    CharacterData(LocalCaches& caches, GraphHost& graphs, DeviceIdentity device);

    std::string accountUrl = address::kCloudSync;
    std::string recoverUrl = address::kRecovery;
    std::string theplayer;
    int32_t PlayerId = 0;
    std::string thedui;
    int32_t CharacterId = 0;
    bool InitStatus = false;
    bool GotSynced = false;
    int32_t PlayerGold = 0;
    int32_t PlayerRez = 0;
    int32_t MagicCounter = 0;

    std::string CharacterNameOne;
    int32_t CharacterLevelOne = 0, CharacterClassOne = 0, DungeonLevelOne = 1, CharacterXpOne = 0;
    std::vector<int32_t> HeroPointsDataOne = std::vector<int32_t>(20, 0);
    std::vector<int32_t> DungeonProgressOne = std::vector<int32_t>(20, 0);
    std::vector<int32_t> CurrentAbilitiesOne = std::vector<int32_t>(12, 0);
    std::vector<int32_t> AvailableAbilitiesOne = std::vector<int32_t>(30, 0);
    std::vector<int32_t> EquippedItemsOne = std::vector<int32_t>(11, 0);

    std::string CharacterNameTwo;
    int32_t CharacterLevelTwo = 0, CharacterClassTwo = 0, DungeonLevelTwo = 1, CharacterXpTwo = 0;
    std::vector<int32_t> DungeonProgressTwo = std::vector<int32_t>(20, 0);
    std::vector<int32_t> CurrentAbilitiesTwo = std::vector<int32_t>(12, 0);
    std::vector<int32_t> AvailableAbilitiesTwo = std::vector<int32_t>(30, 0);
    std::vector<int32_t> EquippedItemsTwo = std::vector<int32_t>(11, 0);

    std::string CharacterNameThree;
    int32_t CharacterLevelThree = 0, CharacterClassThree = 0, DungeonLevelThree = 1, CharacterXpThree = 0;
    std::vector<int32_t> DungeonProgressThree = std::vector<int32_t>(20, 0);
    std::vector<int32_t> CurrentAbilitiesThree = std::vector<int32_t>(12, 0);
    std::vector<int32_t> AvailableAbilitiesThree = std::vector<int32_t>(30, 0);
    std::vector<int32_t> EquippedItemsThree = std::vector<int32_t>(11, 0);

    std::vector<int32_t> InventoryHelmet = std::vector<int32_t>(50, 0);
    std::vector<int32_t> InventoryArmor = std::vector<int32_t>(50, 0);
    std::vector<int32_t> InventoryBootsShields = std::vector<int32_t>(50, 0);
    std::vector<int32_t> InventoryWeapons = std::vector<int32_t>(50, 0);
    std::vector<int32_t> InventoryJewelry = std::vector<int32_t>(50, 0);
    bool CloudSynced = false;
    bool LocalSynced = true;
    int32_t SelectedDungeon = 0;
    std::vector<int32_t> PendingLoot = std::vector<int32_t>(20, 0);
    int32_t PendingGold = 0, PendingRezTokens = 0, PendingXp = 0;
    std::vector<int32_t> DummyIntArray = std::vector<int32_t>(20, 0);

    // Cloud synchronisation and account recovery (CloudSync.cpp).
    std::string CloudResponse;
    bool CloudResponseError = false;
    bool SoftSync = true;
    std::string EquippedItemsStream, HeroPointsStream, DungeonProgressStream;
    std::string InventoryHelmetStream, InventoryArmorStream, InventoryBootsShieldsStream, InventoryWeaponsStream,
        InventoryJewelryStream;
    int32_t RecoveryMode = 0;
    bool ManualSync = false;

    void CheckInitialization();
    void ReadCharactersData();
    void InitializeSaveFile();
    void SaveNewCharacter();
    void UpdateCharactersCache();
    void UpdateCharacterCore();
    void UpdatePlayerId();
    void UpdateLocalInventories(int32_t category);
    void SaveCacheFileNow();
    void DeleteCharacter();
    void ClearTestData();
    void SelectDungeon(int32_t level);
    void DevToolAddItem(int32_t inventory, int32_t item);

    // The game server the two exchanges below go to, their routines carried
    // by `owner`. Without one they fail as a connection would.
    void ConnectServer(platform::WebRequests& web, platform::Component& owner);
    void PlayerCloudSync();
    void RecoverAccount();
    // A synchronisation has been sent and its outcome has not come yet; it
    // raises no event of its own unless the player asked for it.
    bool syncRunning() const { return syncsRunning_ > 0; }

private:
    struct Slot;
    Slot SlotOf(int32_t id);
    bool ReadArray(const char* key, std::vector<int32_t>& field, bool withDefault);
    void SaveInventory(int32_t inventory);
    platform::Routine CloudSync(CloudSyncData form);
    platform::Routine Recovery(platform::WebForm form);
    void SyncOutcome(bool accepted, const std::string* body);

    LocalCaches& caches_;
    GraphHost& graphs_;
    DeviceIdentity device_;
    std::unique_ptr<ServerLink> server_;
    int syncsRunning_ = 0;
};

}  // namespace murkhall::data
