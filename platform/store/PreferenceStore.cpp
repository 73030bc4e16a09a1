#include "platform/store/PreferenceStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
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
    int64_t pageLimit = 0;
};

SharedState& SharedStateRef() {
    static SharedState state;
    return state;
}

std::string Prefix(const std::string& path) { return "Preference store [" + path + "]: "; }

// Why SQLite's last step failed, in the words a player reads: the cases a
// disk gives by name, anything else as SQLite says it.
std::string CauseOf(sqlite3* db, const std::string& path) {
    if (!db) return "out of memory";
    const int primary = sqlite3_extended_errcode(db) & 0xff;
    if (primary == SQLITE_FULL) return "the disk is full";
    if (primary == SQLITE_READONLY) return "the data folder is read-only";
    if (primary == SQLITE_NOTADB) return "the file is not a database";
    // A file that could not be made or written: the system says why.
    if (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_PERM) {
        const int sys = sqlite3_system_errno(db);
        if (sys == ENOSPC || sys == EDQUOT) return "the disk is full";
        if (sys == EROFS || sys == EACCES || sys == EPERM) return "the data folder is read-only";
        // An open that failed keeps no system error: the folder tells.
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        if (primary == SQLITE_CANTOPEN && ::access(parent.empty() ? "." : parent.c_str(), W_OK) != 0 &&
            (errno == EACCES || errno == EROFS || errno == EPERM)) {
            return "the data folder is read-only";
        }
    }
    return sqlite3_errmsg(db);
}

// The disk refuses writes (read-only, full, a file that cannot be made),
// which still lets a read-only connection read what the file holds.
bool DiskRefusesWrites(sqlite3* db) {
    if (!db) return false;
    const int primary = sqlite3_extended_errcode(db) & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN ||
           primary == SQLITE_IOERR || primary == SQLITE_PERM;
}

// The path as an SQLite file name that opens it immutable: read without the
// locks and log files a folder that takes no writes cannot hold.
std::string ImmutableUri(const std::string& path) {
    std::error_code ec;
    const std::string full = std::filesystem::absolute(path, ec).string();
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : ec ? path : full) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri.push_back(static_cast<char>(c));
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?immutable=1";
}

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

namespace {
// The text of a value of the text kind, wherever it is held.
template <class V> std::string_view TextOf(const V& value) {
    if (const auto* own = std::get_if<std::string>(&value)) return *own;
    return std::get<std::string_view>(value);
}
template <class V> bool IsText(const V& value) {
    return std::holds_alternative<std::string>(value) || std::holds_alternative<std::string_view>(value);
}
constexpr std::size_t kArenaBlock = 64 * 1024;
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
    // Why the last step failed (see CauseOf).
    std::string cause;

    std::string path;  // the file, for the causes that the folder tells

    bool Fail() {
        cause = CauseOf(db, path);
        return false;
    }

    // Opens the file (made when missing) for reading and saving: WAL mode,
    // the table and every statement. False with `cause` set when any of it
    // fails or the file can only be read.
    bool OpenForSaving(const std::string& file, int64_t pageLimit) {
        path = file;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
        if (db) sqlite3_extended_result_codes(db, 1);
        if (rc != SQLITE_OK) return Fail();
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // Nothing is written before the file is known to be empty or ours: a
        // file of another kind or layout is left as it is.
        if (!CheckLayout()) return false;
        // WAL: a commit is one append and one sync, and readers never see a half
        // commit. synchronous=FULL syncs the log at every commit, so a save that
        // reported success survives a power cut too (NORMAL could lose it);
        // saves are explicit and rare, so the extra sync costs nothing that shows.
        if (!Exec("PRAGMA journal_mode=WAL;") || !Exec("PRAGMA synchronous=FULL;")) return Fail();
        // SQLite opens a file it may not write for reading without a word.
        if (sqlite3_db_readonly(db, "main") == 1) {
            cause = "the database file is read-only";
            return false;
        }
        if (pageLimit > 0 && !Exec(("PRAGMA max_page_count=" + std::to_string(pageLimit) + ";").c_str())) {
            return Fail();
        }
        if (!Exec("CREATE TABLE IF NOT EXISTS prefs ("
                  "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;")) {
            return Fail();
        }
        const bool prepared = Prepare("SELECT key, kind, value FROM prefs ORDER BY key;", &selectAll) &&
                              Prepare(UpsertSql(1).c_str(), &upsert) &&
                              Prepare(UpsertSql(kBatchRows).c_str(), &upsertBatch) &&
                              Prepare("DELETE FROM prefs WHERE key = ?1;", &remove) &&
                              Prepare("DELETE FROM prefs;", &removeAll) && Prepare("BEGIN IMMEDIATE;", &begin) &&
                              Prepare("COMMIT;", &commit) && Prepare("ROLLBACK;", &rollback);
        if (!prepared) {
            // Our statements fit our table: one that does not fit them is another layout.
            cause = DiskRefusesWrites(db) ? CauseOf(db, path)
                                          : "its table prefs has another layout (" + std::string(sqlite3_errmsg(db)) + ")";
            return false;
        }
        return true;
    }

    // The file holds no prefs table, or one with our columns.
    bool CheckLayout() {
        sqlite3_stmt* info = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT group_concat(name, ', ') FROM pragma_table_info('prefs');", -1, &info,
                               nullptr) != SQLITE_OK) {
            return Fail();
        }
        const int rc = sqlite3_step(info);
        std::string columns;
        const bool hasTable = rc == SQLITE_ROW && sqlite3_column_type(info, 0) == SQLITE_TEXT;
        if (hasTable) columns = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
        sqlite3_finalize(info);
        if (rc != SQLITE_ROW) return Fail();
        if (hasTable && columns != "key, kind, value") {
            cause = "its table prefs has another layout (columns " + columns + ")";
            return false;
        }
        return true;
    }

    // Opens the file for reading only; true when its values can be read.
    bool OpenForReading(const std::string& name, int extraFlags) {
        const int rc = sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | extraFlags, nullptr);
        if (db) sqlite3_extended_result_codes(db, 1);
        return rc == SQLITE_OK && Exec("SELECT count(*) FROM prefs;") &&
               Prepare("SELECT key, kind, value FROM prefs ORDER BY key;", &selectAll);
    }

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

    static bool Bind(sqlite3_stmt* s, int row, const Entry& e) {
        const int at = row * 3;
        if (!BindText(s, at + 1, e.key)) return false;
        if (const auto* i = std::get_if<int32_t>(&e.value)) {
            return sqlite3_bind_int(s, at + 2, kKindInt) == SQLITE_OK && sqlite3_bind_int(s, at + 3, *i) == SQLITE_OK;
        }
        if (const auto* f = std::get_if<float>(&e.value)) {
            return sqlite3_bind_int(s, at + 2, kKindFloat) == SQLITE_OK &&
                   sqlite3_bind_double(s, at + 3, static_cast<double>(*f)) == SQLITE_OK;
        }
        return sqlite3_bind_int(s, at + 2, kKindString) == SQLITE_OK && BindText(s, at + 3, TextOf(e.value));
    }

    // Rows go kBatchRows to a statement: a statement per row costs SQLite
    // more than the row itself.
    bool Upsert(const std::vector<const Entry*>& rows) {
        std::size_t i = 0;
        for (; i + kBatchRows <= rows.size(); i += kBatchRows) {
            StatementUse use(upsertBatch);
            for (std::size_t j = 0; j < kBatchRows; ++j) {
                if (!Bind(upsertBatch, static_cast<int>(j), *rows[i + j])) return false;
            }
            if (sqlite3_step(upsertBatch) != SQLITE_DONE) return false;
        }
        for (; i < rows.size(); ++i) {
            StatementUse use(upsert);
            if (!Bind(upsert, 0, *rows[i])) return false;
            if (sqlite3_step(upsert) != SQLITE_DONE) return false;
        }
        return true;
    }

    bool Remove(std::string_view key) {
        StatementUse use(remove);
        return BindText(remove, 1, key) && sqlite3_step(remove) == SQLITE_DONE;
    }
};

namespace {
uint64_t NextSerial() {
    static std::atomic<uint64_t> serials{0};
    return ++serials;
}
}  // namespace

PreferenceStore::PreferenceStore(std::string databasePath) : path_(std::move(databasePath)), serial_(NextSerial()) {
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
    if (!db->OpenForSaving(path_, SharedStateRef().pageLimit)) {
        std::string cause = db->cause;
        // SQLite cannot tell why there is no folder: the attempt to make it can.
        std::error_code missing;
        if (ec && !std::filesystem::is_directory(parent, missing)) {
            cause = "the data folder could not be made (" + ec.message() + ")";
        }
        const bool disk = DiskRefusesWrites(db->db) || cause == "the database file is read-only";
        db.reset();
        if (disk && OpenForReading(cause)) return;
        Log::Error(Prefix(path_) + "the database could not be opened: " + cause + "; progress will not be saved.");
        return;
    }
    db_ = std::move(db);
    fileId_ = {};
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) fileId_ = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    ReadAll();
}

bool PreferenceStore::OpenForReading(const std::string& cause) {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec)) {
        readOnly_ = true;
        Log::Warning(Prefix(path_) + cause + ": there are no saved values, and progress will not be saved.");
        return true;
    }
    // A plain read-only connection reads the log of the last saves too; an
    // immutable one needs no lock or log file, which a read-only folder
    // cannot make, but sees only what the last checkpoint wrote.
    for (const bool immutable : {false, true}) {
        auto db = std::make_unique<Database>();
        const bool ok = immutable ? db->OpenForReading(ImmutableUri(path_), SQLITE_OPEN_URI)
                                  : db->OpenForReading(path_, 0);
        if (!ok) continue;
        db_ = std::move(db);
        ReadAll();
        db_.reset();
        readOnly_ = true;
        Log::Warning(Prefix(path_) + cause + ": the saved values were read, but progress will not be saved.");
        return true;
    }
    return false;
}

PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::IsOpen() const { return db_ != nullptr; }

std::string_view PreferenceStore::Arena::Add(std::string_view text) {
    if (text.empty()) return std::string_view("", 0);
    if (text.size() > left_) {
        // A text too large for a block gets one of its own; the open block stays.
        const std::size_t size = std::max(kArenaBlock, text.size());
        blocks_.push_back(std::make_unique<char[]>(size));
        if (size != kArenaBlock) {
            std::memcpy(blocks_.back().get(), text.data(), text.size());
            return std::string_view(blocks_.back().get(), text.size());
        }
        at_ = blocks_.back().get();
        left_ = size;
    }
    std::memcpy(at_, text.data(), text.size());
    const std::string_view held(at_, text.size());
    at_ += text.size();
    left_ -= text.size();
    return held;
}

void PreferenceStore::Arena::Clear() {
    blocks_.clear();
    at_ = nullptr;
    left_ = 0;
}

void PreferenceStore::ReadAll() {
    const std::size_t first = entries_.size();
    // The entries and the index are sized once from the row count.
    {
        sqlite3_stmt* count = nullptr;
        if (sqlite3_prepare_v2(db_->db, "SELECT count(*) FROM prefs;", -1, &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW) {
            const auto rows = static_cast<std::size_t>(std::max<sqlite3_int64>(0, sqlite3_column_int64(count, 0)));
            entries_.reserve(rows);
            index_.reserve(rows);
        }
        sqlite3_finalize(count);
    }
    sqlite3_stmt* s = db_->selectAll;
    StatementUse use(s);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
            Log::Warning(Prefix(path_) + "skipped a stored entry whose key is not a text.");
            continue;
        }
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::string_view key(k, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        const int kind = sqlite3_column_type(s, 1) == SQLITE_INTEGER ? sqlite3_column_int(s, 1) : -1;
        const int valueType = sqlite3_column_type(s, 2);
        const char* problem = nullptr;
        // Rows come in key order: each entry goes at the end, still ordered.
        if (kind == kKindString && valueType == SQLITE_TEXT) {
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            const std::string_view held = keys_.Add(key);
            Add(held, keys_.Add(std::string_view(v, static_cast<std::size_t>(sqlite3_column_bytes(s, 2)))), false,
                false);
        } else if (kind == kKindInt && valueType == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
                problem = "the integer is out of range";
            } else {
                Add(keys_.Add(key), static_cast<int32_t>(v), false, false);
            }
        } else if (kind == kKindFloat && (valueType == SQLITE_FLOAT || valueType == SQLITE_INTEGER)) {
            const double v = sqlite3_column_double(s, 2);
            if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
                problem = "the float is out of range";
            } else {
                Add(keys_.Add(key), static_cast<float>(v), false, false);
            }
        } else {
            problem = "its value does not match its kind";
        }
        if (problem) {
            Log::Warning(Prefix(path_) + "skipped the stored entry [" + SanitizeUtf8(std::string(key)) + "]: " +
                         problem + ".");
        }
    }
    if (rc != SQLITE_DONE) {
        Log::Error(Prefix(path_) + "reading the stored values failed: " + db_->Error());
    }
    // The index in one batch: each slot is asked for a few rows ahead.
    constexpr std::size_t kAhead = 8;
    const std::size_t n = entries_.size() - first;
    std::vector<uint32_t> hashes(n);
    for (std::size_t i = 0; i < n; ++i) hashes[i] = Index::Hash(entries_[first + i].key);
    index_.reserve(entries_.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) index_.prefetch(hashes[i + kAhead]);
        index_.emplace_hashed(hashes[i], static_cast<uint32_t>(first + i));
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

void PreferenceStore::SetPageLimit(int64_t pages) { SharedStateRef().pageLimit = pages > 0 ? pages : 0; }

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    auto it = index_.find(key, EntryKey{&entries_});
    if (it == index_.end()) return nullptr;
    const Entry& e = entries_[it->second];
    return e.live ? &e.value : nullptr;
}

uint32_t PreferenceStore::Add(std::string_view key, Value value, bool dirty, bool indexed) {
    const auto at = static_cast<uint32_t>(entries_.size());
    // A key after the last one keeps the entries ordered.
    if (ordered_ == entries_.size() && (ordered_ == 0 || entries_.back().key < key)) ++ordered_;
    entries_.push_back(Entry{key, std::move(value), true, false});
    if (indexed) index_.emplace(key, at);
    ++liveCount_;
    if (dirty) MarkDirty(at);
    return at;
}

void PreferenceStore::MarkDirty(uint32_t at) {
    Entry& e = entries_[at];
    if (e.dirty) return;
    e.dirty = true;
    dirty_.push_back(at);
}

bool PreferenceStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

template <class V> void PreferenceStore::Set(std::string_view key, const V& value) {
    using Stored = std::conditional_t<std::is_same_v<V, std::string_view>, std::string, V>;
    auto found = index_.find(key, EntryKey{&entries_});
    if (found == index_.end()) {
        Add(keys_.Add(key), Value(std::in_place_type<Stored>, value), true);
        return;
    }
    const uint32_t at = found->second;
    Entry& e = entries_[at];
    if (!e.live) {
        // A deleted key written again: the row the write makes replaces
        // whatever the deletion would remove.
        e.value.template emplace<Stored>(value);
        e.live = true;
        ++liveCount_;
        MarkDirty(at);
        return;
    }
    // Writing what is already there changes nothing a save must write.
    if constexpr (std::is_same_v<V, std::string_view>) {
        if (auto* own = std::get_if<std::string>(&e.value)) {
            if (*own == value) return;
            *own = value;  // in place: a text keeps its buffer
        } else {
            if (const auto* read = std::get_if<std::string_view>(&e.value); read && *read == value) return;
            e.value.template emplace<std::string>(value);
        }
    } else {
        if (auto* held = std::get_if<Stored>(&e.value)) {
            // Floats compare bit for bit, so -0 and NaN payloads are kept as given.
            if constexpr (std::is_same_v<V, float>) {
                if (std::memcmp(held, &value, sizeof(float)) == 0) return;
            } else {
                if (*held == value) return;
            }
            *held = value;
        } else {
            e.value.template emplace<Stored>(value);
        }
    }
    MarkDirty(at);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, value); }
void PreferenceStore::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }

std::optional<std::string> PreferenceStore::FindString(std::string_view key) const {
    const Value* v = Find(key);
    if (!v || !IsText(*v)) return std::nullopt;
    return std::string(TextOf(*v));
}

bool PreferenceStore::FindText(std::string_view key, std::string_view& text) const {
    const Value* v = Find(key);
    if (!v || !IsText(*v)) return false;
    text = TextOf(*v);
    return true;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    return std::string(v && IsText(*v) ? TextOf(*v) : defaultValue);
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
    auto found = index_.find(key, EntryKey{&entries_});
    if (found == index_.end()) return;
    Entry& e = entries_[found->second];
    if (!e.live) return;
    e.live = false;
    e.value.template emplace<int32_t>(0);  // its text goes now
    --liveCount_;
    // After DeleteAll the save writes the live entries alone.
    MarkDirty(found->second);
}

void PreferenceStore::ClearEntries() {
    index_.clear();
    entries_.clear();
    keys_.Clear();
    dirty_.clear();
    ordered_ = 0;
    liveCount_ = 0;
}

void PreferenceStore::DeleteAll() {
    ClearEntries();
    clearAll_ = true;
    serial_ = NextSerial();
}

bool PreferenceStore::FileStillOurs() {
    if (fileId_.device == 0 && fileId_.inode == 0) return true;  // not known: nothing to compare
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return errno != ENOENT;
    return static_cast<uint64_t>(st.st_dev) == fileId_.device && static_cast<uint64_t>(st.st_ino) == fileId_.inode;
}

bool PreferenceStore::Reopen() {
    std::error_code ec;
    const bool replaced = std::filesystem::exists(path_, ec);
    // Closing writes the old file's log into the old file; its log files go
    // with it, so none of them is read as the new file's.
    db_.reset();
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(path_ + suffix, ec);
    std::string what = "the database was deleted while the game ran";
    if (replaced) {
        // What was put there may be someone's: it is kept, not written over.
        std::string aside = path_ + ".replaced";
        for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = path_ + ".replaced-" + std::to_string(n);
        std::filesystem::rename(path_, aside, ec);
        if (ec) {
            Log::Error(Prefix(path_) + "the database was replaced while the game ran, and the file found there could "
                                       "not be moved aside (" + ec.message() + "); the preferences were not saved.");
            return false;
        }
        what = "the database was replaced while the game ran; the file found there is kept as [" + aside + "]";
    }
    auto db = std::make_unique<Database>();
    if (!db->OpenForSaving(path_, SharedStateRef().pageLimit)) {
        Log::Error(Prefix(path_) + what + ", and a new file could not be made: " + db->cause +
                   "; the preferences were not saved.");
        return false;
    }
    Log::Warning(Prefix(path_) + what + "; the save writes every value into a new file.");
    db_ = std::move(db);
    struct stat st {};
    if (::stat(path_.c_str(), &st) == 0) fileId_ = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    // The new file holds nothing yet: every value is written, as after DeleteAll.
    clearAll_ = true;
    serial_ = NextSerial();
    return true;
}

// In key order, which keeps SQLite's page walks short: the changed entries
// of the ordered part by their place, the others sorted by key, merged.
std::vector<const PreferenceStore::Entry*> PreferenceStore::RowsToWrite() const {
    std::vector<uint32_t> at;
    if (clearAll_) {
        at.reserve(liveCount_);
        for (uint32_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].live) at.push_back(i);
        }
    } else {
        at.reserve(dirty_.size());
        for (uint32_t i : dirty_) {
            if (entries_[i].live) at.push_back(i);
        }
    }
    auto later = std::partition(at.begin(), at.end(), [&](uint32_t i) { return i < ordered_; });
    std::sort(at.begin(), later);
    auto byKey = [&](uint32_t a, uint32_t b) { return entries_[a].key < entries_[b].key; };
    std::sort(later, at.end(), byKey);
    std::inplace_merge(at.begin(), later, at.end(), byKey);
    std::vector<const Entry*> rows;
    rows.reserve(at.size());
    for (uint32_t i : at) rows.push_back(&entries_[i]);
    return rows;
}

bool PreferenceStore::Save() {
    // The open said that progress will not be saved; once is enough.
    if (readOnly_) return false;
    if (!db_) {
        Log::Error(Prefix(path_) + "the preferences could not be saved: the database is not open.");
        return false;
    }
    if (!FileStillOurs() && !Reopen()) return false;
    if (!HasUnsavedChanges()) return true;

    // After DeleteAll every value is written anew; otherwise the changed ones.
    const std::vector<const Entry*> rows = RowsToWrite();

    Database& d = *db_;
    if (!d.Run(d.begin)) {
        Log::Error(Prefix(path_) + "the preferences could not be saved: " + CauseOf(d.db, path_));
        return false;
    }
    bool ok = clearAll_ ? d.Run(d.removeAll) : true;
    if (!clearAll_) {
        for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
            if (!entries_[*it].live) ok = d.Remove(entries_[*it].key);
        }
    }
    ok = ok && d.Upsert(rows);
    std::string problem = ok ? std::string() : CauseOf(d.db, path_);
    if (ok) {
        const SaveHook& hook = SharedStateRef().saveHook;
        if (hook && !hook()) {
            ok = false;
            problem = "the save was abandoned";
        }
    }
    if (ok && !d.Run(d.commit)) {
        ok = false;
        problem = CauseOf(d.db, path_);
    }
    if (!ok) {
        // A failed COMMIT may already have ended the transaction.
        if (!sqlite3_get_autocommit(d.db)) d.Run(d.rollback);
        Log::Error(Prefix(path_) + "the preferences could not be saved: " + problem);
        return false;
    }
    for (uint32_t i : dirty_) entries_[i].dirty = false;
    dirty_.clear();
    clearAll_ = false;
    return true;
}

}  // namespace platform
