#pragma once
// The preference store: string, int and float values by key, held in memory
// and written to one SQLite database by an explicit Save. Every save is one
// transaction, so a crash or a kill at any moment leaves either the state of
// the previous save or that of the new one on disk, never a mix.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/store/FlatKeyIndex.h"

namespace platform {

class PreferenceStore {
public:
    static constexpr const char* kFileName = "preferences.db";

    // Opens (creating when needed) the database at the path and reads every
    // value. When the file cannot be opened or is not a store, that is logged
    // and the store works in memory only: Save then fails and leaves the file
    // as it is. A file that can be read but not written (a read-only folder
    // or file, a full disk) is read, and the store says once that progress
    // will not be saved; its saves then fail without a word.
    explicit PreferenceStore(std::string databasePath);
    // Does not save: what was not saved is dropped, as by a quit without saving.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The store of the running game, in DataDirectory(), opened on first use.
    static PreferenceStore& Shared();
    // Where Shared() keeps its database: the game's --data-dir and the tests
    // point it elsewhere; empty restores the default. Closes the shared store
    // when one is open (without saving); the next Shared() opens it anew.
    static void SetDataDirectory(std::string directory);
    static std::string DataDirectory();
    // $XDG_DATA_HOME/murkhall when that is an absolute path, else
    // ~/.local/share/murkhall; empty when neither can be found.
    static std::string DefaultDataDirectory();

    // Test hook: runs inside every save's transaction after the last write,
    // before the commit, so a test can stop or kill the process there.
    // Returning false abandons the transaction as a failed write would.
    using SaveHook = std::function<bool()>;
    static void SetSaveHook(SaveHook hook);
    // Test hook: the most pages each database opened from now on may grow to,
    // so writes past it fail as on a full disk; 0 lifts the limit.
    static void SetPageLimit(int64_t pages);

    const std::string& path() const { return path_; }
    // The database is open: saves can reach the disk.
    bool IsOpen() const;
    // The stored values were read, but the disk takes no saves.
    bool IsReadOnly() const { return readOnly_; }

    bool HasKey(std::string_view key) const;
    // A key holds one value of one kind; setting it replaces value and kind.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    // The text under the key; none when the key is missing or holds another kind.
    std::optional<std::string> FindString(std::string_view key) const;
    // The text under the key in place, valid until the store next changes:
    // false when the key is missing or holds another kind.
    bool FindText(std::string_view key, std::string_view& text) const;
    // The default when the key is missing or holds another kind.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::size_t Count() const { return liveCount_; }
    // Names this store's content as one history: a number no other store
    // opened in this process shares, new again after DeleteAll and after a
    // save had to start a new file.
    uint64_t serial() const { return serial_; }
    // Changes not yet saved.
    bool HasUnsavedChanges() const { return clearAll_ || !dirty_.empty(); }

    // Writes every change since the last save in one transaction. On failure
    // the disk keeps the previous state, the changes stay pending for the
    // next try, and the result is false. A database deleted or replaced since
    // it was opened is noticed here: the save warns and writes every value
    // into a new file (a replacement is kept beside it, see KeepReplacement).
    bool Save();

private:
    struct Database;
    // Texts read from the file stay in the arena where they were read; a
    // text written since is held by the entry itself.
    using Value = std::variant<std::string, int32_t, float, std::string_view>;
    // One key ever seen since the last DeleteAll. A deleted key keeps its
    // entry (not live), so writing it again reuses it.
    struct Entry {
        std::string_view key;  // in keys_
        Value value;
        bool live = false;
        bool dirty = false;  // listed in dirty_: written (live) or deleted since the last save
    };
    // Keys and read texts, in blocks that never move.
    class Arena {
    public:
        std::string_view Add(std::string_view text);
        void Clear();

    private:
        std::vector<std::unique_ptr<char[]>> blocks_;
        char* at_ = nullptr;
        std::size_t left_ = 0;
    };
    struct EntryKey {
        const std::vector<Entry>* entries;
        std::string_view operator()(uint32_t at) const { return (*entries)[at].key; }
    };
    using Index = FlatKeyIndex<uint32_t, EntryKey>;

    template <class V> void Set(std::string_view key, const V& value);
    const Value* Find(std::string_view key) const;
    uint32_t Add(std::string_view key, Value value, bool dirty, bool indexed = true);
    void MarkDirty(uint32_t at);
    // The rows a save writes, in key order.
    std::vector<const Entry*> RowsToWrite() const;
    void ClearEntries();
    void ReadAll();
    bool OpenForReading(const std::string& cause);
    bool FileStillOurs();
    bool Reopen();

    struct FileId {
        uint64_t device = 0;
        uint64_t inode = 0;
    };

    std::string path_;
    std::unique_ptr<Database> db_;
    Arena keys_;
    // entries_[0, ordered_) are in key order (the file's rows come in key
    // order, and so do keys added after the last one); the rest are not.
    std::vector<Entry> entries_;
    std::size_t ordered_ = 0;
    std::size_t liveCount_ = 0;
    Index index_;                  // every entry by its key
    std::vector<uint32_t> dirty_;  // entries changed since the last save
    bool clearAll_ = false;        // DeleteAll since the last save
    bool readOnly_ = false;        // read, but saves cannot reach the disk (said once)
    FileId fileId_;                // the database file as opened
    uint64_t serial_;
};

}  // namespace platform
