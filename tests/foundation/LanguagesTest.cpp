/*
 * Exercises the language tables through real JSON files: a test writes files into a private
 * content folder, lets the first Instance() call load them, then switches languages and compares
 * looked-up texts, log messages and listener calls. Languages keeps one shared instance and one
 * content folder setting, so both are put back around a test, and files have to be in place before
 * the first Instance() call. Expected error texts are built from the same paths the files were
 * written to, which checks both what failed and which file was read. The last test needs no files
 * and checks how LanguagesAsset hands out ids.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/Callbacks.h"
#include "foundation/FoundationTypes.h"
#include "foundation/Languages.h"
#include "foundation/LanguagesAsset.h"
#include "platform/content/Content.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace foundationtest {
namespace {

namespace fs = std::filesystem;
using nyxCommon::BasicCallback;
using nyxCommon::Languages;
using nyxCommon::LanguagesAsset;
using platform::LogLevel;

// The table holds edge cases on purpose. Ids 0 and -1 have entries, yet lookups expect the empty
// text for them, and id 5 occurs twice, where the first entry has to win.
const char* const kDefaultTable = R"({"strings": [{"id": 1, "str": "New game"}, {"id": 2, "str": "Quit"},
    {"id": 0, "str": "zero"}, {"id": -1, "str": "minus"}, {"id": 5, "str": "first"}, {"id": 5, "str": "second"}]})";
// Id 2 has no text and id 5 is absent, so a lookup that fell back to the default table would show
// up as "Quit" or "first".
const char* const kFrenchTable = R"({"strings": [{"id": 1, "str": "Nouvelle partie"}, {"id": 2}]})";

class LanguagesTest : public testsupport::EngineFixture {
protected:
    // The base fixture goes first because the tests use its engine, scene and log. Types are
    // registered before a test can load an asset.
    void SetUp() override {
        EngineFixture::SetUp();
        nyxCommon::registerFoundationTypes(platform::Registry::Instance());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep tests that run at the same time in separate processes
        // from sharing a folder.
        root = fs::temp_directory_path() / ("nyx-languages-" + std::string(info->name()) + "-" +
                                            std::to_string(static_cast<long>(::getpid())));
        // A process id can come round again, so files left under the same name are removed before
        // the folder is built.
        fs::remove_all(root);
        fs::create_directories(root / "languages");
        // Drops an instance made by an earlier test. No new one is asked for here: the test writes
        // its files first, and its own Instance() call then loads them.
        Languages::ResetForTests();
        Languages::SetContentFolder(root.string());
    }
    void TearDown() override {
        // The shared instance and the folder setting go before the files they refer to, and the
        // base fixture is torn down last, mirroring SetUp.
        Languages::ResetForTests();
        Languages::SetContentFolder("");
        fs::remove_all(root);
        EngineFixture::TearDown();
    }

    // Writes a file under the content folder's languages folder.
    void Write(const std::string& rel, const std::string& text) {
        // The name is joined as given, so "../outside/strings.json" lands beside the languages
        // folder, at root/outside. One test uses this to place a file out of bounds.
        const fs::path p = root / "languages" / rel;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and can be loaded straight away. Binary mode writes the text byte for byte, on
        // which the expected error columns rely.
        std::ofstream(p, std::ios::binary) << text;
    }
    // Gives the path in the form the error messages are expected to quote, so expectations need no
    // fixed temporary path.
    std::string File(const std::string& rel) const { return (root / "languages" / rel).string(); }

    // The usual set: two languages, a default table and a French one.
    void WriteGame() {
        Write("languages.json", R"({"languages": ["French", "German"], "nextStringId": 12})");
        Write("strings.json", kDefaultTable);
        Write("French/strings.json", kFrenchTable);
    }

    fs::path root;
};

TEST_F(LanguagesTest, FirstUseLoadsTheAssetAndTheDefaultTable) {
    WriteGame();
    Languages& l = Languages::Instance();
    EXPECT_EQ(&Languages::Instance(), &l);
    EXPECT_TRUE(l.HasLanguagesDefined());
    ASSERT_NE(l.DefinedLanguages(), nullptr);
    // The outer parentheses keep the comma inside the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(*l.DefinedLanguages(), (std::vector<std::string>{"French", "German"}));
    EXPECT_EQ(l.DefinedLanguages(), &l.langAsset->languages) << "the asset's own list";
    EXPECT_EQ(l.langAsset->nextStringId, 12);
    // This is false although the default table answers the lookup below. With no languages asset
    // at all, the next test expects true, so the result does not simply tell which table is
    // loaded.
    EXPECT_FALSE(l.ActiveLanguageIsDefault());
    EXPECT_EQ(l.GetString(1), "New game");
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(LanguagesTest, WithoutAnyResources) {
    // SetUp made this folder, so it has to be removed again before the first Instance() call looks
    // into it.
    fs::remove_all(root / "languages");
    Languages& l = Languages::Instance();
    EXPECT_FALSE(l.HasLanguagesDefined());
    EXPECT_EQ(l.DefinedLanguages(), nullptr);
    EXPECT_TRUE(l.ActiveLanguageIsDefault());
    EXPECT_EQ(l.GetString(1), "");
    // The missing languages asset is no problem; the missing default table is.
    EXPECT_EQ(log->Messages(LogLevel::Error),
              (std::vector<std::string>{"[Languages] " + File("strings.json") + ": cannot be opened",
                                        "Failed to load asset for language : [Default]"}));
}

TEST_F(LanguagesTest, EmptyLanguageListDefinesNone) {
    // An asset that exists but names no languages differs from a missing one: DefinedLanguages()
    // then gives an empty list and not null. The id counter falls back to 1.
    Write("languages.json", R"({})");
    Languages& l = Languages::Instance();
    EXPECT_FALSE(l.HasLanguagesDefined());
    ASSERT_NE(l.DefinedLanguages(), nullptr);
    EXPECT_TRUE(l.DefinedLanguages()->empty());
    EXPECT_EQ(l.langAsset->nextStringId, 1);
}

TEST_F(LanguagesTest, DefaultNamesLoadTheDefaultTable) {
    WriteGame();
    Languages& l = Languages::Instance();
    // The empty name and "default" in any mix of cases mean the default table. Switching to French
    // first in each round makes the way back a real change, so a name that did nothing would leave
    // "Nouvelle partie" in place.
    for (const char* name : {"", "default", "DEFAULT", "Default", "dEfAuLt"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(l.SetActiveLanguage("French"));
        EXPECT_EQ(l.GetString(1), "Nouvelle partie");
        EXPECT_TRUE(l.SetActiveLanguage(name));
        EXPECT_EQ(l.GetString(1), "New game");
        // The active name is stored as the empty text, whichever spelling was passed.
        EXPECT_EQ(l.ActiveLanguage(), "");
    }
    EXPECT_TRUE(log->Entries().empty());
}

TEST_F(LanguagesTest, GetStringLookups) {
    WriteGame();
    Languages& l = Languages::Instance();
    // Ids 0 and -1 give the empty text despite their entries, 5 gives the first of its two
    // entries, 3 is absent, and the two ends of the 32-bit range must be harmless lookups.
    const struct {
        int32_t id;
        const char* text;
    } cases[] = {{1, "New game"}, {2, "Quit"}, {0, ""}, {-1, ""}, {5, "first"}, {3, ""},
                 {std::numeric_limits<int32_t>::max(), ""}, {std::numeric_limits<int32_t>::min(), ""}};
    for (const auto& c : cases) EXPECT_EQ(l.GetString(c.id), c.text) << c.id;
    ASSERT_TRUE(l.SetActiveLanguage("French"));
    EXPECT_EQ(l.GetString(2), "") << "an entry without str has the empty text";
    EXPECT_EQ(l.GetString(5), "") << "ids of the default table are not looked up";
}

TEST_F(LanguagesTest, FailedSwitchKeepsTheTableInUse) {
    WriteGame();
    // The closing brackets are missing. The text is 34 characters long, so the parser reports
    // column 35, just past its end.
    Write("Broken/strings.json", R"({"strings": [{"id": 1, "str": "x"})");
    // This is valid JSON of the wrong shape, which takes the load past the parser and into the
    // check of the top-level value.
    Write("Wrong/strings.json", R"(["not", "a", "table"])");
    Languages& l = Languages::Instance();
    ASSERT_TRUE(l.SetActiveLanguage("French"));
    int told = 0;
    l.RegisterLanguageChangeListener(BasicCallback(nullptr, "count", [&] { ++told; }));

    const struct {
        const char* name;
        std::string problem;
    } cases[] = {
        {"Klingon", "[Languages] " + File("Klingon/strings.json") + ": cannot be opened"},
        {"Broken", "[Languages] " + File("Broken/strings.json") + ": line 1, column 35: "},
        {"Wrong", "[Languages] " + File("Wrong/strings.json") + ": expected an object"},
        // Names that would step out of the languages folder are refused.
        {"../outside", "[Languages] \"../outside\" cannot name a language folder"},
        {"..", "[Languages] \"..\" cannot name a language folder"},
        {"a\\b", "[Languages] \"a\\b\" cannot name a language folder"},
    };
    // A valid table really exists at this place. If the name were merely joined to the folder, the
    // switch would succeed, so the expected error proves that the name itself was refused.
    Write("../outside/strings.json", kFrenchTable);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log->Clear();
        const int before = told;
        EXPECT_FALSE(l.SetActiveLanguage(c.name));
        const auto errors = log->Messages(LogLevel::Error);
        // A failed switch logs two errors in this order: the cause with its file or name, then the
        // summary for the language asked for.
        ASSERT_EQ(errors.size(), 2u);
        // Finding the text at position 0 makes this a prefix check. It leaves the parser's own
        // wording after the column open.
        EXPECT_EQ(errors[0].rfind(c.problem, 0), 0u) << errors[0];
        EXPECT_EQ(errors[1], "Failed to load asset for Language: [" + std::string(c.name) + "]");
        EXPECT_EQ(told, before + 1) << "listeners are told all the same";
        // The text, the active name and the default flag have to agree on French after a failure,
        // so a failed load may not change them halfway.
        EXPECT_EQ(l.GetString(1), "Nouvelle partie");
        EXPECT_EQ(l.ActiveLanguage(), "French");
        EXPECT_FALSE(l.ActiveLanguageIsDefault());
    }

    // A failed default table keeps the table too.
    fs::remove(root / "languages" / "strings.json");
    // The default table was loaded by the first Instance() call, and its file is gone now. The
    // failure expected below shows that switching reads the file again and does not reuse an
    // earlier copy.
    log->Clear();
    EXPECT_FALSE(l.SetActiveLanguage("default"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Failed to load asset for language : [Default]"));
    EXPECT_EQ(l.GetString(1), "Nouvelle partie");
}

TEST_F(LanguagesTest, BadEntriesAreReportedAndSkipped) {
    WriteGame();
    // Only the first and last of the eight entries are good. The others have, in order, an id
    // given as text, a fraction, 4294967296 (which is 2^32 and would wrap to 0 in 32 bits), no id,
    // a number as text, and a bare number instead of an object.
    Write("German/strings.json", R"({"strings": [{"id": 1, "str": "Neues Spiel"}, {"id": "2", "str": "x"},
        {"id": 3.5, "str": "x"}, {"id": 4294967296, "str": "x"}, {"str": "no id"}, {"id": 6, "str": 7}, 8,
        {"id": 9, "str": "Ende"}]})");
    Languages& l = Languages::Instance();
    // Bad entries do not fail the load. The switch succeeds with the entries that could be read.
    EXPECT_TRUE(l.SetActiveLanguage("German"));
    EXPECT_EQ(l.GetString(1), "Neues Spiel");
    EXPECT_EQ(l.GetString(9), "Ende");
    EXPECT_EQ(l.GetString(6), "");
    EXPECT_EQ(l.stringsAsset->strings.size(), 2u);
    const std::string f = "[Languages] " + File("German/strings.json") + ": ";
    // The index in a message is the position in the file, counted from 0 with skipped entries
    // included. A missing id gives the same message as an unusable one.
    EXPECT_EQ(log->Messages(LogLevel::Error),
              (std::vector<std::string>{f + "strings[1]: id: expected a whole number in the 32-bit range",
                                        f + "strings[2]: id: expected a whole number in the 32-bit range",
                                        f + "strings[3]: id: expected a whole number in the 32-bit range",
                                        f + "strings[4]: id: expected a whole number in the 32-bit range",
                                        f + "strings[5]: str: expected a text",
                                        f + "strings[6]: expected an object with \"id\" and \"str\""}));
}

TEST_F(LanguagesTest, MalformedLanguagesAssetIsReported) {
    Write("strings.json", kDefaultTable);
    struct Case {
        const char* text;
        std::string problem;
        // Tells whether an asset survives the fault: a wrong list type or broken JSON leaves none,
        // while a bad name inside the list costs only that name.
        bool hasAsset;
    };
    // The second text ends after 23 characters, hence column 24. The third has three faults: the
    // number 3, the empty name and a counter of 0.
    const Case cases[] = {
        {R"({"languages": "French"})", ": languages: expected an array of language names", false},
        {R"({"languages": ["French")", ": line 1, column 24: ", false},
        {R"({"languages": ["French", 3, ""], "nextStringId": 0})", ": languages[1]: expected a language name", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The reset makes the next Instance() call read the rewritten file. The content folder is
        // not set again, so it has to survive the reset.
        Languages::ResetForTests();
        Write("languages.json", c.text);
        log->Clear();
        Languages& l = Languages::Instance();
        const auto errors = log->Messages(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].rfind("[Languages] " + File("languages.json") + c.problem, 0), 0u) << errors[0];
        EXPECT_EQ(l.langAsset != nullptr, c.hasAsset);
        EXPECT_EQ(l.GetString(1), "New game") << "the default table loads all the same";
    }
    // No reset follows the last round, so this is still the instance loaded from the third text.
    // Its log still holds one error for each of the three faults.
    Languages& l = Languages::Instance();
    EXPECT_EQ(*l.DefinedLanguages(), std::vector<std::string>{"French"});
    EXPECT_EQ(l.langAsset->nextStringId, 1) << "an id counter below 1 is not taken";
    EXPECT_EQ(log->Count(LogLevel::Error), 3u);
}

TEST_F(LanguagesTest, ContentFolderOfTheRunningEngine) {
    // Clears the folder SetUp chose, so the path can only come from the engine's Content service.
    Languages::SetContentFolder("");
    std::ofstream(root / "content.json") << "{}";
    WriteGame();
    auto& content = engine->AddService<platform::Content>(*engine);
    std::string error;
    ASSERT_TRUE(content.Open(root.string(), error)) << error;
    // A resource name has neither folder nor extension: "languages" goes in front and ".json"
    // behind.
    EXPECT_EQ(Languages::ResourceFile("French/strings"), (root / "languages" / "French" / "strings.json").string());
    EXPECT_EQ(Languages::Instance().GetString(1), "New game");
}

TEST_F(LanguagesTest, ListenersInRegistrationOrderOncePerChange) {
    WriteGame();
    Languages& l = Languages::Instance();
    std::vector<std::string> calls;
    // The values are never read. The two variables only lend their addresses as distinct owner
    // identities.
    int a = 0, b = 0;
    l.RegisterLanguageChangeListener(BasicCallback(&a, "refresh", [&] { calls.push_back("a"); }));
    l.RegisterLanguageChangeListener(BasicCallback(&b, "refresh", [&] { calls.push_back("b"); }));
    // Equal: the same owner and operation, whatever the function.
    l.RegisterLanguageChangeListener(BasicCallback(&a, "refresh", [&] { calls.push_back("a again"); }));
    l.RegisterLanguageChangeListener(BasicCallback(&a, "other", [&] { calls.push_back("a other"); }));
    l.RegisterLanguageChangeListener(BasicCallback());  // none is ignored
    EXPECT_TRUE(l.SetActiveLanguage("French"));
    // Registering an equal callback again neither adds a call nor replaces the function, so "a
    // again" is absent. The same owner with another operation counts as a separate listener.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "a other"}));
}

TEST_F(LanguagesTest, ListenerAddedWhileTellingWaitsForTheNextChange) {
    WriteGame();
    Languages& l = Languages::Instance();
    std::vector<std::string> calls;
    int owner = 0, late = 0;
    l.RegisterLanguageChangeListener(BasicCallback(&owner, "add", [&] {
        calls.push_back("first");
        // This runs on both changes. In the first the new listener is not yet called. In the
        // second the repeated registration equals the one already held and is ignored, so "late"
        // appears once.
        l.RegisterLanguageChangeListener(BasicCallback(&late, "late", [&] { calls.push_back("late"); }));
    }));
    l.SetActiveLanguage("French");
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    l.SetActiveLanguage("");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST_F(LanguagesTest, ListenersDoNotOutliveTheirOwners) {
    WriteGame();
    Languages& l = Languages::Instance();
    std::vector<std::string> calls;

    platform::SceneObject* screen = engine->CreateObject("Screen", scene);
    l.RegisterLanguageChangeListener(screen, BasicCallback(screen, "refresh", [&] { calls.push_back("screen"); }));
    auto owner = std::make_shared<int>(0);
    // The address is kept as an identity for use after the owner is gone. It is compared but never
    // read through.
    const void* address = owner.get();
    l.RegisterLanguageChangeListener(std::weak_ptr<const void>(owner),
                                     BasicCallback(address, "refresh", [&] { calls.push_back("weak"); }));
    // A null owner counts as one that is already gone, so its callback is never called.
    l.RegisterLanguageChangeListener(static_cast<const platform::Object*>(nullptr),
                                     BasicCallback(&calls, "never", [&] { calls.push_back("never"); }));
    l.SetActiveLanguage("French");
    EXPECT_EQ(calls, (std::vector<std::string>{"screen", "weak"}));

    // One owner is destroyed through the engine and the other by dropping its last shared pointer.
    // Neither unregisters itself, so Languages has to notice on its own.
    engine->DestroyNow(screen);
    owner.reset();
    calls.clear();
    l.SetActiveLanguage("");
    EXPECT_TRUE(calls.empty());

    // The same identity registers again once its old owner is gone.
    auto next = std::make_shared<int>(1);
    // The callback carries the old address, while its lifetime now hangs on the new owner. A
    // leftover of the dead registration would make this one look like a duplicate and drop it.
    l.RegisterLanguageChangeListener(std::weak_ptr<const void>(next),
                                     BasicCallback(address, "refresh", [&] { calls.push_back("again"); }));
    l.SetActiveLanguage("French");
    EXPECT_EQ(calls, std::vector<std::string>{"again"});
}

TEST_F(LanguagesTest, FailingListenerDoesNotStopTheOthers) {
    WriteGame();
    Languages& l = Languages::Instance();
    int after = 0, x = 0, y = 0;
    l.RegisterLanguageChangeListener(BasicCallback(&x, "throw", [] { throw std::runtime_error("listener broke"); }));
    l.RegisterLanguageChangeListener(BasicCallback(&y, "count", [&] { ++after; }));
    // An exception in a listener does not count as a failed switch. It is logged, and the
    // listeners after it are still called.
    EXPECT_TRUE(l.SetActiveLanguage("French"));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log->Contains(LogLevel::Exception, "listener broke"));
}

TEST(LanguagesAssetTest, GetStringIdHandsOutEachIdOnce) {
    LanguagesAsset a;
    // A positive id is returned as it is and leaves the counter alone. Ids of 0 or below mean
    // "none yet" and take the next number, so 0 gets 1, -3 gets 2, and the counter ends at 3.
    EXPECT_EQ(a.GetStringId(7), 7);
    EXPECT_EQ(a.nextStringId, 1);
    EXPECT_EQ(a.GetStringId(0), 1);
    EXPECT_EQ(a.GetStringId(-3), 2);
    EXPECT_EQ(a.nextStringId, 3);

    platform::LogCapture log;
    // At the top of the range the last id is still handed out, but the counter stays put and an
    // error is logged, since adding 1 would overflow.
    a.nextStringId = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(a.GetStringId(0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(a.nextStringId, std::numeric_limits<int32_t>::max()) << "never wraps to ids that mean no id";
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

}  // namespace
}  // namespace foundationtest
