#pragma once
// A headless engine for the data components: the local game server on
// https (its certificate trusted) or a scripted web backend, the local
// caches in a fresh folder, a component to carry the routines, and graphs
// that record what they are told.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/GraphHost.h"
#include "game/data/LocalCaches.h"
#include "game/data/ServerExchange.h"
#include "game/data/ServerLink.h"
#include "game/data/ServerProtocol.h"
#include "platform/core/Component.h"
#include "platform/net/WebRequests.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LocalGameServer.h"

namespace datatest {

class Carrier : public platform::Component {
    NYX_CLASS(Carrier, platform::Component)
};

struct Raised {
    std::string name;
    std::optional<int32_t> argument;
    bool operator==(const Raised&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Raised& r) {
    os << r.name;
    if (r.argument) os << "(" << *r.argument << ")";
    return os;
}
using RaisedList = std::vector<Raised>;

class RecordingGraphs : public murkhall::data::GraphHost {
public:
    void RaiseEvent(std::string_view name, std::optional<int32_t> argument) override {
        events.push_back({std::string(name), argument});
    }
    int32_t ApplicationInt(std::string_view name) override { return app[std::string(name)]; }
    void SetApplicationInt(std::string_view name, int32_t value) override { app[std::string(name)] = value; }
    int32_t SceneInt(std::string_view name) override { return scene[std::string(name)]; }
    void SetSceneInt(std::string_view name, int32_t value) override { scene[std::string(name)] = value; }
    bool SceneBool(std::string_view name) override { return sceneBools[std::string(name)]; }
    void SetApplicationBool(std::string_view name, bool value) override { appBools[std::string(name)] = value; }
    RaisedList events;
    std::map<std::string, int32_t> app, scene;
    std::map<std::string, bool> sceneBools, appBools;
};

// The events heard, each as its name, or its name, a space and its argument.
inline std::vector<std::string> Names(const RecordingGraphs& graphs) {
    std::vector<std::string> out;
    for (const Raised& r : graphs.events) out.push_back(r.argument ? r.name + " " + std::to_string(*r.argument) : r.name);
    return out;
}
using Events = std::vector<std::string>;

inline std::string TempFolder(const char* stem) {
    std::string dir = (std::filesystem::path(::testing::TempDir()) / (std::string(stem) + "-XXXXXX")).string();
    if (!mkdtemp(dir.data())) return {};
    return dir;
}

inline const murkhall::data::DeviceIdentity kDevice{"device-d103", "lantern phone", "Lamp", "MurkOS 4"};

class DataFixture : public testsupport::EngineFixture {
protected:
    // With a server: the local game server on https; without: a scripted backend.
    void SetUpData(bool withServer) {
        EngineFixture::SetUp();
        dir = TempFolder("murkhall-data");
        ASSERT_FALSE(dir.empty());
        platform::WebSettings settings;
        settings.timeoutMs = 500;
        if (withServer) {
            gameserver::ServerOptions options;
            options.stallMs = 2500;
            options.tlsCertificatePath = dir + "/server.pem";
            server = std::make_unique<gameserver::GameServer>(options);
            ASSERT_TRUE(server->Start()) << server->error();
            settings.baseUrl = server->baseUrl();
            settings.caFile = options.tlsCertificatePath;
            web = &engine->AddService<platform::WebRequests>(settings);
        } else {
            settings.baseUrl = "https://game.example/";
            auto backend = std::make_unique<platform::ScriptedWebBackend>();
            scripted = backend.get();
            web = &engine->AddService<platform::WebRequests>(settings, std::move(backend));
        }
        carrier = engine->CreateObject("Data")->AddComponent<Carrier>();
        caches = std::make_unique<murkhall::data::LocalCaches>(dir + "/cache");
        std::filesystem::create_directories(dir + "/cache");
    }
    void TearDown() override {
        caches.reset();
        engine.reset();
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        EngineFixture::TearDown();
    }

    template <class Condition> bool Until(Condition done) { return testsupport::StepUntil(*engine, done); }
    // Steps until no request is in flight, then two frames more: a routine
    // that waits on an exchange as its child goes on a frame after it.
    bool Settle() {
        if (!Until([&] { return web->inFlight() == 0; })) return false;
        engine->Run(2);
        return true;
    }
    std::string Url(std::string_view address) const { return web->Resolve(address); }

    // Creates a player on the server for this device; its id.
    int32_t CreatePlayer(const std::string& name, const murkhall::data::DeviceIdentity& device = kDevice) {
        murkhall::data::HeldEvent none;
        std::string body;
        carrier->StartRoutine(murkhall::data::RunServerExchange(
            *web, murkhall::data::ServerOperation::PlayerCreation, murkhall::data::PlayerCreationForm(name, 1, device),
            none, [&body](const murkhall::data::ExchangeResult& r) { body = r.body.empty() ? "-" : r.body; }));
        EXPECT_TRUE(Until([&] { return !body.empty(); }));
        return murkhall::data::ReadCreationReply(body).playerId;
    }

    std::string dir;
    std::unique_ptr<gameserver::GameServer> server;
    platform::WebRequests* web = nullptr;
    platform::ScriptedWebBackend* scripted = nullptr;
    Carrier* carrier = nullptr;
    std::unique_ptr<murkhall::data::LocalCaches> caches;
};

// A fixture whose tests choose their web: the local server or the script.
class ChosenData : public DataFixture {
protected:
    void SetUp() override {}
    void UseLocalServer() { SetUpData(true); }
    void UseScriptedReplies() { SetUpData(false); }
    void Reply(std::string_view address, std::string body) { scripted->SetReply(Url(address), std::move(body)); }
    bool HearEvents(const RecordingGraphs& graphs, std::size_t count) {
        return Until([&] { return graphs.events.size() >= count; });
    }
    std::string CacheDir() const { return dir + "/cache"; }
    // A new start of the game over the same files.
    void ReopenCaches() { caches = std::make_unique<murkhall::data::LocalCaches>(CacheDir()); }

    RecordingGraphs graphs;  // the graph of the components' own object
};

class ServerData : public DataFixture {
protected:
    void SetUp() override { SetUpData(true); }
};

class ScriptedData : public DataFixture {
protected:
    void SetUp() override { SetUpData(false); }
};

}  // namespace datatest
