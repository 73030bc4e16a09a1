// Each fault of the local game server against each request of the sign-in
// and the item database, as one table: what the graphs hear (or the log
// says), and that nothing already held is spoilt.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/CharacterData.h"
#include "game/data/InvBlueprints.h"
#include "game/data/LoginData.h"
#include "platform/crypto/SealedFile.h"
#include "platform/graph/GraphObject.h"
#include "tests/game/data/DataFixture.h"

using namespace murkhall::data;
using gameserver::Fault;
using gameserver::RequestKind;

namespace {

class SignInFaults : public datatest::ChosenData {
protected:
    void SetUp() override {
        ChosenData::SetUp();
        UseLocalServer();
        login = std::make_unique<logindata>(*web, *carrier, *caches, graphs, datatest::kDevice);
        items = std::make_unique<InvBlueprints>(*web, *carrier, *caches, graphs);
        items->TheUiAdmin = &uiAdmin;
        std::vector<std::string> problems;
        auto program = platform::ReadGraphProgram(
            R"({ "events": { "CommCheckCompleted": [ { "set": "object.Heard", "value": true } ] } })", "caller.json",
            problems);
        caller = engine->CreateObject("Caller")->AddComponent<platform::GraphObject>();
        caller->SetProgram(std::make_shared<platform::GraphProgram>(std::move(*program)));
    }

    // What came of one request: the events heard, the flag set or the line
    // logged, as one text.
    std::string Outcome(RequestKind kind) {
        graphs.events.clear();
        uiAdmin.events.clear();
        log->Clear();
        caller->SetVariable(platform::GraphScope::Object, "Heard", platform::Variant(false));
        login->thedui = datatest::kDevice.id;
        login->DataVersion = 77;
        login->playerid = 0;
        items->ItemName[84] = "HELD";
        switch (kind) {
            case RequestKind::Version: login->GetServerVersion(); break;
            case RequestKind::Create:
                login->playername = "FAULT HERO";
                login->playerClass = 1;
                login->PlayerCreation();
                break;
            case RequestKind::CheckIn: login->PlayerCheckIn(); break;
            case RequestKind::Comm: login->DoCommCheck(&caller->gameObject()); break;
            case RequestKind::Items:
                graphs.sceneBools["FirstDataPhase"] = true;
                items->GetItemsData();
                break;
            default: return "not a request of the sign-in";
        }
        EXPECT_TRUE(Settle());
        // Nothing held is changed by a request that failed.
        EXPECT_EQ(login->DataVersion, 77);
        EXPECT_EQ(login->playerid, 0);
        EXPECT_EQ(items->ItemName[84], "HELD");
        std::string out;
        for (const std::string& e : Names(graphs)) out += e + ";";
        for (const std::string& e : Names(uiAdmin)) out += "admin " + e + ";";
        if (kind == RequestKind::Comm) {
            const platform::Variant heard = caller->GetVariable(platform::GraphScope::Object, "Heard");
            EXPECT_TRUE(heard.Get<bool>() && *heard.Get<bool>()) << "the caller hears of every check";
            out += graphs.appBools["CommCheck"] ? "CommCheck;" : "no CommCheck;";
        }
        if (kind == RequestKind::Items) {
            EXPECT_TRUE(items->DataProcessingError);
        }
        if (kind == RequestKind::Version) {
            EXPECT_TRUE(login->DataProcessingError);
        }
        if (kind == RequestKind::CheckIn) {
            for (const std::string& m : log->Messages()) {
                if (m == "There is an error") out += "logged error;";
                if (m.rfind("Received: ", 0) == 0) out += "logged reply;";
            }
        }
        if (kind == RequestKind::Create && out.empty() && log->Count(platform::LogLevel::Warning) == 1) {
            out += "logged error;";
        }
        return out;
    }

    datatest::RecordingGraphs uiAdmin;
    std::unique_ptr<logindata> login;
    std::unique_ptr<InvBlueprints> items;
    platform::GraphObject* caller = nullptr;
};

TEST_F(SignInFaults, EachFaultAgainstEachRequest) {
    // Columns: the fault; "refused" is the client's address with nothing listening.
    struct Column {
        const char* name;
        Fault fault;
        bool refused;
    };
    // The time-out goes last: its stalled answers hold server threads a while.
    const Column columns[] = {
        {"status500", Fault::Status500, false}, {"truncated", Fault::Truncated, false},
        {"short", Fault::Short, false},         {"garbage", Fault::Garbage, false},
        {"refused", Fault::None, true},         {"timeout", Fault::Timeout, false},
    };
    struct Row {
        RequestKind kind;
        const char* outcomes[6];  // in the columns' order
    };
    const Row table[] = {
        {RequestKind::Version,
         {"CheckError;", "CheckError;", "GenericError;", "GenericError;", "CheckError;", "CheckError;"}},
        // A failed creation only logs the platform's error text: no event.
        {RequestKind::Create,
         {"logged error;", "logged error;", "GenericError;", "GenericError;", "logged error;", "logged error;"}},
        {RequestKind::CheckIn,
         {"logged error;", "logged error;", "logged reply;", "logged reply;", "logged error;", "logged error;"}},
        // The connectivity check reads no reply: any answer is a success.
        {RequestKind::Comm,
         {"no CommCheck;", "no CommCheck;", "CommCheck;", "CommCheck;", "no CommCheck;", "no CommCheck;"}},
        // A connection error is told apart; every other failed download is still reported.
        {RequestKind::Items,
         {"admin GenericError;", "admin GenericError;", "admin GenericError;", "admin GenericError;",
          "admin CheckErrorSimple;", "admin CheckErrorSimple;"}},
    };
    for (std::size_t c = 0; c < std::size(columns); ++c) {
        const Column& column = columns[c];
        SCOPED_TRACE(column.name);
        server->ClearFaults();
        if (!column.refused) {
            for (const Row& row : table) server->SetFault(row.kind, column.fault);
        }
        web->SetBaseUrl(column.refused ? testsupport::RefusingBaseUrl() : server->baseUrl());
        for (const Row& row : table) {
            SCOPED_TRACE(gameserver::KindName(row.kind));
            EXPECT_EQ(Outcome(row.kind), row.outcomes[c]);
        }
    }
    // Both ends go on after the faults.
    server->ClearFaults();
    web->SetBaseUrl(server->baseUrl());
    login->GetServerVersion();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Names(graphs), datatest::Events{"CheckVersions 0"});
}

// No password, key or device id reaches the log, whatever fails and whatever
// the server answers.
TEST_F(SignInFaults, NoSecretReachesTheLog) {
    log->Clear();
    // A cache sealed with another password, read and written through the game's.
    {
        platform::SealedFile other((std::filesystem::path(CacheDir()) / kDefaultCacheFile).string(), "OtherLanterns8?");
        other.Set("dui", datatest::kDevice.id);
        ASSERT_EQ(other.Save(), platform::SealedFileStatus::Ok);
    }
    ReopenCaches();
    CharacterData character(*caches, graphs, datatest::kDevice);
    character.CheckInitialization();
    character.ReadCharactersData();
    character.UpdateLocalInventories(12);
    login = std::make_unique<logindata>(*web, *carrier, *caches, graphs, datatest::kDevice);
    items = std::make_unique<InvBlueprints>(*web, *carrier, *caches, graphs);
        items->TheUiAdmin = &uiAdmin;
    login->thedui = datatest::kDevice.id;
    items->LoadTheData();

    auto everything = [&] {
        login->GetServerVersion();
        login->PlayerCreation();
        login->PlayerCheckIn();
        login->DoCommCheck(&caller->gameObject());
        EXPECT_TRUE(Settle());
        items->GetItemsData();
        EXPECT_TRUE(Settle());
    };
    everything();
    for (Fault fault : {Fault::Status500, Fault::Truncated, Fault::Garbage}) {
        for (RequestKind k : gameserver::kAllKinds) server->SetFault(k, fault);
        everything();
    }
    server->ClearFaults();
    web->SetBaseUrl(testsupport::RefusingBaseUrl());
    everything();

    const std::vector<std::string> messages = log->Messages();
    EXPECT_GE(messages.size(), 5u) << "the failures were logged";
    for (const std::string& m : messages) {
        EXPECT_EQ(m.find(CachePassword()), std::string::npos) << m;
        EXPECT_EQ(m.find("OtherLanterns8?"), std::string::npos) << m;
        EXPECT_EQ(m.find(datatest::kDevice.id), std::string::npos) << m;
    }
}

}  // namespace
