#pragma once
// The local game server: speaks the game's four scripts and their operations
// on 127.0.0.1 (and stands in for the content host of the tutorial pictures), keeps its players in SQLite, and can be told to fail each
// kind of request in a chosen way. For tests and for runs on one machine;
// it is a peer of the game, never a part of it.

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace gameserver {

// The kinds of request, by the names the command line and the control
// address use.
enum class RequestKind {
    Version, Store, Create, CheckIn, Sync, Recover, Probe, Items, Dungeons, Actors, Skills, Comm, DevLog,
    Pictures,  // the content host's tutorial pictures, "content/p1.jpg" to "content/p6.jpg"
};
inline constexpr RequestKind kAllKinds[] = {
    RequestKind::Version, RequestKind::Store, RequestKind::Create, RequestKind::CheckIn, RequestKind::Sync,
    RequestKind::Recover, RequestKind::Probe, RequestKind::Items, RequestKind::Dungeons, RequestKind::Actors,
    RequestKind::Skills, RequestKind::Comm, RequestKind::DevLog, RequestKind::Pictures,
};
const char* KindName(RequestKind kind);
std::optional<RequestKind> KindByName(std::string_view name);

enum class Fault {
    None,
    Timeout,    // answers only after the stall time
    Status500,  // an HTTP error status
    Truncated,  // promises a length, sends half of it and closes the connection
    Short,      // a whole HTTP reply carrying only the first half of the body
    Garbage,    // a whole HTTP reply of bytes that mean nothing
};
const char* FaultName(Fault fault);
std::optional<Fault> FaultByName(std::string_view name);

struct ServerOptions {
    int port = 0;  // 0: any free port
    std::string databasePath = ":memory:";
    int stallMs = 3000;
    std::map<RequestKind, Fault> faults;
    // Non-empty: serve https with a certificate for 127.0.0.1 made at start
    // and written here (PEM), for a client to trust.
    std::string tlsCertificatePath;
};

class GameServer {
public:
    explicit GameServer(ServerOptions options);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds 127.0.0.1 and serves on a thread of its own; false when the
    // port or the database cannot be had (the reason in error()).
    bool Start();
    void Stop();
    int port() const { return port_; }
    std::string baseUrl() const;
    const std::string& error() const { return error_; }

    void SetFault(RequestKind kind, Fault fault);
    void ClearFaults();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
    std::string error_;
};

}  // namespace gameserver
