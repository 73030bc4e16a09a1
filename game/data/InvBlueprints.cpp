/*
 * Keeps the item database as one array per record field, indexed by item id, and fills it from the
 * built-in records, the server's table or the table cache. Store spreads a record over the arrays
 * and RecordAt gathers it again, both led by kArrays, which also names the cache keys that
 * SaveArrays writes and LoadTheData reads. The built-in and server paths save the arrays before
 * they raise their success events.
 */
#include "game/data/InvBlueprints.h"

#include "game/data/ItemRecords.h"
#include "game/data/ServerExchange.h"
#include "platform/core/Log.h"

namespace murkhall::data {

namespace {

// The database's arrays in record order: field i of a record is stored in
// array i, which is kept in the table cache under its own name.
struct ItemArray {
    const char* key;
    // Exactly one of the two member pointers is set in each row, and that tells a number field
    // from a text field.
    InvBlueprints::Numbers InvBlueprints::*numbers;
    InvBlueprints::Texts InvBlueprints::*texts;
};
using DB = InvBlueprints;
// The row number is the field number in NumberField and TextField, so the rows cannot be reordered
// alone. Rows 9 to 15 are the seven stats, and 16 to 22 their texts in the same order. A key
// respelled here would no longer find the arrays cached under the old one.
constexpr ItemArray kArrays[kItemRecordFields] = {
    {"ItemUID", &DB::ItemUID, nullptr},
    {"ItemLevel", &DB::ItemLevel, nullptr},
    {"ItemClass", &DB::ItemClass, nullptr},
    {"ItemType", &DB::ItemType, nullptr},
    {"ItemRarity", &DB::ItemRarity, nullptr},
    {"ItemBlueprintIndex", &DB::ItemBlueprintIndex, nullptr},
    {"ItemName", nullptr, &DB::ItemName},
    {"ItemLevelText", nullptr, &DB::ItemLevelText},
    {"ItemClassText", nullptr, &DB::ItemClassText},
    {"ItemDamage", &DB::ItemDamage, nullptr},
    {"ItemLife", &DB::ItemLife, nullptr},
    {"ItemMana", &DB::ItemMana, nullptr},
    {"ItemArmor", &DB::ItemArmor, nullptr},
    {"ItemStrenght", &DB::ItemStrenght, nullptr},
    {"ItemDexterity", &DB::ItemDexterity, nullptr},
    {"ItemIntellect", &DB::ItemIntellect, nullptr},
    {"ItemDamageText", nullptr, &DB::ItemDamageText},
    {"ItemLifeText", nullptr, &DB::ItemLifeText},
    {"ItemManaText", nullptr, &DB::ItemManaText},
    {"ItemArmorText", nullptr, &DB::ItemArmorText},
    {"ItemStrenghtText", nullptr, &DB::ItemStrenghtText},
    {"ItemDexterityText", nullptr, &DB::ItemDexterityText},
    {"ItemIntellectText", nullptr, &DB::ItemIntellectText},
    {"ItemPrice", &DB::ItemPrice, nullptr},
};

// Field 12 gives stats[3], the armor. A text field gives null, which the callers do not test, so
// they must look at kArrays first.
int32_t* NumberField(ItemRecord& r, std::size_t field) {
    switch (field) {
        case 0: return &r.id;
        case 1: return &r.level;
        case 2: return &r.itemClass;
        case 3: return &r.type;
        case 4: return &r.rarity;
        case 5: return &r.blueprintIndex;
        case 23: return &r.price;
        default: return field >= 9 && field <= 15 ? &r.stats[field - 9] : nullptr;
    }
}

// The counterpart for texts: field 18 gives statTexts[2], the mana text, and a number field gives
// null.
std::string* TextField(ItemRecord& r, std::size_t field) {
    switch (field) {
        case 6: return &r.name;
        case 7: return &r.levelText;
        case 8: return &r.classText;
        default: return field >= 16 && field <= 22 ? &r.statTexts[field - 16] : nullptr;
    }
}

// Makes owned copies, because the views point into a text that the next download replaces.
InvBlueprints::Texts Strings(const std::vector<std::string_view>& pieces) { return {pieces.begin(), pieces.end()}; }

// The exchange's own failure event is raised here, after the flags are set.
HeldEvent unheard;

}  // namespace

InvBlueprints::InvBlueprints(platform::WebRequests& web, platform::Component& owner, LocalCaches& caches,
                             GraphHost& graphs)
    : link_(web, owner), caches_(caches), graphs_(graphs) {}

void InvBlueprints::RaiseOnAdmin(std::string_view event, std::optional<int32_t> argument) {
    if (TheUiAdmin) {
        TheUiAdmin->RaiseEvent(event, argument);
    } else {
        platform::Log::Warning("[InvBlueprints] No interface object to raise \"" + std::string(event) + "\" on.");
    }
}

void InvBlueprints::Store(const ItemRecord& record) {
    // The readers have checked the id against the arrays' size.
    const auto at = static_cast<std::size_t>(record.id);
    // A copy that can be changed, since the field helpers hand out pointers to non-const members.
    ItemRecord r = record;
    for (std::size_t field = 0; field < kItemRecordFields; ++field) {
        const ItemArray& a = kArrays[field];
        if (a.numbers) {
            (this->*a.numbers)[at] = *NumberField(r, field);
        } else {
            (this->*a.texts)[at] = *TextField(r, field);
        }
    }
}

// An id outside the table gives a default record instead of an error.
ItemRecord InvBlueprints::RecordAt(int32_t id) const {
    ItemRecord r;
    if (id < 0 || id >= kItemCapacity) return r;
    const auto at = static_cast<std::size_t>(id);
    for (std::size_t field = 0; field < kItemRecordFields; ++field) {
        const ItemArray& a = kArrays[field];
        if (a.numbers) {
            *NumberField(r, field) = (this->*a.numbers)[at];
        } else {
            *TextField(r, field) = (this->*a.texts)[at];
        }
    }
    return r;
}

// The built-in path passes false because it does not set TotalItems; only a download brings a new
// total.
void InvBlueprints::SaveArrays(bool withTotal) {
    LocalCaches::Batch batch(caches_, kTableCacheFile);
    if (withTotal) caches_.Save("TotalItems", TotalItems, kTableCacheFile);
    for (const ItemArray& a : kArrays) {
        if (a.numbers) {
            caches_.Save(a.key, this->*a.numbers, kTableCacheFile);
        } else {
            caches_.Save(a.key, this->*a.texts, kTableCacheFile);
        }
    }
}

// Counts from 1, so slot 0 of ItemLocalData is left alone. Each record is stored under the id it
// carries, not its position, and one that does not read is skipped. The event is raised either
// way.
void InvBlueprints::PopulateDataLocally() {
    const auto builtIns = BuiltInItemRecords();
    for (std::size_t id = 1; id <= kBuiltInItemCount; ++id) {
        ItemLocalData[id] = builtIns[id];
        if (auto r = ReadItemRecord(ItemLocalData[id])) Store(*r);
    }
    SaveArrays(false);
    graphs_.RaiseEvent("StageTwoDone", std::nullopt);
}

// Outside both data phases a good download is told to no one, as the other
// tables' are: it is not an error.
void InvBlueprints::RaisePhaseEvent() {
    if (graphs_.SceneBool("FirstDataPhase")) {
        graphs_.RaiseEvent("FirstItemDataDone", std::nullopt);
    } else if (graphs_.SceneBool("UpdateDataPhase")) {
        // The step of the item table, beside 1, 2 and 4 for the tables in DungeonData.
        RaiseOnAdmin("CheckVersions", 3);
    }
}

void InvBlueprints::GetItemsData() {
    DataProcessingError = false;
    // The callback holds a bare pointer to this object, which must still exist when the exchange
    // ends.
    if (link_.Start(RunServerExchange(link_.web(), ServerOperation::Items, itemsUrl, {}, unheard,
                                      [this](const ExchangeResult& r) { Downloaded(r); }))) {
        return;
    }
    platform::Log::Error("[InvBlueprints] The item table cannot be fetched: the component is gone.");
    DataProcessingError = true;
    RaiseOnAdmin("GenericError", std::nullopt);
}

void InvBlueprints::Downloaded(const ExchangeResult& r) {
    if (!r.ok()) {
        // A connection error is told apart; any other failed download is
        // still reported, so the graphs never wait on one that ended.
        DataProcessingError = true;
        // An empty name means that this result has no event of its own, so the generic error is
        // raised in its place.
        const std::string_view event = FailureEventOf(ServerOperation::Items, r.result);
        RaiseOnAdmin(event.empty() ? std::string_view("GenericError") : event, std::nullopt);
        return;
    }
    itemsRawData = r.body;
    // These views point into itemsRawData, which must not change until the last split of them
    // below.
    const auto head = SplitPieces(itemsRawData, '^');
    itemsCountSplit = Strings(head);
    ItemTable table;
    const ReplyStatus status = ReadItemTable(itemsRawData, table);
    // The raw text and its "^" pieces have been replaced by now; the total, the arrays and the
    // cache change only past this check.
    if (status != ReplyStatus::Ok) {
        if (status == ReplyStatus::Malformed) {
            platform::Log::Warning("[InvBlueprints] The item table cannot be read; nothing of it was taken.");
        }
        DataProcessingError = true;
        RaiseOnAdmin("GenericError", std::nullopt);
        return;
    }
    TotalItems = table.count;
    if (head.size() > 1) itemsDataSplit = Strings(SplitPieces(head[1], '*'));
    // Ids absent from the reply keep what they held, built-in items included.
    for (const ItemRecord& record : table.records) Store(record);
    if (!table.records.empty()) {
        // The test above keeps an empty table away from this unsigned subtraction, where 0 - 1
        // would wrap to a huge index.
        const std::size_t last = static_cast<std::size_t>(table.count) - 1;
        itemCoreData = Strings(SplitPieces(itemsDataSplit[last], '|'));
    }
    SaveArrays(true);
    // Comes after the save, so a listener that reads the cache finds the new table.
    RaisePhaseEvent();
}

// Raises "ItemDataLoaded" even when the cache cannot be read, so the graphs are not left waiting;
// the event alone does not prove that anything was read.
void InvBlueprints::LoadTheData() {
    if (!caches_.IsReadable(kTableCacheFile)) {
        platform::Log::Error(std::string("[InvBlueprints] The table cache cannot be read: ") +
                                 platform::SealedFileStatusText(caches_.status(kTableCacheFile)) +
                                 "; the item data stays as it was.");
    } else {
        // An array of another length than the database's would let an id run past it.
        constexpr auto kSize = static_cast<std::size_t>(kItemCapacity);
        auto wrongLength = [](const char* key) {
            platform::Log::Warning(std::string("[InvBlueprints] \"") + key + "\" in the table cache is not " +
                                       std::to_string(kItemCapacity) + " entries long; it reads as empty.");
        };
        for (const ItemArray& a : kArrays) {
            if (a.numbers) {
                // Two fallbacks for two cases: the inner one serves a missing key, the outer one a
                // read that gave no value.
                Numbers v = caches_.ReadOr<Numbers>(a.key, MyEmptyIntArray, kTableCacheFile).value_or(MyEmptyIntArray);
                if (v.size() != kSize) {
                    wrongLength(a.key);
                    // One bad array is blanked by itself and the rest still load, unlike the
                    // dungeon lists, which are taken together or not at all.
                    v.assign(kSize, 0);
                }
                this->*a.numbers = std::move(v);
            } else {
                Texts v = caches_.ReadOr<Texts>(a.key, MyEmptyStringArray, kTableCacheFile).value_or(MyEmptyStringArray);
                if (v.size() != kSize) {
                    wrongLength(a.key);
                    v.assign(kSize, std::string());
                }
                this->*a.texts = std::move(v);
            }
        }
    }
    // Raised from stage 7 on, and before "ItemDataLoaded", once the arrays are in place.
    if (graphs_.ApplicationInt("InitStage") > 6) graphs_.RaiseEvent("LoopItemsLoot", std::nullopt);
    graphs_.RaiseEvent("ItemDataLoaded", std::nullopt);
}

// Empties slots 1 to 5 and leaves slot 0 as it is.
void InvBlueprints::PopulateDungeonData() {
    for (std::size_t i = 1; i <= 5; ++i) DungeonLocalData[i].clear();
}

}  // namespace murkhall::data
