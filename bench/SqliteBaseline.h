/*
 * Loads the rows of a saved table into memory, then times writing them back or reading them again
 * through bare SQLite. RowsOf supplies the rows. TimeWrites changes them with Touch before each
 * round and sends them through WriteAll on one connection, while TimeReads opens a new Connection
 * every round. A Connection must report ok() before it is used; it prepares each statement on
 * first use and keeps it until the destructor.
 */
#pragma once
// The yardstick for saves and restores: the rows a save left in the store's
// file, written again and read back straight through SQLite's C API with the
// store's own settings (WAL journal, synchronous=FULL, one transaction, one
// prepared upsert), and nothing else.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sqlitebaseline {

// Only the member that matches `type` is filled in; a text row keeps integer 0 and real 0.
struct Row {
    std::string key;
    int kind = 0;
    int type = SQLITE_NULL;  // of the value column
    std::string text;
    int64_t integer = 0;
    double real = 0;
};

class Connection {
public:
    explicit Connection(const std::string& path) {
        // Without SQLITE_OPEN_CREATE a missing file fails here instead of becoming a new, empty
        // database. SQLITE_OPEN_NOMUTEX turns off SQLite's own locking of the connection, so two
        // threads must not use it at once.
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            return;
        }
        // WAL mode is recorded in the file, but synchronous belongs to the connection and has to
        // be set on each open.
        ok_ = Exec("PRAGMA journal_mode=WAL;") && Exec("PRAGMA synchronous=FULL;");
    }
    ~Connection() {
        // Statements go before the connection, since sqlite3_close_v2 would keep it alive until
        // they were finalized. All three calls accept null, so statements that were never prepared
        // need no test.
        sqlite3_finalize(select_);
        sqlite3_finalize(upsert_);
        sqlite3_close_v2(db_);
    }
    // A copy would finalize and close the same handles a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool ok() const { return ok_; }
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

    bool ReadAll(std::vector<Row>& out) {
        if (!select_ && sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs ORDER BY key;", -1, &select_,
                                           nullptr) != SQLITE_OK) {
            return false;
        }
        out.clear();
        int rc;
        while ((rc = sqlite3_step(select_)) == SQLITE_ROW) {
            Row r;
            r.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(select_, 0)),
                         static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
            r.kind = sqlite3_column_int(select_, 1);
            // The type is asked for before the value is read, because SQLite leaves it undefined
            // after a read that converts the value.
            r.type = sqlite3_column_type(select_, 2);
            if (r.type == SQLITE_TEXT) {
                r.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(select_, 2)),
                              static_cast<std::size_t>(sqlite3_column_bytes(select_, 2)));
            } else if (r.type == SQLITE_INTEGER) {
                r.integer = sqlite3_column_int64(select_, 2);
            } else if (r.type == SQLITE_FLOAT) {
                r.real = sqlite3_column_double(select_, 2);
            }
            out.push_back(std::move(r));
        }
        // The reset ends the read on the file and makes the kept statement ready for another run.
        // It happens after a failed step too, which is why the loop's `rc` is kept for the result.
        sqlite3_reset(select_);
        return rc == SQLITE_DONE;
    }

    bool WriteAll(const std::vector<Row>& rows) {
        if (!upsert_ &&
            sqlite3_prepare_v2(db_,
                               "INSERT INTO prefs (key, kind, value) VALUES (?, ?, ?) ON CONFLICT (key) DO UPDATE SET "
                               "kind = excluded.kind, value = excluded.value;",
                               -1, &upsert_, nullptr) != SQLITE_OK) {
            return false;
        }
        // IMMEDIATE takes the write lock at once, so a busy file fails here and not at the first
        // row.
        if (!Exec("BEGIN IMMEDIATE;")) return false;
        for (const Row& r : rows) {
            // SQLITE_STATIC makes SQLite use the row's own bytes without copying, so `rows` must
            // stay unchanged until the step is done.
            sqlite3_bind_text(upsert_, 1, r.key.data(), static_cast<int>(r.key.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 2, r.kind);
            if (r.type == SQLITE_TEXT) {
                sqlite3_bind_text(upsert_, 3, r.text.data(), static_cast<int>(r.text.size()), SQLITE_STATIC);
            } else if (r.type == SQLITE_INTEGER) {
                sqlite3_bind_int64(upsert_, 3, r.integer);
            } else if (r.type == SQLITE_FLOAT) {
                sqlite3_bind_double(upsert_, 3, r.real);
            } else {
                sqlite3_bind_null(upsert_, 3);
            }
            const int rc = sqlite3_step(upsert_);
            // A statement must be reset before it can take new bindings. The old bindings survive
            // the reset, which is why every branch above binds parameter 3, null included.
            sqlite3_reset(upsert_);
            if (rc != SQLITE_DONE) {
                Exec("ROLLBACK;");
                return false;
            }
        }
        return Exec("COMMIT;");
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool ok_ = false;
};

// Every value changed, as a save after a round of play changes them.
inline void Touch(std::vector<Row>& rows, int generation) {
    for (Row& r : rows) {
        // The mask is 2 in odd rounds and 1 in even ones, never 0, so the integer always changes:
        // 4 becomes 6 in round 1 and 7 in round 2.
        if (r.type == SQLITE_INTEGER) r.integer ^= 1 + (generation & 1);
        else if (r.type == SQLITE_FLOAT) r.real += 1;
        else if (r.type == SQLITE_TEXT && !r.text.empty()) r.text.back() = static_cast<char>('a' + generation % 26);
    }
}

// Times writing `rows` into the file at `path` (each round with new values).
inline void TimeWrites(benchmark::State& state, const std::string& path, std::vector<Row> rows) {
    Connection c(path);
    if (!c.ok() || rows.empty()) {
        state.SkipWithError("the baseline could not open the store's file or found no rows");
        return;
    }
    int generation = 0;
    for (auto _ : state) {
        // Changing the rows is kept out of the measured time; only WriteAll counts.
        state.PauseTiming();
        Touch(rows, ++generation);
        state.ResumeTiming();
        if (!c.WriteAll(rows)) {
            state.SkipWithError("the baseline's write failed");
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}

// Times opening the file at `path` and reading every row into memory.
inline void TimeReads(benchmark::State& state, const std::string& path) {
    std::vector<Row> rows;
    for (auto _ : state) {
        Connection c(path);
        if (!c.ok() || !c.ReadAll(rows)) {
            state.SkipWithError("the baseline's read failed");
            return;
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(rows.size());
}

// A file that does not open gives an empty list, which TimeWrites reports as an error instead of
// timing nothing.
inline std::vector<Row> RowsOf(const std::string& path) {
    std::vector<Row> rows;
    Connection c(path);
    if (c.ok()) c.ReadAll(rows);
    return rows;
}

}  // namespace sqlitebaseline
