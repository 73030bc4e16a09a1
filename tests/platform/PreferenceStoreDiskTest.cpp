// The preference store on a disk that misbehaves: a read-only folder or
// file, a full disk, a file that is no database or has another layout, and
// a database deleted or replaced while the game runs.
//
// Read-only cases run in a forked child. Root writes through any mode bits,
// so a child of a root test process drops to the unprivileged user "nobody"
// first; the folder is then truly read-only for it. A full disk is the
// store's page limit: writes past it fail with the error a full disk gives.

#include <gtest/gtest.h>

#include <grp.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

using platform::LogCapture;
using platform::LogLevel;
using platform::PreferenceStore;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs `body` in a child process that cannot write where root could (as
// "nobody" when the tests run as root) and gives back what it wrote.
// Empty with `skipped` set when the child cannot give up root.
std::string RunUnprivileged(const std::function<std::string()>& body, bool& skipped) {
    skipped = false;
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(out[0]);
        std::string text;
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            text = "<skip>";
        } else {
            text = body();
        }
        const char* p = text.data();
        std::size_t left = text.size();
        while (left > 0) {
            const ssize_t n = write(out[1], p, left);
            if (n <= 0) _exit(2);
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
    if (text == "<skip>") {
        skipped = true;
        return {};
    }
    return text;
}

class PreferenceStoreDiskTest : public ::testing::Test {
public:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "murkhall-disk-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        // The unprivileged child must reach the folder.
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        path = (fs::path(dir) / PreferenceStore::kFileName).string();
    }
    void TearDown() override {
        PreferenceStore::SetPageLimit(0);
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    void SaveTwoValues() {
        PreferenceStore s(path);
        s.SetString("name", "Ada");
        s.SetInt("level", 7);
        ASSERT_TRUE(s.Save());
    }
    // What the store opened on the file reads and says, as lines.
    std::string OpenAndTrySaving() {
        LogCapture log;
        std::string out;
        PreferenceStore s(path);
        out += "name=" + s.GetString("name", "-") + " level=" + std::to_string(s.GetInt("level", -1)) + "\n";
        s.SetString("name", "Bea");
        out += std::string("saved=") + (s.Save() ? "yes" : "no");
        out += std::string(" again=") + (s.Save() ? "yes" : "no") + "\n";
        for (const platform::LogEntry& e : log.Entries()) {
            out += std::string(platform::Log::LevelName(e.level)) + ": " + e.message + "\n";
        }
        return out;
    }

    std::string dir;
    std::string path;
};

}  // namespace

// Each case: how the disk is spoilt before the game opens the store, whether
// the saved values are still read, and what is said, once, naming the cause
// and the path.
TEST_F(PreferenceStoreDiskTest, ABadDiskStillReadsTheSavesAndSaysWhySavingFails) {
    struct Case {
        const char* name;
        bool withSaves;       // a save exists before the disk goes bad
        bool unprivileged;    // the disk refuses writes by permissions
        std::function<void(PreferenceStoreDiskTest&)> spoil;
        const char* read;     // what the store reads
        const char* said;     // the one line it logs, after the path
    };
    // The player's own file in a folder that takes no new files.
    const auto readOnlyFolder = [](PreferenceStoreDiskTest& t) {
        std::error_code ec;
        fs::permissions(t.path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                    fs::perms::group_write | fs::perms::others_read | fs::perms::others_write, ec);
        fs::permissions(t.dir, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    };
    const std::vector<Case> cases = {
        {"read-only folder", true, true, readOnlyFolder, "name=Ada level=7",
         "the data folder is read-only: the saved values were read, but progress will not be saved."},
        {"read-only folder, no saves yet", false, true, readOnlyFolder, "name=- level=-1",
         "the data folder is read-only: there are no saved values, and progress will not be saved."},
        {"read-only file", true, true,
         [](PreferenceStoreDiskTest& t) {
             fs::permissions(t.dir, fs::perms::all);
             fs::permissions(t.path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         "name=Ada level=7",
         "the database file is read-only: the saved values were read, but progress will not be saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directory(dir);
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        if (c.withSaves) SaveTwoValues();
        c.spoil(*this);
        bool skipped = false;
        const std::string out = RunUnprivileged([&] { return OpenAndTrySaving(); }, skipped);
        if (skipped) GTEST_SKIP() << "running as root, and the child could not become an unprivileged user";
        EXPECT_EQ(out, std::string(c.read) + "\nsaved=no again=no\nwarning: Preference store [" + path + "]: " +
                           c.said + "\n")
            << out;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        if (c.withSaves) {
            EXPECT_EQ(PreferenceStore(path).GetString("name"), "Ada");
        }
    }
}

TEST_F(PreferenceStoreDiskTest, AFullDiskStillReadsTheSavesAndKeepsThemWhole) {
    SaveTwoValues();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA page_count;", -1, &count, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    const int64_t pages = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    sqlite3_close(raw);

    PreferenceStore::SetPageLimit(pages);
    LogCapture log;
    {
        PreferenceStore s(path);
        EXPECT_EQ(s.GetString("name"), "Ada");
        EXPECT_EQ(s.GetInt("level"), 7);
        // More than the pages left can hold.
        s.SetString("name", std::string(64 * 1024, 'x'));
        EXPECT_FALSE(s.Save());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Preference store [" + path +
                                                      "]: the preferences could not be saved: the disk is full"))
            << ::testing::PrintToString(log.Messages());
        // A change that fits in the pages there are still goes out.
        s.SetString("name", "Bea");
        EXPECT_TRUE(s.Save());
    }
    PreferenceStore::SetPageLimit(0);
    PreferenceStore s(path);
    EXPECT_EQ(s.GetString("name"), "Bea");
    EXPECT_EQ(s.GetInt("level"), 7);
}

// A file the store cannot use is named with its cause and left as it is.
TEST_F(PreferenceStoreDiskTest, AFileOfAnotherKindIsNamedWithItsCauseAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"not a database", [](const std::string& p) { std::ofstream(p, std::ios::binary) << std::string(4096, 'z'); },
         "the database could not be opened: the file is not a database; progress will not be saved."},
        {"wrong layout",
         [](const std::string& p) {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(db, "CREATE TABLE prefs (key TEXT, setting TEXT); INSERT INTO prefs VALUES ('a', 'b');",
                                    nullptr, nullptr, nullptr),
                       SQLITE_OK);
             sqlite3_close(db);
         },
         "the database could not be opened: its table prefs has another layout (columns key, setting); progress "
         "will not be saved."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove(path, ec);
        c.make(path);
        const std::string before = ReadFile(path);
        LogCapture log;
        {
            PreferenceStore s(path);
            EXPECT_FALSE(s.IsOpen());
            s.SetString("a", "1");
            EXPECT_FALSE(s.Save());
        }
        const std::vector<std::string> errors = log.Messages(LogLevel::Error);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0], "Preference store [" + path + "]: " + c.said);
        EXPECT_TRUE(ReadFile(path) == before) << "the file was changed";
    }
}

// The file goes while the game runs: the next save notices, warns and writes
// every value into a new file; a file put in its place is kept beside it.
TEST_F(PreferenceStoreDiskTest, ADatabaseLostWhileRunningIsWrittenAnewAtTheNextSave) {
    struct Case {
        const char* name;
        const char* replacement;  // none: the file is deleted
        const char* said;
    };
    const std::vector<Case> cases = {
        {"deleted", nullptr, "the database was deleted while the game ran"},
        {"replaced", "someone's notes",
         "the database was replaced while the game ran; the file found there is kept as [<path>.replaced]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", ".replaced"}) fs::remove(path + suffix, ec);
        LogCapture log;
        {
            PreferenceStore s(path);
            s.SetString("name", "Ada");
            s.SetInt("level", 7);
            ASSERT_TRUE(s.Save());
            if (c.replacement) {
                std::ofstream(path + ".new", std::ios::binary) << c.replacement;
                fs::rename(path + ".new", path);
            } else {
                fs::remove(path);
            }
            s.SetInt("level", 8);
            EXPECT_TRUE(s.Save());
        }
        std::string said = c.said;
        if (const std::size_t at = said.find("<path>"); at != std::string::npos) said.replace(at, 6, path);
        EXPECT_EQ(log.Messages(LogLevel::Warning),
                  std::vector<std::string>{"Preference store [" + path + "]: " + said +
                                           "; the save writes every value into a new file."});
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
        PreferenceStore s(path);
        EXPECT_EQ(s.GetString("name"), "Ada");
        EXPECT_EQ(s.GetInt("level"), 8);
        if (c.replacement) {
            EXPECT_EQ(ReadFile(path + ".replaced"), c.replacement);
        }
    }
}

// A data folder that cannot be made (here a file stands where it should be)
// is named with the reason, even for root.
TEST_F(PreferenceStoreDiskTest, ADataFolderThatCannotBeMadeIsNamedWithTheReason) {
    const std::string blocker = (fs::path(dir) / "murkhall").string();
    std::ofstream(blocker) << "not a folder";
    const std::string inside = (fs::path(blocker) / PreferenceStore::kFileName).string();
    LogCapture log;
    PreferenceStore s(inside);
    EXPECT_TRUE(s.IsReadOnly());
    s.SetString("name", "Ada");
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Preference store [" + inside +
                                                       "]: the data folder could not be made (Not a directory): there "
                                                       "are no saved values, and progress will not be saved."});
}
