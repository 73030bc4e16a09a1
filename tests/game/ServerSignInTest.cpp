// The game signs in to its server at start-up, in the frames after the
// start-up scene: a first start makes the record, fills the items, downloads
// the item, dungeon, actor and skill tables, creates the player and
// synchronises it; the next start signs in from the caches, or plays from
// them offline. Without a server it plays offline, and no wait holds a frame.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/ServerSignIn.h"
#include "game/data/LocalCaches.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/DeviceInfo.h"
#include "platform/gui/GuiService.h"
#include "tests/game/GameOptionsForTests.h"
#include "tests/support/LocalGameServer.h"

namespace {

using murkhall::ServerSignIn;
using State = ServerSignIn::State;

class SignInAtStart : public ::testing::Test {
protected:
    // A folder of each test's own: ctest runs them side by side.
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        options = gametest::FreshHeadlessOptions("murkhall-signin-" + name, true);
    }
    void TearDown() override {
        game.reset();
        server.reset();
    }
    // Starts the game against the server (or none) and steps until the
    // sign-in has come to an end.
    ServerSignIn* Start(const std::string& serverUrl) {
        options.server = serverUrl;
        game = std::make_unique<murkhall::Game>(options);
        std::string error;
        EXPECT_TRUE(game->Start(error)) << error;
        ServerSignIn* signIn = game->engine().FindObjectOfType<ServerSignIn>();
        EXPECT_NE(signIn, nullptr);
        return signIn;
    }
    bool Finish(ServerSignIn* signIn) {
        return testsupport::StepUntil(game->engine(), [&] {
            return signIn->state() == State::SignedIn || signIn->state() == State::Offline;
        });
    }
    bool Drawn(const std::string& text) {
        for (const platform::DrawCommand& c : game->gui().context().drawList().commands()) {
            if (c.kind == platform::DrawKind::Text && c.text == text) return true;
        }
        return false;
    }

    platform::LogCapture log;
    murkhall::GameOptions options;
    std::unique_ptr<gameserver::GameServer> server;
    std::unique_ptr<murkhall::Game> game;
};

TEST_F(SignInAtStart, AFreshStartSignsInAndTheNextStartsFromTheCaches) {
    server = testsupport::StartLocalGameServer();
    ASSERT_TRUE(server);
    ServerSignIn* signIn = Start(server->baseUrl());
    ASSERT_TRUE(Finish(signIn));
    EXPECT_EQ(signIn->state(), State::SignedIn);
    for (const char* line : {"Game server: item table downloaded (3 records).", "Game server: player WANDERER created (id 1).",
                             "Game server: signed in as player 1."}) {
        EXPECT_TRUE(log.Contains(platform::LogLevel::Info, line)) << line;
    }
    EXPECT_EQ(signIn->items()->ItemName[200], "LANTERN BOW") << "from the server";
    EXPECT_EQ(signIn->items()->ItemName[84], "DEATHBRINGER") << "built in";
    EXPECT_EQ(signIn->character()->CharacterNameOne, ServerSignIn::kStarterName);
    EXPECT_EQ(signIn->character()->EquippedItemsOne[2], 74);
    game->Stop();
    game.reset();

    log.Clear();
    signIn = Start(server->baseUrl());
    ASSERT_TRUE(Finish(signIn));
    EXPECT_EQ(signIn->state(), State::SignedIn);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Game server: signed in as player 1."));
    EXPECT_FALSE(log.Contains(platform::LogLevel::Info, "Game server: item table downloaded (3 records)."))
        << "the cached table is as new as the server's";
    EXPECT_EQ(signIn->items()->ItemName[200], "LANTERN BOW") << "read from the cache";
    EXPECT_EQ(signIn->character()->PlayerId, 1);
    EXPECT_EQ(log.Count(platform::LogLevel::Warning) + log.Count(platform::LogLevel::Error), 0u);

    // Neither run wrote the device's identifier or the cache password to the log.
    const std::string device = platform::ReadDeviceInfo().uniqueIdentifier;
    ASSERT_FALSE(device.empty());
    for (const std::string& m : log.Messages()) {
        EXPECT_EQ(m.find(device), std::string::npos) << m;
        EXPECT_EQ(m.find(murkhall::data::CachePassword()), std::string::npos) << m;
    }
}

// The server answers late: frames go on meanwhile, showing the download.
TEST_F(SignInAtStart, AWaitHoldsNoFrameAndTheDownloadIsShown) {
    server = testsupport::StartLocalGameServer(1500);
    ASSERT_TRUE(server);
    server->SetFault(gameserver::RequestKind::Version, gameserver::Fault::Timeout);
    ServerSignIn* signIn = Start(server->baseUrl());
    platform::Engine& engine = game->engine();
    // A request that held the frame would be over within one step.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int framesWaiting = 0;
    bool shown = false;
    while (signIn->state() != State::SignedIn && signIn->state() != State::Offline &&
           std::chrono::steady_clock::now() < deadline) {
        engine.Step();
        if (signIn->state() == State::Checking) ++framesWaiting;
        shown = shown || Drawn("version check: 0%");
    }
    EXPECT_GE(framesWaiting, 3);
    EXPECT_TRUE(shown) << "the version check is on screen while it waits";
    EXPECT_EQ(signIn->state(), State::SignedIn);
    engine.Step();
    EXPECT_TRUE(Drawn("version check: done"));
}

TEST_F(SignInAtStart, AGameThatEndsBeforeTheSignInSaysSo) {
    server = testsupport::StartLocalGameServer(1500);
    ASSERT_TRUE(server);
    server->SetFault(gameserver::RequestKind::Version, gameserver::Fault::Timeout);
    options.signInWait = 0;
    ServerSignIn* signIn = Start(server->baseUrl());
    game->Run(5);
    EXPECT_EQ(signIn->state(), State::Checking);
    game->Stop();
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Game server: the game ended before the sign-in did."));
}

// A counted headless run is over in a moment; it waits for the sign-in it
// started, up to its cap, and says when it stopped without it.
TEST_F(SignInAtStart, ACountedRunWaitsForTheSignInUpToItsCap) {
    server = testsupport::StartLocalGameServer(1500);
    ASSERT_TRUE(server);
    server->SetFault(gameserver::RequestKind::Version, gameserver::Fault::Timeout);
    options.signInWait = 0.2;
    ServerSignIn* signIn = Start(server->baseUrl());
    game->Run(2);
    EXPECT_EQ(signIn->state(), State::Checking);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning,
                             "Game server: the sign-in did not end within 0.2 s; stopping without it."));
}

// The game's whole round with its server: a fresh data folder signs in,
// downloads every table, creates the hero and synchronises it, within a
// short counted run; with the server gone, the next start plays from the
// caches alone.
TEST_F(SignInAtStart, AFreshStartDownloadsEverythingAndTheNextPlaysFromTheCachesOffline) {
    server = testsupport::StartLocalGameServer();
    ASSERT_TRUE(server);
    const std::string url = server->baseUrl();
    ServerSignIn* signIn = Start(url);
    game->Run(3);
    ASSERT_EQ(signIn->state(), State::SignedIn);
    for (const char* line : {"Game server: item table downloaded (3 records).",
                             "Game server: dungeon table downloaded (2 records).",
                             "Game server: actor table downloaded (3 records).",
                             "Game server: skill table downloaded (3 records).",
                             "Game server: player WANDERER created (id 1).",
                             "Game server: the hero's progress synchronised.", "Game server: signed in as player 1."}) {
        EXPECT_TRUE(log.Contains(platform::LogLevel::Info, line)) << line;
    }
    EXPECT_TRUE(signIn->character()->GotSynced);
    game->Run(30);  // and it plays on
    game->Stop();
    game.reset();
    server.reset();

    log.Clear();
    signIn = Start(url);
    game->Run(3);
    EXPECT_EQ(signIn->state(), State::Offline);
    const std::vector<std::string> warnings = log.Messages(platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Game server " + url + " cannot be reached (", 0), 0u) << warnings[0];
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);

    const murkhall::data::DungeonData& tables = *signIn->tables();
    EXPECT_EQ(tables.DungeonName[1], "THE DROWNED CRYPT");
    EXPECT_EQ(tables.dungeonSettings[0].rfind("5|5|5|", 0), 0u) << tables.dungeonSettings[0];
    EXPECT_FLOAT_EQ(tables.DungeonDifficulty[1], 2.25f);
    EXPECT_EQ(tables.PlayerLife, 120);
    EXPECT_NE(tables.NPCRawStream.find("20|200|80"), std::string::npos) << tables.NPCRawStream;
    EXPECT_EQ(tables.skillOne[1], 20);
    EXPECT_FLOAT_EQ(tables.skillThree[2], 2.5f);
    EXPECT_EQ(signIn->items()->ItemName[200], "LANTERN BOW");
    const murkhall::data::CharacterData& hero = *signIn->character();
    EXPECT_EQ(hero.CharacterNameOne, ServerSignIn::kStarterName);
    EXPECT_EQ(hero.PlayerId, 1);
    EXPECT_TRUE(hero.GotSynced);
    EXPECT_EQ(hero.EquippedItemsOne[2], 74);
}

TEST_F(SignInAtStart, WithNoServerReachableTheGamePlaysOffline) {
    const std::string nowhere = testsupport::RefusingBaseUrl();
    ServerSignIn* signIn = Start(nowhere);
    ASSERT_TRUE(Finish(signIn));
    EXPECT_EQ(signIn->state(), State::Offline);
    const std::vector<std::string> warnings = log.Messages(platform::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].rfind("Game server " + nowhere + " cannot be reached (", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("); playing offline."), std::string::npos) << warnings[0];
    EXPECT_EQ(signIn->items()->ItemName[84], "DEATHBRINGER") << "the built-in items are there offline";
    game->Run(30);
    EXPECT_GE(game->engine().time().frameCount, 30u);
}

TEST_F(SignInAtStart, WithNoServerSetTheGameSaysSoOnce) {
    ServerSignIn* signIn = Start("");
    game->Run(5);
    EXPECT_EQ(signIn->state(), State::Offline);
    EXPECT_TRUE(log.Contains(platform::LogLevel::Info, "Game server: none set; playing offline."));
    EXPECT_EQ(signIn->items(), nullptr) << "nothing of the server's is started";
}

}  // namespace
