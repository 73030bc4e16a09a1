#pragma once
// The game server's wire: the addresses of the four scripts, the forms each
// operation posts, and readers for every reply. A reader takes the whole body
// into a fresh value and hands it out only when every piece it needs is there
// and every number is a number within its range, so a caller can apply it in
// one go or not at all.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/WebRequest.h"

namespace murkhall::data {

// Addresses under the game server's base address.
namespace address {
inline constexpr const char* kVersionCheck = "indexs.php?op=1";
inline constexpr const char* kGoldStore = "indexs.php?op=2";
inline constexpr const char* kPlayerCreation = "indexp.php?op=1";
inline constexpr const char* kCheckIn = "indexp.php?op=1";
inline constexpr const char* kCloudSync = "indexp.php?op=2";
inline constexpr const char* kRecovery = "indexp.php?op=3";
inline constexpr const char* kDataProbe = "indexd.php?op=1";
inline constexpr const char* kItems = "indexd.php?op=2";
inline constexpr const char* kDungeons = "indexd.php?op=3";
inline constexpr const char* kActors = "indexd.php?op=4";
inline constexpr const char* kSkills = "indexd.php?op=5";
inline constexpr const char* kCommCheck = "indexc.php";
inline constexpr const char* kDevLog = "mkh/logx.php";
}  // namespace address

// The client's fixed table sizes.
inline constexpr int kItemCapacity = 350;
inline constexpr int kDungeonCapacity = 20;
inline constexpr int kSkillCapacity = 20;
inline constexpr int kNpcRowCapacity = 25;
inline constexpr int kStoreOfferCapacity = 10;

// Splits on one separator, keeping empty pieces: "a||" gives "a", "", "".
std::vector<std::string_view> SplitPieces(std::string_view text, char separator);
// A whole number as the wire writes it: decimal, 32-bit, optional sign.
std::optional<int32_t> ReadWireInt(std::string_view text);
// A decimal with "." as its separator, whatever the machine's locale; finite only.
std::optional<float> ReadWireDecimal(std::string_view text);
// Every element in decimal and followed by "|": {0, 0} is "0|0|".
std::string JoinIntList(std::span<const int32_t> values);

struct DeviceIdentity {
    std::string id;     // dui
    std::string model;  // dm
    std::string name;   // dn
    std::string os;     // dos
};

platform::WebForm VersionCheckForm(int32_t playerId, bool loadCheck, std::string_view savedDeviceId);
platform::WebForm PlayerCreationForm(std::string_view playerName, int32_t playerClass, const DeviceIdentity& device);

struct CloudSyncData {
    int32_t playerId = 0;
    int32_t level = 0;
    int32_t experience = 0;
    int32_t gold = 0;
    int32_t rez = 0;
    int32_t dungeonLevel = 0;
    std::vector<int32_t> equipped;     // 11
    std::vector<int32_t> heroPoints;   // 20
    std::vector<int32_t> progress;     // 20
    bool soft = true;
    // Full form only, 50 entries each: helmets, armours, boots and shields, weapons, jewellery.
    std::array<std::vector<int32_t>, 5> inventories;
};
platform::WebForm CloudSyncForm(const CloudSyncData& data, std::string_view deviceId);
platform::WebForm RecoveryForm(std::string_view deviceId, int32_t recoveryMode);

struct DevTileLog {
    int32_t playerId = 0;
    int32_t dungeonId = 0;
    std::string dungeonText;
    int32_t seed = 0;
    std::vector<int32_t> tileIds, tileX, tileZ;  // 1000 each
};
// The development log alone joins its lists with a bar between elements.
platform::WebForm DevTileLogForm(const DevTileLog& log);

// How a reply read.
enum class ReplyStatus {
    Ok,
    Refused,    // the server's own failure word
    Malformed,  // pieces missing, or a number that is not one or is out of range
};

struct VersionReply {
    int32_t appVersion = 0, dataVersion = 0, dungeonsVersion = 0, itemsVersion = 0, actorsVersion = 0;
    int32_t messageId = 0, messageType = 0;
    std::string messageTitle, serverMessage, messageImage;
    int32_t heroChance = 0;
    std::array<int32_t, 5> values{};  // ValueOne to ValueFive
    std::vector<std::string> pieces;  // the body split on bars, as received
};
// "ERRSVR" as the whole body is Refused.
ReplyStatus ReadVersionReply(std::string_view body, VersionReply& out);

struct StoreOffer {
    int32_t itemId = 0, price = 0, location = 0;
};
// "STROK^count^records": exactly `count` records of three whole numbers;
// offers whose id, price or place is out of range are dropped, and at most
// ten are kept.
ReplyStatus ReadStoreList(std::string_view body, std::vector<StoreOffer>& out);

enum class CreationOutcome { Created, NameTaken, AccountRefused, Unknown };
struct CreationReply {
    CreationOutcome outcome = CreationOutcome::Unknown;
    int32_t playerId = 0;
    std::vector<std::string> pieces;
};
// "POK" needs a player id above 0 as its second piece, or the outcome is Unknown.
CreationReply ReadCreationReply(std::string_view body);

bool IsSyncAccepted(std::string_view body);
// "OK^payload": the payload's "*" pieces.
ReplyStatus ReadRecoveryReply(std::string_view body, std::vector<std::string>& pieces);

struct ItemRecord {
    int32_t id = 0, level = 0, itemClass = 0, type = 0, rarity = 0, blueprintIndex = 0;
    std::string name, levelText, classText;
    std::array<int32_t, 7> stats{};          // damage, life, mana, armour, strength, dexterity, intellect
    std::array<std::string, 7> statTexts;
    int32_t price = 0;
    bool operator==(const ItemRecord&) const = default;
};
// Every number within its range (id 1 to 349, class 0 to 3, type 1 to 9,
// rarity 0 to 3, blueprint 0 to 99, level and price not negative) and no
// text holding a separator of the wire ("|", "*", "^"), which would read
// back as other fields or records.
bool IsItemRecordInRange(const ItemRecord& record);
// One item record of exactly 24 fields; none when a field is missing or
// extra, not a number, or out of range.
std::optional<ItemRecord> ReadItemRecord(std::string_view line);

struct ItemTable {
    int32_t count = 0;
    std::vector<ItemRecord> records;
};
// "ERR" as the first "^" piece is Refused. Exactly `count` records are read;
// a count past the table's size or past the records sent is Malformed.
ReplyStatus ReadItemTable(std::string_view body, ItemTable& out);

struct DungeonRecord {
    int32_t id = 0;
    std::string name, description, objectiveOne, objectiveTwo, objectiveThree, size;
    int32_t bossLootFlag = 0;
    std::string bossLoot;
    std::string settings;
    float difficulty = 0;
    int32_t experience = 0;
};
struct DungeonTable {
    int32_t count = 0;
    std::vector<DungeonRecord> records;
};
ReplyStatus ReadDungeonTable(std::string_view body, DungeonTable& out);

struct ActorTable {
    int32_t count = 0;
    int32_t playerDamage = 0, playerLife = 0, playerMana = 0;
    std::string npcStream;  // kept as it came; read by ReadNpcRows
};
ReplyStatus ReadActorTable(std::string_view body, ActorTable& out);

struct NpcRow {
    int32_t damage = 0, life = 0, experience = 0, ability = 0, actorType = 0;
};
// Rows by "*", fields by "|"; at most 25 rows. An empty stream has none.
std::optional<std::vector<NpcRow>> ReadNpcRows(std::string_view stream);

struct SkillRecord {
    int32_t id = 0, first = 0, second = 0;
    float third = 0;
};
struct SkillTable {
    int32_t count = 0;
    std::vector<SkillRecord> records;
};
ReplyStatus ReadSkillTable(std::string_view body, SkillTable& out);

}  // namespace murkhall::data
