/*
 * Builds the forms sent to the game server and parses its text replies. Most replies are cut in
 * layers with SplitPieces: "^" ends the head, "*" parts records and "|" parts fields, though
 * dungeon fields use "+" and the actor reply has a "=" between player and NPC rows. The item,
 * dungeon and skill tables share ReadTableHead and FirstRecords, while the actor table reads its
 * own head. Readers with an output parameter fill a local value and move it out as their last
 * step, so a failed read leaves the caller's earlier value untouched.
 */
#include "game/data/ServerProtocol.h"

#include <charconv>
#include <cmath>

#include "platform/core/NumberText.h"

namespace murkhall::data {

namespace {

// An item record must have exactly this many fields. The three counts below are minimums, and
// pieces past them are accepted.
constexpr int kItemFields = 24;
constexpr int kDungeonFields = 12;
constexpr int kSkillFields = 4;
constexpr int kVersionPieces = 17;

bool InRange(int32_t v, int32_t lo, int32_t hi) { return v >= lo && v <= hi; }

// Reads piece i as a whole number into out; false when it is missing or not one.
bool IntAt(const std::vector<std::string_view>& pieces, std::size_t i, int32_t& out) {
    // A missing piece fails just like a bad number, so callers may ask for an index without
    // checking the size of the list first.
    if (i >= pieces.size()) return false;
    auto v = ReadWireInt(pieces[i]);
    if (!v) return false;
    out = *v;
    return true;
}

// Bars stand only between elements: {4, 5} gives "4|5" and an empty list gives "", where
// JoinIntList gives "4|5|" for the first.
std::string JoinBarred(std::span<const int32_t> values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out.push_back('|');
        out += platform::FormatInt(values[i]);
    }
    return out;
}

// The "count^records" head shared by the four tables: Refused on "ERR",
// otherwise the count within 0 and the capacity, and the records piece.
ReplyStatus ReadTableHead(std::string_view body, int32_t capacity, int32_t& count, std::string_view& records) {
    // Without a caret, substr takes the whole body as the head. A bare "ERR" is therefore Refused,
    // and a bare "0" is a valid empty table.
    const std::size_t caret = body.find('^');
    const std::string_view head = body.substr(0, caret);
    if (head == "ERR") return ReplyStatus::Refused;
    auto n = ReadWireInt(head);
    if (!n || *n < 0 || *n > capacity) return ReplyStatus::Malformed;
    count = *n;
    records = caret == std::string_view::npos ? std::string_view() : body.substr(caret + 1);
    // A count above zero promises records, so "2" with no caret after it is Malformed.
    if (caret == std::string_view::npos && count > 0) return ReplyStatus::Malformed;
    return ReplyStatus::Ok;
}

// The first `count` records of a "*"-separated list; none when fewer came.
std::optional<std::vector<std::string_view>> FirstRecords(std::string_view records, int32_t count) {
    // Zero records must return before the split, and whatever text follows the caret is then
    // ignored. The count must not be negative, which ReadTableHead ensures, since it is cast to an
    // unsigned size below.
    if (count == 0) return std::vector<std::string_view>{};
    auto all = SplitPieces(records, '*');
    if (all.size() < static_cast<std::size_t>(count)) return std::nullopt;
    // Records past the count are dropped unread: with a count of 2 and "a*b*c", only a and b are
    // returned.
    all.resize(static_cast<std::size_t>(count));
    return all;
}

}  // namespace

// The pieces are views into `text`, so they last only as long as the body they came from. At least
// one piece is always returned, even for empty text, which is why callers can read piece 0 without
// a size check.
std::vector<std::string_view> SplitPieces(std::string_view text, char separator) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<int32_t> ReadWireInt(std::string_view text) { return platform::ParseInt(text); }

std::optional<float> ReadWireDecimal(std::string_view text) {
    text = platform::TrimWhite(text);
    // std::from_chars does not accept a leading plus sign, so "+2.5" has to become "2.5" first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    // Only digits, one sign, "." and an exponent: a "," is never a separator here.
    if (text.empty() || text.find_first_not_of("0123456789.-eE+") != std::string_view::npos) return std::nullopt;
    float v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
    // The whole text must be consumed: "1.5.2" passes the character test, but parsing stops after
    // "1.5" and the value is refused. A number too large for a float fails through ec.
    if (ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::string JoinIntList(std::span<const int32_t> values) {
    std::string out;
    for (int32_t v : values) {
        out += platform::FormatInt(v);
        out.push_back('|');
    }
    return out;
}

platform::WebForm VersionCheckForm(int32_t playerId, bool loadCheck, std::string_view savedDeviceId) {
    platform::WebForm f;
    f.Add("pid", platform::FormatInt(playerId));
    f.Add("chk", loadCheck ? "1" : "0");
    f.Add("dui", std::string(savedDeviceId));
    return f;
}

platform::WebForm PlayerCreationForm(std::string_view playerName, int32_t playerClass, const DeviceIdentity& device) {
    platform::WebForm f;
    f.Add("pna", std::string(playerName));
    f.Add("pcl", platform::FormatInt(playerClass));
    f.Add("dui", device.id);
    f.Add("dm", device.model);
    f.Add("dn", device.name);
    f.Add("dos", device.os);
    return f;
}

// The soft form sends "way" as "0" and leaves the inventories out; the full form sends "1" and
// adds five more lists.
platform::WebForm CloudSyncForm(const CloudSyncData& d, std::string_view deviceId) {
    platform::WebForm f;
    f.Add("dui", std::string(deviceId));
    f.Add("pid", platform::FormatInt(d.playerId));
    f.Add("clo", platform::FormatInt(d.level));
    f.Add("cxo", platform::FormatInt(d.experience));
    f.Add("pgl", platform::FormatInt(d.gold));
    f.Add("prz", platform::FormatInt(d.rez));
    f.Add("dlo", platform::FormatInt(d.dungeonLevel));
    f.Add("eis", JoinIntList(d.equipped));
    f.Add("hps", JoinIntList(d.heroPoints));
    f.Add("dps", JoinIntList(d.progress));
    f.Add("way", d.soft ? "0" : "1");
    if (!d.soft) {
        // Names pair with d.inventories by index, so the order here must match the order in
        // CloudSyncData.
        static constexpr const char* kNames[] = {"ihs", "ias", "ibs", "iws", "ijs"};
        for (std::size_t i = 0; i < 5; ++i) f.Add(kNames[i], JoinIntList(d.inventories[i]));
    }
    return f;
}

platform::WebForm RecoveryForm(std::string_view deviceId, int32_t recoveryMode) {
    platform::WebForm f;
    f.Add("dui", std::string(deviceId));
    f.Add("rec", platform::FormatInt(recoveryMode));
    return f;
}

platform::WebForm DevTileLogForm(const DevTileLog& log) {
    platform::WebForm f;
    f.Add("pid", platform::FormatInt(log.playerId));
    f.Add("dui", platform::FormatInt(log.dungeonId));
    f.Add("dus", log.dungeonText);
    f.Add("dse", platform::FormatInt(log.seed));
    f.Add("tis", JoinBarred(log.tileIds));
    f.Add("tix", JoinBarred(log.tileX));
    f.Add("tiz", JoinBarred(log.tileZ));
    return f;
}

ReplyStatus ReadVersionReply(std::string_view body, VersionReply& out) {
    // Only the exact word is Refused. Any other body with fewer than 17 pieces, such as
    // "ERRSVR|1", is Malformed.
    if (body == "ERRSVR") return ReplyStatus::Refused;
    const auto p = SplitPieces(body, '|');
    if (p.size() < kVersionPieces) return ReplyStatus::Malformed;
    VersionReply r;
    // The pointers follow the wire order of pieces 0 to 6, so reordering them would put versions
    // into the wrong fields.
    int32_t* ints[] = {&r.appVersion, &r.dataVersion, &r.dungeonsVersion, &r.itemsVersion,
                       &r.actorsVersion, &r.messageId, &r.messageType};
    for (std::size_t i = 0; i < 7; ++i) {
        if (!IntAt(p, i, *ints[i])) return ReplyStatus::Malformed;
    }
    // Pieces 7 to 9 are indexed directly, relying on the size check above.
    r.messageTitle = p[7];
    r.serverMessage = p[8];
    r.messageImage = p[9];
    if (!IntAt(p, 10, r.heroChance)) return ReplyStatus::Malformed;
    // Piece 11 is not read, whatever it holds.
    for (std::size_t i = 0; i < 5; ++i) {
        // The indexes run from 12 to 16, the last of the 17 required pieces.
        if (!IntAt(p, 12 + i, r.values[i])) return ReplyStatus::Malformed;
    }
    // Copied into owned strings, because p only points into the body.
    r.pieces.assign(p.begin(), p.end());
    out = std::move(r);
    return ReplyStatus::Ok;
}

// A number that cannot be read fails the whole list, while a readable one out of range only drops
// its offer. "STROK^2^5|100|0*400|50|1" is Ok with one offer: id 5 is kept and id 400 is past 349.
ReplyStatus ReadStoreList(std::string_view body, std::vector<StoreOffer>& out) {
    const auto head = SplitPieces(body, '^');
    if (head[0] != "STROK") return ReplyStatus::Refused;
    int32_t count = 0;
    if (!IntAt(head, 1, count) || count < 0) return ReplyStatus::Malformed;
    std::vector<StoreOffer> offers;
    if (count > 0) {
        if (head.size() < 3) return ReplyStatus::Malformed;
        const auto records = SplitPieces(head[2], '*');
        if (records.size() < static_cast<std::size_t>(count)) return ReplyStatus::Malformed;
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
            const auto f = SplitPieces(records[i], '|');
            StoreOffer o;
            if (!IntAt(f, 0, o.itemId) || !IntAt(f, 1, o.price) || !IntAt(f, 2, o.location)) {
                return ReplyStatus::Malformed;
            }
            if (!InRange(o.itemId, 1, kItemCapacity - 1) || o.price < 0 ||
                !InRange(o.location, 0, kStoreOfferCapacity - 1)) {
                continue;
            }
            // Once ten offers are kept, later records up to the count are still parsed, so a bad
            // number there still makes the reply Malformed.
            if (offers.size() < kStoreOfferCapacity) offers.push_back(o);
        }
    }
    out = std::move(offers);
    return ReplyStatus::Ok;
}

CreationReply ReadCreationReply(std::string_view body) {
    CreationReply r;
    const auto p = SplitPieces(body, '|');
    // Filled for every outcome, so the caller can look at the raw pieces even when the reply was
    // not recognised.
    r.pieces.assign(p.begin(), p.end());
    if (p[0] == "ERRPLAY") {
        r.outcome = CreationOutcome::NameTaken;
    } else if (p[0] == "ERRACC") {
        r.outcome = CreationOutcome::AccountRefused;
    } else if (p[0] == "POK") {
        int32_t id = 0;
        // "POK|12" gives Created with id 12; "POK|0" and a bare "POK" leave the outcome Unknown
        // and the id 0.
        if (IntAt(p, 1, id) && id > 0) {
            r.outcome = CreationOutcome::Created;
            r.playerId = id;
        }
    }
    return r;
}

bool IsSyncAccepted(std::string_view body) { return body == "UPDT"; }

ReplyStatus ReadRecoveryReply(std::string_view body, std::vector<std::string>& pieces) {
    const std::size_t caret = body.find('^');
    if (body.substr(0, caret) != "OK") return ReplyStatus::Refused;
    std::vector<std::string> out;
    // "OK" alone gives no pieces, but "OK^" gives one empty piece, because SplitPieces returns at
    // least one.
    if (caret != std::string_view::npos) {
        for (auto piece : SplitPieces(body.substr(caret + 1), '*')) out.emplace_back(piece);
    }
    pieces = std::move(out);
    return ReplyStatus::Ok;
}

bool IsItemRecordInRange(const ItemRecord& r) {
    auto plain = [](const std::string& text) { return text.find_first_of("|*^") == std::string::npos; };
    if (!InRange(r.id, 1, kItemCapacity - 1) || !InRange(r.itemClass, 0, 3) || !InRange(r.type, 1, 9) ||
        !InRange(r.rarity, 0, 3) || !InRange(r.blueprintIndex, 0, 99) || r.level < 0 || r.price < 0) {
        return false;
    }
    // ReadItemTable cuts only at the first "^", so a later one can reach a text field, and this
    // test then refuses the record.
    if (!plain(r.name) || !plain(r.levelText) || !plain(r.classText)) return false;
    for (const std::string& t : r.statTexts) {
        if (!plain(t)) return false;
    }
    return true;
}

std::optional<ItemRecord> ReadItemRecord(std::string_view line) {
    // Split into a fixed set of pieces: a line of another count is refused
    // without a list being built for it.
    std::array<std::string_view, kItemFields> f;
    std::size_t count = 0, start = 0;
    for (;;) {
        const std::size_t at = line.find('|', start);
        // Tested before the write, so a 25th piece ends the read instead of going past the array.
        // Too few pieces are caught after the loop.
        if (count == f.size()) return std::nullopt;
        f[count++] = line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    if (count != f.size()) return std::nullopt;
    ItemRecord r;
    auto number = [&](std::size_t i, int32_t& out) {
        auto v = ReadWireInt(f[i]);
        if (v) out = *v;
        return v.has_value();
    };
    // The 24 fields are six numbers (0 to 5), three texts (6 to 8), seven stats (9 to 15), their
    // seven texts (16 to 22) and the price (23).
    if (!number(0, r.id) || !number(1, r.level) || !number(2, r.itemClass) || !number(3, r.type) ||
        !number(4, r.rarity) || !number(5, r.blueprintIndex) || !number(23, r.price)) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < 7; ++i) {
        if (!number(9 + i, r.stats[i])) return std::nullopt;
    }
    r.name = f[6];
    r.levelText = f[7];
    r.classText = f[8];
    for (std::size_t i = 0; i < 7; ++i) r.statTexts[i] = f[16 + i];
    if (!IsItemRecordInRange(r)) return std::nullopt;
    return r;
}

ReplyStatus ReadItemTable(std::string_view body, ItemTable& out) {
    ItemTable t;
    std::string_view records;
    if (auto s = ReadTableHead(body, kItemCapacity, t.count, records); s != ReplyStatus::Ok) return s;
    auto lines = FirstRecords(records, t.count);
    if (!lines) return ReplyStatus::Malformed;
    t.records.reserve(lines->size());
    for (std::string_view line : *lines) {
        auto r = ReadItemRecord(line);
        // One bad record refuses the whole table, so a caller never gets part of one.
        if (!r) return ReplyStatus::Malformed;
        t.records.push_back(std::move(*r));
    }
    out = std::move(t);
    return ReplyStatus::Ok;
}

ReplyStatus ReadDungeonTable(std::string_view body, DungeonTable& out) {
    DungeonTable t;
    std::string_view records;
    if (auto s = ReadTableHead(body, kDungeonCapacity, t.count, records); s != ReplyStatus::Ok) return s;
    auto lines = FirstRecords(records, t.count);
    if (!lines) return ReplyStatus::Malformed;
    for (std::string_view line : *lines) {
        // Because fields are split on "+", a "|" inside a dungeon's texts stays part of the text.
        const auto f = SplitPieces(line, '+');
        // This check covers the direct indexing below, up to f[10].
        if (f.size() < kDungeonFields) return ReplyStatus::Malformed;
        DungeonRecord d;
        if (!IntAt(f, 0, d.id) || !InRange(d.id, 0, kDungeonCapacity - 1)) return ReplyStatus::Malformed;
        if (!IntAt(f, 7, d.bossLootFlag) || !IntAt(f, 11, d.experience)) return ReplyStatus::Malformed;
        auto difficulty = ReadWireDecimal(f[10]);
        if (!difficulty) return ReplyStatus::Malformed;
        d.difficulty = *difficulty;
        d.name = f[1];
        d.description = f[2];
        d.objectiveOne = f[3];
        d.objectiveTwo = f[4];
        d.objectiveThree = f[5];
        d.size = f[6];
        d.bossLoot = f[8];
        d.settings = f[9];
        t.records.push_back(std::move(d));
    }
    out = std::move(t);
    return ReplyStatus::Ok;
}

ReplyStatus ReadActorTable(std::string_view body, ActorTable& out) {
    const std::size_t caret = body.find('^');
    const std::string_view head = body.substr(0, caret);
    if (head == "ERR") return ReplyStatus::Refused;
    ActorTable t;
    auto count = ReadWireInt(head);
    // Unlike the other tables, the caret is required even when the count is 0, as the player's
    // numbers follow it.
    if (!count || *count < 0 || caret == std::string_view::npos) return ReplyStatus::Malformed;
    t.count = *count;
    const auto parts = SplitPieces(body.substr(caret + 1), '=');
    if (parts.size() < 2) return ReplyStatus::Malformed;
    // The player's piece 0 is not read; damage, life and mana are pieces 1 to 3.
    const auto player = SplitPieces(parts[0], '|');
    if (!IntAt(player, 1, t.playerDamage) || !IntAt(player, 2, t.playerLife) || !IntAt(player, 3, t.playerMana)) {
        return ReplyStatus::Malformed;
    }
    // The rows are parsed only to check them and then discarded, so a later ReadNpcRows on the
    // stored stream succeeds. The test is for a missing result, not an empty one: an empty stream
    // passes.
    if (!ReadNpcRows(parts[1])) return ReplyStatus::Malformed;
    t.npcStream = parts[1];
    out = std::move(t);
    return ReplyStatus::Ok;
}

std::optional<std::vector<NpcRow>> ReadNpcRows(std::string_view stream) {
    std::vector<NpcRow> rows;
    // Needed before the split, which would turn an empty stream into one empty row that fails for
    // lack of fields.
    if (stream.empty()) return rows;
    const auto lines = SplitPieces(stream, '*');
    // Too many rows give none instead of a shortened list: 25 are read, 26 are refused. A "*" at
    // the end also refuses the stream, because it leaves an empty last row.
    if (lines.size() > kNpcRowCapacity) return std::nullopt;
    for (std::string_view line : lines) {
        const auto f = SplitPieces(line, '|');
        NpcRow r;
        if (!IntAt(f, 1, r.damage) || !IntAt(f, 2, r.life) || !IntAt(f, 3, r.experience) || !IntAt(f, 4, r.ability) ||
            !IntAt(f, 5, r.actorType)) {
            return std::nullopt;
        }
        rows.push_back(r);
    }
    return rows;
}

ReplyStatus ReadSkillTable(std::string_view body, SkillTable& out) {
    SkillTable t;
    std::string_view records;
    if (auto s = ReadTableHead(body, kSkillCapacity, t.count, records); s != ReplyStatus::Ok) return s;
    auto lines = FirstRecords(records, t.count);
    if (!lines) return ReplyStatus::Malformed;
    for (std::string_view line : *lines) {
        const auto f = SplitPieces(line, '|');
        if (f.size() < kSkillFields) return ReplyStatus::Malformed;
        SkillRecord s;
        // The id must be 0 to 19. A record such as "7|1|2|0.5" reads as id 7, first 1, second 2
        // and third 0.5, the only field that may have a fraction.
        if (!IntAt(f, 0, s.id) || !InRange(s.id, 0, kSkillCapacity - 1) || !IntAt(f, 1, s.first) ||
            !IntAt(f, 2, s.second)) {
            return ReplyStatus::Malformed;
        }
        auto third = ReadWireDecimal(f[3]);
        if (!third) return ReplyStatus::Malformed;
        s.third = *third;
        t.records.push_back(s);
    }
    out = std::move(t);
    return ReplyStatus::Ok;
}

}  // namespace murkhall::data
