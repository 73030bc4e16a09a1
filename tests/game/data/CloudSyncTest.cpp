/*
 * Tests how a player's record is synchronised with the server and recovered from it. The first
 * fixture runs against the local server and follows one account through a soft synchronisation, a
 * full one, a recovery and a refusal for another device. The second scripts the replies, to check
 * the exact form fields and how each reply is judged. A call starts a request, Settle steps until
 * it has ended, and the outcome is then read from the record's fields, its events and the cache
 * file.
 */
#include <gtest/gtest.h>

#include "game/data/CharacterData.h"
#include "tests/game/data/DataFixture.h"

using namespace murkhall::data;
using namespace datatest;

namespace {

// A player's record with its hero committed, ready to synchronise.
struct Record {
    // Writes the record without CheckInitialization, then drops the events of doing so, which lets
    // the tests compare the event list with the exchange's own events alone.
    Record(LocalCaches& caches, const DeviceIdentity& device = kDevice) : data(caches, graphs, device) {
        data.InitializeSaveFile();
        data.CharacterNameOne = "LAMP LIGHTER";
        data.UpdateCharactersCache();
        graphs.events.clear();
    }
    // Must stay above data: members are built in the order they are declared, and data's
    // constructor takes a reference to this one.
    RecordingGraphs graphs;
    CharacterData data;
};

bool SavedGotSynced(const std::string& dir) {
    // Opens caches of its own, so the answer comes from the file and not from the memory of the
    // object under test. A key never saved counts as false.
    LocalCaches reopened(dir);
    return reopened.Read<bool>("GotSynced").value_or(false);
}

// The recovery reply's payload, split as the server wrote it.
std::vector<std::string> Payload(const std::string& response) {
    // Takes what follows the first '^' and cuts it at each '*': "OK^1*NAME*2" gives "1", "NAME"
    // and "2". A reply with no '^' makes at(1) throw, so check CloudResponseError first.
    std::vector<std::string> out;
    for (auto p : SplitPieces(SplitPieces(response, '^').at(1), '*')) out.emplace_back(p);
    return out;
}

class CloudSyncOnServer : public ServerData {
protected:
    // Runs one exchange of the record and steps until it has ended.
    void Sync(CharacterData& data) {
        // A failed ASSERT returns from this helper only; the test goes on and its own checks
        // report the state left behind.
        data.PlayerCloudSync();
        ASSERT_TRUE(Settle());
    }
    void Recover(CharacterData& data) {
        data.RecoverAccount();
        ASSERT_TRUE(Settle());
    }
};

TEST_F(CloudSyncOnServer, SoftAndFullSynchronisationAndRecovery) {
    const int32_t id = CreatePlayer("KEEPER");
    ASSERT_GT(id, 0);
    Record r(*caches);
    r.data.ConnectServer(*web, *carrier);
    r.data.PlayerId = id;
    r.data.PlayerGold = 77;
    r.data.CharacterLevelOne = 3;

    // The flag asks for one "ManualSyncResult" event and is cleared when the exchange ends, so it
    // has to be set again for each manual run.
    r.data.ManualSync = true;
    Sync(r.data);
    EXPECT_EQ(r.graphs.events, (RaisedList{{"ManualSyncResult", 1}}));
    EXPECT_FALSE(r.data.ManualSync);
    EXPECT_TRUE(r.data.GotSynced);
    EXPECT_FALSE(r.data.CloudResponseError);
    EXPECT_EQ(r.data.CloudResponse, "UPDT");
    // A stream writes every slot followed by '|', the last one included: eleven slots of equipment
    // here, twenty hero points below.
    EXPECT_EQ(r.data.EquippedItemsStream, "0|0|74|0|0|109|0|0|0|0|0|") << "the starter sword and buckler";
    EXPECT_EQ(r.data.HeroPointsStream, "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|");
    EXPECT_EQ(r.data.InventoryWeaponsStream, "") << "the soft form sends no inventory";
    EXPECT_TRUE(SavedGotSynced(caches->directory())) << "the outcome is saved";

    r.data.RecoveryMode = 1;
    Recover(r.data);
    EXPECT_FALSE(r.data.CloudResponseError);
    auto payload = Payload(r.data.CloudResponse);
    // The pieces used below are 1 the name, 3 the level, 5 the gold and 14 the weapons. The level
    // and gold match what the soft synchronisation has just sent.
    ASSERT_EQ(payload.size(), 16u);
    EXPECT_EQ(payload[1], "KEEPER");
    EXPECT_EQ(payload[3], "3");
    EXPECT_EQ(payload[5], "77");
    EXPECT_EQ(payload[14], "") << "no weapons sent yet";

    r.data.InventoryWeapons[0] = 80;
    r.data.SoftSync = false;
    Sync(r.data);
    EXPECT_TRUE(r.data.GotSynced);
    EXPECT_EQ(r.data.InventoryWeaponsStream.substr(0, 5), "80|0|");
    // Fifty empty slots at two characters each, "0|", make 100.
    EXPECT_EQ(r.data.InventoryHelmetStream.size(), 100u);
    // The list still holds the one event of the first run, because ManualSync was not set for this
    // one.
    EXPECT_TRUE(r.graphs.events.size() == 1) << "only a manual synchronisation raises its result";
    Recover(r.data);
    EXPECT_EQ(Payload(r.data.CloudResponse)[14].substr(0, 5), "80|0|");

    // The same player id from another device is refused by the server.
    std::filesystem::create_directories(dir + "/other");
    LocalCaches otherCaches(dir + "/other");
    Record other(otherCaches, {"device-other", "m", "n", "o"});
    other.data.ConnectServer(*web, *carrier);
    other.data.PlayerId = id;
    other.data.ManualSync = true;
    Sync(other.data);
    EXPECT_EQ(other.graphs.events, (RaisedList{{"ManualSyncResult", 0}}));
    EXPECT_FALSE(other.data.ManualSync);
    EXPECT_FALSE(other.data.GotSynced);
    EXPECT_TRUE(other.data.CloudResponseError);
    EXPECT_EQ(other.data.CloudResponse, "ERR");
    EXPECT_FALSE(SavedGotSynced(dir + "/other"));
    Recover(other.data);
    EXPECT_TRUE(other.data.CloudResponseError) << "no account for that device";
}

class CloudSyncForms : public ScriptedData {
protected:
    // Lists the names in the order they were added to the form, so the comparisons below fix the
    // order as well as the set.
    std::vector<std::string> FieldNames(std::size_t request) const {
        std::vector<std::string> names;
        for (const auto& [n, v] : scripted->started().at(request)->form().fields()) names.push_back(n);
        return names;
    }
};

TEST_F(CloudSyncForms, WhatEachFormSends) {
    Record r(*caches);
    r.data.ConnectServer(*web, *carrier);
    // Differs from the live id on purpose; with equal values the check on "dui" could not tell
    // which one was sent.
    r.data.thedui = "the cached id";
    scripted->SetReply(Url(r.data.accountUrl), "UPDT");
    // Both requests start before either is settled. The first still carries "way" 0 after SoftSync
    // has changed, so the form is fixed during the call.
    r.data.PlayerCloudSync();
    r.data.SoftSync = false;
    r.data.PlayerCloudSync();
    ASSERT_TRUE(Settle());
    const std::vector<std::string> soft = {"dui", "pid", "clo", "cxo", "pgl", "prz", "dlo", "eis", "hps", "dps", "way"};
    EXPECT_EQ(FieldNames(0), soft);
    EXPECT_EQ(scripted->started()[0]->form().Value("way"), "0");
    EXPECT_EQ(scripted->started()[0]->form().Value("dui"), kDevice.id) << "the live device id, not the cached one";
    std::vector<std::string> full = soft;
    // The full form is the soft one with the five inventories added at the end.
    full.insert(full.end(), {"ihs", "ias", "ibs", "iws", "ijs"});
    EXPECT_EQ(FieldNames(1), full);
    EXPECT_EQ(scripted->started()[1]->form().Value("way"), "1");
    EXPECT_EQ(scripted->started()[1]->form().Value("ijs").size(), 100u);
}

// Each outcome, and what it leaves for the graphs to read.
TEST_F(CloudSyncForms, OutcomesOfASynchronisation) {
    struct Case {
        const char* name;
        std::optional<std::string> reply;  // none: the connection is refused
        bool synced;
        const char* response;
    };
    // One record goes through the cases in order, so an answer or flag left over from an earlier
    // case would show in a later one. The reply has to equal "UPDT" exactly; a single line break
    // after it is already a failure.
    const Case cases[] = {
        {"accepted", std::string("UPDT"), true, "UPDT"},
        {"a trailing line break", std::string("UPDT\n"), false, "UPDT\n"},
        {"another word", std::string("ERR"), false, "ERR"},
        {"refused after an accepted one", std::nullopt, false, ""},
    };
    Record r(*caches);
    r.data.ConnectServer(*web, *carrier);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply) {
            scripted->SetReply(Url(r.data.accountUrl), *c.reply);
        } else {
            scripted->SetReply(Url(r.data.accountUrl),
                              platform::ScriptedWebBackend::Reply{platform::WebResult::ConnectionError, 0, "", "refused"});
        }
        r.graphs.events.clear();
        r.data.ManualSync = true;
        r.data.PlayerCloudSync();
        // Checked before Settle: the reset happens inside the call, not when the answer comes.
        EXPECT_EQ(r.data.CloudResponse, "") << "reset before the request";
        ASSERT_TRUE(Settle());
        EXPECT_EQ(r.data.GotSynced, c.synced);
        EXPECT_EQ(r.data.CloudResponseError, !c.synced);
        EXPECT_EQ(r.data.CloudResponse, c.response) << "a failed one leaves no stale answer";
        EXPECT_EQ(r.graphs.events, (RaisedList{{"ManualSyncResult", c.synced ? 1 : 0}}));
        EXPECT_FALSE(r.data.ManualSync);
        EXPECT_EQ(SavedGotSynced(caches->directory()), c.synced);
    }

    // Never told where the server is: it fails as a refused connection would.
    std::filesystem::create_directories(dir + "/other");
    LocalCaches otherCaches(dir + "/other");
    Record alone(otherCaches);
    alone.data.ManualSync = true;
    // With no server to ask, the failure is complete when the call returns, so nothing is settled
    // here. The manual result is still raised.
    alone.data.PlayerCloudSync();
    EXPECT_TRUE(alone.data.CloudResponseError);
    EXPECT_EQ(alone.graphs.events, (RaisedList{{"ManualSyncResult", 0}}));
    alone.data.RecoverAccount();
    EXPECT_TRUE(alone.data.CloudResponseError);
}

TEST_F(CloudSyncForms, OutcomesOfARecovery) {
    struct Case {
        const char* reply;
        bool error;
    };
    Record r(*caches);
    r.data.ConnectServer(*web, *carrier);
    r.data.RecoveryMode = 4;
    // Only the leading "OK" decides, and its case matters. An empty payload or none at all is
    // accepted, and the reply is kept as it came even when it counts as an error.
    for (const Case& c : {Case{"OK^", false}, Case{"OK", false}, Case{"OK^1*NAME*2", false}, Case{"ok^1", true},
                          Case{"ERR", true}, Case{"", true}}) {
        SCOPED_TRACE(c.reply);
        scripted->SetReply(Url(r.data.recoverUrl), c.reply);
        r.data.RecoverAccount();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(r.data.CloudResponseError, c.error);
        EXPECT_EQ(r.data.CloudResponse, c.reply);
    }
    // RecoveryMode travels as the field "rec".
    EXPECT_EQ(scripted->started().back()->form().Value("rec"), "4");
    EXPECT_TRUE(r.graphs.events.empty()) << "a recovery raises no event";
}

}  // namespace
