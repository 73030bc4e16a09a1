/*
 * Exercises the pending key store behind GameGlobal: values set by key wait in one table per type,
 * reads look there before the slot's stored text, and a flush turns them into texts under a
 * "profile.slot." prefix and brings the slot's key list up to date. Most tests seed or inspect the
 * provider's text map directly, act through the GameGlobal setters, getters and deletions, then
 * flush and compare the map. Others cover the save, load and delete listener lists, whose entries
 * are matched by owner and operation name. The last groups use a provider that counts writes, to
 * check when a flush may skip an unchanged value, and run without any global object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/core/Log.h"
#include "services/GameGlobal.h"
#include "services/SlotKeys.h"
#include "tests/services/ServicesTestUtil.h"

using namespace nyxGame;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;
using servicestest::KeyStoreFixture;

namespace {

// Closes an entry in the stored lists. Keeping it as a separate string also avoids a trap in
// literals: in "a\x1Fb" the b would be read as another hex digit of the escape.
const std::string US = "\x1F";

// Builds a stored list in which the last entry is closed too: {"a", "b"} gives a, separator, b,
// separator, and no entries give an empty string.
std::string List(std::initializer_list<const char*> entries) {
    std::string out;
    for (const char* e : entries) out += std::string(e) + US;
    return out;
}

// Puts each test in slot 3 while the profile is 0, which is why the stored keys in these tests
// begin with "0.3.". A test that changes slot or profile has to change the prefix it expects as
// well.
class KeyStoreTest : public KeyStoreFixture {
protected:
    void SetUp() override {
        KeyStoreFixture::SetUp();
        UseSlot(3);
    }
};

// The pending lookup goes by type: the integer 5 answers the integer read, while the string read
// finds no pending string for "k" and falls through to the slot's text.
TEST_F(KeyStoreTest, PendingValueOfTheTypeIsReadFirstOtherTypesReadTheSlot) {
    provider->texts["0.3.k"] = "stored";
    GameGlobal::SetIntKey("k", 5);
    EXPECT_EQ(GameGlobal::GetIntKey("k", 0), 5);
    EXPECT_EQ(GameGlobal::GetStringKey("k", "def"), "stored");
    EXPECT_EQ(GameGlobal::GetStringKey("other", "def"), "def");
    // The count comes first because operator[] would insert an empty entry for an absent key.
    EXPECT_TRUE(provider->texts.count("0.3.k") && provider->texts["0.3.k"] == "stored");  // nothing written yet
}

TEST_F(KeyStoreTest, FlushWritesTypedTextsListsKeysAndEmptiesThePendingStore) {
    GameGlobal::SetBoolKey("b", true);
    GameGlobal::SetIntKey("i", -42);
    GameGlobal::SetFloatKey("f", 0.5f);
    GameGlobal::SetStringKey("s", "text|with;marks");
    GameGlobal::SetVector2Key("v2", Vector2(1234.5f, -0.25f));
    GameGlobal::SetVector3Key("v3", Vector3(1, 2, 3));
    // Vector parts are stored with three decimals, so these small values show the rounding: 0.0004
    // becomes 0.000 and 0.0005 becomes 0.001. The last part shows the comma that groups thousands.
    GameGlobal::SetVector4Key("v4", Vector4(0.0004f, 0.0005f, -1.5f, 1e6f));
    GameGlobal::SetRectKey("r", Rect(1, 2, 30, 40));
    // A name already listed but without a stored value. The flush must keep it in front and append
    // the new names after it.
    provider->texts["0.3.keys"] = List({"old"});
    Flush();

    const std::map<std::string, std::string, std::less<>> expected = {
        {"0.3.keys", List({"old", "b", "i", "f", "s", "v2", "v3", "v4", "r"})},
        {"0.3.b", "1"},
        {"0.3.i", "-42"},
        {"0.3.f", "0.5"},
        {"0.3.s", "text|with;marks"},
        {"0.3.v2", "1,234.500|-0.250"},
        {"0.3.v3", "1.000|2.000|3.000"},
        {"0.3.v4", "0.000|0.001|-1.500|1,000,000.000"},
        {"0.3.r", "1.000|2.000|30.000|40.000"},
    };
    // Comparing the whole map also catches any extra key the flush might write.
    EXPECT_EQ(provider->texts, expected);
    EXPECT_TRUE(global->tempKeyStore->IsEmpty());
    EXPECT_EQ(provider->saves, 0);  // the caller saves

    // Read back from the slot, through the typed reads.
    EXPECT_TRUE(GameGlobal::GetBoolKey("b", false));
    EXPECT_EQ(GameGlobal::GetIntKey("i", 0), -42);
    EXPECT_EQ(GameGlobal::GetFloatKey("f", 0), 0.5f);
    EXPECT_EQ(GameGlobal::GetStringKey("s", ""), "text|with;marks");
    EXPECT_EQ(GameGlobal::GetVector2Key("v2", {}), Vector2(1234.5f, -0.25f));
    EXPECT_EQ(GameGlobal::GetVector3Key("v3", {}), Vector3(1, 2, 3));
    // The first two parts come back as rounded by the stored text, not as they were set. The
    // grouping commas must be accepted on reading for 1e6 to survive.
    EXPECT_EQ(GameGlobal::GetVector4Key("v4", {}), Vector4(0, 0.001f, -1.5f, 1e6f));
    EXPECT_EQ(GameGlobal::GetRectKey("r", {}), Rect(1, 2, 30, 40));
}

// A deletion reads as gone at once, not as the old stored value until the save.
TEST_F(KeyStoreTest, QueuedDeletionReadsAsDefaultBeforeAndAfterTheSave) {
    provider->texts["0.3.hp"] = "7";
    provider->texts["0.3.keys"] = List({"hp"});
    GameGlobal::DeleteKey("hp");
    EXPECT_EQ(GameGlobal::GetIntKey("hp", -1), -1);
    EXPECT_EQ(GameGlobal::GetStringKey("hp", "none"), "none");
    Flush();
    EXPECT_EQ(GameGlobal::GetIntKey("hp", -1), -1);
    EXPECT_FALSE(provider->HasKey("0.3.hp"));
    EXPECT_EQ(provider->texts["0.3.keys"], List({"hp"}));  // stays listed
}

// The latest call wins in both directions: the deletion drops the pending string "x", then the
// integer write withdraws the deletion, so the flush replaces the stored "7" with "9".
TEST_F(KeyStoreTest, WriteAfterDeletionCancelsIt) {
    provider->texts["0.3.hp"] = "7";
    GameGlobal::SetStringKey("hp", "x");
    GameGlobal::DeleteKey("hp");
    EXPECT_TRUE(global->tempKeyStore->stringKeys.empty());
    GameGlobal::SetIntKey("hp", 9);
    EXPECT_EQ(GameGlobal::GetIntKey("hp", 0), 9);
    Flush();
    EXPECT_EQ(provider->texts["0.3.hp"], "9");
}

// While isSessionRestore is set, writes and deletions are dropped and reads pass over the pending
// tables. The write made before the flag was set stays in its table, which accounts for the one
// entry counted below.
TEST_F(KeyStoreTest, RestoreDropsWritesAndDeletionsAndReadsTheSlot) {
    provider->texts["0.3.flag"] = "0";
    GameGlobal::SetBoolKey("flag", true);
    global->isSessionRestore = true;
    GameGlobal::SetBoolKey("flag2", true);
    GameGlobal::DeleteKey("flag");
    EXPECT_FALSE(GameGlobal::GetBoolKey("flag", true));  // the stored "0", not the pending true
    EXPECT_EQ(global->tempKeyStore->boolKeys.size(), 1u);
    EXPECT_TRUE(global->tempKeyStore->deleteKeys.empty());
}

// The result depends on the order in which the flush walks the tables, not on the order of the
// calls: the string is set first here, yet its text is written after the integer and the float.
// The name is still listed once.
TEST_F(KeyStoreTest, KeyInSeveralTablesKeepsTheTextOfTheLastTable) {
    GameGlobal::SetStringKey("k", "from string");
    GameGlobal::SetIntKey("k", 5);
    GameGlobal::SetFloatKey("k", 2.5f);
    Flush();
    EXPECT_EQ(provider->texts["0.3.k"], "from string");
    EXPECT_EQ(provider->texts["0.3.keys"], List({"k"}));
}

TEST_F(KeyStoreTest, SlotKeyListIsHandledByWholeEntries) {
    struct Case {
        std::string stored;
        std::vector<std::string> keys;
        std::string expected;
    };
    // In the first case "c.pos" plus its separator is also the tail of the stored list, so a plain
    // substring search would wrongly take it as present. In the last case the key is already there
    // as the unclosed entry, so the list stays exactly as it was, still unclosed.
    const std::vector<Case> cases = {
        // An entry ending with another key's text does not hold that key.
        {List({"abc.pos"}), {"c.pos"}, List({"abc.pos", "c.pos"})},
        {List({"abc.pos"}), {"abc.pos"}, List({"abc.pos"})},
        {"", {"a", "b"}, List({"a", "b"})},
        // An unclosed last entry is closed, not run into the next key.
        {"x" + US + "y", {"z"}, List({"x", "y", "z"})},
        {"x" + US + "y", {"y"}, "x" + US + "y"},
    };
    // The flush empties the pending store, so the keys of one case do not leak into the next.
    for (const Case& c : cases) {
        provider->texts.clear();
        // An empty stored text means the list is absent from the slot, not present and empty.
        if (!c.stored.empty()) provider->texts["0.3.keys"] = c.stored;
        for (const std::string& k : c.keys) GameGlobal::SetIntKey(k, 1);
        Flush();
        EXPECT_EQ(provider->texts["0.3.keys"], c.expected) << c.stored;
    }
    EXPECT_EQ(LoadSaveTempKeyStore::CheckExistingKeys(List({"abc"}), "bc"), List({"abc", "bc"}));
    EXPECT_EQ(LoadSaveTempKeyStore::CheckExistingKeys(List({"abc"}), "abc"), List({"abc"}));
}

// Such a key would break into the two entries "a" and "b" once listed, so both the write and the
// deletion are turned away before anything is queued.
TEST_F(KeyStoreTest, KeyWithTheListSeparatorIsRefused) {
    const std::string bad = "a" + US + "b";
    GameGlobal::SetIntKey(bad, 1);
    GameGlobal::DeleteKey(bad);
    EXPECT_TRUE(global->tempKeyStore->IsEmpty());
    EXPECT_TRUE(log->Contains(platform::LogLevel::Warning,
                              "The save key [a\\u001Fb] contains the list separator U+001F and is ignored."));
    Flush();
    EXPECT_EQ(provider->texts["0.3.keys"], "");
}

// Each scene has its own list under "clk" plus the scene number, with the same closing separator
// as the key list. Pending additions and removals are kept per scene and applied to whatever list
// the merge is given.
TEST_F(KeyStoreTest, CreateLoadChangesMergeIntoTheSceneLists) {
    const std::string e1 = std::string("RuntimeItem") + "\x1E" + "id1";
    const std::string e2 = std::string("RuntimeItem") + "\x1E" + "id2";
    provider->texts["0.3.clk4"] = e1 + US;
    provider->texts["0.3.clk2"] = e2 + US;
    LoadSaveTempKeyStore& store = global->PendingKeys();
    store.AddCreateLoadKey(4, e2);
    store.AddCreateLoadKey(4, e1);  // already listed
    store.RemoveCreateLoadKey(2, e2);
    store.AddCreateLoadKey(7, e1);
    store.RemoveCreateLoadKey(7, e1);  // cancels the pending addition
    // The stored entry e1 keeps its place and is not doubled by the pending addition of it; e2
    // goes to the end.
    EXPECT_EQ(store.GetMergedCreateLoadKeys(4, e1 + US), e1 + US + e2 + US);
    EXPECT_EQ(store.GetMergedCreateLoadKeys(2, e2 + US + e1 + US), e1 + US);
    Flush();
    EXPECT_EQ(provider->texts["0.3.clk4"], e1 + US + e2 + US);
    EXPECT_EQ(provider->texts["0.3.clk2"], "");
    // Scene 7: only a removal is pending, so its list is written though unchanged.
    EXPECT_EQ(provider->texts["0.3.clk7"], "");
}

TEST_F(KeyStoreTest, PendingStoreKeepsItsProfile) {
    provider->texts["1.0.gold"] = "100";
    UseSlot(0);
    GameGlobal::SetIntKey("gold", 5);
    GameGlobal::SetIntKey("other", 1);
    // Another slot of the same profile keeps the unsaved values ...
    UseSlot(2);
    EXPECT_EQ(GameGlobal::GetIntKey("gold", 0), 5);
    // ... another profile never sees them, nor flushes them into its slot.
    global->loadSaveProfileIdx = 1;
    // The prefix is now "1.0.", where gold is stored as 100. The pending 5 was written under
    // profile 0 and must not hide it.
    UseSlot(0);
    EXPECT_EQ(GameGlobal::GetIntKey("gold", 0), 100);
    Flush();
    EXPECT_EQ(provider->texts["1.0.gold"], "100");
    EXPECT_FALSE(provider->HasKey("1.0.other"));
    EXPECT_EQ(provider->texts["1.0.keys"], "");

    // The hook the profile change calls: values written under profile 1 are
    // dropped on a change to profile 0 and kept on a change to profile 1.
    GameGlobal::SetIntKey("gold", 7);
    global->tempKeyStore->SetProfile(1);
    EXPECT_EQ(global->tempKeyStore->intKeys.size(), 1u);
    global->tempKeyStore->SetProfile(0);
    EXPECT_TRUE(global->tempKeyStore->IsEmpty());
}

// A callback is identified by its owner pointer and operation name, not by its function, so a
// newly made one can stand for a registered one.
TEST_F(KeyStoreTest, ListenersRunInOrderAndAreRemovedByObjectAndOperation) {
    std::vector<std::string> calls;
    int ownerA = 0, ownerB = 0;
    // Each callback owns a copy of its tag but writes to the shared calls vector, which must
    // outlive the invocations. The recorded line shows tag, sender and arguments, as in "a1: 0 3".
    auto cb = [&](const void* owner, const char* op, std::string tag) {
        return nyxCommon::GeneralCallback(owner, op, [&calls, tag](const platform::Variant& sender,
                                                                   const nyxCommon::CallbackArgs& args) {
            std::string line = tag + (sender.IsNone() ? ":" : ":sender");
            for (const auto& a : args) line += " " + std::to_string(*a.Get<int32_t>());
            calls.push_back(line);
        });
    };
    // The first position feeds the save list and the third the delete list. A null position
    // registers nothing, so the load list is still empty at the end.
    GameGlobal::RegisterLoadSaveListener(cb(&ownerA, "OnSave", "a1"), nullptr, cb(&ownerA, "OnDelete", "aDel"),
                                         nullptr);
    GameGlobal::RegisterLoadSaveListener(cb(&ownerB, "OnSave", "b"), nullptr, nullptr, nullptr);
    GameGlobal::RegisterLoadSaveListener(cb(&ownerA, "OnSave", "a2"), nullptr, nullptr, nullptr);

    GameGlobal::InvokeLoadSaveListeners(global->LS_SaveEventListeners, {0, 3});
    EXPECT_EQ(calls, (std::vector<std::string>{"a1: 0 3", "b: 0 3", "a2: 0 3"}));

    // A fresh callback for the same object and operation removes the last
    // registered one; another operation of the same object, or an object not
    // registered, removes nothing.
    calls.clear();
    GameGlobal::RemoveLoadSaveListener(cb(&ownerA, "OnSave", "fresh"), nullptr, nullptr, nullptr);
    // Passed in the save position, "OnLoad" matches no entry there although ownerA has one under
    // "OnSave". In the delete position the operation matches but the owner does not.
    GameGlobal::RemoveLoadSaveListener(cb(&ownerA, "OnLoad", "x"), nullptr, cb(&ownerB, "OnDelete", "x"), nullptr);
    GameGlobal::InvokeLoadSaveListeners(global->LS_SaveEventListeners, {1, 2});
    EXPECT_EQ(calls, (std::vector<std::string>{"a1: 1 2", "b: 1 2"}));
    EXPECT_EQ(global->LS_DeleteEventListeners.size(), 1u);
    EXPECT_TRUE(global->LS_LoadEventListeners.empty());
}

// The first listener leaves the list in the middle of a round. The second must still run in that
// round, and in the next round it runs alone, which gives 1, 2, 2.
TEST_F(KeyStoreTest, ListenerThatRemovesItselfWhileRunningDoesNotDisturbTheRound) {
    std::vector<int> calls;
    int owner = 0;
    nyxCommon::GeneralCallback first(&owner, "first", [&](const platform::Variant&, const nyxCommon::CallbackArgs&) {
        calls.push_back(1);
        // The empty function does not matter, since the owner and "first" are enough to find the
        // registration.
        GameGlobal::RemoveLoadSaveListener(nyxCommon::GeneralCallback(&owner, "first", [](auto&, auto&) {}), nullptr,
                                           nullptr, nullptr);
    });
    nyxCommon::GeneralCallback second(&owner, "second", [&](const platform::Variant&, const nyxCommon::CallbackArgs&) {
        calls.push_back(2);
    });
    GameGlobal::RegisterLoadSaveListener(first, nullptr, nullptr, nullptr);
    GameGlobal::RegisterLoadSaveListener(second, nullptr, nullptr, nullptr);
    GameGlobal::InvokeLoadSaveListeners(global->LS_SaveEventListeners, {0, 0});
    GameGlobal::InvokeLoadSaveListeners(global->LS_SaveEventListeners, {0, 0});
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

// How a module registers its own member function and later removes it.
struct SavingModule {
    int saves = 0;
    void OnSave(const platform::Variant&, const nyxCommon::CallbackArgs&) { ++saves; }
    nyxCommon::GeneralCallback SaveListener() {
        // Using this as the owner gives repeated calls on one module the same identity, while two
        // modules stay distinct under the same operation name.
        return nyxCommon::GeneralCallback::Bind(this, "OnSave", &SavingModule::OnSave);
    }
};

TEST_F(KeyStoreTest, BoundMemberListenerIsRemovedByAFreshBinding) {
    SavingModule a, b;
    GameGlobal::RegisterLoadSaveListener(a.SaveListener(), nullptr, nullptr, nullptr);
    GameGlobal::RegisterLoadSaveListener(b.SaveListener(), nullptr, nullptr, nullptr);
    GameGlobal::RemoveLoadSaveListener(a.SaveListener(), nullptr, nullptr, nullptr);
    GameGlobal::InvokeLoadSaveListeners(global->LS_SaveEventListeners, {0, 1});
    EXPECT_EQ(a.saves, 0);
    EXPECT_EQ(b.saves, 1);
}

// A provider that names its storage, so the key store may trust what it
// flushed there; it counts the writes of each key.
class CountingProvider : public servicestest::MemoryProvider {
public:
    uint64_t serial = 1;
    std::map<std::string, int, std::less<>> writes;
    // Counts writes that come through the provider interface; a test that edits texts directly
    // leaves the counts alone.
    void SetString(std::string_view key, std::string_view value) override {
        ++writes[std::string(key)];
        MemoryProvider::SetString(key, value);
    }
    // Returning true says that the serial identifies the storage. A test raises it to make the
    // same provider look like replaced storage.
    bool StorageSerial(uint64_t& s) const override {
        s = serial;
        return true;
    }
};

// Swaps the counting provider in for the one the base fixture set up. Both the global object and
// the inherited provider pointer must refer to it, so that flushes and checks work on the same
// texts.
class FlushSkipTest : public KeyStoreTest {
protected:
    void SetUp() override {
        KeyStoreTest::SetUp();
        counting = engine->CreateObject("Counting")->AddComponent<CountingProvider>();
        global->loadSaveProvider = counting;
        provider = counting;
    }
    // Only "a" depends on n, so a second call with another n changes a single value. The five keys
    // use five different types, each with its own pending table.
    void WriteAll(int32_t n) {
        GameGlobal::SetIntKey("a", n);
        GameGlobal::SetFloatKey("b", 0.5f);
        GameGlobal::SetVector3Key("c", Vector3(1, 2, 3));
        GameGlobal::SetStringKey("d", "text");
        GameGlobal::SetBoolKey("e", true);
    }
    // The flush with every key's writes counted anew.
    void CountedFlush() {
        counting->writes.clear();
        Flush();
    }
    CountingProvider* counting = nullptr;
};

TEST_F(FlushSkipTest, UnchangedValuesAreNotWrittenAgain) {
    WriteAll(1);
    CountedFlush();
    const auto stored = counting->texts;
    EXPECT_EQ(counting->writes.size(), 6u);  // five values and the key list
    WriteAll(1);
    GameGlobal::SetIntKey("f", 7);
    CountedFlush();
    // The five repeated values are skipped. The new key "f" is written, and so is the list,
    // because it gained a name.
    EXPECT_EQ(counting->writes, (std::map<std::string, int, std::less<>>{{"0.3.f", 1}, {"0.3.keys", 1}}));
    WriteAll(2);
    CountedFlush();
    // With n changed from 1 to 2 just "a" differs, and no name is new, so the list is left alone
    // too.
    EXPECT_EQ(counting->writes, (std::map<std::string, int, std::less<>>{{"0.3.a", 1}}));
    EXPECT_EQ(counting->texts["0.3.a"], "2");
    EXPECT_EQ(counting->texts["0.3.c"], stored.at("0.3.c"));
    // The first flush lists names by table (bool, integer, float, string, vector), not in the
    // order WriteAll sets them. "f" comes last because a later flush appends to the existing list.
    EXPECT_EQ(counting->texts["0.3.keys"], List({"e", "a", "b", "d", "c", "f"}));
}

// Skipping relies on the slot still holding what the last flush wrote. Each case breaks that in a
// different way, after which even values equal to the last flushed ones must be written.
TEST_F(FlushSkipTest, EverythingIsWrittenAgainOnceTheSlotMayHaveChanged) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"the storage was replaced", [&] { ++counting->serial; }},
        {"the slot was deleted", [&] { SlotKeys::Delete(*counting, "0.3"); }},
        {"another slot was copied into it", [&] { SlotKeys::Copy(*counting, "0.5", "0.3"); }},
        {"its key list was changed", [&] { counting->texts["0.3.keys"] += "x" + US; }},
        {"another slot was flushed", [&] {
             UseSlot(4);
             GameGlobal::SetIntKey("a", 1);
             Flush();
             UseSlot(3);
         }},
    };
    for (const Case& c : cases) {
        WriteAll(1);
        Flush();
        c.change();
        // Removing the text makes the final check meaningful: a skipped write would leave it
        // missing instead of leaving an old "1" behind. The count for "c" shows that the rewrite
        // is not limited to the missing key.
        counting->texts.erase("0.3.a");
        WriteAll(1);
        CountedFlush();
        EXPECT_EQ(counting->writes.count("0.3.a"), 1u) << c.what;
        EXPECT_EQ(counting->writes.count("0.3.c"), 1u) << c.what;
        EXPECT_EQ(counting->texts["0.3.a"], "1") << c.what;
    }
}

// A record of the last flushed value is not enough when another table or a deletion has since
// changed the stored text. "k" goes from "s" to "5" though its integer was 5 both times, and
// "gone" returns with the same 1 it had before it was deleted.
TEST_F(FlushSkipTest, AKeyOfSeveralTablesAndADeletedKeyAreWrittenAgain) {
    GameGlobal::SetIntKey("k", 5);
    GameGlobal::SetStringKey("k", "s");
    GameGlobal::SetIntKey("gone", 1);
    Flush();
    EXPECT_EQ(counting->texts["0.3.k"], "s");
    // The integer is unchanged, but the text table wrote over it.
    GameGlobal::SetIntKey("k", 5);
    GameGlobal::DeleteKey("gone");
    Flush();
    EXPECT_EQ(counting->texts["0.3.k"], "5");
    EXPECT_FALSE(counting->texts.contains("0.3.gone"));
    GameGlobal::SetIntKey("gone", 1);
    Flush();
    EXPECT_EQ(counting->texts["0.3.gone"], "1");
}

// Uses a plain TEST without the fixture, so no global object exists. Each call must then return
// without effect, and each read hands back the caller's default.
TEST(KeyStoreWithoutGlobal, WritesAreIgnoredAndReadsGiveTheDefault) {
    GameGlobal::SetIntKey("k", 1);
    GameGlobal::DeleteKey("k");
    GameGlobal::RegisterLoadSaveListener(nyxCommon::GeneralCallback(nullptr, "x", [](auto&, auto&) {}), nullptr,
                                         nullptr, nullptr);
    EXPECT_EQ(GameGlobal::GetFloatKey("k", 2.5f), 2.5f);
    EXPECT_EQ(GameGlobal::GetStringKey("k", "d"), "d");
    EXPECT_EQ(GameGlobal::GetRectKey("k", Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4));
    // Checked last, to show that none of the calls above created the global object on demand.
    EXPECT_FALSE(GameGlobal::HasInstance());
}

}  // namespace
