/*
 * Pins down the text exchanged between the game and its server, in both directions. The form
 * builders are checked for field names, order and list format. The readers are fed literal reply
 * bodies and have to tell a refusal apart from a damaged reply, with counts, numbers and ranges
 * tried on both sides of their limits. Several failing reads go into a target that already holds a
 * value, so that a half-applied reply would show. The tests need no server or engine and share
 * only the kSword record.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "game/data/ServerProtocol.h"

using namespace murkhall::data;

namespace {

// Returns a copy, so the result outlives the temporary form it was taken from.
std::vector<std::pair<std::string, std::string>> Fields(const platform::WebForm& f) { return f.fields(); }

TEST(ServerForms, ListsEndEveryElementWithABar) {
    const std::vector<int32_t> zeros(11, 0);
    const std::string joined = JoinIntList(zeros);
    // Eleven entries of two characters each, "0|", make 22; a missing last bar would give 21.
    EXPECT_EQ(joined.size(), 22u);
    EXPECT_EQ(joined, "0|0|0|0|0|0|0|0|0|0|0|");
    EXPECT_EQ(JoinIntList(std::vector<int32_t>{-5, 2147483647}), "-5|2147483647|");
    // An empty list gives no text at all, not a lone bar.
    EXPECT_EQ(JoinIntList({}), "");
}

TEST(ServerForms, FieldsComeInTheirOrder) {
    using F = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(Fields(VersionCheckForm(0, true, "dev")), (F{{"pid", "0"}, {"chk", "1"}, {"dui", "dev"}}));
    // An empty device id is still sent as a field: the form has three entries either way.
    EXPECT_EQ(Fields(VersionCheckForm(7, false, "")), (F{{"pid", "7"}, {"chk", "0"}, {"dui", ""}}));
    EXPECT_EQ(Fields(PlayerCreationForm("NA", 3, {"id", "model", "name", "os"})),
              (F{{"pna", "NA"}, {"pcl", "3"}, {"dui", "id"}, {"dm", "model"}, {"dn", "name"}, {"dos", "os"}}));
    EXPECT_EQ(Fields(RecoveryForm("id", 2)), (F{{"dui", "id"}, {"rec", "2"}}));

    CloudSyncData d;
    d.playerId = 4, d.level = 2, d.experience = 30, d.gold = 5, d.rez = 1, d.dungeonLevel = 3;
    d.equipped.assign(11, 0);
    d.heroPoints.assign(20, 1);
    d.progress.assign(20, 0);
    std::vector<std::string> names;
    // Held in a variable so that the form outlives the loop over its fields.
    const auto soft = CloudSyncForm(d, "id");
    for (const auto& [n, v] : soft.fields()) names.push_back(n);
    EXPECT_EQ(names, (std::vector<std::string>{"dui", "pid", "clo", "cxo", "pgl", "prz", "dlo", "eis", "hps", "dps", "way"}));
    // The test has not touched the soft flag yet, so a fresh CloudSyncData counts as soft and
    // "way" is "0".
    EXPECT_EQ(CloudSyncForm(d, "id").Value("way"), "0");
    d.soft = false;
    for (auto& inv : d.inventories) inv.assign(50, 0);
    const auto full = CloudSyncForm(d, "id");
    // Five more than the 11 names of the soft form: they take index 11, "ihs", to index 15, "ijs".
    EXPECT_EQ(full.fields().size(), 16u);
    EXPECT_EQ(full.Value("way"), "1");
    EXPECT_EQ(full.fields()[11].first, "ihs");
    EXPECT_EQ(full.fields()[15].first, "ijs");
    // Each inventory holds 50 zeros, and 50 times "0|" is 100 characters.
    EXPECT_EQ(full.Value("ijs").size(), 100u);

    DevTileLog log;
    log.dungeonId = 9;
    log.tileIds = {1, 2, 3};
    const auto dev = DevTileLogForm(log);
    EXPECT_EQ(dev.Value("dui"), "9") << "the dungeon, not the device";
    // Tile ids have bars only between them, unlike JoinIntList, which would give "1|2|3|".
    EXPECT_EQ(dev.Value("tis"), "1|2|3");
}

TEST(ServerReplies, WireNumbers) {
    EXPECT_EQ(ReadWireInt("-12"), -12);
    EXPECT_FALSE(ReadWireInt("12x"));
    // One more than the largest int32_t, 2147483647: it has to fail, not wrap to a negative
    // number.
    EXPECT_FALSE(ReadWireInt("2147483648"));
    EXPECT_FALSE(ReadWireInt(""));
    // Whatever the machine's locale, "." is the separator and "," is not one.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* loc : {"C", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        // setlocale returns null for a locale the machine lacks, so that round is skipped; "C" is
        // there on every machine.
        if (!std::setlocale(LC_NUMERIC, loc)) continue;
        EXPECT_EQ(ReadWireDecimal("1.5"), 1.5f) << loc;
        EXPECT_EQ(ReadWireDecimal("-0.25"), -0.25f) << loc;
        EXPECT_EQ(ReadWireDecimal("2"), 2.0f) << loc;
        EXPECT_FALSE(ReadWireDecimal("1,5")) << loc;
    }
    // The locale belongs to the whole process, so later tests would inherit the last one set. The
    // old name was copied into a string because later setlocale calls may overwrite the text it
    // returned.
    std::setlocale(LC_NUMERIC, before.c_str());
    // 1e40 is well formed but lies beyond the largest float, about 3.4e38, and is refused like the
    // words for non-finite values.
    for (const char* bad : {"", "NaN", "Infinity", "1e40", "0x10", "1.5.2", "abc"}) EXPECT_FALSE(ReadWireDecimal(bad)) << bad;
}

TEST(ServerReplies, VersionReply) {
    VersionReply r;
    // Seventeen pieces, index 0 to 16: the title is piece 7, the empty image piece 9, the hero
    // chance piece 10, and the five values are pieces 12 to 16.
    ASSERT_EQ(ReadVersionReply("3|4|2|2|1|9|1|TITLE|Body||5|any text at all|10|20|30|40|50", r), ReplyStatus::Ok);
    EXPECT_EQ(r.appVersion, 3);
    EXPECT_EQ(r.itemsVersion, 2);
    EXPECT_EQ(r.messageId, 9);
    EXPECT_EQ(r.messageTitle, "TITLE");
    EXPECT_EQ(r.messageImage, "");
    EXPECT_EQ(r.heroChance, 5);
    EXPECT_EQ(r.values, (std::array<int32_t, 5>{10, 20, 30, 40, 50})) << "piece 11 is skipped whatever it holds";
    EXPECT_EQ(r.pieces.size(), 17u);

    VersionReply untouched;
    untouched.appVersion = 77;
    EXPECT_EQ(ReadVersionReply("ERRSVR", untouched), ReplyStatus::Refused);
    // The refusal is the bare word. With a bar after it the body is two pieces, neither the
    // refusal nor a full reply.
    EXPECT_EQ(ReadVersionReply("ERRSVR|", untouched), ReplyStatus::Malformed);
    // One value short: 16 pieces where 17 are needed.
    EXPECT_EQ(ReadVersionReply("3|4|2|2|1|9|1|T|B||5|x|10|20|30|40", untouched), ReplyStatus::Malformed);
    EXPECT_EQ(ReadVersionReply("3|4|2|two|1|9|1|T|B||5|x|10|20|30|40|50", untouched), ReplyStatus::Malformed);
    EXPECT_EQ(untouched.appVersion, 77) << "a failed read leaves the target as it was";
}

TEST(ServerReplies, StoreList) {
    std::vector<StoreOffer> offers;
    // Carets part the word, the count and the records, stars part the records, and bars part id,
    // price and location.
    ASSERT_EQ(ReadStoreList("STROK^3^74|10|0*109|20|1*122|40|2", offers), ReplyStatus::Ok);
    ASSERT_EQ(offers.size(), 3u);
    EXPECT_EQ(offers[1].itemId, 109);
    EXPECT_EQ(offers[1].price, 20);
    EXPECT_EQ(offers[2].location, 2);

    // Offers out of range are dropped; the rest stand.
    ASSERT_EQ(ReadStoreList("STROK^4^0|10|0*350|10|1*5|-1|2*6|10|10", offers), ReplyStatus::Ok);
    // Each offer breaks one bound: id 0, id 350, price -1, location 10. The reply still reads as
    // Ok and the three earlier offers are gone.
    EXPECT_TRUE(offers.empty());
    std::string twelve = "STROK^12^";
    // Ids 1 to 12, price 5 and locations kept within 0 to 9 by the remainder, so no offer falls to
    // a range check and the limit of 10 is what shortens the list.
    for (int i = 0; i < 12; ++i) twelve += (i ? "*" : "") + std::to_string(i + 1) + "|5|" + std::to_string(i % 10);
    ASSERT_EQ(ReadStoreList(twelve, offers), ReplyStatus::Ok);
    EXPECT_EQ(offers.size(), 10u);
    EXPECT_EQ(ReadStoreList("STROK^0", offers), ReplyStatus::Ok);
    EXPECT_TRUE(offers.empty());

    // One known offer, to show below that none of the failing reads clears or refills the list.
    offers.assign(1, StoreOffer{1, 2, 3});
    EXPECT_EQ(ReadStoreList("STRO^1^74|10|0", offers), ReplyStatus::Refused);
    EXPECT_EQ(ReadStoreList("STROK^3^74|10|0*109|20|1", offers), ReplyStatus::Malformed);
    // Text in place of a number spoils the whole reply, whereas a number out of range costs only
    // its own offer.
    EXPECT_EQ(ReadStoreList("STROK^1^74|ten|0", offers), ReplyStatus::Malformed);
    EXPECT_EQ(ReadStoreList("STROK^-1^", offers), ReplyStatus::Malformed);
    EXPECT_EQ(offers.size(), 1u);
}

TEST(ServerReplies, CreationReply) {
    struct Case {
        const char* body;
        CreationOutcome outcome;
        int32_t id;
    };
    // The first word has to match exactly, case included. "POK" also needs an id above 0, and
    // pieces after the id are ignored; every other outcome leaves the id at 0.
    const Case cases[] = {
        {"POK|12", CreationOutcome::Created, 12},
        {"POK|12|more|text", CreationOutcome::Created, 12},
        {"ERRPLAY", CreationOutcome::NameTaken, 0},
        {"ERRPLAY|x", CreationOutcome::NameTaken, 0},
        {"ERRACC", CreationOutcome::AccountRefused, 0},
        {"POK", CreationOutcome::Unknown, 0},
        {"POK|", CreationOutcome::Unknown, 0},
        {"POK|0", CreationOutcome::Unknown, 0},
        {"POK|-3", CreationOutcome::Unknown, 0},
        {"pok|3", CreationOutcome::Unknown, 0},
        {"", CreationOutcome::Unknown, 0},
    };
    for (const Case& c : cases) {
        const CreationReply r = ReadCreationReply(c.body);
        EXPECT_EQ(r.outcome, c.outcome) << c.body;
        EXPECT_EQ(r.playerId, c.id) << c.body;
    }
}

TEST(ServerReplies, SyncAndRecovery) {
    EXPECT_TRUE(IsSyncAccepted("UPDT"));
    // The whole body is compared, so even a trailing line break counts as not accepted.
    EXPECT_FALSE(IsSyncAccepted("UPDT\n"));
    EXPECT_FALSE(IsSyncAccepted("updt"));
    EXPECT_FALSE(IsSyncAccepted(""));

    std::vector<std::string> pieces;
    EXPECT_EQ(ReadRecoveryReply("OK^1*HERO*3", pieces), ReplyStatus::Ok);
    EXPECT_EQ(pieces, (std::vector<std::string>{"1", "HERO", "3"}));
    EXPECT_EQ(ReadRecoveryReply("OK^", pieces), ReplyStatus::Ok) << "an empty payload is still a recovery";
    EXPECT_EQ(ReadRecoveryReply("OK", pieces), ReplyStatus::Ok);
    EXPECT_EQ(ReadRecoveryReply("ERR^1*2", pieces), ReplyStatus::Refused);
    // The word before the caret has to equal "OK"; beginning with it is not enough.
    EXPECT_EQ(ReadRecoveryReply("OKAY^1", pieces), ReplyStatus::Refused);
}

// A good record of 24 pieces: the seven stats are pieces 9 to 15, their texts pieces 16 to 22, and
// the price is piece 23.
const char* kSword = "74|0|1|3|0|0|SHORT SWORD||WARRIOR ONLY|10|0|0|0|0|0|0|+10 Damage|||||||10";

TEST(ServerReplies, ItemRecordFieldsAndRanges) {
    auto r = ReadItemRecord(kSword);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->id, 74);
    EXPECT_EQ(r->type, 3);
    EXPECT_EQ(r->name, "SHORT SWORD");
    EXPECT_EQ(r->classText, "WARRIOR ONLY");
    EXPECT_EQ(r->stats[0], 10);
    EXPECT_EQ(r->statTexts[0], "+10 Damage");
    EXPECT_EQ(r->statTexts[6], "");
    EXPECT_EQ(r->price, 10);

    // Field 0 id, 1 level, 2 class, 3 type, 4 rarity, 5 blueprint, 23 price.
    auto with = [](int field, const char* value) {
        auto f = SplitPieces(kSword, '|');
        std::string out;
        // Joins the pieces again with one of them exchanged, so each case differs from a good
        // record in a single field.
        for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "|" : "") + (static_cast<int>(i) == field ? std::string(value) : std::string(f[i]));
        return out;
    };
    struct Case {
        int field;
        const char* value;
        bool ok;
    };
    // A stat may be negative, a price may not. A bar inside the name splits it in two, which makes
    // 25 pieces and fails the record.
    const Case cases[] = {
        {0, "0", false},  {0, "349", true}, {0, "350", false}, {0, "-1", false}, {1, "-1", false}, {1, "12", true},
        {2, "4", false},  {2, "0", true},   {3, "0", false},   {3, "10", false}, {4, "4", false}, {5, "100", false},
        {23, "-5", false}, {9, "x", false}, {12, "-7", true},  {6, "ANY|THING", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadItemRecord(with(c.field, c.value)).has_value(), c.ok) << c.field << "=" << c.value;
    // Cutting at the last bar removes the price and leaves 23 pieces.
    EXPECT_FALSE(ReadItemRecord(std::string(kSword).substr(0, std::string(kSword).rfind('|'))));
}

TEST(ServerReplies, ItemTableIsTakenWholeOrNotAtAll) {
    ItemTable t;
    ASSERT_EQ(ReadItemTable(std::string("1^") + kSword, t), ReplyStatus::Ok);
    ASSERT_EQ(t.records.size(), 1u);
    // The count decides how many records are read, so what follows the first is ignored.
    ASSERT_EQ(ReadItemTable(std::string("1^") + kSword + "*garbage that is never read", t), ReplyStatus::Ok);
    ASSERT_EQ(ReadItemTable("0^", t), ReplyStatus::Ok);
    EXPECT_EQ(t.count, 0);
    EXPECT_TRUE(t.records.empty());

    ItemTable kept;
    kept.count = 5;
    for (const std::string& body : {std::string("ERR"), std::string("ERR^") + kSword}) {
        EXPECT_EQ(ReadItemTable(body, kept), ReplyStatus::Refused) << body;
    }
    // Counts that are too high, negative, not numeric or without a caret, and last a good record
    // followed by a bad one, which must not let the first through.
    for (const std::string& body : {std::string("2^") + kSword, std::string("351^"), std::string("-1^"),
                                   std::string("x^") + kSword, std::string("1"),
                                   std::string("2^") + kSword + "*0|0|0|1|0|0|N||||0|0|0|0|0|0|0||||||||0"}) {
        EXPECT_EQ(ReadItemTable(body, kept), ReplyStatus::Malformed) << body;
    }
    EXPECT_EQ(kept.count, 5) << "nothing of a bad reply is applied";
}

TEST(ServerReplies, DungeonTable) {
    // Plus signs part the 12 pieces, so the bars within the loot and the settings stay as plain
    // text.
    const std::string one = "7+CRYPT+Dark.+A+B+C+small+1+12|40|77+w|d|s+1.5+250";
    DungeonTable t;
    ASSERT_EQ(ReadDungeonTable("1^" + one, t), ReplyStatus::Ok);
    ASSERT_EQ(t.records.size(), 1u);
    const DungeonRecord& d = t.records[0];
    EXPECT_EQ(d.id, 7);
    EXPECT_EQ(d.objectiveThree, "C");
    EXPECT_EQ(d.bossLoot, "12|40|77");
    EXPECT_EQ(d.settings, "w|d|s");
    EXPECT_EQ(d.difficulty, 1.5f);
    EXPECT_EQ(d.experience, 250);

    EXPECT_EQ(ReadDungeonTable("ERR^" + one, t), ReplyStatus::Refused);
    // In turn: id 20, id -1, a decimal comma, a missing experience piece and a count of 21.
    for (const char* bad : {"1^20+CRYPT+Dark.+A+B+C+small+1+1+w+1.5+250", "1^-1+CRYPT+Dark.+A+B+C+small+1+1+w+1.5+250",
                                  "1^7+CRYPT+Dark.+A+B+C+small+1+1+w+1,5+250", "1^7+CRYPT+Dark.+A+B+C+small+1+1+w+1.5",
                                  "21^"}) {
        EXPECT_EQ(ReadDungeonTable(bad, t), ReplyStatus::Malformed) << bad;
    }
}

TEST(ServerReplies, ActorTableAndNpcRows) {
    ActorTable t;
    // The hero's damage, life and mana stand before the equals sign, after a first piece that need
    // not be a number; the rows after it are kept as text for ReadNpcRows.
    ASSERT_EQ(ReadActorTable("0^x|12|120|40=0|5|30|10|0|1*1|8|45|15|1|2*2|20|200|80|2|3", t), ReplyStatus::Ok);
    EXPECT_EQ(t.count, 0) << "a count of 0 still carries the hero's values";
    EXPECT_EQ(t.playerDamage, 12);
    EXPECT_EQ(t.playerLife, 120);
    EXPECT_EQ(t.playerMana, 40);
    auto rows = ReadNpcRows(t.npcStream);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[2].life, 200);
    EXPECT_EQ((*rows)[2].actorType, 3);

    EXPECT_EQ(ReadActorTable("ERR^1|2|3|4=", t), ReplyStatus::Refused);
    EXPECT_EQ(ReadActorTable("1^0|12|120|40", t), ReplyStatus::Malformed) << "no non-player part";
    EXPECT_EQ(ReadActorTable("1^0|12|120=", t), ReplyStatus::Malformed);
    // The rows are checked here too, although the table stores them unparsed.
    EXPECT_EQ(ReadActorTable("1^0|12|120|40=0|5|x|10|0|1", t), ReplyStatus::Malformed);
    ASSERT_EQ(ReadActorTable("1^0|1|2|3=", t), ReplyStatus::Ok);
    EXPECT_EQ(t.npcStream, "");

    std::string many;
    // Every row is well formed, yet 26 of them are refused.
    for (int i = 0; i < 26; ++i) many += (i ? "*" : "") + std::string("0|1|2|3|4|5");
    EXPECT_FALSE(ReadNpcRows(many));
    EXPECT_FALSE(ReadNpcRows("0|1|2|3|4|5*")) << "an empty row is not a row";
}

TEST(ServerReplies, SkillTable) {
    SkillTable t;
    ASSERT_EQ(ReadSkillTable("2^0|10|2|1.5*19|20|4|0.75", t), ReplyStatus::Ok);
    ASSERT_EQ(t.records.size(), 2u);
    EXPECT_EQ(t.records[1].id, 19);
    EXPECT_EQ(t.records[1].third, 0.75f);
    EXPECT_EQ(ReadSkillTable("ERR", t), ReplyStatus::Refused);
    // Id 20 is just past the 19 accepted above; the last body promises two records and brings one.
    for (const char* bad : {"1^20|1|2|1.5", "1^0|1|2", "1^0|1|2|NaN", "21^", "2^0|10|2|1.5"}) {
        EXPECT_EQ(ReadSkillTable(bad, t), ReplyStatus::Malformed) << bad;
    }
}

}  // namespace
