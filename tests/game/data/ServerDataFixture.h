#pragma once
// What the data components' tests share: a headless engine, an owner for
// their routines, the cache files in a folder of the test's own, recording
// stand-ins for their graphs and web requests either to the local game
// server or to a scripted backend whose replies the test writes.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/data/LocalCaches.h"
#include "platform/net/WebRequests.h"
#include "tests/game/data/RecordingGraphs.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalGameServer.h"

namespace datatest {

class DataOwner : public platform::Component {
    NYX_CLASS(DataOwner, platform::Component)
};

inline const murkhall::data::DeviceIdentity kDevice{"device-of-the-lantern", "Lamp 3", "hall-pc", "Linux 6.1"};

class ServerDataFixture : public testsupport::EngineFixture {
protected:
    // The scripted backend answers under this base address.
    static constexpr const char* kScriptedBase = "https://game.test/";

    void SetUp() override {
        EngineFixture::SetUp();
        std::string pattern = (std::filesystem::path(::testing::TempDir()) / "murkhall-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        caches = std::make_unique<murkhall::data::LocalCaches>(dir);
        owner = engine->CreateObject("Server Data")->AddComponent<DataOwner>();
    }
    void TearDown() override {
        // The routines go with the engine, before what they write to.
        engine.reset();
        server.reset();
        caches.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        EngineFixture::TearDown();
    }

    void UseLocalServer(int stallMs = 2500) {
        server = testsupport::StartLocalGameServer(stallMs);
        ASSERT_TRUE(server);
        platform::WebSettings settings;
        settings.baseUrl = server->baseUrl();
        settings.timeoutMs = 500;
        web = &engine->AddService<platform::WebRequests>(settings);
    }
    void UseScriptedReplies() {
        platform::WebSettings settings;
        settings.baseUrl = kScriptedBase;
        auto backend = std::make_unique<platform::ScriptedWebBackend>();
        scripted = backend.get();
        web = &engine->AddService<platform::WebRequests>(settings, std::move(backend));
    }
    void Reply(const std::string& address, std::string body) { scripted->SetReply(kScriptedBase + address, std::move(body)); }

    // Steps frames until the graphs have heard `count` events (or ten seconds pass).
    bool HearEvents(const RecordingGraphs& graphs, std::size_t count) {
        return testsupport::StepUntil(*engine, [&] { return graphs.events.size() >= count; });
    }
    // Steps until no request is in flight, then one frame more.
    bool Settle() {
        const bool done = testsupport::StepUntil(*engine, [&] { return web->inFlight() == 0; });
        engine->Step();
        return done;
    }
    // A new start of the game over the same files.
    void ReopenCaches() { caches = std::make_unique<murkhall::data::LocalCaches>(dir); }

    std::string dir;
    std::unique_ptr<murkhall::data::LocalCaches> caches;
    std::unique_ptr<gameserver::GameServer> server;
    platform::WebRequests* web = nullptr;
    platform::ScriptedWebBackend* scripted = nullptr;
    DataOwner* owner = nullptr;
    RecordingGraphs graphs;
};

}  // namespace datatest
