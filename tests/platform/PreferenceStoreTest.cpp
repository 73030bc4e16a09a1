/*
 * Exercises the preference store against real files in a temporary folder made anew for each test.
 * Most tests write through one store, call Save and then open another store on the same path, so
 * the values compared come from the disk and not from the first object's memory. Others disturb
 * things from outside: a hook that abandons a save, a process killed inside its transaction, rows
 * planted with raw SQL, a file of garbage bytes. The save hook and the data directory are static
 * settings that outlive a store, so the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"
#include "tests/support/KillInsideSave.h"

using platform::LogCapture;
using platform::LogLevel;
using platform::PreferenceStore;
namespace fs = std::filesystem;

namespace {

// The log capture is a member, so it is in place before SetUp runs and collects messages from each
// store a test opens, including those opened by OnDisk.
class PreferenceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "murkhall-prefs-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer it is given, so it needs writable
        // data, and dir may be copied from pattern only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (fs::path(dir) / PreferenceStore::kFileName).string();
    }
    void TearDown() override {
        // A hook may capture a test's locals by reference, and those are gone by now; left
        // installed, it would run in the next test's Save with dangling references.
        PreferenceStore::SetSaveHook(nullptr);
        PreferenceStore::SetDataDirectory("");
        std::error_code ec;
        // The error_code overload reports a failed cleanup through ec instead of throwing out of
        // TearDown.
        fs::remove_all(dir, ec);
    }
    // Every value of the database, as the store reads it back, as text.
    std::map<std::string, std::string> OnDisk() {
        // A separate store on the same path sees just what was saved, even while the test's own
        // store still holds pending changes.
        PreferenceStore s(path);
        std::map<std::string, std::string> out;
        for (const std::string& k : keys) {
            if (!s.HasKey(k)) continue;
            // GetString gives its default for a value of another kind, so the default carries the
            // integer: n stored as 5 comes out as "<int 5>".
            out[k] = s.GetString(k, "<int " + std::to_string(s.GetInt(k, 0)) + ">");
        }
        EXPECT_EQ(s.Count(), out.size()) << "values under keys the test does not know";
        return out;
    }
    // Goes round the store to plant rows that its typed setters would not produce. An ASSERT
    // failing in here leaves this helper only, not the calling test.
    void Raw(const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    LogCapture log;
    std::string dir;
    std::string path;
    // OnDisk looks up just these keys. A test that saves others must extend the list, or the count
    // check in OnDisk fails.
    std::vector<std::string> keys = {"a", "b", "c", "d", "n"};
};

TEST_F(PreferenceStoreTest, ValuesKeepTheirKindAcrossAReopen) {
    {
        PreferenceStore s(path);
        ASSERT_TRUE(s.IsOpen());
        s.SetString("name", "Aria \xC3\xA9");
        // The lowest int, written as a subtraction because 2147483648 does not fit in an int
        // literal before the minus is applied.
        s.SetInt("count", -2147483647 - 1);
        s.SetFloat("vol", 0.1f);
        s.SetString("empty", "");
        EXPECT_TRUE(s.Save());
    }
    PreferenceStore s(path);
    EXPECT_EQ(s.Count(), 4u);
    EXPECT_EQ(s.GetString("name"), "Aria \xC3\xA9");
    EXPECT_EQ(s.GetInt("count", 1), -2147483647 - 1);
    EXPECT_EQ(s.GetFloat("vol", 1), 0.1f);
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "d"), "");
    // Another kind reads as the default.
    EXPECT_EQ(s.GetInt("name", 7), 7);
    EXPECT_EQ(s.GetString("count", "d"), "d");
    EXPECT_EQ(s.GetFloat("count", 2.5f), 2.5f);
    // Writing another kind under an existing key replaces the value: the old string must no longer
    // be readable, not sit beside the integer.
    s.SetInt("name", 3);
    EXPECT_EQ(s.GetString("name", "d"), "d");
    EXPECT_EQ(s.GetInt("name", 0), 3);
}

TEST_F(PreferenceStoreTest, OnlyASaveReachesTheDisk) {
    {
        PreferenceStore s(path);
        s.SetString("a", "1");
        s.SetString("b", "1");
        s.SetString("c", "1");
        ASSERT_TRUE(s.Save());
        s.SetString("a", "2");
        s.DeleteKey("b");
        s.SetString("d", "2");
        // The store goes out of scope with these changes pending; the check that follows proves
        // that destroying it does not save them.
        EXPECT_TRUE(s.HasUnsavedChanges());
    }
    EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"a", "1"}, {"b", "1"}, {"c", "1"}}));
    {
        PreferenceStore s(path);
        s.SetString("a", "2");
        s.DeleteKey("b");
        s.SetString("d", "2");
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.HasUnsavedChanges());
    }
    EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"a", "2"}, {"c", "1"}, {"d", "2"}}));
    {
        PreferenceStore s(path);
        // The clear and the later write go out in one save, so the clear must not take n with it.
        s.DeleteAll();
        s.SetInt("n", 5);
        ASSERT_TRUE(s.Save());
    }
    EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"n", "<int 5>"}}));
}

TEST_F(PreferenceStoreTest, WritingTheStoredValueAgainIsNoChange) {
    PreferenceStore s(path);
    s.SetString("a", "1");
    s.SetInt("n", 1);
    s.SetFloat("f", 0.0f);
    ASSERT_TRUE(s.Save());
    s.SetString("a", "1");
    s.SetInt("n", 1);
    s.SetFloat("f", 0.0f);
    EXPECT_FALSE(s.HasUnsavedChanges());
    // Bit for bit: negative zero is another value.
    s.SetFloat("f", -0.0f);
    EXPECT_TRUE(s.HasUnsavedChanges());
    // A deleted key written again is written, not deleted.
    s.DeleteKey("a");
    s.SetString("a", "2");
    s.DeleteKey("n");
    // The same value that was last saved, but after a delete: comparing it with the saved value
    // alone could drop the write and leave the key deleted.
    s.SetInt("n", 1);
    ASSERT_TRUE(s.Save());
    PreferenceStore again(path);
    EXPECT_TRUE(std::signbit(again.GetFloat("f", 1)));
    EXPECT_EQ(again.GetString("a"), "2");
    EXPECT_EQ(again.GetInt("n"), 1);
}

TEST_F(PreferenceStoreTest, KeysAndValuesAreDataNeverSql) {
    // The string with a NUL inside needs its explicit length of 10, since construction from a
    // plain literal would stop after "nul".
    const std::vector<std::string> odd = {
        "'; DROP TABLE prefs; --", "x' OR '1'='1", "\"quoted\"", "%", "_", "?1", "a;b", std::string("nul\0inside", 10),
        "\xE2\x9C\x93 unicode", ""};
    {
        PreferenceStore s(path);
        // Each string is stored under its neighbour in the list, the last wrapping round to the
        // first, so all of them are tried both as key and as value.
        for (std::size_t i = 0; i < odd.size(); ++i) s.SetString(odd[i], odd[(i + 1) % odd.size()]);
        ASSERT_TRUE(s.Save());
    }
    PreferenceStore s(path);
    EXPECT_EQ(s.Count(), odd.size());
    for (std::size_t i = 0; i < odd.size(); ++i) EXPECT_EQ(s.GetString(odd[i], "<missing>"), odd[(i + 1) % odd.size()]);
    // A key cut at its NUL byte would show up under this name.
    EXPECT_FALSE(s.HasKey("nul"));
    s.DeleteKey("'; DROP TABLE prefs; --");
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(PreferenceStore(path).Count(), odd.size() - 1);
}

TEST_F(PreferenceStoreTest, AbandonedSaveLeavesTheOldStateAndKeepsTheChangesForTheNextSave) {
    keys = {"a", "b", "c", "d"};
    PreferenceStore s(path);
    s.SetString("a", "1");
    s.SetString("b", "1");
    ASSERT_TRUE(s.Save());
    s.SetString("a", "2");
    s.DeleteKey("b");
    s.SetString("c", "2");
    // Wipes the pending a and c as well as the saved a and b, so only d, set next, should remain
    // once a save succeeds.
    s.DeleteAll();
    s.SetString("d", "2");

    int hookRuns = 0;
    // Returning false makes Save give up. The hook captures hookRuns by reference, so it must be
    // removed before that local goes away.
    PreferenceStore::SetSaveHook([&] {
        ++hookRuns;
        return false;
    });
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Preference store [" + path +
                                                  "]: the preferences could not be saved: the save was abandoned"));
    EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"a", "1"}, {"b", "1"}}));
    EXPECT_TRUE(s.HasUnsavedChanges());

    PreferenceStore::SetSaveHook(nullptr);
    EXPECT_TRUE(s.Save());
    // Had the failed save forgotten the pending DeleteAll, a and b would still be here next to d.
    EXPECT_EQ(OnDisk(), (std::map<std::string, std::string>{{"d", "2"}}));
}

// The process is killed while its save's transaction is open: the database
// holds the previous save, whole.
TEST_F(PreferenceStoreTest, KillInsideTheSaveTransactionLeavesThePreviousState) {
    constexpr int kCount = 500;
    std::map<std::string, std::string> before;
    {
        PreferenceStore s(path);
        for (int i = 0; i < kCount; ++i) s.SetString("k" + std::to_string(i), "old" + std::to_string(i));
        ASSERT_TRUE(s.Save());
    }
    // Optional, so that the first callback can open the store and the second can save that same
    // object.
    std::optional<PreferenceStore> child;
    ASSERT_TRUE(testsupport::KillInsideSave(
        [&] {
            child.emplace(path);
            // Overwrites all 500 saved keys and adds 100; the next line deletes 50. A committed
            // save would leave 550 entries, so both the count and the "old" values below reveal
            // one.
            for (int i = 0; i < kCount + 100; ++i) child->SetString("k" + std::to_string(i), "new" + std::to_string(i));
            for (int i = 0; i < 50; ++i) child->DeleteKey("k" + std::to_string(i));
        },
        [&] { child->Save(); }));

    PreferenceStore s(path);
    ASSERT_TRUE(s.IsOpen());
    EXPECT_EQ(s.Count(), static_cast<std::size_t>(kCount));
    // Counting mismatches gives one failure instead of up to 500.
    int wrong = 0;
    for (int i = 0; i < kCount; ++i) {
        if (s.GetString("k" + std::to_string(i), "") != "old" + std::to_string(i)) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // And it takes the next save.
    s.SetString("k0", "after");
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(PreferenceStore(path).GetString("k0"), "after");
}

TEST_F(PreferenceStoreTest, BadStoredEntriesAreReportedAndSkippedTheRestLoads) {
    {
        PreferenceStore s(path);
        s.SetString("good", "yes");
        s.SetInt("n", 4);
        ASSERT_TRUE(s.Save());
    }
    // Kind 1 is read as an integer and kind 2 as a float. 4294967296 is 2 to the power 32, which
    // cut to 32 bits would pass as 0, and 1e300 is beyond the largest float, about 3.4e38.
    Raw("INSERT INTO prefs (key, kind, value) VALUES ('wrongkind', 1, 'abc'), ('bigint', 1, 4294967296), "
        "('nokind', 9, 'x'), ('hugefloat', 2, 1e300), ('blob', 0, x'00ff');");
    PreferenceStore s(path);
    EXPECT_EQ(s.Count(), 2u);
    EXPECT_EQ(s.GetString("good"), "yes");
    EXPECT_EQ(s.GetInt("n"), 4);
    const std::string prefix = "Preference store [" + path + "]: skipped the stored entry [";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, prefix + "wrongkind]: its value does not match its kind."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, prefix + "bigint]: the integer is out of range."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, prefix + "nokind]: its value does not match its kind."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, prefix + "hugefloat]: the float is out of range."));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, prefix + "blob]: its value does not match its kind."));
}

TEST_F(PreferenceStoreTest, FileThatIsNoDatabaseIsReportedAndLeftAlone) {
    const std::string garbage(4096, 'z');
    std::ofstream(path, std::ios::binary) << garbage;
    {
        PreferenceStore s(path);
        EXPECT_FALSE(s.IsOpen());
        s.SetString("a", "1");
        EXPECT_EQ(s.GetString("a"), "1");  // still works in memory
        EXPECT_FALSE(s.Save());
    }
    // At least two, because the failed open and the failed Save each have something to report.
    EXPECT_GE(log.Count(LogLevel::Error), 2u);
    std::ifstream in(path, std::ios::binary);
    std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, garbage);
}

TEST_F(PreferenceStoreTest, SharedStoreLivesInTheDataDirectory) {
    const char* oldXdg = getenv("XDG_DATA_HOME");
    const char* oldHome = getenv("HOME");
    // Copied at once, because the setenv calls below may invalidate the pointers getenv returned.
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(PreferenceStore::DefaultDataDirectory(), "/data/xdg/murkhall");
    // A relative XDG_DATA_HOME is ignored, and the path falls back to the one under HOME, as when
    // the variable is unset.
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    EXPECT_EQ(PreferenceStore::DefaultDataDirectory(), "/home/player/.local/share/murkhall");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(PreferenceStore::DefaultDataDirectory(), "/home/player/.local/share/murkhall");
    EXPECT_EQ(PreferenceStore::DataDirectory(), "/home/player/.local/share/murkhall");
    // The null check keeps a variable that was unset apart from one that was set but empty, so
    // later tests find the environment as it was.
    oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
    oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");

    // Neither "made" nor "here" exists yet, so the save succeeds only if the store creates the
    // whole chain of folders.
    const std::string nested = (fs::path(dir) / "made" / "here").string();
    PreferenceStore::SetDataDirectory(nested);
    EXPECT_EQ(PreferenceStore::DataDirectory(), nested);
    PreferenceStore::Shared().SetString("x", "1");
    EXPECT_TRUE(PreferenceStore::Shared().Save());
    EXPECT_EQ(PreferenceStore::Shared().path(), (fs::path(nested) / "preferences.db").string());
    PreferenceStore::SetDataDirectory(nested);
    EXPECT_EQ(PreferenceStore::Shared().GetString("x"), "1");
}

}  // namespace
