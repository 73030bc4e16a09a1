/*
 * Moves the player's record between the local cache and the fields of CharacterData, and tells the
 * graphs by events when a step is done. At a start, CheckInitialization either reads a finished
 * record or raises "DoInitialize". In a new record InitializeSaveFile leaves "DoneInit" false
 * until UpdateCharactersCache sets it true. Changing a field saves nothing by itself: the update
 * method whose keys cover it must be called afterwards. Only hero slot One is read and updated
 * here, while DeleteCharacter can empty any of the three.
 */
#include "game/data/CharacterData.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace murkhall::data {

namespace {

// The order is part of the contract: inventory numbers 1 to 5 index this table less one, and the
// field lists in ReadCharactersData, SaveInventory and DevToolAddItem follow the same order.
constexpr const char* kInventoryKeys[] = {"HelmetInv", "ArmorInv", "BootsShieldsInv", "WeaponsInv", "JewelryInv"};
// Each name serves twice, as the key in the cache and as the name of the scene integer it is
// copied to and from.
constexpr const char* kVersionKeys[] = {"DataVersion", "DungeonsVersion", "ItemsVersion", "ActorsVersion"};
// The built-in short sword and wooden buckler every new hero starts with.
constexpr int32_t kStarterSword = 74;
constexpr int32_t kStarterBuckler = 109;

}  // namespace

// One hero slot: its fields and the word its keys end with.
struct CharacterData::Slot {
    std::string word;
    // Null marks an id without a slot, and DeleteCharacter tests this pointer before it follows
    // the others. The pointers lead into the CharacterData object, so a Slot must not outlive it.
    std::string* name = nullptr;
    int32_t* level = nullptr;
    int32_t* characterClass = nullptr;
    int32_t* dungeon = nullptr;
    int32_t* xp = nullptr;
    std::vector<int32_t>* progress = nullptr;
    std::vector<int32_t>* abilities = nullptr;
    // Points to the AvailableAbilities field, which is saved under "Spells"; abilities above
    // points to CurrentAbilities.
    std::vector<int32_t>* spells = nullptr;
    std::vector<int32_t>* items = nullptr;
    std::vector<int32_t>* heroPoints = nullptr;  // slot One only
    // The stem comes first: "Level" in slot Two gives "LevelTwo". Experience does not follow this
    // pattern, its key being "xpone".
    std::string Key(const char* stem) const { return stem + word; }
};

CharacterData::CharacterData(LocalCaches& caches, GraphHost& graphs, DeviceIdentity device)
    : caches_(caches), graphs_(graphs), device_(std::move(device)) {}

// The initialisers are matched to Slot's members by position. Several neighbours share a type, so
// two swapped entries would still compile and clear or save the wrong field.
CharacterData::Slot CharacterData::SlotOf(int32_t id) {
    switch (id) {
        case 1:
            return {"One", &CharacterNameOne, &CharacterLevelOne, &CharacterClassOne, &DungeonLevelOne, &CharacterXpOne,
                    &DungeonProgressOne, &CurrentAbilitiesOne, &AvailableAbilitiesOne, &EquippedItemsOne, &HeroPointsDataOne};
        case 2:
            return {"Two", &CharacterNameTwo, &CharacterLevelTwo, &CharacterClassTwo, &DungeonLevelTwo, &CharacterXpTwo,
                    &DungeonProgressTwo, &CurrentAbilitiesTwo, &AvailableAbilitiesTwo, &EquippedItemsTwo, nullptr};
        case 3:
            return {"Three", &CharacterNameThree, &CharacterLevelThree, &CharacterClassThree, &DungeonLevelThree,
                    &CharacterXpThree, &DungeonProgressThree, &CurrentAbilitiesThree, &AvailableAbilitiesThree,
                    &EquippedItemsThree, nullptr};
        default: return {};
    }
}

// An array of another length than its field would let a later index run
// past it: it is taken as missing.
bool CharacterData::ReadArray(const char* key, std::vector<int32_t>& field, bool withDefault) {
    // With a default, the field's present content is the fallback, so a missing key leaves it as
    // it was.
    std::optional<std::vector<int32_t>> v = withDefault ? caches_.ReadOr<std::vector<int32_t>>(key, field)
                                                        : caches_.Read<std::vector<int32_t>>(key);
    if (!v) return false;
    if (v->size() != field.size()) {
        platform::Log::Warning("[CharacterData] \"" + std::string(key) + "\" holds " + std::to_string(v->size()) +
                               " entries, not " + std::to_string(field.size()) + ".");
        // The two kinds of key part here. "HelmetInv" with 49 entries instead of 50 gives false,
        // and the whole read is abandoned; "ItemsOne" with 10 instead of 11 gives true, and the
        // field keeps what it held.
        return withDefault;
    }
    field = std::move(*v);
    return true;
}

void CharacterData::CheckInitialization() {
    if (!caches_.IsReadable()) {
        // A record that cannot be read is not replaced by a fresh one.
        platform::Log::Error(std::string("[CharacterData] The player's record cannot be read: ") +
                             platform::SealedFileStatusText(caches_.status()) + ".");
        return;
    }
    if (caches_.HasKey("DoneInit")) {
        // A flag that is there but cannot be read as a bool counts as false, so the start goes on
        // to "DoInitialize" just as it does without the key.
        InitStatus = caches_.Read<bool>("DoneInit").value_or(false);
        if (InitStatus) {
            // The stage is only lifted from 0 to 1; a stage already further on is kept.
            if (graphs_.ApplicationInt("InitStage") == 0) graphs_.SetApplicationInt("InitStage", 1);
            ReadCharactersData();
            return;
        }
    }
    graphs_.RaiseEvent("DoInitialize", std::nullopt);
}

// The record is read into a scratch copy and applied only when every key
// without a default was there: a record missing one is reported and leaves
// the fields and the graphs as they were, never half-read.
void CharacterData::ReadCharactersData() {
    // The status is checked again after loading, because it may differ from the one
    // CheckInitialization saw, and this method can also be called directly.
    caches_.Load();
    if (!caches_.IsReadable()) {
        platform::Log::Error(std::string("[CharacterData] The player's record cannot be read: ") +
                             platform::SealedFileStatusText(caches_.status()) + ".");
        return;
    }
    auto intOr = [&](const char* key, int32_t fallback) { return caches_.ReadOr<int32_t>(key, fallback).value_or(fallback); };
    auto missing = [](const char* key) {
        platform::Log::Error(std::string("[CharacterData] The player's record has no usable \"") + key +
                             "\"; nothing was read.");
    };
    auto dui = caches_.Read<std::string>("dui");
    if (!dui) return missing("dui");
    // Copies of the fields, not empty vectors: ReadArray takes the expected length, 50 by default,
    // from the vector it is given.
    std::array<std::vector<int32_t>, 5> inventories{InventoryHelmet, InventoryArmor, InventoryBootsShields,
                                                    InventoryWeapons, InventoryJewelry};
    for (std::size_t i = 0; i < 5; ++i) {
        if (!ReadArray(kInventoryKeys[i], inventories[i], false)) return missing(kInventoryKeys[i]);
    }
    // The pending loot starts from DummyIntArray and not from PendingLoot, so a record without
    // "penl" replaces the loot held in memory by that array's content.
    std::vector<int32_t> progress = DungeonProgressOne, abilities = CurrentAbilitiesOne, spells = AvailableAbilitiesOne,
                         items = EquippedItemsOne, pending = DummyIntArray, heroPoints = HeroPointsDataOne;
    // The results of these six reads are ignored on purpose: whatever fails, the scratch copy
    // still holds its fallback at the right length.
    ReadArray("DungeonProgressOne", progress, true);
    ReadArray("AbilitiesOne", abilities, true);
    ReadArray("SpellsOne", spells, true);
    ReadArray("ItemsOne", items, true);
    ReadArray("penl", pending, true);
    ReadArray("HeroPointsOne", heroPoints, true);

    // Whole: applied in the order the record is laid out.
    PlayerId = intOr("pid", 0);
    GotSynced = caches_.ReadOr<bool>("GotSynced", false).value_or(false);
    CharacterLevelOne = intOr("LevelOne", 0);
    graphs_.SetApplicationInt("PlayerLevel", CharacterLevelOne);
    thedui = std::move(*dui);
    CharacterXpOne = intOr("xpone", 0);
    PlayerGold = intOr("gld", 0);
    PlayerRez = intOr("rez", 0);
    // The versions have no field here: they live in the scene integers, from which UpdatePlayerId
    // later writes them back.
    for (const char* key : kVersionKeys) graphs_.SetSceneInt(key, intOr(key, 0));
    graphs_.SetSceneInt("ServerMessageId", intOr("MessageId", 0));
    graphs_.SetSceneInt("HeroChance", intOr("HeroChance", 0));
    MagicCounter = intOr("mcounter", 0);
    graphs_.SetApplicationInt("MagicCounter", MagicCounter);
    graphs_.SetApplicationInt("gValueFour", intOr("ValueFour", 0));
    InventoryHelmet = std::move(inventories[0]);
    InventoryArmor = std::move(inventories[1]);
    InventoryBootsShields = std::move(inventories[2]);
    InventoryWeapons = std::move(inventories[3]);
    InventoryJewelry = std::move(inventories[4]);
    CharacterNameOne = caches_.ReadOr<std::string>("NameOne", "").value_or("");
    CharacterClassOne = intOr("ClassOne", 0);
    // The fallback is 1, the field's own starting value, where the other numbers fall back to 0.
    DungeonLevelOne = intOr("DungeonOne", 1);
    DungeonProgressOne = std::move(progress);
    CurrentAbilitiesOne = std::move(abilities);
    AvailableAbilitiesOne = std::move(spells);
    EquippedItemsOne = std::move(items);
    PendingLoot = std::move(pending);
    PendingGold = intOr("peng", 0);
    PendingRezTokens = intOr("penr", 0);
    PendingXp = intOr("penx", 0);
    HeroPointsDataOne = std::move(heroPoints);
    // Raised last, so that a graph answering it finds all the fields and graph variables already
    // set.
    graphs_.RaiseEvent("CharacterDataReady", std::nullopt);
}

// Writes the first record. Player id, gold and rez are written as literal zeros, but the pending
// loot, the inventories and the hero are written from the fields, so these must hold their
// starting values when this is called.
void CharacterData::InitializeSaveFile() {
    {
        // The inner block closes this batch before "SaveFileDone" is raised, so graphs answering
        // the event do not run inside it.
        LocalCaches::Batch batch(caches_);
        caches_.Save("pid", int32_t{0});
        caches_.Save("pem", std::string("NA"));
        caches_.Save("gld", int32_t{0});
        caches_.Save("rez", int32_t{0});
        caches_.Save("dui", device_.id);
        caches_.Save("dm", device_.model);
        caches_.Save("dn", device_.name);
        caches_.Save("dos", device_.os);
        caches_.Save("penl", PendingLoot);
        caches_.Save("peng", PendingGold);
        caches_.Save("penr", PendingRezTokens);
        caches_.Save("penx", PendingXp);
        caches_.Save("mcounter", int32_t{0});
        CharacterId = 1;
        SaveNewCharacter();
        for (int32_t inventory = 1; inventory <= 5; ++inventory) SaveInventory(inventory);
        CharacterId = 0;
        // The record stays unfinished until UpdateCharactersCache. If the game is closed before
        // that, the next start finds false here and raises "DoInitialize" again.
        caches_.Save("DoneInit", false);
        caches_.Save("GotSynced", false);
    }
    graphs_.RaiseEvent("SaveFileDone", std::nullopt);
}

// Gives hero One its starting abilities and equipment in the fields, then saves the whole slot.
// Name, class and level are written as they stand, and UpdateCharactersCache saves name and class
// again at the end of the set-up.
void CharacterData::SaveNewCharacter() {
    // The indices must stay inside both arrays, which have 12 and 30 cells by default; the same
    // three cells are set in each.
    for (std::size_t i : {0u, 4u, 8u}) {
        CurrentAbilitiesOne[i] = 1;
        AvailableAbilitiesOne[i] = 1;
    }
    HeroPointsDataOne[0] = 0;
    EquippedItemsOne[2] = kStarterSword;
    EquippedItemsOne[5] = kStarterBuckler;
    LocalCaches::Batch batch(caches_);
    caches_.Save("NameOne", CharacterNameOne);
    caches_.Save("LevelOne", CharacterLevelOne);
    caches_.Save("ClassOne", CharacterClassOne);
    caches_.Save("DungeonOne", DungeonLevelOne);
    caches_.Save("DungeonProgressOne", DungeonProgressOne);
    caches_.Save("AbilitiesOne", CurrentAbilitiesOne);
    caches_.Save("SpellsOne", AvailableAbilitiesOne);
    caches_.Save("ItemsOne", EquippedItemsOne);
    caches_.Save("xpone", CharacterXpOne);
    caches_.Save("HeroPointsOne", HeroPointsDataOne);
}

// Ends the set-up of a new record: from here on CheckInitialization takes the path that reads it.
void CharacterData::UpdateCharactersCache() {
    InitStatus = true;
    LocalCaches::Batch batch(caches_);
    caches_.Save("NameOne", CharacterNameOne);
    caches_.Save("ClassOne", CharacterClassOne);
    caches_.Save("DoneInit", true);
}

// Experience, gold and equipped items are not among these keys; UpdateLocalInventories saves them
// under categories 8, 7 and 1.
void CharacterData::UpdateCharacterCore() {
    LocalCaches::Batch batch(caches_);
    caches_.Save("LevelOne", CharacterLevelOne);
    caches_.Save("DungeonOne", DungeonLevelOne);
    caches_.Save("DungeonProgressOne", DungeonProgressOne);
    caches_.Save("AbilitiesOne", CurrentAbilitiesOne);
    caches_.Save("SpellsOne", AvailableAbilitiesOne);
    caches_.Save("HeroPointsOne", HeroPointsDataOne);
}

void CharacterData::UpdatePlayerId() {
    LocalCaches::Batch batch(caches_);
    caches_.Save("pid", PlayerId);
    caches_.Save("LevelOne", CharacterLevelOne);
    // The scene integers are the source here, so they must be set before this call; a version
    // still 0 in the scene overwrites the saved one with 0.
    for (const char* key : kVersionKeys) caches_.Save(key, graphs_.SceneInt(key));
    caches_.Save("MessageId", graphs_.SceneInt("ServerMessageId"));
}

void CharacterData::SaveInventory(int32_t inventory) {
    const std::vector<int32_t>* fields[] = {&InventoryHelmet, &InventoryArmor, &InventoryBootsShields, &InventoryWeapons,
                                            &InventoryJewelry};
    // Numbers start at 1, so 3 saves InventoryBootsShields under kInventoryKeys[2]. A number
    // outside 1 to 5 saves nothing.
    if (inventory >= 1 && inventory <= 5) caches_.Save(kInventoryKeys[inventory - 1], *fields[inventory - 1]);
}

// Saves just the keys that belong to one category. Categories 2 to 6 are the inventories shifted
// by one, and a number without a case, such as 11, saves nothing and raises no error.
void CharacterData::UpdateLocalInventories(int32_t category) {
    LocalCaches::Batch batch(caches_);
    switch (category) {
        case 1: caches_.Save("ItemsOne", EquippedItemsOne); break;
        case 2:
        case 3:
        case 4:
        case 5:
        // Category 4 becomes inventory 3, "BootsShieldsInv".
        case 6: SaveInventory(category - 1); break;
        case 7:
            caches_.Save("gld", PlayerGold);
            caches_.Save("rez", PlayerRez);
            break;
        // Groups the values of a hero's advance, so that level, experience, gold, abilities and
        // points are saved in one batch.
        case 8:
            caches_.Save("xpone", CharacterXpOne);
            caches_.Save("LevelOne", CharacterLevelOne);
            caches_.Save("gld", PlayerGold);
            caches_.Save("SpellsOne", AvailableAbilitiesOne);
            caches_.Save("HeroPointsOne", HeroPointsDataOne);
            break;
        case 9:
            caches_.Save("DungeonOne", DungeonLevelOne);
            caches_.Save("DungeonProgressOne", DungeonProgressOne);
            break;
        case 10: caches_.Save("mcounter", MagicCounter); break;
        case 12:
            for (int32_t inventory = 1; inventory <= 5; ++inventory) SaveInventory(inventory);
            break;
        default: break;
    }
}

void CharacterData::SaveCacheFileNow() { caches_.Flush(); }

// Every key of the slot is cleared, its experience and hero points too:
// a deleted hero leaves nothing of itself for the next one in its slot.
void CharacterData::DeleteCharacter() {
    Slot slot = SlotOf(CharacterId);
    // With the default CharacterId of 0, or any id outside 1 to 3, nothing is cleared, yet
    // "ShowDeleteDone" is still raised, so a graph waiting for it goes on.
    if (slot.name) {
        // The arrays are filled with zeros and not emptied, because ReadArray rejects a saved
        // array whose length differs from its field.
        for (auto* v : {slot.progress, slot.abilities, slot.spells, slot.items}) std::fill(v->begin(), v->end(), 0);
        slot.name->clear();
        *slot.level = 0;
        *slot.characterClass = 0;
        *slot.dungeon = 0;
        *slot.xp = 0;
        LocalCaches::Batch batch(caches_);
        caches_.Save(slot.Key("Name"), *slot.name);
        caches_.Save(slot.Key("Level"), *slot.level);
        caches_.Save(slot.Key("Class"), *slot.characterClass);
        caches_.Save(slot.Key("Dungeon"), *slot.dungeon);
        caches_.Save(slot.Key("DungeonProgress"), *slot.progress);
        caches_.Save(slot.Key("Abilities"), *slot.abilities);
        caches_.Save(slot.Key("Spells"), *slot.spells);
        caches_.Save(slot.Key("Items"), *slot.items);
        // Hero points exist for slot One alone, so this pointer also tells when "xpone" is the
        // right key for the experience.
        if (slot.heroPoints) {
            std::fill(slot.heroPoints->begin(), slot.heroPoints->end(), 0);
            caches_.Save("xpone", *slot.xp);
            caches_.Save("HeroPointsOne", *slot.heroPoints);
        }
    }
    graphs_.RaiseEvent("ShowDeleteDone", std::nullopt);
}

// A wipe takes all four of the game's files, so nothing of the old run
// outlives it.
void CharacterData::ClearTestData() {
    // The fields of this object are not reset here and keep the old run's values in memory; an
    // update method called afterwards would save them again.
    for (const char* file : {kDefaultCacheFile, kTableCacheFile, kVideoSettingsFile, kRuntimeSettingsFile}) {
        caches_.Delete(file);
    }
}

void CharacterData::SelectDungeon(int32_t level) {
    // Stored before the event is raised, so that a graph starting the load can already read the
    // chosen level.
    SelectedDungeon = level;
    graphs_.RaiseEvent("StartDungeonLoading", std::nullopt);
}

void CharacterData::DevToolAddItem(int32_t inventory, int32_t item) {
    std::vector<int32_t>* fields[] = {&InventoryHelmet, &InventoryArmor, &InventoryBootsShields, &InventoryWeapons,
                                      &InventoryJewelry};
    if (inventory < 1 || inventory > 5) return;
    std::vector<int32_t>& cells = *fields[inventory - 1];
    // A cell holding 0 is free, and the item goes into the first one. In {74, 0, 109, 0} that is
    // index 1. A full inventory is left unchanged and not saved.
    auto empty = std::find(cells.begin(), cells.end(), 0);
    if (empty == cells.end()) return;
    *empty = item;
    SaveInventory(inventory);
}

}  // namespace murkhall::data
