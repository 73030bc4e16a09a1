/*
 * Drives logindata through its requests and checks what it leaves behind: events on the recorded
 * graphs, its own fields and the cache files. A test first picks the local server or scripted
 * replies, then calls MakeLogin, which needs the web service to exist. Answers arrive while engine
 * frames are stepped, so a call is followed by HearEvents or Settle before its results are read.
 * HearEvents waits for a total, so the count includes earlier events unless the test has cleared
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/data/InputValidations.h"
#include "game/data/LoginData.h"
#include "platform/device/LinkOpener.h"
#include "platform/graph/GraphObject.h"
#include "tests/game/data/DataFixture.h"

using namespace murkhall::data;
using datatest::Events;
using datatest::kDevice;

namespace {

class LoginDataTest : public datatest::ChosenData {
protected:
    // Replaces login with a fresh one built on the present web service and caches, so it is called
    // again when a test reopens the caches and goes on using login. The last page address is plain
    // http on purpose: the page test needs one that is refused.
    void MakeLogin() {
        login = std::make_unique<logindata>(*web, *carrier, *caches, graphs, kDevice,
                                            MakerPages{"https://maker.test/tos", "https://maker.test/privacy",
                                                       "https://maker.test/data", "https://store.test/murkhall",
                                                       "http://maker.test/"});
    }
    // Creates the player on the local server as a first start does; its id comes back.
    int32_t CreateThroughLogin(const char* name) {
        login->playername = name;
        login->playerClass = 1;
        // The wait is for one event more than are already recorded, so the helper also works in
        // the middle of a test.
        const std::size_t before = graphs.events.size();
        login->PlayerCreation();
        // A fatal ASSERT cannot be used in a function that returns a value. If the wait fails, the
        // test is marked failed and the present playerid is still returned.
        EXPECT_TRUE(HearEvents(graphs, before + 1));
        return login->playerid;
    }
    std::unique_ptr<logindata> login;
};

TEST_F(LoginDataTest, AVersionCheckBindsTheDeviceAndHandsTheVersionsToTheGraphs) {
    UseLocalServer();
    MakeLogin();
    // The saved identifier has to equal the live one before a check is sent; the next test shows
    // the refusal when it does not.
    login->thedui = kDevice.id;
    login->GetServerVersion();
    EXPECT_EQ(login->CheckMode, 1);
    ASSERT_TRUE(HearEvents(graphs, 1));
    EXPECT_EQ(Names(graphs), Events{"CheckVersions 0"});
    // The local server's reply: "3|4|2|2|1|1|0|WELCOME|The lanterns ...||5|-|10|20|30|40|50".
    EXPECT_EQ(login->AppVersion, 3);
    EXPECT_EQ(login->DataVersion, 4);
    EXPECT_EQ(login->DungeonsVersion, 2);
    EXPECT_EQ(login->ItemsVersion, 2);
    EXPECT_EQ(login->ActorsVersion, 1);
    EXPECT_EQ(login->MessageId, 1);
    EXPECT_EQ(login->MessageTitle, "WELCOME");
    // The image is the empty piece 9, between the two adjoining bars. Splitting must keep it: if
    // it were dropped, the 5 would move from piece 10 to piece 9 and the count would be 16 instead
    // of 17.
    EXPECT_EQ(login->MessageImage, "");
    EXPECT_EQ(login->HerChance, 5);
    EXPECT_EQ(login->ValueOne, 10) << "piece 11 is skipped whatever it holds";
    EXPECT_EQ(login->ValueFive, 50);
    EXPECT_EQ(login->ServerRawStream.size(), 17u);
    EXPECT_EQ(graphs.app["HeroChance"], 5);
    EXPECT_TRUE(graphs.scene.empty()) << "with LoadCheck the graphs compare the versions themselves";

    // The tuning values are kept at once; the versions only when the graphs say so.
    EXPECT_EQ(caches->ReadOr<int32_t>("HeroChance", 0), 5);
    EXPECT_EQ(caches->ReadOr<int32_t>("ValueFour", 0), 40);
    // HeroChance is in the cache by now while ItemsVersion is not. Only the StoreVersions call
    // below writes the versions.
    EXPECT_FALSE(caches->HasKey("ItemsVersion"));
    login->StoreVersions();
    // A new cache object has to load the file, so the reads below prove that StoreVersions reached
    // storage.
    ReopenCaches();
    EXPECT_EQ(caches->ReadOr<int32_t>("DataVersion", 0), 4);
    EXPECT_EQ(caches->ReadOr<int32_t>("ItemsVersion", 0), 2);
    EXPECT_EQ(caches->ReadOr<int32_t>("MessageId", 0), 1);
}

TEST_F(LoginDataTest, AnAccountOfAnotherDeviceIsNeverOffered) {
    UseLocalServer();
    MakeLogin();
    login->GetServerVersion();  // thedui empty: no cache yet
    // The refusal is raised inside the call itself, so no frame is stepped before the event is
    // checked.
    EXPECT_EQ(Names(graphs), Events{"AuthError"});
    EXPECT_EQ(web->inFlight(), 0u) << "no request is sent";
    login->thedui = "a device from another cache";
    login->GetServerVersion();
    EXPECT_EQ(web->inFlight(), 0u);
    // Stepping frames gives a wrongly sent request the chance to show itself as a third event.
    Frames(3);
    // The inner parentheses keep the comma inside the braces from being taken as a separator of
    // macro arguments.
    EXPECT_EQ(Names(graphs), (Events{"AuthError", "AuthError"}));
}

TEST_F(LoginDataTest, WithoutLoadCheckTheVersionsGoToTheSceneAndNoDeviceIsCompared) {
    UseScriptedReplies();
    // The first piece, 7, is the app version, and 8 to 12 are the data, dungeon, item, actor and
    // message numbers expected in the scene further down.
    Reply("indexs.php?op=1", "7|8|9|10|11|12|1|T|M|I|3|x|1|2|3|4|5");
    MakeLogin();
    login->LoadCheck = false;
    login->thedui = "saved elsewhere";
    login->GetServerVersion();
    ASSERT_TRUE(HearEvents(graphs, 1));
    EXPECT_EQ(Names(graphs), Events{"ServerCheckDone"});
    EXPECT_EQ(scripted->started()[0]->form().Value("chk"), "0");
    EXPECT_EQ(scripted->started()[0]->form().Value("dui"), "saved elsewhere") << "the saved id, not the live one";
    EXPECT_EQ(login->CheckMode, 0);
    // The whole map is compared, so an extra variable fails too: the app version 7 and the tuning
    // values must not turn up in the scene.
    EXPECT_EQ(graphs.scene, (std::map<std::string, int32_t>{{"DataVersion", 8}, {"DungeonsVersion", 9},
                                                            {"ItemsVersion", 10}, {"ActorsVersion", 11},
                                                            {"ServerMessageId", 12}}));
}

TEST_F(LoginDataTest, TheServerRefusesAPlayerFromAnotherDevice) {
    UseLocalServer();
    MakeLogin();
    ASSERT_EQ(CreateThroughLogin("KEEPER"), 1);
    // Drops the creation event, so the waits below count only the answers to version checks.
    graphs.events.clear();
    // The same player id, checked from a cache whose device is this one but not the player's.
    login->thedui = kDevice.id;
    login->playerid = 1;
    server->ClearFaults();
    {
        // The server knows player 1 under this device; another device's check is refused.
        auto other = std::make_unique<logindata>(*web, *carrier, *caches, graphs, DeviceIdentity{"intruder", "", "", ""});
        // The saved identifier matches this object's own device, so the local comparison passes
        // and the refusal has to come from the server, which knows player 1 under another device.
        other->thedui = "intruder";
        other->playerid = 1;
        other->GetServerVersion();
        ASSERT_TRUE(HearEvents(graphs, 1));
        EXPECT_EQ(Names(graphs), Events{"AuthError"});
        EXPECT_TRUE(other->AuthError);
        // A refusal sets AuthError together with DataProcessingError but leaves NetworkError
        // clear, since the exchange itself worked.
        EXPECT_TRUE(other->DataProcessingError);
        EXPECT_FALSE(other->NetworkError);
        EXPECT_EQ(other->DataVersion, 0) << "a refusal stores nothing";
    }
    login->GetServerVersion();
    // The intruder's AuthError is still in the list, so this check's answer is the second event.
    ASSERT_TRUE(HearEvents(graphs, 2));
    EXPECT_EQ(Names(graphs)[1], "CheckVersions 0");
}

TEST_F(LoginDataTest, AFailedCheckIsReportedOnceAndTheNextOneStartsClear) {
    UseLocalServer();
    MakeLogin();
    login->thedui = kDevice.id;
    // A value the server does not send, so it can be told whether the failed check overwrote it.
    login->DataVersion = 77;
    server->SetFault(gameserver::RequestKind::Version, gameserver::Fault::Status500);
    login->GetServerVersion();
    ASSERT_TRUE(HearEvents(graphs, 1));
    EXPECT_TRUE(login->NetworkError);
    EXPECT_TRUE(login->DataProcessingError);
    EXPECT_FALSE(login->lastTransportError().empty());
    EXPECT_EQ(login->DataVersion, 77) << "a failed check keeps the last values";
    // More frames after the first report would bring out a second one for the same failure.
    Frames(5);
    EXPECT_EQ(Names(graphs), Events{"CheckError"});

    server->ClearFaults();
    login->GetServerVersion();
    // Read before any frame is stepped: the flag is cleared when the check starts, not when its
    // answer arrives.
    EXPECT_FALSE(login->NetworkError) << "each check starts with the flags clear";
    ASSERT_TRUE(HearEvents(graphs, 2));
    EXPECT_EQ(Names(graphs), (Events{"CheckError", "CheckVersions 0"}));
    EXPECT_FALSE(login->DataProcessingError);
    EXPECT_TRUE(login->lastTransportError().empty());
}

// Replies that reach the client whole but do not read: nothing of them is taken.
TEST_F(LoginDataTest, RepliesThatDoNotReadAreGenericErrors) {
    UseScriptedReplies();
    MakeLogin();
    login->thedui = kDevice.id;
    login->DataVersion = 5;
    // Each body fails at a different point. The fourth has sixteen readable pieces and fails on
    // the last, since 99999999999 is above the int32_t limit of 2147483647. Three of the bodies
    // offer 2 as the data version, so DataVersion staying at 5 shows that a reply is taken whole
    // or not at all.
    const char* bodies[] = {
        "",
        "1|2|3",                                  // pieces missing
        "1|2|3|4|5|6|7|T|M|I|x|-|1|2|3|4|5",      // the hero chance is not a number
        "1|2|3|4|5|6|7|T|M|I|3|-|1|2|3|4|99999999999",
        "errsvr",                                 // the refusal word is compared exactly
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        // login is reused for each body, so the list is emptied to make the wait below stand for
        // this reply and not the one before.
        graphs.events.clear();
        Reply("indexs.php?op=1", body);
        login->GetServerVersion();
        ASSERT_TRUE(HearEvents(graphs, 1));
        EXPECT_EQ(Names(graphs), Events{"GenericError"});
        EXPECT_TRUE(login->DataProcessingError);
        EXPECT_FALSE(login->NetworkError);
        EXPECT_FALSE(login->AuthError);
        EXPECT_EQ(login->DataVersion, 5);
    }
}

TEST_F(LoginDataTest, PlayerCreationAnswers) {
    UseLocalServer();
    MakeLogin();
    EXPECT_EQ(CreateThroughLogin("LAMP LIGHTER"), 1);
    EXPECT_EQ(Names(graphs), Events{"UpdatePlayerId"});
    EXPECT_EQ(login->CommonData, (std::vector<std::string>{"POK", "1"}));

    // The name is taken (from another device), then a name the server refuses.
    auto other = std::make_unique<logindata>(*web, *carrier, *caches, graphs, DeviceIdentity{"second", "m", "n", "o"});
    // Another device asks for the same name, so the server has to refuse it for the name alone.
    // This object's playerid stays 0 because no player was created for it.
    other->playername = "LAMP LIGHTER";
    other->playerClass = 2;
    other->PlayerCreation();
    ASSERT_TRUE(HearEvents(graphs, 2));
    EXPECT_EQ(Names(graphs)[1], "DuplicatedPlayer");
    EXPECT_EQ(other->playerid, 0);
    other->playername = "lower case";
    other->PlayerCreation();
    ASSERT_TRUE(HearEvents(graphs, 3));
    EXPECT_EQ(Names(graphs)[2], "GenericError");
    // CommonData holds the pieces of a refused reply as well. ERRACC has no bar, so it is a single
    // piece.
    EXPECT_EQ(other->CommonData, (std::vector<std::string>{"ERRACC"}));
}

TEST_F(LoginDataTest, ACreationReplyIsReadByItsFirstPiece) {
    UseScriptedReplies();
    MakeLogin();
    struct Case {
        const char* body;
        const char* event;
        int32_t playerId;
    };
    // The first piece decides the branch, and only POK goes on to read a second one. POK|42|and
    // more|text gives id 42, while POK|0, POK|x and a bare POK end as GenericError with the id
    // left at 0.
    const Case cases[] = {
        {"POK|42|and more|text", "UpdatePlayerId", 42},  // pieces after the second are ignored
        {"POK|0", "GenericError", 0},                    // no player has id 0
        {"POK|x", "GenericError", 0},
        {"POK", "GenericError", 0},
        {"ERRPLAY|1", "DuplicatedPlayer", 0},
        {"ERRACC", "GenericError", 0},
        {"WHAT", "GenericError", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        graphs.events.clear();
        // Without this reset, the 42 stored by the first case would still be there when a later
        // case expects 0.
        login->playerid = 0;
        Reply("indexp.php?op=1", c.body);
        login->PlayerCreation();
        ASSERT_TRUE(HearEvents(graphs, 1));
        EXPECT_EQ(Names(graphs), Events{c.event});
        EXPECT_EQ(login->playerid, c.playerId);
    }
    // The first of the requests sent by the loop. The test sets no playername, and the form then
    // carries NA as the name.
    const platform::WebForm& form = scripted->started()[0]->form();
    EXPECT_EQ(form.Value("pna"), "NA");
    EXPECT_EQ(form.Value("dui"), kDevice.id) << "the live identifier";
    EXPECT_EQ(form.Value("dos"), kDevice.os);
}

TEST_F(LoginDataTest, CheckInAndConnectivityCheck) {
    UseLocalServer();
    MakeLogin();
    std::vector<std::string> problems;
    // A small graph on another object listens for the completion event and sets Heard, so the test
    // can see that the event reaches the object passed to DoCommCheck.
    auto program = platform::ReadGraphProgram(
        R"({ "events": { "CommCheckCompleted": [ { "set": "object.Heard", "value": true } ] } })", "caller.json",
        problems);
    ASSERT_TRUE(program);
    auto* caller = engine->CreateObject("Title Screen")->AddComponent<platform::GraphObject>();
    caller->SetProgram(std::make_shared<platform::GraphProgram>(std::move(*program)));
    // Heard may not be set yet or may hold another kind, in which case Get gives a null pointer;
    // the pointer is tested before the value.
    auto heard = [&] {
        const platform::Variant v = caller->GetVariable(platform::GraphScope::Object, "Heard");
        const bool* b = v.Get<bool>();
        return b && *b;
    };

    login->PlayerCheckIn();
    login->DoCommCheck(&caller->gameObject());
    ASSERT_TRUE(testsupport::StepUntil(*engine, heard));
    // heard only covers the connectivity check. The check-in runs beside it and may still be in
    // flight, so the log is read after both have ended.
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(graphs.appBools["CommCheck"]);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Received: CHECKED IN"));
    EXPECT_TRUE(graphs.events.empty()) << "both are heard elsewhere than on logindata's own graph";

    // Heard is still true from the first round, and without this the next wait would end at once.
    caller->SetVariable(platform::GraphScope::Object, "Heard", platform::Variant(false));
    web->SetBaseUrl(testsupport::RefusingBaseUrl());
    login->PlayerCheckIn();
    login->DoCommCheck(&caller->gameObject());
    ASSERT_TRUE(testsupport::StepUntil(*engine, heard)) << "a failed check still completes";
    ASSERT_TRUE(Settle());
    EXPECT_FALSE(graphs.appBools["CommCheck"]);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "There is an error"));

    // A caller gone before the answer is simply not told.
    login->DoCommCheck(&caller->gameObject());
    // The object goes while the request is still in flight, so the answer finds its target gone.
    // Settle then steps past that answer.
    engine->DestroyNow(&caller->gameObject());
    ASSERT_TRUE(Settle());
}

TEST_F(LoginDataTest, ResetsZeroTheirVersionsAndTheWipeTakesEveryFile) {
    UseScriptedReplies();
    MakeLogin();
    // Puts 3 in each version key, a value that neither a reset (0) nor a missing key (-1) can
    // produce.
    auto seed = [&] {
        for (const char* key : {"DataVersion", "DungeonsVersion", "ItemsVersion", "ActorsVersion", "MessageId"}) {
            caches->Save(key, int32_t{3});
        }
    };
    auto versions = [&] {
        std::vector<int32_t> v;
        for (const char* key : {"DataVersion", "DungeonsVersion", "ItemsVersion", "ActorsVersion", "MessageId"}) {
            // The inner -1 stands for a missing key, the outer one for a file that cannot be read.
            v.push_back(caches->ReadOr<int32_t>(key, -1).value_or(-1));
        }
        return v;
    };
    struct Case {
        int32_t type;
        std::vector<int32_t> after;
    };
    // Types 1 to 4 zero one version each, in the order of the keys above, and 5 zeroes these four
    // and MessageId. Types 0 and 7 change nothing.
    const Case cases[] = {
        {1, {0, 3, 3, 3, 3}}, {2, {3, 0, 3, 3, 3}}, {3, {3, 3, 0, 3, 3}}, {4, {3, 3, 3, 0, 3}},
        {5, {0, 0, 0, 0, 0}}, {0, {3, 3, 3, 3, 3}}, {7, {3, 3, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        seed();
        login->ResetSavedVersions(c.type);
        // The reset is checked from storage, and login is then rebuilt on the new cache object
        // before the next case uses it.
        ReopenCaches();
        MakeLogin();
        EXPECT_EQ(versions(), c.after) << "type " << c.type;
    }

    namespace fs = std::filesystem;
    // Makes sure the other three files exist as well, so their absence after the wipe means
    // something.
    caches->Save("ItemUID", std::vector<int32_t>(350, 0), kTableCacheFile);
    for (const char* other : {kVideoSettingsFile, kRuntimeSettingsFile}) caches->Save("x", int32_t{1}, other);
    for (const char* file : {kDefaultCacheFile, kTableCacheFile, kVideoSettingsFile, kRuntimeSettingsFile}) {
        ASSERT_TRUE(fs::exists(fs::path(CacheDir()) / file)) << file;
    }
    login->ResetSavedVersions(6);
    EXPECT_TRUE(log->Contains(platform::LogLevel::Info, "Wiping out the Data"));
    for (const char* file : {kDefaultCacheFile, kTableCacheFile, kVideoSettingsFile, kRuntimeSettingsFile}) {
        EXPECT_FALSE(fs::exists(fs::path(CacheDir()) / file)) << file;
    }
    // The wipe gives -1 where type 5 gives 0: the keys are gone, not set to zero.
    EXPECT_EQ(versions(), (std::vector<int32_t>{-1, -1, -1, -1, -1}));
}

TEST_F(LoginDataTest, TheMakersPagesOpenOnlyOverHttps) {
    UseScriptedReplies();
    MakeLogin();
    // No LinkOpener has been added to the engine yet, so the call only logs a warning.
    login->OpenMainSite();
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning, "[logindata] No web pages can be opened here."));
    auto& links = engine->AddService<platform::LinkOpener>(true);
    login->openTos();
    login->openPrivacy();
    login->openGdrp();
    login->UpdateGame();
    login->OpenMainSite();  // a plain http address is refused
    // Five pages were asked for and four are listed; the refused http address leaves no entry.
    EXPECT_EQ(links.opened(), (std::vector<std::string>{"https://maker.test/tos", "https://maker.test/privacy",
                                                        "https://maker.test/data", "https://store.test/murkhall"}));
    // An https prefix is not enough: a blank or a line break inside the address also makes it
    // unopenable.
    EXPECT_FALSE(platform::LinkOpener::IsOpenable("https://maker.test/a b"));
    EXPECT_FALSE(platform::LinkOpener::IsOpenable("https://maker.test/\n--option"));
    EXPECT_FALSE(platform::LinkOpener::IsOpenable("file:///etc/passwd"));
}

TEST(NameFilter, CapitalsDigitsUnderscoreAndSpaceOnly) {
    struct Case {
        char32_t typed;
        char32_t inserted;
    };
    // An inserted value of 0 means the character is refused. Lower case a to z is turned into
    // capitals, but accented letters are refused in either case. The bar is refused too; it is the
    // character that separates the pieces of the server's replies.
    const Case cases[] = {
        {U'A', U'A'}, {U'Z', U'Z'}, {U'a', U'A'}, {U'q', U'Q'}, {U'z', U'Z'}, {U'0', U'0'}, {U'9', U'9'},
        {U'_', U'_'}, {U' ', U' '}, {U'é', 0},    {U'É', 0},    {U'-', 0},    {U'|', 0},    {U'\n', 0},
    };
    for (const Case& c : cases) EXPECT_EQ(InputValidations::nameValidation(c.typed), c.inserted) << int(c.typed);

    // Added after a filter already on the field, and only offered what that one lets through.
    CharacterCheck field;
    // Lets a character through only while the text is shorter than three, so a test can tell which
    // of the two filters refused it.
    field.Add([](std::string_view text, int32_t, char32_t c) { return text.size() >= 3 ? char32_t{0} : c; });
    InputValidations validations;
    validations.inputField = &field;
    // Adds the name filter to the field, which brings the count from one to two.
    validations.OnStarted();
    EXPECT_EQ(field.size(), 2u);
    // With two characters present the first filter passes the c on, and the name filter turns it
    // into C.
    EXPECT_EQ(field.Apply("AB", 2, U'c'), U'C');
    EXPECT_EQ(field.Apply("ABC", 3, U'D'), 0u) << "the first filter refused it";
    EXPECT_EQ(field.Apply("AB", 2, U'-'), 0u);
}

}  // namespace
