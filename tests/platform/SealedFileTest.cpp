/*
 * Exercises a password-protected store of named entries through save, load, damage, failed writes
 * and sudden death of the writer. The fixture gives each of its tests a fresh temporary folder and
 * one path in it; SaveSample puts a known file there, and Bytes and WriteBytes reach around the
 * store to the raw contents. Statuses carry the results: a failed Load stays with its SealedFile
 * object and blocks Save, while a failed Save does not. The final test checks the entry encoding
 * in memory, without a file.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/core/Log.h"
#include "platform/crypto/SealedFile.h"

using platform::SealedFile;
using platform::SealedFileStatus;
using platform::SealedObject;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPassword = "MurkyLanterns7!";

class SealedFileTest : public ::testing::Test {
protected:
    // mkdtemp writes the unique name over the trailing X's in place, so the pattern must be a
    // mutable string and dir can copy it only after the call.
    void SetUp() override {
        std::string pattern = (fs::path(::testing::TempDir()) / "murkhall-sealed-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        path = (fs::path(dir) / "defaultsettings.cfg").string();
    }
    void TearDown() override {
        // The error_code overload keeps a failed cleanup from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string Bytes() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Truncating matters because the damage cases differ in length: a short one must not keep the
    // tail of the one before. The stream closes on return, so the bytes are written out before the
    // next Load.
    void WriteBytes(const std::string& b) const {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << b;
    }
    // A file holding one entry of every kind.
    void SaveSample() {
        SealedFile f(path, kPassword);
        // The argument's type selects the kind of the entry, and Get must name the same type to
        // find it, hence the explicit int32_t and std::string.
        f.Set("pid", int32_t{-42});
        f.Set("DoneInit", true);
        f.Set("dui", std::string("device-1"));
        f.Set("HelmetInv", std::vector<int32_t>(50, 7));
        f.Set("DungeonDifficulty", std::vector<float>{0.5f, 1.25f});
        // The empty string and the one with a bar would expose an encoding that drops empty items
        // or splits on a separator.
        f.Set("ItemName", std::vector<std::string>{"", "SHORT SWORD", "a|b"});
        f.Set("CharOne", SealedObject{"{\"name\":\"hero\"}"});
        ASSERT_EQ(f.Save(), SealedFileStatus::Ok);
    }
    std::string dir;
    std::string path;
};

TEST_F(SealedFileTest, EveryKindReadsBackAndNothingIsInClear) {
    SaveSample();
    SealedFile f(path, kPassword);
    ASSERT_EQ(f.Load(), SealedFileStatus::Ok);
    EXPECT_EQ(f.Count(), 7u);
    // Get gives a pointer that is null for a key of another kind, so these dereferences rely on
    // the entries having loaded.
    EXPECT_EQ(*f.Get<int32_t>("pid"), -42);
    EXPECT_TRUE(*f.Get<bool>("DoneInit"));
    EXPECT_EQ(*f.Get<std::string>("dui"), "device-1");
    EXPECT_EQ(*f.Get<std::vector<int32_t>>("HelmetInv"), std::vector<int32_t>(50, 7));
    EXPECT_EQ(*f.Get<std::vector<float>>("DungeonDifficulty"), (std::vector<float>{0.5f, 1.25f}));
    EXPECT_EQ(*f.Get<std::vector<std::string>>("ItemName"), (std::vector<std::string>{"", "SHORT SWORD", "a|b"}));
    EXPECT_EQ(f.Get<SealedObject>("CharOne")->data, "{\"name\":\"hero\"}");
    EXPECT_EQ(f.Get<int32_t>("dui"), nullptr) << "a key read as another kind is not there";

    const std::string bytes = Bytes();
    // HelmetInv is a key, not a value: names must be hidden as well as contents.
    for (const char* clear : {"device-1", "SHORT SWORD", "HelmetInv", "hero", kPassword}) {
        EXPECT_EQ(bytes.find(clear), std::string::npos) << clear;
    }
}

TEST_F(SealedFileTest, AMissingFileIsAnEmptyStoreThatSaves) {
    SealedFile f(path, kPassword);
    // Missing is reported but does not block the store, unlike the statuses of a bad file: the
    // Save below succeeds and creates the file.
    EXPECT_EQ(f.Load(), SealedFileStatus::Missing);
    EXPECT_EQ(f.Count(), 0u);
    f.Set("gld", int32_t{5});
    ASSERT_EQ(f.Save(), SealedFileStatus::Ok);
    SealedFile g(path, kPassword);
    ASSERT_EQ(g.Load(), SealedFileStatus::Ok);
    EXPECT_EQ(*g.Get<int32_t>("gld"), 5);
}

// Each way a file can be wrong gives its own failure, keeps the bytes as they
// were, and a save through the failed store does not replace them.
TEST_F(SealedFileTest, BadFilesFailByKindAndAreLeftUntouched) {
    SaveSample();
    const std::string good = Bytes();
    struct Case {
        const char* name;
        std::string bytes;
        const char* password;
        SealedFileStatus expected;
    };
    // Works on a copy, so the cases do not add up. XOR with 0x10 toggles one bit, so the byte is
    // certain to change; the index must lie within the file.
    auto flip = [&](std::size_t at) {
        std::string b = good;
        b[at] = static_cast<char>(b[at] ^ 0x10);
        return b;
    };
    // The wrong-password case keeps the good bytes, so only the password can cause its status. An
    // existing empty file is Truncated, not Missing. The plain text is 20 bytes, shorter than the
    // 30-byte header cut, yet counts as Damaged: what the file starts with matters, not just its
    // length.
    const Case cases[] = {
        {"wrong password", good, "OtherLanterns7!", SealedFileStatus::WrongPassword},
        {"flipped byte in the salt", flip(20), kPassword, SealedFileStatus::Damaged},
        {"flipped byte in the sealed entries", flip(good.size() / 2), kPassword, SealedFileStatus::Damaged},
        {"flipped byte in the checksum", flip(good.size() - 1), kPassword, SealedFileStatus::Damaged},
        {"flipped cost", flip(8), kPassword, SealedFileStatus::Damaged},
        {"cut in the middle", good.substr(0, good.size() / 2), kPassword, SealedFileStatus::Truncated},
        {"cut inside the header", good.substr(0, 30), kPassword, SealedFileStatus::Truncated},
        {"empty", std::string(), kPassword, SealedFileStatus::Truncated},
        {"trailing bytes", good + "x", kPassword, SealedFileStatus::Damaged},
        {"not a sealed file", std::string("[section]\nkey=value\n"), kPassword, SealedFileStatus::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(c.bytes);
        // A new capture in each pass starts the warning count at zero; it must exist before Load
        // to see both the failed load and the refused save.
        platform::LogCapture log;
        SealedFile f(path, c.password);
        EXPECT_EQ(f.Load(), c.expected);
        EXPECT_EQ(f.Count(), 0u) << "nothing of a bad file is half-read";
        f.Set("gld", int32_t{1});
        // Set still works in memory, but Save returns the status that Load gave and leaves the
        // disk alone.
        EXPECT_EQ(f.Save(), c.expected);
        EXPECT_EQ(Bytes(), c.bytes);
        EXPECT_EQ(log.Count(platform::LogLevel::Warning), 2u);
        for (const std::string& m : log.Messages()) EXPECT_EQ(m.find(c.password), std::string::npos);
    }
    // Removing the unreadable file is the way to start anew.
    platform::LogCapture log;
    // The file still holds the last case, the plain text, so the result is Damaged although this
    // password differs from the fixture's.
    SealedFile f(path, "OtherLanterns7!");
    EXPECT_EQ(f.Load(), SealedFileStatus::Damaged);
    // Remove also lifts the block left by the failed Load, so the same object can save again.
    EXPECT_TRUE(f.Remove());
    EXPECT_FALSE(fs::exists(path));
    f.Set("gld", int32_t{2});
    EXPECT_EQ(f.Save(), SealedFileStatus::Ok);
}

TEST_F(SealedFileTest, AFailedWriteKeepsTheOldFile) {
    SaveSample();
    const std::string before = Bytes();
    // The temporary file's place is taken by a folder: the write fails
    // before anything replaces the old file.
    fs::create_directory(path + ".tmp");
    // With something inside, the folder cannot be cleared by a plain, non-recursive remove either.
    fs::create_directory(path + ".tmp/x");
    SealedFile f(path, kPassword);
    ASSERT_EQ(f.Load(), SealedFileStatus::Ok);
    f.Set("gld", int32_t{99});
    platform::LogCapture log;
    EXPECT_EQ(f.Save(), SealedFileStatus::IoError);
    EXPECT_EQ(Bytes(), before);
    fs::remove_all(path + ".tmp");
    // An IoError does not stick: once the obstacle is gone, the same object writes the 99 it still
    // holds.
    EXPECT_EQ(f.Save(), SealedFileStatus::Ok) << "the store is still good for the next save";
    SealedFile g(path, kPassword);
    ASSERT_EQ(g.Load(), SealedFileStatus::Ok);
    EXPECT_EQ(*g.Get<int32_t>("gld"), 99);
}

// A child saves generation after generation of a large store and is killed
// at a different moment each round; the file always reads whole, as one of
// the generations.
TEST_F(SealedFileTest, AKillDuringAWriteLeavesAWholeFile) {
    // 400000 four-byte integers are 1.6 MB before sealing, which makes a save long enough for a
    // kill to land inside it.
    constexpr int32_t kEntries = 400000;
    // Both entries carry the same number, so a file mixed from two generations would show as a
    // mismatch.
    auto generation = [&](SealedFile& f, int32_t g) {
        f.Set("gen", g);
        f.Set("data", std::vector<int32_t>(kEntries, g));
    };
    {
        // Generation 0 must be on disk before the first fork: the child loads it, and it is what
        // remains if the kill comes before any save completes.
        SealedFile f(path, kPassword);
        generation(f, 0);
        ASSERT_EQ(f.Save(), SealedFileStatus::Ok);
    }
    for (int round = 0; round < 6; ++round) {
        // The pipe tells the parent that the child has loaded the store, so the delay below is
        // measured from the start of saving, not from the fork.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            SealedFile f(path, kPassword);
            // _exit skips the exit handlers and stdio buffers inherited from the test process.
            // Code 2 means the setup failed, 3 that a save did.
            if (f.Load() != SealedFileStatus::Ok) _exit(2);
            const char c = 'x';
            if (write(ready[1], &c, 1) != 1) _exit(2);
            for (int32_t g = 1;; ++g) {
                generation(f, g);
                if (f.Save() != SealedFileStatus::Ok) _exit(3);
            }
        }
        // With the parent's write end closed, a child that dies early makes read return 0 instead
        // of blocking forever.
        close(ready[1]);
        char c = 0;
        ASSERT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        // The six rounds wait 3, 10, 17, 24, 31 and 38 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Reaping the child first ensures that nobody is writing when the file is loaded below.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;

        SealedFile f(path, kPassword);
        ASSERT_EQ(f.Load(), SealedFileStatus::Ok) << "round " << round;
        // Which generation survived depends on timing, so it is read from the file and the data is
        // checked against it.
        const int32_t g = *f.Get<int32_t>("gen");
        EXPECT_EQ(*f.Get<std::vector<int32_t>>("data"), std::vector<int32_t>(kEntries, g));
    }
}

TEST(SealedEntries, DecodingRefusesWhatDoesNotReadWhole) {
    std::map<std::string, platform::SealedValue, std::less<>> entries{
        {"a", int32_t{1}}, {"b", std::vector<std::string>{"x", "yz"}}, {"c", std::vector<float>{1.5f}}};
    const std::string bytes = SealedFile::EncodeEntries(entries);
    ASSERT_EQ(SealedFile::DecodeEntries(bytes), entries);
    // Tries each proper prefix, from no bytes at all to all but the last one.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        EXPECT_FALSE(SealedFile::DecodeEntries(std::string_view(bytes).substr(0, cut))) << cut;
    }
    std::string huge = bytes;
    huge[0] = '\xff';  // a count the rest cannot hold
    EXPECT_FALSE(SealedFile::DecodeEntries(huge));
}

}  // namespace
