/*
 * Runs a small HTTP or HTTPS server on the loopback address that answers a game's requests with
 * fixed text tables or with player rows kept in SQLite. Start opens the database, makes a
 * certificate if one is wanted, registers the routes, binds the port and listens on its own
 * thread. The game's routes pass their finished answer to Reply, which may delay or spoil it
 * according to the fault set for that kind of request. Handlers can run at the same time, so the
 * database, the fault map and the stopping flag each have a mutex. Stop wakes delayed replies
 * before it joins the thread, and the destructor closes the database only after that.
 */
#include "tools/gameserver/GameServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <random>

#include "tools/gameserver/TutorialPictures.h"

namespace gameserver {

namespace {

struct KindEntry {
    RequestKind kind;
    const char* name;
};
// Read in both directions, by KindName and KindByName. A kind without a row here would be shown as
// "?" and could not be chosen by name in /control/fault.
constexpr KindEntry kKindNames[] = {
    {RequestKind::Version, "version"}, {RequestKind::Store, "store"},     {RequestKind::Create, "create"},
    {RequestKind::CheckIn, "checkin"}, {RequestKind::Sync, "sync"},       {RequestKind::Recover, "recover"},
    {RequestKind::Probe, "probe"},     {RequestKind::Items, "items"},     {RequestKind::Dungeons, "dungeons"},
    {RequestKind::Actors, "actors"},   {RequestKind::Skills, "skills"},   {RequestKind::Comm, "comm"},
    {RequestKind::DevLog, "devlog"},   {RequestKind::Pictures, "pictures"},
};
struct FaultEntry {
    Fault fault;
    const char* name;
};
// Serves FaultName and FaultByName in the same way, so these words are also the values that
// /control/fault accepts.
constexpr FaultEntry kFaultNames[] = {
    {Fault::None, "none"},           {Fault::Timeout, "timeout"}, {Fault::Status500, "status500"},
    {Fault::Truncated, "truncated"}, {Fault::Short, "short"},     {Fault::Garbage, "garbage"},
};

// The data the server hands out. The versions move when the tables do.
constexpr const char* kVersionReply =
    "3|4|2|2|1|1|0|WELCOME|The lanterns of Murkhall are lit.||5|-|10|20|30|40|50";
// The lists give their record count, then "^", then the records parted by "*": here 3, and records
// starting with 74, 109 and 122. Adding or removing a record means changing the count too.
constexpr const char* kStoreReply = "STROK^3^74|10|0*109|10|1*122|40|2";
constexpr const char* kItemsReply =
    "3^74|0|1|3|0|0|SHORT SWORD||WARRIOR ONLY|10|0|0|0|0|0|0|+10 Damage|||||||10"
    "*109|0|1|6|0|0|WOODEN BUCKLER||WARRIOR ONLY|0|0|0|5|0|0|0||||+5 Armor||||10"
    "*200|3|2|4|1|2|LANTERN BOW|LEVEL 3|RANGER ONLY|12|0|0|0|0|4|0|+12 Damage|||||+4 Dexterity||60";
// The fields of a record are parted by "+" here, because some of them are themselves lists that
// use "|".
constexpr const char* kDungeonsReply =
    "2^0+THE LANTERN HALL+A hall of old lamps.+Find the oil+Light the lamps+Leave+small+1+74|109+"
    "5|5|5|1|1|0|2|6|1|2|1|1|1|1|2|8|1|2|1|1|1|0|1|0|3|1|0|0|0|1|0|1|0+1.5+100"
    "*1+THE DROWNED CRYPT+Water in the dark.+Find the key+Open the gate+Slay the warden+medium+0++"
    "7|6|6|1|1|0|2|6|1|2|1|1|1|1|2|8|1|2|1|1|1|0|1|0|3|1|0|0|0|1|0|1|0+2.25+250";
constexpr const char* kActorsReply = "3^0|12|120|40=0|5|30|10|0|1*1|8|45|15|1|2*2|20|200|80|2|3";
constexpr const char* kSkillsReply = "3^0|10|2|1.5*1|20|4|0.75*2|35|6|2.5";

// The element counts Sync demands: 11 for eis, 20 each for hps and dps, and 50 for each of the
// five inventory lists.
constexpr int kEquipped = 11;
constexpr int kPoints = 20;
constexpr int kInventory = 50;

// Accepts only a text that is a number from end to end and fits 32 bits: "-5" passes, while "",
// "+5", " 5", "12x" and "3000000000" fail. After a failure out may still have been changed, as
// with "12x", so it must not be used.
bool ParseInt(std::string_view s, int32_t& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// A list of whole numbers as the game sends it: every element followed by "|".
bool IsIntList(std::string_view s, int count) {
    // With a count of 2, "1|2|" passes; "1|2" fails for want of the closing bar, and "1||" fails
    // on its empty element. An empty text has zero elements and therefore fails for each count
    // used here.
    int n = 0;
    while (!s.empty()) {
        const std::size_t bar = s.find('|');
        if (bar == std::string_view::npos) return false;
        int32_t v = 0;
        if (!ParseInt(s.substr(0, bar), v)) return false;
        ++n;
        s.remove_prefix(bar + 1);
    }
    return n == count;
}

// Allows 1 to 20 characters out of capitals, digits, underscore and space, so "LAMP_7" passes and
// "Lamp" does not.
bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > 20) return false;
    for (char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ' ')) return false;
    }
    return true;
}

// A statement prepared once per call, its values bound, finalised however it ends.
class Statement {
public:
    // If preparing fails, st_ stays null and Step returns SQLITE_ERROR. Callers compare Step with
    // the one result they want, so such a statement takes their ordinary failure path.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &st_, nullptr); }
    ~Statement() { sqlite3_finalize(st_); }
    // A copy would finalise the same statement a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return st_ != nullptr; }
    Statement& Bind(int i, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite take its own copy. This is needed because callers bind
        // temporaries, such as the result of get_param_value, which are gone before Step runs.
        // Parameters count from 1, whereas the columns in Int and Text count from 0.
        sqlite3_bind_text(st_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int64_t v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    int Step() { return st_ ? sqlite3_step(st_) : SQLITE_ERROR; }
    int64_t Int(int col) const { return sqlite3_column_int64(st_, col); }
    std::string Text(int col) const {
        // A NULL column gives a null pointer, returned as an empty text. The text is fetched
        // before its byte count, so the count refers to the converted form.
        const unsigned char* t = sqlite3_column_text(st_, col);
        return t ? std::string(reinterpret_cast<const char*>(t), static_cast<std::size_t>(sqlite3_column_bytes(st_, col)))
                 : std::string();
    }

private:
    sqlite3_stmt* st_ = nullptr;
};

// Can be run on each start, since an existing table is kept. The UNIQUE marks on name and dui back
// up the checks in Create. Ids given out by AUTOINCREMENT begin at 1, which leaves 0 free for a
// client without a player.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS players ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL UNIQUE, class INTEGER NOT NULL,"
    " dui TEXT NOT NULL UNIQUE, dm TEXT, dn TEXT, dos TEXT,"
    " level INTEGER DEFAULT 1, xp INTEGER DEFAULT 0, gold INTEGER DEFAULT 0, rez INTEGER DEFAULT 0,"
    " dungeon INTEGER DEFAULT 1, eis TEXT DEFAULT '', hps TEXT DEFAULT '', dps TEXT DEFAULT '',"
    " ihs TEXT DEFAULT '', ias TEXT DEFAULT '', ibs TEXT DEFAULT '', iws TEXT DEFAULT '', ijs TEXT DEFAULT '',"
    " syncs INTEGER DEFAULT 0);";

// A throwaway self-signed certificate for 127.0.0.1, valid for a day.
struct Certificate {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    // Both free functions accept null, so a certificate that was never made, or only half made, is
    // cleaned up as well.
    ~Certificate() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

// Fills c and writes the certificate, without its key, to pemPath as PEM. On failure, whatever was
// already created stays in c for its destructor.
bool MakeCertificate(Certificate& c, const std::string& pemPath) {
    c.key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
    c.cert = X509_new();
    if (!c.key || !c.cert) return false;
    // The stored number is one less than the version, so 2 means X.509 v3, the version that allows
    // the extensions added below.
    X509_set_version(c.cert, 2);
    // The mask keeps 31 bits, so the serial cannot turn negative where long has 32 bits.
    ASN1_INTEGER_set(X509_get_serialNumber(c.cert), static_cast<long>(std::random_device{}() & 0x7fffffff));
    // Starts a minute in the past, so that a client whose clock is slightly behind does not find
    // the certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(c.cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(c.cert), 24 * 3600);
    X509_set_pubkey(c.cert, c.key);
    X509_NAME* name = X509_get_subject_name(c.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Using the subject as the issuer is what makes the certificate self-signed; it is signed with
    // its own key below.
    X509_set_issuer_name(c.cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, c.cert, c.cert, nullptr, nullptr, 0);
    // Clients match an IP address against the alternative name, not the common name. CA:TRUE lets
    // the same file be loaded as a trust root.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (!ext) return false;
        X509_add_ext(c.cert, ext, -1);
        // X509_add_ext stores a copy, so this one still has to be freed.
        X509_EXTENSION_free(ext);
    }
    // Signing comes last because the signature covers everything set above; a later change would
    // make it invalid.
    if (X509_sign(c.cert, c.key, EVP_sha256()) == 0) return false;
    FILE* out = std::fopen(pemPath.c_str(), "wb");
    if (!out) return false;
    const bool written = PEM_write_X509(out, c.cert) == 1;
    // fclose stands first so that the file is closed even when writing failed, and so that an
    // error on the final flush counts as a failure too.
    return std::fclose(out) == 0 && written;
}

}  // namespace

const char* KindName(RequestKind kind) {
    for (const auto& e : kKindNames) {
        if (e.kind == kind) return e.name;
    }
    return "?";
}
// The match is exact, including case, and an unknown name gives nullopt.
std::optional<RequestKind> KindByName(std::string_view name) {
    for (const auto& e : kKindNames) {
        if (name == e.name) return e.kind;
    }
    return std::nullopt;
}
const char* FaultName(Fault fault) {
    for (const auto& e : kFaultNames) {
        if (e.fault == fault) return e.name;
    }
    return "?";
}
std::optional<Fault> FaultByName(std::string_view name) {
    for (const auto& e : kFaultNames) {
        if (name == e.name) return e.fault;
    }
    return std::nullopt;
}

// The state behind the server, shared by the listening side, the handlers and the public methods.
// Members are destroyed in reverse order, so the server goes before the certificate it was given.
struct GameServer::Impl {
    ServerOptions options;
    Certificate certificate;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    sqlite3* db = nullptr;
    // Held over whole groups of statements, not just single calls, so that a check and the write
    // that depends on it cannot be split by another request.
    std::mutex dbMutex;
    std::mutex faultMutex;
    // A kind that is missing from the map has no fault, which is why ClearFaults can simply empty
    // it.
    std::map<RequestKind, Fault> faults;
    std::mutex stallMutex;
    std::condition_variable stallWake;
    // Guarded by stallMutex and read by the wait in Reply. Once set it stays set, so later Timeout
    // replies no longer wait.
    bool stopping = false;

    Fault FaultOf(RequestKind kind) {
        // The fault is copied out under the lock, so the lock is not held while Reply stalls, and
        // faults can be changed in the meantime.
        std::lock_guard lock(faultMutex);
        auto it = faults.find(kind);
        return it == faults.end() ? Fault::None : it->second;
    }

    // Sends the reply of one request, spoilt as its kind's fault says.
    void Reply(RequestKind kind, httplib::Response& res, std::string body, const char* type = "text/plain") {
        switch (FaultOf(kind)) {
            case Fault::None: break;
            case Fault::Timeout: {
                // The wait releases the mutex, so several replies can stall together and Stop can
                // still set the flag. When the time is up or the server stops, the reply goes out
                // complete and unspoilt.
                std::unique_lock lock(stallMutex);
                stallWake.wait_for(lock, std::chrono::milliseconds(options.stallMs), [&] { return stopping; });
                break;
            }
            case Fault::Status500:
                res.status = 500;
                res.set_content("Internal Server Error", "text/plain");
                return;
            case Fault::Truncated: {
                // Announces 64 bytes more than the body has and sends only half of it plus one.
                // For "DATA OK" the header promises 71 bytes, 4 arrive ("DATA"), and the
                // connection then breaks off.
                const std::size_t promised = body.size() + 64;
                // The provider runs after Reply has returned, so the text has to live in shared
                // storage and not in the local body.
                auto shared = std::make_shared<std::string>(std::move(body));
                res.set_content_provider(promised, type,
                                         [shared](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                             if (offset == 0 && !shared->empty()) {
                                                 sink.write(shared->data(), shared->size() / 2 + 1);
                                             }
                                             return false;  // the connection closes short of its length
                                         });
                return;
            }
            // Unlike Truncated, this is a valid HTTP reply whose length matches its content; only
            // the text is cut, "DATA OK" becoming "DAT".
            case Fault::Short: body.resize(body.size() / 2); break;
            case Fault::Garbage: {
                // Seeded with the body's length, so answers of equal length give the same junk on
                // each run. The junk is 16 bytes longer than the body, 23 for "DATA OK".
                std::mt19937 gen(static_cast<uint32_t>(body.size()));
                std::string junk(body.size() + 16, '\0');
                for (char& c : junk) c = static_cast<char>(gen() & 0xff);
                body = std::move(junk);
                break;
            }
        }
        res.set_content(body, type);
    }

    bool OpenDatabase(std::string& error) {
        if (sqlite3_open_v2(options.databasePath.c_str(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
            error = "cannot open the player database " + options.databasePath;
            return false;
        }
        char* msg = nullptr;
        if (sqlite3_exec(db, kSchema, nullptr, nullptr, &msg) != SQLITE_OK) {
            error = std::string("cannot prepare the player database: ") + (msg ? msg : "");
            // The message was allocated by SQLite and must be released with its own function; null
            // is accepted.
            sqlite3_free(msg);
            return false;
        }
        return true;
    }

    // Version check: a known player id must come from its own device.
    std::string Version(const httplib::Request& req) {
        int32_t pid = 0;
        if (!ParseInt(req.get_param_value("pid"), pid) || pid < 0) return "ERRSVR";
        // Id 0 stands for a client without a player and is answered without looking at the
        // database or the device.
        if (pid == 0) return kVersionReply;
        std::lock_guard lock(dbMutex);
        Statement st(db, "SELECT dui FROM players WHERE id = ?;");
        st.Bind(1, pid);
        // The row test comes first, because a column may be read only while the statement stands
        // on a row. An unknown id and a wrong device get the same answer.
        if (st.Step() != SQLITE_ROW || st.Text(0) != req.get_param_value("dui")) return "ERRSVR";
        return kVersionReply;
    }

    // Adds a player and answers with its new id, "POK|1" for the first one in a new database. A
    // name already in use gives ERRPLAY; other refusals give ERRACC.
    std::string Create(const httplib::Request& req) {
        const std::string name = req.get_param_value("pna");
        const std::string dui = req.get_param_value("dui");
        int32_t cls = 0;
        if (!ValidName(name) || !ParseInt(req.get_param_value("pcl"), cls) || cls < 1 || cls > 3 || dui.empty()) {
            return "ERRACC";
        }
        // Covers the two lookups, the insert and the reading of the new row id, which is the last
        // one of the whole connection and could otherwise come from another request.
        std::lock_guard lock(dbMutex);
        {
            Statement taken(db, "SELECT 1 FROM players WHERE name = ?;");
            taken.Bind(1, name);
            if (taken.Step() == SQLITE_ROW) return "ERRPLAY";
            Statement device(db, "SELECT 1 FROM players WHERE dui = ?;");
            device.Bind(1, dui);
            if (device.Step() == SQLITE_ROW) return "ERRACC";  // one account per device
        }
        Statement st(db, "INSERT INTO players (name, class, dui, dm, dn, dos) VALUES (?, ?, ?, ?, ?, ?);");
        st.Bind(1, name).Bind(2, cls).Bind(3, dui);
        st.Bind(4, req.get_param_value("dm")).Bind(5, req.get_param_value("dn")).Bind(6, req.get_param_value("dos"));
        if (st.Step() != SQLITE_DONE) return "ERRACC";
        return "POK|" + std::to_string(sqlite3_last_insert_rowid(db));
    }

    // Stores a player's progress. With way 0 the figures and the three short lists are written,
    // with way 1 the five inventory lists as well. All values are parsed before the database is
    // touched, so a malformed request changes nothing; a missing parameter reads as empty and
    // fails the parse.
    std::string Sync(const httplib::Request& req) {
        int32_t pid = 0, level = 0, xp = 0, gold = 0, rez = 0, dungeon = 0, way = 0;
        if (!ParseInt(req.get_param_value("pid"), pid) || !ParseInt(req.get_param_value("clo"), level) ||
            !ParseInt(req.get_param_value("cxo"), xp) || !ParseInt(req.get_param_value("pgl"), gold) ||
            !ParseInt(req.get_param_value("prz"), rez) || !ParseInt(req.get_param_value("dlo"), dungeon) ||
            !ParseInt(req.get_param_value("way"), way) || (way != 0 && way != 1)) {
            return "ERR";
        }
        const std::string eis = req.get_param_value("eis"), hps = req.get_param_value("hps"),
                          dps = req.get_param_value("dps");
        if (!IsIntList(eis, kEquipped) || !IsIntList(hps, kPoints) || !IsIntList(dps, kPoints)) return "ERR";
        // The order must match the columns of the second UPDATE below, where entry i is bound to
        // parameter i + 1 and the id to parameter 6.
        static constexpr const char* kInv[] = {"ihs", "ias", "ibs", "iws", "ijs"};
        std::string inv[5];
        if (way == 1) {
            for (int i = 0; i < 5; ++i) {
                inv[i] = req.get_param_value(kInv[i]);
                if (!IsIntList(inv[i], kInventory)) return "ERR";
            }
        }
        std::lock_guard lock(dbMutex);
        Statement owner(db, "SELECT dui FROM players WHERE id = ?;");
        owner.Bind(1, pid);
        // The row must belong to the calling device; an unknown id is refused with the same
        // answer.
        if (owner.Step() != SQLITE_ROW || owner.Text(0) != req.get_param_value("dui")) return "ERR";
        // The counter rises in the same statement as the figures, so syncs counts the updates that
        // were really stored.
        Statement st(db,
                     "UPDATE players SET level = ?, xp = ?, gold = ?, rez = ?, dungeon = ?, eis = ?, hps = ?, dps = ?,"
                     " syncs = syncs + 1 WHERE id = ?;");
        st.Bind(1, level).Bind(2, xp).Bind(3, gold).Bind(4, rez).Bind(5, dungeon).Bind(6, eis).Bind(7, hps).Bind(8, dps);
        st.Bind(9, pid);
        if (st.Step() != SQLITE_DONE) return "ERR";
        if (way == 1) {
            Statement full(db, "UPDATE players SET ihs = ?, ias = ?, ibs = ?, iws = ?, ijs = ? WHERE id = ?;");
            for (int i = 0; i < 5; ++i) full.Bind(i + 1, inv[i]);
            full.Bind(6, pid);
            if (full.Step() != SQLITE_DONE) return "ERR";
        }
        return "UPDT";
    }

    // Recovery: the player of this device, its pieces separated by "*".
    std::string Recover(const httplib::Request& req) {
        int32_t mode = 0;
        if (!ParseInt(req.get_param_value("rec"), mode)) return "ERR";
        std::lock_guard lock(dbMutex);
        Statement st(db,
                     "SELECT id, name, class, level, xp, gold, rez, dungeon, eis, hps, dps, ihs, ias, ibs, iws, ijs"
                     " FROM players WHERE dui = ?;");
        st.Bind(1, req.get_param_value("dui"));
        if (st.Step() != SQLITE_ROW) return "ERR";
        std::string out = "OK^";
        // Follows the 16 columns of the SELECT: column 1 and those from 8 on are texts, the others
        // numbers. A new player LAMP with id 1 and class 2 gives "OK^1*LAMP*2*1*0*0*0*1" followed
        // by eight "*", one before each empty list. Changing the SELECT means changing these
        // limits.
        for (int col = 0; col < 16; ++col) {
            if (col) out += '*';
            out += col == 1 || col >= 8 ? st.Text(col) : std::to_string(st.Int(col));
        }
        return out;
    }

    // Must run before the server listens. The handlers keep a pointer to this Impl, so it has to
    // outlive the serving thread.
    void Route() {
        httplib::Server& http = *server;
        // Binds a kind to a function that makes the answer. The answer is made before Reply looks
        // at the fault, so a Sync that then times out or returns 500 has still been stored.
        auto handle = [this](RequestKind kind, auto body) {
            return [this, kind, body](const httplib::Request& req, httplib::Response& res) { Reply(kind, res, body(req)); };
        };
        auto fixed = [](const char* text) { return [text](const httplib::Request&) { return std::string(text); }; };

        http.Post("/indexs.php", [this, handle](const httplib::Request& req, httplib::Response& res) {
            // The cast to void lets one statement set the status and leave a handler that returns
            // nothing. This 404 does not pass through Reply, so faults do not affect it.
            if (req.get_param_value("op") != "1") return void(res.status = 404);
            handle(RequestKind::Version, [this](const httplib::Request& r) { return Version(r); })(req, res);
        });
        http.Get("/indexs.php", [handle, fixed](const httplib::Request& req, httplib::Response& res) {
            if (req.get_param_value("op") != "2") return void(res.status = 404);
            handle(RequestKind::Store, fixed(kStoreReply))(req, res);
        });
        http.Post("/indexp.php", [this, handle](const httplib::Request& req, httplib::Response& res) {
            const std::string op = req.get_param_value("op");
            if (op == "1") return handle(RequestKind::Create, [this](const httplib::Request& r) { return Create(r); })(req, res);
            if (op == "2") return handle(RequestKind::Sync, [this](const httplib::Request& r) { return Sync(r); })(req, res);
            if (op == "3") return handle(RequestKind::Recover, [this](const httplib::Request& r) { return Recover(r); })(req, res);
            res.status = 404;
        });
        // Shares its path with the player requests above; the method tells them apart, so op 1
        // means CheckIn for GET and Create for POST.
        http.Get("/indexp.php", [handle, fixed](const httplib::Request& req, httplib::Response& res) {
            if (req.get_param_value("op") != "1") return void(res.status = 404);
            handle(RequestKind::CheckIn, fixed("CHECKED IN"))(req, res);
        });
        http.Get("/indexd.php", [handle, fixed](const httplib::Request& req, httplib::Response& res) {
            const std::string op = req.get_param_value("op");
            if (op == "1") return handle(RequestKind::Probe, fixed("DATA OK"))(req, res);
            if (op == "2") return handle(RequestKind::Items, fixed(kItemsReply))(req, res);
            if (op == "3") return handle(RequestKind::Dungeons, fixed(kDungeonsReply))(req, res);
            if (op == "4") return handle(RequestKind::Actors, fixed(kActorsReply))(req, res);
            if (op == "5") return handle(RequestKind::Skills, fixed(kSkillsReply))(req, res);
            res.status = 404;
        });
        http.Get("/indexc.php", handle(RequestKind::Comm, fixed("OK")));
        http.Get(R"(/content/p([1-6])\.jpg)", [this](const httplib::Request& req, httplib::Response& res) {
            // The pattern admits only the digits 1 to 6, so n lies between 0 and 5; p3.jpg, for
            // example, takes entry 2.
            const std::size_t n = static_cast<std::size_t>(req.matches[1].str()[0] - '1');
            Reply(RequestKind::Pictures, res, std::string(TutorialPictures()[n]), "image/jpeg");
        });
        // The tile log's three lists of 1000 outgrow the library's limit for
        // forms, so its body is taken raw; the server only acknowledges it.
        http.Post("/mkh/logx.php", [this](const httplib::Request&, httplib::Response& res,
                                          const httplib::ContentReader& read) {
            // The callback refuses more data once over 1048576 bytes have come in, which ends the
            // reading. The pieces are counted and dropped, never stored.
            std::size_t received = 0;
            read([&](const char*, std::size_t n) {
                received += n;
                return received <= (1u << 20);
            });
            Reply(RequestKind::DevLog, res, "LOGGED");
        });

        // Faults are changed while the server runs, from the machine itself only.
        http.Post("/control/fault", [this](const httplib::Request& req, httplib::Response& res) {
            // Both names are resolved before the map is changed, so an unknown fault or kind
            // answers 400 and leaves the faults as they were. Sending "none" lifts a fault.
            const auto fault = FaultByName(req.get_param_value("fault"));
            const std::string kindName = req.get_param_value("kind");
            if (!fault) return void(res.status = 400);
            if (kindName == "all") {
                std::lock_guard lock(faultMutex);
                for (RequestKind k : kAllKinds) faults[k] = *fault;
            } else if (const auto kind = KindByName(kindName)) {
                std::lock_guard lock(faultMutex);
                faults[*kind] = *fault;
            } else {
                return void(res.status = 400);
            }
            // Sent directly and not through Reply, so the faults can still be changed when "all"
            // has been set to one.
            res.set_content("OK", "text/plain");
        });
    }
};

// Only stores the options and the faults to begin with; files, port and thread wait for Start.
GameServer::GameServer(ServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->faults = impl_->options.faults;
}

GameServer::~GameServer() {
    // Has to come before the close: once the thread is joined, no handler can still be using the
    // database.
    Stop();
    if (impl_->db) sqlite3_close(impl_->db);
}

bool GameServer::Start() {
    // A further call does not bind or listen again; it only tells whether the port was bound.
    if (impl_->server) return port_ > 0;
    if (!impl_->db && !impl_->OpenDatabase(error_)) return false;
    // An empty certificate path selects plain HTTP, and baseUrl makes the same test for its
    // scheme. Otherwise a new certificate is written to that path.
    if (impl_->options.tlsCertificatePath.empty()) {
        impl_->server = std::make_unique<httplib::Server>();
    } else {
        if (!MakeCertificate(impl_->certificate, impl_->options.tlsCertificatePath)) {
            error_ = "cannot make a certificate at " + impl_->options.tlsCertificatePath;
            return false;
        }
        impl_->server = std::make_unique<httplib::SSLServer>(impl_->certificate.cert, impl_->certificate.key);
    }
    httplib::Server& http = *impl_->server;
    impl_->Route();
    // One request per connection: a stop never waits for an idle client to go.
    http.set_keep_alive_max_count(1);
    // Port 0 lets the system pick a free one, and port_ then holds the real number. A port that
    // cannot be bound becomes -1, so one test below covers both cases.
    if (impl_->options.port == 0) {
        port_ = http.bind_to_any_port("127.0.0.1");
    } else {
        port_ = http.bind_to_port("127.0.0.1", impl_->options.port) ? impl_->options.port : -1;
    }
    if (port_ <= 0) {
        error_ = "cannot listen on 127.0.0.1:" + std::to_string(impl_->options.port);
        return false;
    }
    // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
    impl_->thread = std::thread([this] { impl_->server->listen_after_bind(); });
    // A stop that comes before the thread listens would not reach it, and the
    // join would wait for ever: start returns once it listens.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!impl_->server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The order matters: the flag is set and the stalled replies are woken first, as the join would
// otherwise wait until their delay had run out. Setting the flag under the mutex keeps a reply
// from missing the wake-up between its test and its wait. Calling this again, or before Start,
// does no harm.
void GameServer::Stop() {
    {
        std::lock_guard lock(impl_->stallMutex);
        impl_->stopping = true;
    }
    impl_->stallWake.notify_all();
    if (impl_->server) impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

// Useful only after Start has succeeded, because port_ is the port really bound. The result ends
// in a slash, so paths are appended without one.
std::string GameServer::baseUrl() const {
    return std::string(impl_->options.tlsCertificatePath.empty() ? "http" : "https") + "://127.0.0.1:" +
           std::to_string(port_) + "/";
}

// Applies to replies that have not yet looked up their fault; one already stalling keeps the fault
// it read.
void GameServer::SetFault(RequestKind kind, Fault fault) {
    std::lock_guard lock(impl_->faultMutex);
    impl_->faults[kind] = fault;
}

// Also removes the faults that were given in the options, not just those set later.
void GameServer::ClearFaults() {
    std::lock_guard lock(impl_->faultMutex);
    impl_->faults.clear();
}

}  // namespace gameserver
