/*
 * Sends the server operations through RunServerExchange to a local game server and gives the
 * returned bodies to the protocol readers, first with good answers and then with faults set on the
 * server. The fixture creates player 1 before each test, and the later forms refer to that player
 * and its device. Exchanges run as engine routines: RunAll starts them and steps frames until
 * their callbacks have delivered, while error events collect in the shared sink. The last test
 * runs failing exchanges and searches the log for values that must not appear there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/ServerExchange.h"
#include "game/data/ServerProtocol.h"
#include "platform/core/Engine.h"
#include "platform/crypto/SealedFile.h"
#include "platform/net/WebRequests.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalGameServer.h"

using namespace murkhall::data;
using gameserver::Fault;
using platform::WebResult;

namespace {

// StartRoutine is called on a component, and this one exists only to own the exchanges' routines.
class ExchangeOwner : public platform::Component {
    NYX_CLASS(ExchangeOwner, platform::Component)
};

// Keeps the names of raised events in order of arrival and drops their argument, which these tests
// do not compare.
class RecordingSink : public ServerEventSink {
public:
    void RaiseEvent(std::string_view name, std::optional<int32_t>) override { events.emplace_back(name); }
    std::vector<std::string> events;
};

// Player 1 is created under this identifier. Syncs, recoveries and version checks for that player
// must carry it to be accepted, and the log test searches for it.
constexpr const char* kKeeperDevice = "dev-keeper";

class ServerExchanges : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A stalled answer is held for 2500 ms, five times the client's limit of 500 ms below, so
        // the client gives up well before the server replies.
        server = testsupport::StartLocalGameServer(2500);
        ASSERT_TRUE(server);
        platform::WebSettings settings;
        settings.baseUrl = server->baseUrl();
        settings.timeoutMs = 500;
        web = &engine->AddService<platform::WebRequests>(settings);
        owner = engine->CreateObject("Data")->AddComponent<ExchangeOwner>();
        // Creation goes through the same path as the tests. The exact reply matters, because the
        // forms below use player id 1 as a fixed number.
        ASSERT_EQ(Run(ServerOperation::PlayerCreation, PlayerCreationForm("KEEPER", 1, {kKeeperDevice, "m", "n", "o"})).body,
                  "POK|1");
    }
    // The engine goes first and takes the running routines with it while the server still stands.
    // web and owner point into the engine and must not be used after this.
    void TearDown() override {
        engine.reset();
        server.reset();
        EngineFixture::TearDown();
    }

    // Runs the exchanges four at a time and steps frames until all are done.
    // Four: the server's listening queue holds five connections, and a
    // connection it drops is tried again only after a second.
    std::vector<ExchangeResult> RunAll(std::vector<std::pair<ServerOperation, platform::WebForm>> work) {
        constexpr std::size_t kAtOnce = 4;
        // An empty slot means not answered yet, which a default ExchangeResult could not express.
        // The vector gets its full size here, so the references held by the callbacks stay valid
        // while slots are filled.
        std::vector<std::optional<ExchangeResult>> got(work.size());
        // The thirteen operations of the tables run as groups of 4, 4, 4 and 1, each started only
        // after the group before it is done or has run out of time.
        for (std::size_t first = 0; first < work.size(); first += kAtOnce) {
            const std::size_t last = std::min(work.size(), first + kAtOnce);
            for (std::size_t i = first; i < last; ++i) {
                // i is captured by value, so each answer lands in the slot of its own request
                // whatever order they finish in. The form is moved out, so work[i] is spent after
                // this.
                owner->StartRoutine(RunServerExchange(*web, work[i].first, std::move(work[i].second), sink,
                                                      [&got, i](const ExchangeResult& r) { got[i] = r; }));
            }
            EXPECT_TRUE(testsupport::StepUntil(*engine, [&] {
                for (std::size_t i = first; i < last; ++i) {
                    if (!got[i]) return false;
                }
                return true;
            }));
        }
        std::vector<ExchangeResult> out;
        // An exchange that did not finish has already failed the wait above; it gives a default
        // result here, so the returned vector keeps one entry for each piece of work, in the same
        // order.
        for (auto& g : got) out.push_back(g.value_or(ExchangeResult{}));
        return out;
    }
    // Runs a single exchange to its end, so calls made one after another reach the server in that
    // order.
    ExchangeResult Run(ServerOperation op, platform::WebForm form = {}) {
        std::vector<std::pair<ServerOperation, platform::WebForm>> one;
        one.emplace_back(op, std::move(form));
        return RunAll(std::move(one))[0];
    }

    // A complete record for player 1 with values that can be recognised later: gold 77 and, as the
    // first entry of inventory 3, item 80. Both are looked for in the recovery reply. soft selects
    // the kind of sync form; the inventories come back after the full one, with soft false.
    static CloudSyncData Keeper(bool soft) {
        CloudSyncData d;
        d.playerId = 1;
        d.level = 4;
        d.experience = 420;
        d.gold = 77;
        d.rez = 2;
        d.dungeonLevel = 3;
        d.equipped.assign(11, 0);
        d.equipped[2] = 74;
        d.heroPoints.assign(20, 1);
        d.progress.assign(20, 0);
        d.soft = soft;
        for (auto& inv : d.inventories) inv.assign(50, 0);
        d.inventories[3][0] = 80;
        return d;
    }

    // The form each operation sends in the tables below.
    platform::WebForm FormFor(ServerOperation op, int round) {
        switch (op) {
            case ServerOperation::VersionCheck: return VersionCheckForm(1, true, kKeeperDevice);
            case ServerOperation::PlayerCreation:
                // The round goes into both name and device, for example HERO 3 from dev-3, because
                // a name used in an earlier round would be refused as taken.
                return PlayerCreationForm("HERO " + std::to_string(round), 2,
                                          {"dev-" + std::to_string(round), "m", "n", "o"});
            // The full form is sent here, so a fault meets the larger of the two syncs.
            case ServerOperation::CloudSync: return CloudSyncForm(Keeper(false), kKeeperDevice);
            case ServerOperation::Recovery: return RecoveryForm(kKeeperDevice, 1);
            case ServerOperation::DevTileLog: {
                DevTileLog log;
                log.tileIds.assign(1000, 1);
                log.tileX.assign(1000, 2);
                log.tileZ.assign(1000, 3);
                return DevTileLogForm(log);
            }
            // The remaining operations send an empty form.
            default: return {};
        }
    }

    std::unique_ptr<gameserver::GameServer> server;
    platform::WebRequests* web = nullptr;
    ExchangeOwner* owner = nullptr;
    RecordingSink sink;
};

// Whether the operation's reader takes the body as a good reply; none for
// the operations whose reply is only logged.
std::optional<bool> ReadsAsGood(ServerOperation op, const std::string& body) {
    // The tables are read into locals that are thrown away, as only the verdict counts. An
    // operation added with a reader of its own needs a case here, or it falls to the default and
    // its replies go unjudged.
    switch (op) {
        case ServerOperation::VersionCheck: {
            VersionReply r;
            return ReadVersionReply(body, r) == ReplyStatus::Ok;
        }
        case ServerOperation::GoldStore: {
            std::vector<StoreOffer> offers;
            return ReadStoreList(body, offers) == ReplyStatus::Ok;
        }
        case ServerOperation::PlayerCreation: return ReadCreationReply(body).outcome == CreationOutcome::Created;
        case ServerOperation::CloudSync: return IsSyncAccepted(body);
        case ServerOperation::Recovery: {
            std::vector<std::string> pieces;
            return ReadRecoveryReply(body, pieces) == ReplyStatus::Ok;
        }
        case ServerOperation::Items: {
            ItemTable t;
            return ReadItemTable(body, t) == ReplyStatus::Ok;
        }
        case ServerOperation::Dungeons: {
            DungeonTable t;
            return ReadDungeonTable(body, t) == ReplyStatus::Ok;
        }
        case ServerOperation::Actors: {
            ActorTable t;
            return ReadActorTable(body, t) == ReplyStatus::Ok;
        }
        case ServerOperation::Skills: {
            SkillTable t;
            return ReadSkillTable(body, t) == ReplyStatus::Ok;
        }
        default: return std::nullopt;
    }
}

TEST(ServerOperations, TheTableIsInItsOwnOrder) {
    int i = 0;
    for (const ServerOperationInfo& info : AllServerOperations()) {
        // An entry's position must equal its enum value.
        EXPECT_EQ(static_cast<int>(info.operation), i++) << info.name;
        // Addresses are compared, so InfoOf has to return the table's own entry and not an equal
        // one elsewhere.
        EXPECT_EQ(&InfoOf(info.operation), &info);
    }
    // The fixed count makes an added operation show up here, as a reminder to extend the fault
    // table and the reader switch too.
    EXPECT_EQ(i, 13);
}

TEST_F(ServerExchanges, EveryOperationAgainstTheLocalServer) {
    VersionReply version;
    EXPECT_EQ(ReadVersionReply(Run(ServerOperation::VersionCheck, VersionCheckForm(1, true, kKeeperDevice)).body, version),
              ReplyStatus::Ok);
    // The last of the five tuning values.
    EXPECT_EQ(version.values[4], 50);
    EXPECT_EQ(Run(ServerOperation::VersionCheck, VersionCheckForm(1, true, "another device")).body, "ERRSVR");
    // Player id 0 with an empty device belongs to nobody, so there is no device to compare.
    EXPECT_EQ(ReadVersionReply(Run(ServerOperation::VersionCheck, VersionCheckForm(0, false, "")).body, version),
              ReplyStatus::Ok) << "a player not yet created gets the versions";

    std::vector<StoreOffer> offers;
    ASSERT_EQ(ReadStoreList(Run(ServerOperation::GoldStore).body, offers), ReplyStatus::Ok);
    EXPECT_EQ(offers.size(), 3u);

    // SetUp already took id 1, so this player gets 2. The next call sends the same name from
    // another device and is refused for the name.
    EXPECT_EQ(ReadCreationReply(Run(ServerOperation::PlayerCreation, PlayerCreationForm("SECOND", 3, {"dev-2", "m", "n", "o"})).body).playerId, 2);
    EXPECT_EQ(ReadCreationReply(Run(ServerOperation::PlayerCreation, PlayerCreationForm("SECOND", 3, {"dev-3", "m", "n", "o"})).body).outcome,
              CreationOutcome::NameTaken);
    EXPECT_EQ(ReadCreationReply(Run(ServerOperation::PlayerCreation, PlayerCreationForm("lower", 3, {"dev-4", "m", "n", "o"})).body).outcome,
              CreationOutcome::AccountRefused);

    const ExchangeResult checkIn = Run(ServerOperation::CheckIn);
    EXPECT_TRUE(checkIn.ok());
    EXPECT_FALSE(checkIn.body.empty());

    // The soft sync runs before the full one, and the recovery below reads the state that both
    // have left.
    EXPECT_TRUE(IsSyncAccepted(Run(ServerOperation::CloudSync, CloudSyncForm(Keeper(true), kKeeperDevice)).body));
    EXPECT_TRUE(IsSyncAccepted(Run(ServerOperation::CloudSync, CloudSyncForm(Keeper(false), kKeeperDevice)).body));
    // dev-2 is a known device, that of player 2, so the refusal is about whose player it is and
    // not about an unknown device.
    EXPECT_FALSE(IsSyncAccepted(Run(ServerOperation::CloudSync, CloudSyncForm(Keeper(true), "dev-2")).body))
        << "another device cannot write this player";
    std::vector<std::string> pieces;
    ASSERT_EQ(ReadRecoveryReply(Run(ServerOperation::Recovery, RecoveryForm(kKeeperDevice, 1)).body, pieces), ReplyStatus::Ok);
    ASSERT_EQ(pieces.size(), 16u);
    EXPECT_EQ(pieces[1], "KEEPER");
    EXPECT_EQ(pieces[5], "77") << "the synced gold came back";
    // The piece contains bars itself, so the recovery reply is split by something other than the
    // bar at this level. 80|0 is the start of the inventory filled in Keeper: item 80 and then
    // empty places.
    EXPECT_EQ(pieces[14].substr(0, 4), "80|0") << "the full form's weapons came back";
    // Player 1 exists, so only the unknown device can be the reason for the refusal.
    EXPECT_EQ(ReadRecoveryReply(Run(ServerOperation::Recovery, RecoveryForm("nobody", 1)).body, pieces), ReplyStatus::Refused);

    EXPECT_TRUE(Run(ServerOperation::DataProbe).ok());
    ItemTable items;
    ASSERT_EQ(ReadItemTable(Run(ServerOperation::Items).body, items), ReplyStatus::Ok);
    EXPECT_EQ(items.records.size(), 3u);
    EXPECT_EQ(items.records[2].id, 200);
    DungeonTable dungeons;
    ASSERT_EQ(ReadDungeonTable(Run(ServerOperation::Dungeons).body, dungeons), ReplyStatus::Ok);
    EXPECT_EQ(dungeons.records[1].difficulty, 2.25f);
    ActorTable actors;
    ASSERT_EQ(ReadActorTable(Run(ServerOperation::Actors).body, actors), ReplyStatus::Ok);
    // The actor table keeps the NPC part as unread text, which takes a second reader to turn into
    // rows.
    EXPECT_EQ(ReadNpcRows(actors.npcStream)->size(), 3u);
    SkillTable skills;
    ASSERT_EQ(ReadSkillTable(Run(ServerOperation::Skills).body, skills), ReplyStatus::Ok);
    EXPECT_EQ(skills.records.size(), 3u);
    EXPECT_TRUE(Run(ServerOperation::CommCheck).ok());
    EXPECT_TRUE(Run(ServerOperation::DevTileLog, FormFor(ServerOperation::DevTileLog, 0)).ok());
    EXPECT_TRUE(sink.events.empty()) << "a good exchange raises no error";
}

// Each fault against each operation. A transport failure raises the
// operation's event once (the item table only for a connection error); a
// reply spoilt on its way never reads as a good one.
TEST_F(ServerExchanges, FaultTable) {
    // An empty event name means that the failure raises nothing. shortReadsAsGood says whether a
    // shortened body still passes the operation's reader.
    struct Expected {
        ServerOperation op;
        const char* onConnectionError;  // time-out, refused
        const char* onOtherFailure;     // status 500, cut off
        bool shortReadsAsGood;
    };
    const Expected table[] = {
        {ServerOperation::VersionCheck, "CheckError", "CheckError", false},
        {ServerOperation::GoldStore, "GoldStoreError", "GoldStoreError", false},
        {ServerOperation::PlayerCreation, "", "", false},
        {ServerOperation::CheckIn, "", "", false},
        {ServerOperation::CloudSync, "", "", false},
        {ServerOperation::Recovery, "", "", true},  // the payload is not kept, only the word counts
        {ServerOperation::DataProbe, "", "", false},
        {ServerOperation::Items, "CheckErrorSimple", "", false},
        {ServerOperation::Dungeons, "GenericError", "GenericError", false},
        {ServerOperation::Actors, "GenericError", "GenericError", false},
        {ServerOperation::Skills, "GenericError", "GenericError", false},
        {ServerOperation::CommCheck, "", "", false},
        {ServerOperation::DevTileLog, "", "", false},
    };
    struct FaultCase {
        Fault fault;  // None: the refused connection, made by the client's address
        WebResult result;
    };
    // The time-out goes last: its stalled answers hold server threads a while.
    const FaultCase faults[] = {
        {Fault::Status500, WebResult::ProtocolError}, {Fault::Truncated, WebResult::DataProcessingError},
        {Fault::Short, WebResult::Success},           {Fault::Garbage, WebResult::Success},
        {Fault::None, WebResult::ConnectionError},    {Fault::Timeout, WebResult::ConnectionError},
    };
    // Raised before its first use, so the rounds run from 1 to 6 and each gets its own player
    // name.
    int round = 0;
    for (const FaultCase& fc : faults) {
        const char* faultName = fc.fault == Fault::None ? "refused" : gameserver::FaultName(fc.fault);
        SCOPED_TRACE(faultName);
        ++round;
        server->ClearFaults();
        // The cast holds only while RequestKind and ServerOperation number their entries alike;
        // reordering one of them would set the faults on the wrong requests.
        for (const Expected& e : table) server->SetFault(static_cast<gameserver::RequestKind>(e.op), fc.fault);
        // Set in each round, because the refused round points the client elsewhere and the
        // time-out round after it needs the server's address again.
        web->SetBaseUrl(fc.fault == Fault::None ? testsupport::RefusingBaseUrl() : server->baseUrl());

        std::vector<std::pair<ServerOperation, platform::WebForm>> work;
        for (const Expected& e : table) work.emplace_back(e.op, FormFor(e.op, round));
        // The sink is shared by the whole test, so events of the round before must go.
        sink.events.clear();
        const std::vector<ExchangeResult> got = RunAll(std::move(work));

        std::vector<std::string> expectedEvents;
        for (std::size_t i = 0; i < std::size(table); ++i) {
            const Expected& e = table[i];
            SCOPED_TRACE(InfoOf(e.op).name);
            EXPECT_EQ(got[i].result, fc.result) << got[i].error;
            // For Short and Garbage the transport succeeds and the damage is left to the reader to
            // notice. Only a shortened recovery reply may read as good. Operations without a
            // reader give no verdict, which counts as false and matches their rows.
            if (fc.result == WebResult::Success) {
                EXPECT_EQ(ReadsAsGood(e.op, got[i].body).value_or(false), e.shortReadsAsGood && fc.fault == Fault::Short)
                    << got[i].body;
            } else {
                // A failed exchange must hand over no part of a body, even when the answer was cut
                // off midway.
                EXPECT_TRUE(got[i].body.empty());
                // The item table shows the difference: a refused connection or a time-out raises
                // CheckErrorSimple, while status 500 raises nothing.
                const char* event = fc.result == WebResult::ConnectionError ? e.onConnectionError : e.onOtherFailure;
                if (*event) expectedEvents.emplace_back(event);
            }
        }
        // Up to four exchanges run at once, so their events arrive in no fixed order and both
        // lists are sorted. Repeats are kept: status 500 expects five events, three of them
        // GenericError, and a refused connection expects six.
        std::sort(expectedEvents.begin(), expectedEvents.end());
        std::sort(sink.events.begin(), sink.events.end());
        EXPECT_EQ(sink.events, expectedEvents);
    }
    // The last round left time-out faults on the server. Both sides are put back to normal before
    // the closing exchange.
    web->SetBaseUrl(server->baseUrl());
    server->ClearFaults();
    EXPECT_TRUE(Run(ServerOperation::CommCheck).ok()) << "the server and the client both go on after the faults";
}

// Nothing secret reaches the log: not the cache password, not the device id,
// whatever fails.
TEST_F(ServerExchanges, NoPasswordOrDeviceIdReachesTheLog) {
    constexpr const char* kPassword = "MurkyLanterns7!";
    // Capturing starts before the first file or request is touched, so their messages are among
    // those searched.
    platform::LogCapture capture(true);
    std::string dir = (std::filesystem::path(::testing::TempDir()) / "murkhall-nolog-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = dir + "/defaultsettings.cfg";
    {
        platform::SealedFile f(path, kPassword);
        // The device identifier is stored in the file too, so the messages of the file code are
        // tested for it as well as those of the exchanges.
        f.Set("dui", std::string(kKeeperDevice));
        ASSERT_EQ(f.Save(), platform::SealedFileStatus::Ok);
        platform::SealedFile wrong(path, "WrongLanterns7!");
        EXPECT_EQ(wrong.Load(), platform::SealedFileStatus::WrongPassword);
        // After a load with the wrong password a save is refused as well, which keeps the existing
        // file from being replaced.
        EXPECT_EQ(wrong.Save(), platform::SealedFileStatus::WrongPassword);
    }
    // Three faults over thirteen operations make 39 failing or spoilt exchanges. Their results are
    // dropped, since only what they log matters here.
    for (Fault fault : {Fault::Status500, Fault::Truncated, Fault::Garbage}) {
        for (gameserver::RequestKind k : gameserver::kAllKinds) server->SetFault(k, fault);
        std::vector<std::pair<ServerOperation, platform::WebForm>> work;
        for (const ServerOperationInfo& info : AllServerOperations()) work.emplace_back(info.operation, FormFor(info.operation, 0));
        RunAll(std::move(work));
    }
    std::filesystem::remove_all(dir);
    // An empty capture would let the loop below pass without checking anything.
    EXPECT_FALSE(capture.Messages().empty()) << "the store's failures were logged";
    for (const std::string& m : capture.Messages()) {
        EXPECT_EQ(m.find(kPassword), std::string::npos) << m;
        // The wrong password is searched for too: a rejected one must not be logged either.
        EXPECT_EQ(m.find("WrongLanterns7!"), std::string::npos) << m;
        EXPECT_EQ(m.find(kKeeperDevice), std::string::npos) << m;
    }
}

}  // namespace
