/*
 * Fetches three server tables, turns each reply into fields and arrays indexed by record id, and
 * mirrors them in the table cache. A Get call starts a routine on the component; when the exchange
 * ends, the matching Apply parses the whole body into a local table, copies it to the fields and
 * stores them, and only then is a success event raised. The Load methods go the other way, from
 * cache to fields, without the network. DataProcessingError is shared by all three downloads, so
 * it tells that some table failed since the last Get call, not which one.
 */
#include "game/data/DungeonData.h"

#include <utility>

#include "game/data/ServerExchange.h"
#include "platform/core/Log.h"

namespace murkhall::data {

namespace {

constexpr const char* kGenericError = "GenericError";

// What sets one table's download apart from another's, except for the parsing, which Download
// picks with its own switch.
struct TableInfo {
    ServerOperation operation;
    const char* name;             // for the log
    const char* firstPhaseEvent;  // raised on the own object in the first data phase
    // Sent in the update phase only. InvBlueprints sends 3 with the same event for the item table.
    int32_t step;                 // the argument of "CheckVersions"
};

// Indexes by the enumerator's value, so the rows must stand in the order of Table: Actors is 1 and
// picks the row with step 4. The array is static, so the reference stays valid while a routine is
// suspended.
const TableInfo& InfoOf(DungeonData::Table table) {
    static constexpr TableInfo kTables[] = {
        {ServerOperation::Dungeons, "dungeon", "SaveDungeonVars", 2},
        {ServerOperation::Actors, "actor", "SaveActorsVars", 4},
        {ServerOperation::Skills, "skill", "ShowWelcomeScreen", 1},
    };
    return kTables[static_cast<int>(table)];
}

// Copies every piece into a string of its own, because the views point into the text and the
// fields filled from here outlive it.
std::vector<std::string> Pieces(std::string_view text, char separator) {
    std::vector<std::string> out;
    for (std::string_view p : SplitPieces(text, separator)) out.emplace_back(p);
    return out;
}

// For "2^a*b" this gives "a*b". Without a caret, or with nothing after it, the result is empty.
// The view points into the body, so it lasts no longer than that.
std::string_view AfterCaret(std::string_view body) {
    const std::size_t caret = body.find('^');
    return caret == std::string_view::npos ? std::string_view() : body.substr(caret + 1);
}

// Reads one cached list into `into`, kept at the length the component holds
// so that no later index runs past it. Without a default (`fallback` none)
// a missing list, or one of another length, is a failure; with one, the
// default is taken, cut to that length.
template <class T>
bool ReadList(LocalCaches& caches, const char* key, std::vector<T>& into, const std::vector<T>* fallback) {
    // Asked separately because a read with a default also succeeds for a missing key, and the
    // length check below concerns only a list that was really stored.
    const bool present = caches.HasKey(key, kTableCacheFile);
    std::optional<std::vector<T>> v = fallback ? caches.ReadOr<std::vector<T>>(key, *fallback, kTableCacheFile)
                                               : caches.Read<std::vector<T>>(key, kTableCacheFile);
    // Reached even with a default when the read itself fails; the target is then untouched.
    if (!v) return false;
    if (present && v->size() != into.size()) {
        platform::Log::Warning("[DungeonData] \"" + std::string(key) + "\" holds " + std::to_string(v->size()) +
                               " entries, not " + std::to_string(into.size()) + ".");
        if (!fallback) return false;
        v = *fallback;
    }
    // Changes the length only when a default was taken, since a stored list that gets this far
    // already matches. A default that is too short is filled up with zeros or empty strings.
    v->resize(into.size());
    into = std::move(*v);
    return true;
}

}  // namespace

// The caches and the graph host are held by reference, so both must outlive this object.
DungeonData::DungeonData(platform::WebRequests& web, platform::Component& owner, LocalCaches& caches, GraphHost& graphs)
    : link_(web, owner), caches_(caches), graphs_(graphs) {}

// The flag is cleared before the start and not after it, because StartDownload sets it at once
// when no routine can run.
void DungeonData::GetDungeonsData() {
    DataProcessingError = false;
    StartDownload(Table::Dungeons, dungeonsUrl);
}

void DungeonData::GetActorsData() {
    DataProcessingError = false;
    StartDownload(Table::Actors, actorsUrl);
}

void DungeonData::GetSkillsData() {
    DataProcessingError = false;
    StartDownload(Table::Skills, skillsUrl);
}

// A download that cannot begin ends like one that failed, with the flag set and the generic error
// raised, so whoever waits for an outcome still gets one.
void DungeonData::StartDownload(Table table, const std::string& address) {
    if (link_.Start(Download(table, address))) return;
    platform::Log::Error(std::string("[DungeonData] The ") + InfoOf(table).name + " table cannot be fetched: the component is gone.");
    DataProcessingError = true;
    RaiseOnAdmin(kGenericError, std::nullopt);
}

// Each download decides its events on its own outcome, so two tables in
// flight at once never answer for each other.
platform::Routine DungeonData::Download(Table table, std::string address) {
    // The address was taken by value, so the routine's frame owns it and a change to the URL field
    // during the wait does not reach this download.
    const TableInfo& info = InfoOf(table);
    // Given to the exchange for its own failure event and not read afterwards: a failed transport
    // leads to the same generic error as a reply that does not parse.
    HeldEvent transportFailure;
    ExchangeResult got;
    // The result comes back through this callback. It may capture by reference because the
    // variable lives in the routine's frame, which lasts through the wait.
    co_await RunServerExchange(link_.web(), info.operation, std::move(address), {}, transportFailure,
                               [&got](const ExchangeResult& r) { got = r; });
    bool failed = !got.ok();
    if (!failed) {
        switch (table) {
            case Table::Dungeons: failed = !ApplyDungeons(got.body); break;
            case Table::Actors: failed = !ApplyActors(got.body); break;
            case Table::Skills: failed = !ApplySkills(got.body); break;
        }
    }
    // At most one event leaves here. An error comes before either phase, the first data phase wins
    // if both scene flags are set, and with neither set a good download ends without an event.
    if (failed) {
        DataProcessingError = true;
        RaiseOnAdmin(kGenericError, std::nullopt);
    } else if (graphs_.SceneBool("FirstDataPhase")) {
        // Goes to the component's own graph, while errors and version checks go to TheUiAdmin.
        graphs_.RaiseEvent(info.firstPhaseEvent, std::nullopt);
    } else if (graphs_.SceneBool("UpdateDataPhase")) {
        RaiseOnAdmin("CheckVersions", info.step);
    }
}

// Writes the arrays only once the whole body has been read with status Ok. A table of zero records
// is a success too: the total becomes 0 and the arrays are stored as they stand.
bool DungeonData::ApplyDungeons(std::string_view body) {
    // Kept before parsing, so after a refused reply this shows the refused text while the arrays
    // still hold the earlier table.
    dungeonsRawData = body;
    DungeonTable t;
    if (const ReplyStatus s = ReadDungeonTable(body, t); s != ReplyStatus::Ok) {
        // Only a malformed body is logged here; any other bad status gives the same false without
        // a message.
        if (s == ReplyStatus::Malformed) platform::Log::Warning("[DungeonData] The dungeon table could not be read; nothing was changed.");
        return false;
    }
    TotalDungeons = t.count;
    dungeonsCountSplit = Pieces(body, '^');
    // Skipped for an empty table, which leaves the pieces of an earlier reply in place.
    if (t.count > 0) dungeonsDataSplit = Pieces(AfterCaret(body), '*');
    // The ids index the arrays with no check here, so a reader that returns Ok must have kept them
    // from 0 to kDungeonCapacity - 1. The arrays are not cleared first: a dungeon absent from the
    // reply keeps its old values.
    for (const DungeonRecord& d : t.records) {
        const auto i = static_cast<std::size_t>(d.id);
        // Ends as the id of the last record in the reply, which need not be the highest.
        DungeonIndex = d.id;
        DungeonId[i] = d.id;
        DungeonName[i] = d.name;
        DungeonDescription[i] = d.description;
        ObjectiveOne[i] = d.objectiveOne;
        ObjectiveTwo[i] = d.objectiveTwo;
        ObjectiveThree[i] = d.objectiveThree;
        DungeonSize[i] = d.size;
        BossLoot[i] = d.bossLootFlag;
        DungeonLoot[i] = d.bossLoot;
        dungeonSettings[i] = d.settings;
        DungeonDifficulty[i] = d.difficulty;
        DungeonXp[i] = d.experience;
    }
    // Splits the last record only: with a count of 3 that is piece 2. The count must therefore not
    // exceed the number of pieces between the "*" signs.
    if (t.count > 0) dungeonsCoreData = Pieces(dungeonsDataSplit[static_cast<std::size_t>(t.count - 1)], '+');
    StoreDungeonData();
    return true;
}

// Unlike the other two tables, this one is not spread over arrays. Only the player's three values
// are unpacked, and the actors stay together as one text.
bool DungeonData::ApplyActors(std::string_view body) {
    actorsRawData = body;
    ActorTable t;
    if (const ReplyStatus s = ReadActorTable(body, t); s != ReplyStatus::Ok) {
        if (s == ReplyStatus::Malformed) platform::Log::Warning("[DungeonData] The actor table could not be read; nothing was changed.");
        return false;
    }
    actorsCountSplit = Pieces(body, '^');
    actorsMainSplit = Pieces(AfterCaret(body), '=');
    // With "a|b=c" after the caret, piece 0 is "a|b", and the player's pieces are "a" and "b".
    playerMainSplit = Pieces(actorsMainSplit[0], '|');
    TotalActors = t.count;
    PlayerDamage = t.playerDamage;
    PlayerLife = t.playerLife;
    PlayerMana = t.playerMana;
    // The scene variables are set on a download only; LoadActorsData fills the fields without
    // publishing them.
    graphs_.SetSceneInt("PlayerInitialDamage", PlayerDamage);
    graphs_.SetSceneInt("PlayerInitialLife", PlayerLife);
    graphs_.SetSceneInt("PlayerInitialMana", PlayerMana);
    NPCRawStream = std::move(t.npcStream);
    StoreActorsData();
    return true;
}

bool DungeonData::ApplySkills(std::string_view body) {
    skillsRawData = body;
    SkillTable t;
    if (const ReplyStatus s = ReadSkillTable(body, t); s != ReplyStatus::Ok) {
        if (s == ReplyStatus::Malformed) platform::Log::Warning("[DungeonData] The skill table could not be read; nothing was changed.");
        return false;
    }
    TotalSkills = t.count;
    skillsCountSplit = Pieces(body, '^');
    if (t.count > 0) skillsDataSplit = Pieces(AfterCaret(body), '*');
    // As with the dungeons, the ids must already fit the arrays, and a skill absent from the reply
    // keeps its old numbers.
    for (const SkillRecord& s : t.records) {
        const auto i = static_cast<std::size_t>(s.id);
        CurrentSkillId = s.id;
        SkillId[i] = s.id;
        skillOne[i] = s.first;
        skillTwo[i] = s.second;
        skillThree[i] = s.third;
    }
    // Skill records are split at "|" and dungeon records at "+", as a dungeon's loot and settings
    // texts have bars inside them.
    if (t.count > 0) skillsCoreData = Pieces(skillsDataSplit[static_cast<std::size_t>(t.count - 1)], '|');
    StoreSkillsData();
    return true;
}

void DungeonData::RaiseOnAdmin(std::string_view event, std::optional<int32_t> argument) {
    if (TheUiAdmin) {
        TheUiAdmin->RaiseEvent(event, argument);
    } else {
        platform::Log::Warning("[DungeonData] No interface object to raise \"" + std::string(event) + "\" on.");
    }
}

// Two keys differ from their fields: BossLoot is saved as "BossLootFlag" and DungeonLoot as
// "DungeonBossLoot". LoadDungeonData reads the same twelve keys, so a key must be changed in both
// places.
void DungeonData::StoreDungeonData() {
    // Declared before the first save so that its scope covers them all.
    LocalCaches::Batch batch(caches_, kTableCacheFile);
    caches_.Save("DungeonId", DungeonId, kTableCacheFile);
    caches_.Save("DungeonName", DungeonName, kTableCacheFile);
    caches_.Save("DungeonDescription", DungeonDescription, kTableCacheFile);
    caches_.Save("ObjectiveOne", ObjectiveOne, kTableCacheFile);
    caches_.Save("ObjectiveTwo", ObjectiveTwo, kTableCacheFile);
    caches_.Save("ObjectiveThree", ObjectiveThree, kTableCacheFile);
    caches_.Save("DungeonSize", DungeonSize, kTableCacheFile);
    caches_.Save("BossLootFlag", BossLoot, kTableCacheFile);
    caches_.Save("DungeonBossLoot", DungeonLoot, kTableCacheFile);
    caches_.Save("dungeonSettings", dungeonSettings, kTableCacheFile);
    caches_.Save("DungeonDifficulty", DungeonDifficulty, kTableCacheFile);
    caches_.Save("DungeonXp", DungeonXp, kTableCacheFile);
}

// Read into scratch copies and taken only whole: a cache missing one of the
// lists without a default is reported and leaves every field as it was.
void DungeonData::LoadDungeonData() {
    // Tells a file that cannot be read from one that merely lacks a list, so that the log names
    // the right cause.
    if (!caches_.IsReadable(kTableCacheFile)) {
        platform::Log::Error(std::string("[DungeonData] The table cache cannot be read: ") +
                             platform::SealedFileStatusText(caches_.status(kTableCacheFile)) + ".");
        return;
    }
    // The scratch copies start from the present fields because ReadList takes the required length
    // from its target.
    auto ids = DungeonId;
    auto names = DungeonName, descriptions = DungeonDescription, one = ObjectiveOne, two = ObjectiveTwo,
         three = ObjectiveThree, sizes = DungeonSize, loot = DungeonLoot, settings = dungeonSettings;
    auto flags = BossLoot, xp = DungeonXp;
    auto difficulty = DungeonDifficulty;
    struct Read {
        const char* key;
        bool ok;
    };
    // All twelve reads run before the loop looks at any result, and the loop reports the first
    // failure in this order. A null default makes a list mandatory, which holds for the loot
    // flags, the difficulty and the experience; the others fall back to blanks.
    const Read reads[] = {
        {"DungeonId", ReadList(caches_, "DungeonId", ids, &MyEmptyIntArray)},
        {"DungeonName", ReadList(caches_, "DungeonName", names, &MyEmptyStringArray)},
        {"DungeonDescription", ReadList(caches_, "DungeonDescription", descriptions, &MyEmptyStringArray)},
        {"ObjectiveOne", ReadList(caches_, "ObjectiveOne", one, &MyEmptyStringArray)},
        {"ObjectiveTwo", ReadList(caches_, "ObjectiveTwo", two, &MyEmptyStringArray)},
        {"ObjectiveThree", ReadList(caches_, "ObjectiveThree", three, &MyEmptyStringArray)},
        {"DungeonSize", ReadList(caches_, "DungeonSize", sizes, &MyEmptyStringArray)},
        {"BossLootFlag", ReadList<int32_t>(caches_, "BossLootFlag", flags, nullptr)},
        {"DungeonBossLoot", ReadList(caches_, "DungeonBossLoot", loot, &MyEmptyStringArray)},
        {"dungeonSettings", ReadList(caches_, "dungeonSettings", settings, &MyEmptyStringArray)},
        {"DungeonDifficulty", ReadList<float>(caches_, "DungeonDifficulty", difficulty, nullptr)},
        {"DungeonXp", ReadList<int32_t>(caches_, "DungeonXp", xp, nullptr)},
    };
    for (const Read& r : reads) {
        if (!r.ok) {
            platform::Log::Error(std::string("[DungeonData] The table cache has no usable \"") + r.key +
                                 "\"; no dungeon was read.");
            return;
        }
    }
    // Every read has succeeded by now, and moving vectors cannot fail, so the fields change
    // together.
    DungeonId = std::move(ids);
    DungeonName = std::move(names);
    DungeonDescription = std::move(descriptions);
    ObjectiveOne = std::move(one);
    ObjectiveTwo = std::move(two);
    ObjectiveThree = std::move(three);
    DungeonSize = std::move(sizes);
    BossLoot = std::move(flags);
    DungeonLoot = std::move(loot);
    dungeonSettings = std::move(settings);
    DungeonDifficulty = std::move(difficulty);
    DungeonXp = std::move(xp);
}

// The totals are not stored with the tables: in this class TotalDungeons, TotalActors and
// TotalSkills change only with a download.
void DungeonData::StoreActorsData() {
    LocalCaches::Batch batch(caches_, kTableCacheFile);
    caches_.Save("PlayerDamage", PlayerDamage, kTableCacheFile);
    caches_.Save("PlayerLife", PlayerLife, kTableCacheFile);
    caches_.Save("PlayerMana", PlayerMana, kTableCacheFile);
    caches_.Save("NPCRawStream", NPCRawStream, kTableCacheFile);
}

// A readable cache without these keys is no error: the numbers become 0 and the stream empty. The
// fields are set only after all four reads have given a value.
void DungeonData::LoadActorsData() {
    auto damage = caches_.ReadOr<int32_t>("PlayerDamage", 0, kTableCacheFile);
    auto life = caches_.ReadOr<int32_t>("PlayerLife", 0, kTableCacheFile);
    auto mana = caches_.ReadOr<int32_t>("PlayerMana", 0, kTableCacheFile);
    auto stream = caches_.ReadOr<std::string>("NPCRawStream", "", kTableCacheFile);
    // Asks whether each read gave a value, not what it is, so a stored 0 passes.
    if (!damage || !life || !mana || !stream) {
        platform::Log::Error(std::string("[DungeonData] The table cache cannot be read: ") +
                             platform::SealedFileStatusText(caches_.status(kTableCacheFile)) + ".");
        return;
    }
    PlayerDamage = *damage;
    PlayerLife = *life;
    PlayerMana = *mana;
    NPCRawStream = std::move(*stream);
}

// Saves the arrays at their full length, unused ids included, since LoadSkillsData refuses a
// stored list of another length.
void DungeonData::StoreSkillsData() {
    LocalCaches::Batch batch(caches_, kTableCacheFile);
    caches_.Save("SkillId", SkillId, kTableCacheFile);
    caches_.Save("skillOne", skillOne, kTableCacheFile);
    caches_.Save("skillTwo", skillTwo, kTableCacheFile);
    caches_.Save("skillThree", skillThree, kTableCacheFile);
}

void DungeonData::LoadSkillsData() {
    if (!caches_.IsReadable(kTableCacheFile)) {
        platform::Log::Error(std::string("[DungeonData] The table cache cannot be read: ") +
                             platform::SealedFileStatusText(caches_.status(kTableCacheFile)) + ".");
        return;
    }
    auto ids = SkillId, one = skillOne, two = skillTwo;
    auto three = skillThree;
    // The results can be ignored here: when a read fails, its scratch copy still holds the present
    // field, and the moves below put that back.
    ReadList(caches_, "SkillId", ids, &MyEmptyIntArray);
    ReadList(caches_, "skillOne", one, &MyEmptyIntArray);
    ReadList(caches_, "skillTwo", two, &MyEmptyIntArray);
    ReadList(caches_, "skillThree", three, &MyEmptyFloatArray);
    SkillId = std::move(ids);
    skillOne = std::move(one);
    skillTwo = std::move(two);
    skillThree = std::move(three);
}

// An id past the table, or a piece past the list or not a number, gives 0:
// item 0 is no item.
void DungeonData::ExplodeBossLoot(int32_t dungeon, int32_t index) {
    // Cleared before the checks, so that an early return does not leave the item of the previous
    // call.
    BossLootId = 0;
    if (dungeon < 0 || dungeon >= kDungeonCapacity) {
        platform::Log::Warning("[DungeonData] No dungeon " + std::to_string(dungeon) + " to read the boss loot of.");
        return;
    }
    // With the loot "12|40", index 1 gives 40, while index 2 is past the two pieces and leaves 0.
    // The pieces stay in ExpBossLoot even when the index is refused.
    ExpBossLoot = Pieces(DungeonLoot[static_cast<std::size_t>(dungeon)], '|');
    if (index < 0 || static_cast<std::size_t>(index) >= ExpBossLoot.size()) {
        platform::Log::Warning("[DungeonData] The boss loot of dungeon " + std::to_string(dungeon) + " has no piece " +
                               std::to_string(index) + ".");
        return;
    }
    if (auto id = ReadWireInt(ExpBossLoot[static_cast<std::size_t>(index)])) {
        BossLootId = *id;
    } else {
        platform::Log::Warning("[DungeonData] The boss loot of dungeon " + std::to_string(dungeon) + " holds \"" +
                               ExpBossLoot[static_cast<std::size_t>(index)] + "\" at " + std::to_string(index) +
                               ", not an item id.");
    }
}

}  // namespace murkhall::data
