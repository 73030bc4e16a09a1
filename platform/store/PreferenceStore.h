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
#include <map>
#include <set>
#include <variant>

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
    // The text under the key in place, valid until the store next changes;
    // none when the key is missing or holds another kind.
    const std::string* FindText(std::string_view key) const;
    // The default when the key is missing or holds another kind.
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    std::size_t Count() const { return values_.size(); }
    // Changes not yet saved.
    bool HasUnsavedChanges() const { return clearAll_ || dirtyCount_ > 0 || !deleted_.empty(); }

    // Writes every change since the last save in one transaction. On failure
    // the disk keeps the previous state, the changes stay pending for the
    // next try, and the result is false. A database deleted or replaced since
    // it was opened is noticed here: the save warns and writes every value
    // into a new file (a replacement is kept beside it, see KeepReplacement).
    bool Save();

private:
    struct Database;
    using Value = std::variant<std::string, int32_t, float>;
    struct Entry {
        Value value;
        bool dirty = false;  // changed since the last save
    };
    // Ordered by key: a save writes its rows in the database's own key order,
    // which keeps SQLite's page walks short. Lookups go through a hash index,
    // as ordered lookups of keys with long shared prefixes cost many compares.
    using ValueMap = std::map<std::string, Entry, std::less<>>;
    using KeySet = std::set<std::string, std::less<>>;
    using Index = FlatKeyIndex<ValueMap::iterator>;

    template <class V> void Set(std::string_view key, const V& value);
    const Value* Find(std::string_view key) const;
    ValueMap::iterator Insert(ValueMap::const_iterator hint, std::string key, Entry entry);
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
    ValueMap values_;
    Index index_;                // every key of values_, viewing the map's own key
    KeySet deleted_;             // deleted since the last save
    std::size_t dirtyCount_ = 0;
    bool clearAll_ = false;      // DeleteAll since the last save
    bool readOnly_ = false;      // read, but saves cannot reach the disk (said once)
    FileId fileId_;              // the database file as opened
};

}  // namespace platform
