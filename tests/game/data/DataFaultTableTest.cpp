// Every fault the local server can be told to make, against every request
// of the dungeon data, the cloud synchronisation, the recovery, the gold
// store, the tutorial pictures, the data probe and the developer log: one
// table of what each component is left with.
#include <gtest/gtest.h>

#include <functional>

#include "game/data/CharacterData.h"
#include "game/data/DataProbe.h"
#include "game/data/DevUtils.h"
#include "game/data/DungeonData.h"
#include "game/data/RemoteContent.h"
#include "game/data/StoreConfig.h"
#include "tests/game/data/DataFixture.h"

using namespace murkhall::data;
using namespace datatest;
using gameserver::Fault;

namespace {

// One round's components, made fresh for each fault, each with graphs of its own.
struct Components {
    // Fills the components with values no fault may disturb. The name, the life and the skill
    // stand for the three tables, so a fault in one table's request that damages another's data
    // shows too.
    Components(platform::WebRequests& web, platform::Component& carrier, LocalCaches& caches, const std::string& base)
        : dungeons(web, carrier, caches, dungeonGraphs),
          probe(web, carrier),
          record(caches, recordGraphs, kDevice),
          store(web, carrier, storeGraphs),
          pictures(web, carrier, pictureGraphs, base + "content/"),
          dev(web, carrier, caches, {true, base + "mkh/logx.php"}) {
        // Failures of the tables are raised on these separate graphs, while a success is raised on
        // dungeonGraphs. The table outcome lists both, so an event sent to the wrong one is
        // noticed.
        dungeons.TheUiAdmin = &admin;
        dungeonGraphs.sceneBools["FirstDataPhase"] = true;
        dungeons.DungeonName[0] = "KEPT";
        dungeons.PlayerLife = 50;
        dungeons.skillOne[0] = 42;
        record.ConnectServer(web, carrier);
        record.PlayerId = 1;
        // Without this the synchronisation would end silently and its row would have no event to
        // compare.
        record.ManualSync = true;
        record.CloudResponse = "UPDT";  // as a last good synchronisation left it
        store.StoreItemId[0] = 74;
    }
    // Declared ahead of the components, which are built with references to these graphs and are
    // destroyed before them.
    RecordingGraphs dungeonGraphs, admin, recordGraphs, storeGraphs, pictureGraphs;
    DungeonData dungeons;
    thedata probe;
    CharacterData record;
    storeconfig store;
    RemoteContent pictures;
    devutils dev;
};

// Joins the events with commas and puts an argument in brackets, as in "ManualSyncResult(0)". An
// empty list becomes "-", so that "no event" is visible in the expected text.
std::string Names(const RaisedList& events) {
    std::string out;
    for (const Raised& e : events) {
        if (!out.empty()) out += ",";
        out += e.name;
        if (e.argument) out += "(" + std::to_string(*e.argument) + ")";
    }
    return out.empty() ? "-" : out;
}

// What the log says of a reply that is only logged.
std::string Logged(const platform::LogCapture& log) {
    // Returns the beginning that matched, not the message, so the table need not repeat details
    // that vary. The first message in the log with a known beginning decides, and "-" means there
    // was none.
    for (const std::string& m : log.Messages()) {
        for (const char* head : {"There is an error", ": Error: ", ": HTTP Error: ", "Received: "}) {
            if (m.rfind(head, 0) == 0) return head;
        }
    }
    return "-";
}

class DataFaultTable : public ServerData {};

TEST_F(DataFaultTable, EveryFaultAgainstEveryRequest) {
    // The device's player, so that the synchronisation and the recovery
    // would be answered well but for the fault.
    ASSERT_EQ(CreatePlayer("KEEPER"), 1);
    // One request with the text expected for each kind of fault. The outcome is squeezed into a
    // single string, so a mismatch prints the component's whole state at once.
    struct Row {
        const char* name;
        gameserver::RequestKind kind;
        std::function<void(Components&)> start;
        std::function<std::string(Components&, const platform::LogCapture&)> outcome;
        const char* onTransportFailure;  // time-out, status 500, cut off, refused
        const char* onShortBody;         // a whole reply of half the body
        const char* onGarbage;
    };
    // Puts together the admin's events, the error flag, whether all three markers survived, and
    // the component's own events. A proper failure reads "GenericError error kept own:-".
    auto tableOutcome = [](Components& c) {
        const bool kept = c.dungeons.DungeonName[0] == "KEPT" && c.dungeons.PlayerLife == 50 && c.dungeons.skillOne[0] == 42;
        return Names(c.admin.events) + (c.dungeons.DataProcessingError ? " error" : "") + (kept ? " kept" : " changed") +
               " own:" + Names(c.dungeonGraphs.events);
    };
    const char* kTableFailed = "GenericError error kept own:-";
    const Row rows[] = {
        {"dungeon table", gameserver::RequestKind::Dungeons, [](Components& c) { c.dungeons.GetDungeonsData(); },
         [&](Components& c, const platform::LogCapture&) { return tableOutcome(c); }, kTableFailed, kTableFailed, kTableFailed},
        {"actor table", gameserver::RequestKind::Actors, [](Components& c) { c.dungeons.GetActorsData(); },
         [&](Components& c, const platform::LogCapture&) { return tableOutcome(c); }, kTableFailed, kTableFailed, kTableFailed},
        {"skill table", gameserver::RequestKind::Skills, [](Components& c) { c.dungeons.GetSkillsData(); },
         [&](Components& c, const platform::LogCapture&) { return tableOutcome(c); }, kTableFailed, kTableFailed, kTableFailed},
        {"data probe", gameserver::RequestKind::Probe, [](Components& c) { c.probe.CheckServer(); },
         [](Components&, const platform::LogCapture& log) { return Logged(log); }, "There is an error", "Received: ",
         "Received: "},
        {"cloud synchronisation", gameserver::RequestKind::Sync, [](Components& c) { c.record.PlayerCloudSync(); },
         [](Components& c, const platform::LogCapture&) {
             // " stale" appears if the "UPDT" planted by the constructor is still there. The
             // expected texts lack it, so a failed run must have dropped the old answer.
             return Names(c.recordGraphs.events) + (c.record.GotSynced ? " synced" : " not synced") +
                    (c.record.CloudResponseError ? " error" : "") + (c.record.CloudResponse == "UPDT" ? " stale" : "");
         },
         "ManualSyncResult(0) not synced error", "ManualSyncResult(0) not synced error",
         "ManualSyncResult(0) not synced error"},
        {"account recovery", gameserver::RequestKind::Recover, [](Components& c) { c.record.RecoverAccount(); },
         [](Components& c, const platform::LogCapture&) { return std::string(c.record.CloudResponseError ? "error" : "ok"); },
         "error", "ok", "error"},  // half of "OK^..." still begins with "OK"; its payload is not kept
        {"gold-store list", gameserver::RequestKind::Store, [](Components& c) { c.store.GetStoreData(); },
         [](Components& c, const platform::LogCapture&) {
             // "kept" needs both the planted item 74 and a total of 0, so a list that was taken in
             // part counts as changed. The two flags tell a failed connection from a reply that
             // could not be read.
             return Names(c.storeGraphs.events) + (c.store.StoreItemId[0] == 74 && c.store.TotalItems == 0 ? " kept" : " changed") +
                    (c.store.NetworkError ? " network" : "") + (c.store.DataReadError ? " read" : "");
         },
         "GoldStoreError kept network", "GoldStoreError kept read", "GoldStoreError kept read"},
        {"tutorial picture", gameserver::RequestKind::Pictures, [](Components& c) { c.pictures.TryLoadImage(3); },
         [](Components& c, const platform::LogCapture&) {
             // Expected as "1/0": the failed picture counts as processed but not as an image, and
             // no texture is left.
             return Names(c.pictureGraphs.events) + " " + std::to_string(c.pictures.ImagesProcessed) + "/" +
                    std::to_string(c.pictures.ImageCount) + (c.pictures.texc ? " picture" : "");
         },
         "TutorialNotReady 1/0", "TutorialNotReady 1/0", "TutorialNotReady 1/0"},
        {"development tile log", gameserver::RequestKind::DevLog, [](Components& c) { c.dev.LogGameData(); },
         [](Components&, const platform::LogCapture& log) { return Logged(log); }, "", "Received: ", "Received: "},
    };
    // A refused connection is not something a running server can play, so it is listed as None and
    // made by pointing the client elsewhere.
    struct FaultCase {
        Fault fault;  // None: the refused connection, made by the client's address
        const char* name;
    };
    // The time-out goes last: its stalled answers hold server threads a while.
    const FaultCase faults[] = {
        {Fault::Status500, "status 500"}, {Fault::Truncated, "truncated"}, {Fault::Short, "short"},
        {Fault::Garbage, "garbage"},      {Fault::None, "refused"},        {Fault::Timeout, "time-out"},
    };
    for (const FaultCase& fc : faults) {
        SCOPED_TRACE(fc.name);
        // Faults stay set until cleared, so each round starts from a clean server before setting
        // its own on every kind of request.
        server->ClearFaults();
        for (gameserver::RequestKind k : gameserver::kAllKinds) server->SetFault(k, fc.fault);
        std::string base = server->baseUrl();
        if (fc.fault == Fault::None) base = "https://" + testsupport::RefusingBaseUrl().substr(7);
        // The address is given twice: here for requests made relative to the client's base, and to
        // Components for the pictures and the developer log, which are built with full addresses.
        web->SetBaseUrl(base);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            // New components for every row, so that one request's error flags or events cannot
            // pass for another's.
            Components c(*web, *carrier, *caches, base);
            // The probe and the developer log are judged by the log alone, and a line left by an
            // earlier row would be taken for theirs.
            log->Clear();
            row.start(c);
            ASSERT_TRUE(Settle());
            // Short and garbage replies arrive complete, so each has a column of its own. Status
            // 500, a cut-off reply, a refusal and a time-out share the transport column.
            const char* expected = fc.fault == Fault::Short     ? row.onShortBody
                                   : fc.fault == Fault::Garbage ? row.onGarbage
                                                                : row.onTransportFailure;
            std::string wanted = expected;
            // Only the developer log's row leaves its transport column empty, because its text
            // depends on the fault: a status 500 logs ": HTTP Error: ", the other three ": Error:
            // ".
            if (wanted.empty()) {
                // The development log tells a status apart from the other failures.
                wanted = fc.fault == Fault::Status500 ? ": HTTP Error: " : ": Error: ";
            }
            EXPECT_EQ(row.outcome(c, *log), wanted);
            // The caches are shared by all rounds, so a table written by any earlier request would
            // still be found here.
            EXPECT_FALSE(caches->HasKey("DungeonName", kTableCacheFile)) << "nothing spoilt reaches the table cache";
        }
    }
    // Both the faults and the client's address are put back, since the last round leaves the
    // time-out set. The request then has to succeed with the same server and client objects that
    // went through the failures.
    server->ClearFaults();
    web->SetBaseUrl(server->baseUrl());
    Components c(*web, *carrier, *caches, server->baseUrl());
    c.dungeons.GetDungeonsData();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Names(c.dungeonGraphs.events), "SaveDungeonVars") << "the server and the client both go on after the faults";
}

}  // namespace
