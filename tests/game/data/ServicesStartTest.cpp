#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "game/data/AdsManager.h"
#include "game/data/CoreInit.h"
#include "game/data/DevUtils.h"
#include "game/data/PictureCheck.h"
#include "game/data/RemoteContent.h"
#include "game/data/StoreConfig.h"
#include "platform/online/Advertising.h"
#include "platform/online/OnlineServices.h"
#include "tests/game/data/DataFixture.h"
#include "tools/gameserver/TutorialPictures.h"

using namespace murkhall::data;
using namespace datatest;

namespace {

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

std::vector<uint8_t> FileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty vector rather than an error, which is why
    // callers assert that it is not empty.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class ServicesStart : public ScriptedData {};

TEST_F(ServicesStart, TheOnlineServicesStartInTheirEnvironment) {
    auto& services = engine->AddService<platform::OnlineServices>();
    // The cast is unchecked: it relies on the service having been added with its local backend.
    auto& local = static_cast<platform::LocalOnlineServices&>(services.backend());
    RecordingGraphs graphs;
    coreinit core(*carrier, graphs);
    core.environment = "staging";
    core.CheckOnlineServicesState();
    // Nothing has started yet, so asking for the state neither starts the services nor fails.
    EXPECT_EQ(core.CurrentState, "Uninitialized");
    core.OnStarted();
    core.CheckOnlineServicesState();
    EXPECT_EQ(core.CurrentState, "Initializing");
    // The start is not finished within OnStarted; it needs the engine to run before the state can
    // move on from "Initializing".
    engine->Run(2);
    core.CheckOnlineServicesState();
    EXPECT_EQ(core.CurrentState, "Initialized");
    EXPECT_TRUE(graphs.events.empty()) << "a good start raises nothing";
    EXPECT_EQ(local.environments(), std::vector<std::string>{"staging"});

    // Set after the first start has succeeded, so only the second coreinit meets the failure. It
    // gets its own recorder, which keeps its event apart from the first one's.
    local.SetFailure("no network");
    RecordingGraphs failing;
    coreinit again(*carrier, failing);
    again.OnStarted();
    engine->Run(2);
    EXPECT_EQ(failing.events, (RaisedList{{"OnlineServicesError", {}}}));
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "[coreinit] The online services could not start: no network"));
}

TEST_F(ServicesStart, WithoutServicesTheStartFails) {
    RecordingGraphs graphs;
    coreinit core(*carrier, graphs);
    core.OnStarted();
    // No engine run is needed here: without the service the event is raised within OnStarted
    // itself.
    EXPECT_EQ(graphs.events, (RaisedList{{"OnlineServicesError", {}}}));
    core.GetAdsGoingCore();
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "[coreinit] The advertising service could not start: the platform has none."));
}

TEST_F(ServicesStart, AdvertisementsEndInTheirEvents) {
    auto& ads = engine->AddService<platform::Advertising>();
    auto& local = static_cast<platform::LocalAdvertising&>(ads.backend());
    // Two recorders, so that events of coreinit cannot be mistaken for those of the ads manager.
    RecordingGraphs coreGraphs, graphs;
    coreinit core(*carrier, coreGraphs);
    TheAdsManager manager(*engine, graphs);
    manager.GetAdsGoing();

    // The manager is ready but the service is not: it starts only with GetAdsGoingCore below. The
    // caller still gets a closing event, so a graph waiting for one is not left hanging.
    manager.ShowRewardedAd();
    engine->Run(1);
    EXPECT_EQ(graphs.events, (RaisedList{{"RewardClosed", {}}})) << "nothing is shown before the service starts";
    EXPECT_EQ(local.rewardedShown(), 0);

    core.GetAdsGoingCore();
    ASSERT_TRUE(local.initialized());
    struct Case {
        bool rewarded, watched;
        const char* event;
    };
    // Only a rewarded advertisement depends on being watched to the end: watched gives
    // "RewardCompleted", broken off gives "RewardClosed". An interstitial ends in "InterClosed".
    for (const Case& c : {Case{false, true, "InterClosed"}, Case{true, true, "RewardCompleted"}, Case{true, false, "RewardClosed"}}) {
        SCOPED_TRACE(c.event);
        graphs.events.clear();
        local.SetWatchedToEnd(c.watched);
        c.rewarded ? manager.ShowRewardedAd() : manager.ShowInterAd();
        EXPECT_TRUE(graphs.events.empty()) << "only when the advertisement ends";
        engine->Run(1);
        EXPECT_EQ(graphs.events, (RaisedList{{c.event, {}}}));
    }
    // One interstitial and two rewarded ones from the loop; the request made before the service
    // started is not counted.
    EXPECT_EQ(local.interstitialsShown(), 1);
    EXPECT_EQ(local.rewardedShown(), 2);

    // A manager gone before its advertisement ends hears nothing.
    RecordingGraphs goneGraphs;
    // On the heap so that it can be destroyed between the request and the engine run that ends the
    // advertisement. The recorder is declared first and outlives it.
    auto gone = std::make_unique<TheAdsManager>(*engine, goneGraphs);
    gone->ShowInterAd();
    gone.reset();
    engine->Run(1);
    EXPECT_TRUE(goneGraphs.events.empty());
}

class GoldStore : public ScriptedData {};

TEST_F(GoldStore, OffersOutOfRangeAreDroppedAndAFailureKeepsTheList) {
    RecordingGraphs graphs;
    // One store goes through all the cases, so each starts from what the one before left behind.
    // Changing their order changes the expected totals and ids.
    storeconfig store(*web, *carrier, graphs);
    struct Case {
        const char* name;
        std::optional<std::string> reply;  // none: refused
        const char* event;
        int32_t total;
        std::vector<int32_t> ids;  // the first entries of StoreItemId
        bool refreshed;
    };
    // Eleven good offers with ids 1 to 11. The last two share location 9, which keeps the eleventh
    // in range, so it is dropped for its number and not for its place.
    const std::string eleven = "STROK^11^1|1|0*2|1|1*3|1|2*4|1|3*5|1|4*6|1|5*7|1|6*8|1|7*9|1|8*10|1|9*11|1|9";
    // Entries past the total keep old values: after a count of 0 the ids are still 74, 109, 122,
    // and a single good offer then overwrites just the first, giving 77, 109. Failed replies leave
    // the total at 10 as well as the ids.
    const Case cases[] = {
        {"refused", std::nullopt, "GoldStoreError", 0, {0, 0}, false},
        {"three offers", std::string("STROK^3^74|10|0*109|10|1*122|40|2"), "GoldStoreReady", 3, {74, 109, 122}, true},
        {"a count of 0", std::string("STROK^0"), "GoldStoreReady", 0, {74, 109, 122}, true},
        {"ids, prices and places out of range", std::string("STROK^4^350|1|0*0|1|1*5|-1|2*6|2|10"), "GoldStoreReady", 0,
         {74, 109, 122}, true},
        {"one good among bad", std::string("STROK^3^-4|1|0*77|5|3*9|1|-1"), "GoldStoreReady", 1, {77, 109}, true},
        {"eleven offers", eleven, "GoldStoreReady", 10, {1, 2, 3}, true},
        {"another word", std::string("STRNO^1^5|5|5"), "GoldStoreError", 10, {1, 2, 3}, true},
        {"a count past the records", std::string("STROK^4^5|5|5"), "GoldStoreError", 10, {1, 2, 3}, true},
        {"a record that is not numbers", std::string("STROK^1^a|b|c"), "GoldStoreError", 10, {1, 2, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply) {
            scripted->SetReply(Url(store.ServerUrl), *c.reply);
        } else {
            // A connection that fails before any HTTP status, hence the 0, as opposed to a reply
            // that arrives but cannot be read.
            scripted->SetReply(Url(store.ServerUrl),
                               platform::ScriptedWebBackend::Reply{platform::WebResult::ConnectionError, 0, "", "refused"});
        }
        graphs.events.clear();
        store.GetStoreData();
        ASSERT_TRUE(Settle());
        EXPECT_EQ(graphs.events, (RaisedList{{c.event, {}}})) << "one event, however it failed";
        const bool failed = std::string(c.event) == "GoldStoreError";
        EXPECT_EQ(store.DataProcessingError, failed);
        // The two causes exclude each other: no reply sets NetworkError, an unusable reply sets
        // DataReadError. DataProcessingError is set for both and has to be cleared again by the
        // next good reply.
        EXPECT_EQ(store.NetworkError, !c.reply);
        EXPECT_EQ(store.DataReadError, failed && c.reply.has_value());
        EXPECT_EQ(store.TotalItems, c.total);
        EXPECT_EQ(std::vector<int32_t>(store.StoreItemId.begin(), store.StoreItemId.begin() + static_cast<long>(c.ids.size())), c.ids);
        // Stays true once a good reply has come, even when later ones fail.
        EXPECT_EQ(store.StoreRefreshed, c.refreshed);
        // The array keeps its 10 entries whatever the total, so readers have to go by TotalItems.
        EXPECT_EQ(store.StoreItemId.size(), 10u);
    }
    // The tenth offer, "10|1|9", filled the last entry, and the failing cases after it left it
    // there.
    EXPECT_EQ(store.StoreLocation[9], 9);
}

TEST(PictureChecks, KindWholenessAndSizeBeforeDecoding) {
    const std::vector<uint8_t> jpeg = Bytes(gameserver::TutorialPictures()[0]);
    const std::vector<uint8_t> png = FileBytes(std::string(NYX_SOURCE_ROOT) + "/game/content/models/textures/mage.png");
    ASSERT_FALSE(png.empty());
    std::string why;
    auto j = InspectPicture(jpeg, {}, why);
    ASSERT_TRUE(j) << why;
    EXPECT_EQ(j->kind, PictureKind::Jpeg);
    EXPECT_EQ(j->width, 16);
    EXPECT_EQ(j->height, 12);
    auto p = InspectPicture(png, {}, why);
    ASSERT_TRUE(p) << why;
    EXPECT_EQ(p->kind, PictureKind::Png);

    // Takes its bytes by value, so the picture it shortens stays whole for the other cases.
    auto cut = [](std::vector<uint8_t> b, std::size_t n) {
        b.resize(n);
        return b;
    };
    auto withJpegSize = [&](uint16_t w, uint16_t h) {
        std::vector<uint8_t> b = jpeg;
        // Looks for the baseline frame header, marker ff c0, beginning after the two-byte start
        // marker. Two length bytes and one precision byte follow it, so the height is at offset 5
        // and the width at offset 7, high byte first: a width of 4096 is written as 10 00. Only
        // the header changes, the image data does not.
        for (std::size_t i = 2; i + 9 < b.size(); ++i) {
            if (b[i] == 0xff && b[i + 1] == 0xc0) {
                b[i + 5] = static_cast<uint8_t>(h >> 8);
                b[i + 6] = static_cast<uint8_t>(h);
                b[i + 7] = static_cast<uint8_t>(w >> 8);
                b[i + 8] = static_cast<uint8_t>(w);
                break;
            }
        }
        return b;
    };
    struct Bad {
        const char* name;
        std::vector<uint8_t> bytes;
        PictureLimits limits;
        const char* why;
    };
    // Three bytes are enough to be recognised as a JPEG, so that case fails for being cut off and
    // not for its kind. The size cases are whole files whose header alone is out of bounds.
    const Bad bad[] = {
        {"empty", {}, {}, "not a PNG or JPEG file"},
        {"text", Bytes("<html>not found</html>"), {}, "not a PNG or JPEG file"},
        {"half a JPEG", cut(jpeg, jpeg.size() / 2), {}, "the JPEG file is cut off"},
        {"half a PNG", cut(png, png.size() / 2), {}, "the PNG file is cut off"},
        {"a JPEG start alone", cut(jpeg, 3), {}, "the JPEG file is cut off"},
        {"too many bytes", jpeg, {100, 2048}, "the picture is larger than 100 bytes"},
        {"too wide", withJpegSize(4096, 12), {}, "the picture's size 4096 x 12 is outside 1 to 2048"},
        {"no height", withJpegSize(16, 0), {}, "the picture's size 16 x 0 is outside 1 to 2048"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(InspectPicture(b.bytes, b.limits, why)) << b.name;
        // The reason is compared too, since a picture refused by the wrong check would otherwise
        // pass unnoticed.
        EXPECT_EQ(why, b.why) << b.name;
    }
}

class TutorialPictures : public ServerData {
protected:
    // Ends in a slash because the picture names are appended directly, as in "content/" and
    // "p1.jpg".
    std::string Host() const { return server->baseUrl() + "content/"; }
    void LoadAll(RemoteContent& content, std::initializer_list<int32_t> indexes) {
        // Starts all the loads before waiting, so they are under way together and may finish in
        // any order. The assertion below returns from this helper only, not from the test that
        // called it.
        for (int32_t i : indexes) content.TryLoadImage(i);
        ASSERT_TRUE(Settle());
    }
};

TEST_F(TutorialPictures, SixPicturesMakeTheTutorialReady) {
    RecordingGraphs graphs;
    RemoteContent content(*web, *carrier, graphs, Host());
    EXPECT_EQ(content.uno, Host() + "p1.jpg");
    EXPECT_EQ(content.seis, Host() + "p6.jpg");
    LoadAll(content, {4, 2, 6});
    // Seven loads in all, out of order and with picture 2 repeated after it has already arrived.
    LoadAll(content, {1, 5, 3, 2});
    EXPECT_EQ(content.ImagesProcessed, 6) << "picture 2 asked twice counts once";
    EXPECT_EQ(content.ImageCount, 6);
    EXPECT_TRUE(content.TutorialReady);
    EXPECT_TRUE(graphs.events.empty());
    ASSERT_TRUE(content.texc);
    ASSERT_TRUE(content.texc->pixels());
    EXPECT_EQ(content.texc->pixels()->width, 16);
    EXPECT_EQ(content.texc->pixels()->height, 12);
    EXPECT_FALSE(content.texzero) << "the authored pictures are left alone";
    // Indexes run from 1 to 6; those on either side are ignored and not counted as processed.
    content.TryLoadImage(7);
    content.TryLoadImage(0);
    EXPECT_EQ(content.ImagesProcessed, 6);
}

TEST_F(TutorialPictures, OneFailureKeepsTheTutorialBack) {
    RecordingGraphs graphs;
    RemoteContent content(*web, *carrier, graphs, Host());
    content.cuatro = Host() + "p9.jpg";  // the host has no such picture
    LoadAll(content, {1, 2, 3, 4});
    LoadAll(content, {5, 6});
    EXPECT_EQ(graphs.events, (RaisedList{{"TutorialNotReady", {}}}));
    // ImagesProcessed counts failures too, while ImageCount holds only the pictures that arrived:
    // 6 against 5. Readiness depends on the latter.
    EXPECT_EQ(content.ImagesProcessed, 6);
    EXPECT_EQ(content.ImageCount, 5);
    EXPECT_FALSE(content.TutorialReady);
    EXPECT_FALSE(content.texd);

    // A picture that came in its own time, on a second try, completes it.
    content.cuatro = Host() + "p4.jpg";
    LoadAll(content, {4});
    EXPECT_TRUE(content.TutorialReady);
}

TEST_F(TutorialPictures, OnlyHttpsAndOnlyPictures) {
    RecordingGraphs graphs;
    // Same host, port and path as Host(), but with http, so the scheme is what gets it refused.
    RemoteContent plain(*web, *carrier, graphs, "http://127.0.0.1:" + std::to_string(server->port()) + "/content/");
    LoadAll(plain, {1});
    EXPECT_EQ(graphs.events, (RaisedList{{"TutorialNotReady", {}}}));
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                              "[RemoteContent] Picture 1 could not be loaded: only https addresses are fetched."));
    // A load refused for its address still counts as processed, and the event comes with this
    // first failure, without waiting for the other five pictures.
    EXPECT_EQ(plain.ImagesProcessed, 1);

    // The data script's reply is text, not a picture: refused before any decoder sees it.
    RecordingGraphs textGraphs;
    RemoteContent text(*web, *carrier, textGraphs, Host());
    text.dos = server->baseUrl() + "indexd.php?op=1";
    LoadAll(text, {2});
    EXPECT_EQ(textGraphs.events, (RaisedList{{"TutorialNotReady", {}}}));
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "[RemoteContent] Picture 2 could not be loaded: not a PNG or JPEG file."));

    // A picture larger than allowed, however whole.
    RecordingGraphs bigGraphs;
    // The same host serves picture 3 under the default limits; here the 200-byte limit refuses it.
    RemoteContent small(*web, *carrier, bigGraphs, Host(), PictureLimits{200, 2048});
    LoadAll(small, {3});
    EXPECT_EQ(bigGraphs.events, (RaisedList{{"TutorialNotReady", {}}}));
}

class DeveloperAids : public ServerData {
protected:
    DeveloperSettings On() const { return {true, server->baseUrl() + "mkh/logx.php"}; }
};

TEST_F(DeveloperAids, OffUnlessTheSettingTurnsThemOn) {
    // Built without settings, which leaves the aids off.
    devutils off(*web, *carrier, *caches);
    caches->Save("DataVersion", int32_t{5});
    off.LogGameData();
    off.ResetSavedVersions(6);
    EXPECT_EQ(web->inFlight(), 0u) << "nothing is uploaded";
    EXPECT_FALSE(engine->quitRequested());
    // Type 6 would wipe the cache files if the aids were on, so the 5 saved above shows that
    // nothing was touched.
    EXPECT_EQ(caches->Read<int32_t>("DataVersion"), 5);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "[devutils] The developer aids are off: the tile layout is not uploaded."));
}

TEST_F(DeveloperAids, TheTileLayoutGoesToTheDevelopmentLog) {
    devutils dev(*web, *carrier, *caches, On());
    dev.PlayerID = 3;
    dev.DungeonID = 7;
    dev.DungeonSeed = -12;
    dev.DungeonString = "4|5|5";
    dev.UserTiles[0] = 11;
    // Index 0 above and 999 here are the two ends of the 1000 entries, so a list that stopped
    // early would lose the 42.
    dev.PosX[999] = 42;
    dev.LogGameData();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Received: LOGGED"));
    EXPECT_EQ(dev.TilesString.substr(0, 5), "11|0|");
    EXPECT_EQ(dev.TilesX.substr(dev.TilesX.size() - 4), "0|42") << "a bar between entries, none at the end";
    // 1000 zeros and the 999 bars between them.
    EXPECT_EQ(dev.TilesZ.size(), 1999u);

    server->SetFault(gameserver::RequestKind::DevLog, gameserver::Fault::Status500);
    dev.LogGameData();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, ": HTTP Error: HTTP/1.1 500"));

    // Plain http leaves the machine only to the loopback address.
    dev.logurl = "http://dev.example/mkh/logx.php";
    dev.LogGameData();
    // Checked without settling first: the address is refused before a request is made, and the
    // earlier uploads have already finished.
    EXPECT_EQ(web->inFlight(), 0u);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Error, "[devutils] The tile layout goes only over https or to the loopback "
                                                         "address, not to http://dev.example/mkh/logx.php."));
}

TEST_F(DeveloperAids, ResettingTheVersionsQuits) {
    struct Case {
        int32_t type;
        std::vector<const char*> zeroed;
    };
    const char* keys[] = {"DataVersion", "DungeonsVersion", "ItemsVersion", "ActorsVersion", "MessageId"};
    // Types 0 and 7 reset nothing, 2 and 4 reset one version each, and 5 resets all five keys.
    const Case cases[] = {
        {0, {}},
        {2, {"DungeonsVersion"}},
        {4, {"ActorsVersion"}},
        {5, {"DataVersion", "DungeonsVersion", "ItemsVersion", "ActorsVersion", "MessageId"}},
        {7, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A run quits once: each case has an engine of its own.
        engine.reset();
        engine = std::make_unique<platform::Engine>();
        engine->CreateScene("Test", 0);
        // The old service and carrier went with the old engine, so both pointers have to be set
        // anew before anything uses them.
        web = &engine->AddService<platform::WebRequests>(platform::WebSettings{});
        carrier = engine->CreateObject("Dev")->AddComponent<Carrier>();
        // A 9 in every key removes the zeros left by the case before and makes an untouched key
        // tell apart from a reset one.
        for (const char* k : keys) caches->Save(k, int32_t{9});
        devutils dev(*web, *carrier, *caches, On());
        dev.ResetSavedVersions(c.type);
        EXPECT_TRUE(engine->quitRequested()) << "quits whatever the type";
        for (const char* k : keys) {
            // Compared as strings, because two equal literals need not share one address.
            const bool zero = std::find_if(c.zeroed.begin(), c.zeroed.end(), [&](const char* z) { return std::string(z) == k; }) != c.zeroed.end();
            EXPECT_EQ(caches->Read<int32_t>(k), zero ? 0 : 9) << k;
        }
    }
    // The wipe takes all four of the game's files.
    for (const char* f : {kTableCacheFile, kVideoSettingsFile, kRuntimeSettingsFile}) caches->Save("x", int32_t{1}, f);
    devutils dev(*web, *carrier, *caches, On());
    // Type 6 deletes the files themselves, where type 5 only writes zeros into the version keys.
    dev.ResetSavedVersions(6);
    for (const char* f : {kDefaultCacheFile, kTableCacheFile, kVideoSettingsFile, kRuntimeSettingsFile}) {
        EXPECT_FALSE(std::filesystem::exists(caches->directory() + "/" + f)) << f;
    }
}

}  // namespace
