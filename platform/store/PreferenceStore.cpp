#include "platform/store/PreferenceStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Utf16.h"

namespace platform {

namespace {

constexpr int kKindString = 0;
constexpr int kKindInt = 1;
constexpr int kKindFloat = 2;

// A save waits this long for another process that holds the database.
constexpr int kBusyTimeoutMs = 2000;
constexpr std::size_t kBatchRows = 64;

std::string UpsertSql(std::size_t rows) {
    std::string sql = "INSERT INTO prefs (key, kind, value) VALUES ";
    for (std::size_t i = 0; i < rows; ++i) sql += i == 0 ? "(?, ?, ?)" : ", (?, ?, ?)";
    return sql + " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value;";
}

// The store is used from one thread, each with its own connection: SQLite's
// own locks and memory statistics only cost time. Set before SQLite starts.
void ConfigureSqlite() {
    static const bool configured = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)configured;
}

struct SharedState {
    std::string directory;  // empty: the default directory
    std::unique_ptr<PreferenceStore> store;
    PreferenceStore::SaveHook saveHook;
};

SharedState& SharedStateRef() {
    static SharedState state;
    return state;
}

std::string Prefix(const std::string& path) { return "Preference store [" + path + "]: "; }

// Resets a statement however the step ended, so the next use starts clean
// and a failed statement never keeps the database locked.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* s) : s_(s) {}
    ~StatementUse() { sqlite3_reset(s_); }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* s_;
};

}  // namespace

// The connection and its prepared statements; SQLite types stay in this file.
struct PreferenceStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* selectAll = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* upsertBatch = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    ~Database() {
        for (sqlite3_stmt* s : {selectAll, upsert, upsertBatch, remove, removeAll, begin, commit, rollback}) {
            sqlite3_finalize(s);
        }
        sqlite3_close_v2(db);
    }

    std::string Error() const { return db ? sqlite3_errmsg(db) : "no database"; }

    bool Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool Prepare(const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    }

    bool Run(sqlite3_stmt* s) {
        StatementUse use(s);
        return sqlite3_step(s) == SQLITE_DONE;
    }

    static bool BindText(sqlite3_stmt* s, int at, std::string_view text) {
        // The 64-bit form: a length beyond int must fail, not wrap.
        return sqlite3_bind_text64(s, at, text.data(), static_cast<sqlite3_uint64>(text.size()), SQLITE_STATIC,
                                   SQLITE_UTF8) == SQLITE_OK;
    }

    static bool Bind(sqlite3_stmt* s, int row, std::string_view key, const Value& value) {
        const int at = row * 3;
        if (!BindText(s, at + 1, key)) return false;
        if (const auto* text = std::get_if<std::string>(&value)) {
            return sqlite3_bind_int(s, at + 2, kKindString) == SQLITE_OK && BindText(s, at + 3, *text);
        }
        if (const auto* i = std::get_if<int32_t>(&value)) {
            return sqlite3_bind_int(s, at + 2, kKindInt) == SQLITE_OK && sqlite3_bind_int(s, at + 3, *i) == SQLITE_OK;
        }
        return sqlite3_bind_int(s, at + 2, kKindFloat) == SQLITE_OK &&
               sqlite3_bind_double(s, at + 3, static_cast<double>(std::get<float>(value))) == SQLITE_OK;
    }

    // Rows go kBatchRows to a statement: a statement per row costs SQLite
    // more than the row itself.
    bool Upsert(const std::vector<ValueMap::value_type*>& rows) {
        std::size_t i = 0;
        for (; i + kBatchRows <= rows.size(); i += kBatchRows) {
            StatementUse use(upsertBatch);
            for (std::size_t j = 0; j < kBatchRows; ++j) {
                const ValueMap::value_type& row = *rows[i + j];
                if (!Bind(upsertBatch, static_cast<int>(j), row.first, row.second.value)) return false;
            }
            if (sqlite3_step(upsertBatch) != SQLITE_DONE) return false;
        }
        for (; i < rows.size(); ++i) {
            StatementUse use(upsert);
            if (!Bind(upsert, 0, rows[i]->first, rows[i]->second.value)) return false;
            if (sqlite3_step(upsert) != SQLITE_DONE) return false;
        }
        return true;
    }

    bool Remove(std::string_view key) {
        StatementUse use(remove);
        return BindText(remove, 1, key) && sqlite3_step(remove) == SQLITE_DONE;
    }
};

PreferenceStore::PreferenceStore(std::string databasePath) : path_(std::move(databasePath)) {
    if (path_.empty()) {
        // SQLite would open a private temporary file for an empty name.
        Log::Error("Preference store: no data directory could be found; preferences will not be saved.");
        return;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    ConfigureSqlite();
    auto db = std::make_unique<Database>();
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &db->db, flags, nullptr) != SQLITE_OK) {
        Log::Error(Prefix(path_) + "the database could not be opened: " + db->Error());
        return;
    }
    sqlite3_extended_result_codes(db->db, 1);
    sqlite3_busy_timeout(db->db, kBusyTimeoutMs);
    // WAL: a commit is one append and one sync, and readers never see a half
    // commit. synchronous=FULL syncs the log at every commit, so a save that
    // reported success survives a power cut too (NORMAL could lose it);
    // saves are explicit and rare, so the extra sync costs nothing that shows.
    const bool ready = db->Exec("PRAGMA journal_mode=WAL;") && db->Exec("PRAGMA synchronous=FULL;") &&
                       db->Exec("CREATE TABLE IF NOT EXISTS prefs ("
                                "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;") &&
                       db->Prepare("SELECT key, kind, value FROM prefs ORDER BY key;", &db->selectAll) &&
                       db->Prepare(UpsertSql(1).c_str(), &db->upsert) &&
                       db->Prepare(UpsertSql(kBatchRows).c_str(), &db->upsertBatch) &&
                       db->Prepare("DELETE FROM prefs WHERE key = ?1;", &db->remove) &&
                       db->Prepare("DELETE FROM prefs;", &db->removeAll) &&
                       db->Prepare("BEGIN IMMEDIATE;", &db->begin) && db->Prepare("COMMIT;", &db->commit) &&
                       db->Prepare("ROLLBACK;", &db->rollback);
    if (!ready) {
        Log::Error(Prefix(path_) + "the database could not be opened: " + db->Error());
        return;
    }
    db_ = std::move(db);
    ReadAll();
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::IsOpen() const { return db_ != nullptr; }

void PreferenceStore::ReadAll() {
    sqlite3_stmt* s = db_->selectAll;
    StatementUse use(s);
    // Rows come in key order, so each lands at the end of the map.
    auto add = [this](std::string key, Value value) {
        Insert(values_.end(), std::move(key), Entry{std::move(value), false});
    };
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            Log::Warning(Prefix(path_) + "skipped a stored entry whose key is not a text.");
            continue;
        }
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(k, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        const int kind = sqlite3_column_type(s, 1) == SQLITE_INTEGER ? sqlite3_column_int(s, 1) : -1;
        const int valueType = sqlite3_column_type(s, 2);
        std::string problem;
        if (kind == kKindString && valueType == SQLITE_TEXT) {
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            add(std::move(key), std::string(v, static_cast<std::size_t>(sqlite3_column_bytes(s, 2))));
        } else if (kind == kKindInt && valueType == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                problem = "the integer is out of range";
            } else {
                add(std::move(key), static_cast<int32_t>(v));
            }
        } else if (kind == kKindFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            const double v = sqlite3_column_double(s, 2);
            if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
                problem = "the float is out of range";
            } else {
                add(std::move(key), static_cast<float>(v));
            }
        } else {
            problem = "its value does not match its kind";
        }
        if (!problem.empty()) {
            Log::Warning(Prefix(path_) + "skipped the stored entry [" + SanitizeUtf8(key) + "]: " + problem + ".");
        }
    }
    if (rc != SQLITE_DONE) {
        Log::Error(Prefix(path_) + "reading the stored values failed: " + db_->Error());
    }
}

PreferenceStore& PreferenceStore::Shared() {
    SharedState& state = SharedStateRef();
    if (!state.store) {
        const std::string directory = DataDirectory();
        std::string path = directory.empty() ? std::string() : (std::filesystem::path(directory) / kFileName).string();
        state.store = std::make_unique<PreferenceStore>(std::move(path));
    }
    return *state.store;
}

void PreferenceStore::SetDataDirectory(std::string directory) {
    SharedState& state = SharedStateRef();
    state.store.reset();
    state.directory = std::move(directory);
}

std::string PreferenceStore::DataDirectory() {
    const SharedState& state = SharedStateRef();
    return state.directory.empty() ? DefaultDataDirectory() : state.directory;
}

std::string PreferenceStore::DefaultDataDirectory() {
    // A relative XDG_DATA_HOME is invalid and must be ignored, as desktops do.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        return (std::filesystem::path(xdg) / "murkhall").string();
    }
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
        home = h;
    } else {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir) {
            home = found->pw_dir;
        }
    }
    if (home.empty()) return {};
    return (std::filesystem::path(home) / ".local" / "share" / "murkhall").string();
}

void PreferenceStore::SetSaveHook(SaveHook hook) { SharedStateRef().saveHook = std::move(hook); }

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->second.value;
}

PreferenceStore::ValueMap::iterator PreferenceStore::Insert(ValueMap::const_iterator hint, std::string key,
                                                            Entry entry) {
    auto it = values_.emplace_hint(hint, std::move(key), std::move(entry));
    index_.emplace(it->first, it);
    return it;
}

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

template <class V> void PreferenceStore::Set(std::string_view key, const V& value) {
    using Stored = std::conditional_t<std::is_same_v<V, std::string_view>, std::string, V>;
    if (auto found = index_.find(key); found != index_.end()) {
        Entry& e = found->second->second;
        if (auto* held = std::get_if<Stored>(&e.value)) {
            // Writing what is already there changes nothing a save must write.
            // Floats compare bit for bit, so -0 and NaN payloads are kept as given.
            if constexpr (std::is_same_v<V, float>) {
                if (std::memcmp(held, &value, sizeof(float)) == 0) return;
            } else {
                if (*held == value) return;
            }
            *held = value;  // in place: a text keeps its buffer
        } else {
            e.value.template emplace<Stored>(value);
        }
        if (!e.dirty) {
            e.dirty = true;
            ++dirtyCount_;
        }
        return;
    }
    Insert(values_.lower_bound(key), std::string(key), Entry{Value(std::in_place_type<Stored>, value), true});
    ++dirtyCount_;
    // The row the write makes replaces whatever the deletion would remove.
    if (auto d = deleted_.find(key); d != deleted_.end()) deleted_.erase(d);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, value); }
void PreferenceStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }

std::optional<std::string> PreferenceStore::FindString(std::string_view key) const {
    const Value* v = Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    if (!s) return std::nullopt;
    return *s;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* v = Find(key);
    const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto found = index_.find(key);
    if (found == index_.end()) return;
    const ValueMap::iterator it = found->second;
    if (it->second.dirty) --dirtyCount_;
    index_.erase(found);
    values_.erase(it);
    if (!clearAll_) deleted_.emplace(key);
}

void PreferenceStore::DeleteAll() {
    index_.clear();
    values_.clear();
    deleted_.clear();
    dirtyCount_ = 0;
    clearAll_ = true;
}

bool PreferenceStore::Save() {
    if (!db_) {
        Log::Error(Prefix(path_) + "the preferences could not be saved: the database is not open.");
        return false;
    }
    if (!HasUnsavedChanges()) return true;

    // After DeleteAll every value is written anew; otherwise the changed ones.
    std::vector<ValueMap::value_type*> rows;
    rows.reserve(clearAll_ ? values_.size() : dirtyCount_);
    for (auto& kv : values_) {
        if (clearAll_ || kv.second.dirty) rows.push_back(&kv);
    }

    Database& d = *db_;
    if (!d.Run(d.begin)) {
        Log::Error(Prefix(path_) + "the preferences could not be saved: " + d.Error());
        return false;
    }
    bool ok = clearAll_ ? d.Run(d.removeAll) : true;
    for (auto it = deleted_.begin(); ok && it != deleted_.end(); ++it) ok = d.Remove(*it);
    ok = ok && d.Upsert(rows);
    std::string problem = ok ? std::string() : d.Error();
    if (ok) {
        const SaveHook& hook = SharedStateRef().saveHook;
        if (hook && !hook()) {
            ok = false;
            problem = "the save was abandoned";
        }
    }
    if (ok && !d.Run(d.commit)) {
        ok = false;
        problem = d.Error();
    }
    if (!ok) {
        // A failed COMMIT may already have ended the transaction.
        if (!sqlite3_get_autocommit(d.db)) d.Run(d.rollback);
        Log::Error(Prefix(path_) + "the preferences could not be saved: " + problem);
        return false;
    }
    for (ValueMap::value_type* row : rows) row->second.dirty = false;
    dirtyCount_ = 0;
    deleted_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace platform
