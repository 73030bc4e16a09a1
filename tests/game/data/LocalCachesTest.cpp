/*
 * Checks LocalCaches through real files in a temporary folder made anew for each test. Values go
 * in through Save and come back through Read or ReadOr, often from a second instance over the same
 * folder, so that the file and not the first instance's memory answers. The tests also cover
 * delayed writing, a file sealed with another password, and deletion.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/data/LocalCaches.h"
#include "platform/core/Log.h"

using namespace murkhall::data;
using platform::SealedFileStatus;
namespace fs = std::filesystem;

namespace {

class LocalCachesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so it needs the writable buffer of a
        // string; afterwards pattern holds the real folder name.
        std::string pattern = (fs::path(::testing::TempDir()) / "murkhall-caches-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failure instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Gives the raw file content for byte comparison. A file that cannot be opened gives an empty
    // string.
    std::string Bytes(const char* file) const {
        std::ifstream in(fs::path(dir) / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string dir;
    platform::LogCapture log;
};

TEST_F(LocalCachesTest, ThePasswordIsTheBuildSetting) {
    EXPECT_EQ(CachePassword().size(), 15u);
}

TEST_F(LocalCachesTest, KeysReadBackFromTheirOwnFile) {
    {
        // The writing instance ends with this scope, so the reads further down are answered by a
        // new one that has to load both files.
        LocalCaches caches(dir);
        ASSERT_TRUE(caches.Save("pid", int32_t{12}));
        ASSERT_TRUE(caches.Save("DoneInit", true));
        ASSERT_TRUE(caches.Save("HelmetInv", std::vector<int32_t>(50, 0)));
        ASSERT_TRUE(caches.Save("DungeonDifficulty", std::vector<float>(20, 1.5f), kTableCacheFile));
    }
    EXPECT_TRUE(fs::exists(fs::path(dir) / kDefaultCacheFile));
    EXPECT_TRUE(fs::exists(fs::path(dir) / kTableCacheFile));

    LocalCaches caches(dir);
    EXPECT_EQ(caches.Read<int32_t>("pid"), 12);
    EXPECT_EQ(caches.Read<bool>("DoneInit"), true);
    EXPECT_EQ(caches.Read<std::vector<int32_t>>("HelmetInv")->size(), 50u);
    EXPECT_FALSE(caches.Read<std::vector<float>>("DungeonDifficulty")) << "table keys live in the table file";
    EXPECT_EQ(caches.Read<std::vector<float>>("DungeonDifficulty", kTableCacheFile)->at(3), 1.5f);

    // A missing key: a failure without a default, the default with one.
    log.Clear();
    EXPECT_FALSE(caches.Read<std::string>("dui"));
    EXPECT_TRUE(log.Contains(platform::LogLevel::Warning, "Local cache [defaultsettings.cfg]: no key \"dui\"."));
    EXPECT_EQ(caches.ReadOr<int32_t>("gld", 0), 0);
    EXPECT_EQ(caches.ReadOr<int32_t>("pid", 0), 12);
    EXPECT_FALSE(caches.Read<std::string>("pid")) << "a key of another kind is not read as this one";
}

TEST_F(LocalCachesTest, WithoutWriteThroughOnlyAFlushReachesStorage) {
    LocalCaches caches(dir);
    caches.SetWriteThrough(false);
    ASSERT_TRUE(caches.Save("gld", int32_t{5}));
    // Save has already returned true here although no file exists: with write-through off, success
    // means the value was accepted, not stored.
    EXPECT_FALSE(fs::exists(fs::path(dir) / kDefaultCacheFile));
    ASSERT_TRUE(caches.Flush());
    LocalCaches other(dir);
    EXPECT_EQ(other.Read<int32_t>("gld"), 5);
}

// A file sealed with another password, or damaged, answers no read, takes
// no save and stays as it is; deleting it starts anew.
TEST_F(LocalCachesTest, AnUnreadableFileIsNeitherReadNorReplaced) {
    {
        LocalCaches caches(dir, "OtherLanterns7!");
        ASSERT_TRUE(caches.Save("pid", int32_t{3}));
    }
    // Taken before the second instance touches the file, so the later comparison covers the
    // refused reads, the refused save and the refused flush together.
    const std::string before = Bytes(kDefaultCacheFile);
    LocalCaches caches(dir);
    EXPECT_EQ(caches.status(), SealedFileStatus::WrongPassword);
    EXPECT_FALSE(caches.IsReadable());
    EXPECT_FALSE(caches.Read<int32_t>("pid"));
    // ReadOr gives an optional, and this checks that it is empty. A default of 0 handed back would
    // still count as present and fail here.
    EXPECT_FALSE(caches.ReadOr<int32_t>("pid", 0)) << "no default stands in for an unread file";
    EXPECT_FALSE(caches.Save("pid", int32_t{0}));
    EXPECT_FALSE(caches.Flush());
    EXPECT_EQ(Bytes(kDefaultCacheFile), before);
    EXPECT_TRUE(caches.IsReadable(kTableCacheFile)) << "the other file is not touched by this one's failure";

    EXPECT_TRUE(caches.Delete(kDefaultCacheFile));
    // Deleting moves the status from WrongPassword to Missing, and in that state a save is
    // accepted again by the same instance.
    EXPECT_EQ(caches.status(), SealedFileStatus::Missing);
    EXPECT_TRUE(caches.Save("pid", int32_t{0}));
    EXPECT_EQ(caches.Read<int32_t>("pid"), 0);
}

TEST_F(LocalCachesTest, AWipeDeletesAllFourFiles) {
    LocalCaches caches(dir);
    for (const char* f : {kDefaultCacheFile, kTableCacheFile, kVideoSettingsFile, kRuntimeSettingsFile}) {
        // Each file must exist first, or the check after Delete would pass without anything being
        // deleted.
        ASSERT_TRUE(caches.Save("x", int32_t{1}, f));
    }
    for (const char* f : {kDefaultCacheFile, kTableCacheFile, kVideoSettingsFile, kRuntimeSettingsFile}) {
        EXPECT_TRUE(caches.Delete(f));
        EXPECT_FALSE(fs::exists(fs::path(dir) / f)) << f;
    }
    EXPECT_TRUE(caches.Delete(kDefaultCacheFile)) << "deleting what is gone is no failure";
}

}  // namespace
