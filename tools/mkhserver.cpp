// mkhserver: the local game server on 127.0.0.1.
//
//   mkhserver [--port N] [--db FILE] [--stall-ms N] [--tls CERTFILE] [--fail KIND=FAULT]...
//
// --tls serves https with a self-signed certificate for 127.0.0.1 made at
// start and written to CERTFILE, for the client to trust.
// --port 0 (the default) takes any free port. The first line on standard
// output is "Game server listening on http://127.0.0.1:PORT/". It also serves
// the tutorial pictures at content/p1.jpg to content/p6.jpg. KIND is one of
// version, store, create, checkin, sync, recover, probe, items, dungeons,
// actors, skills, comm, devlog, pictures or all; FAULT one of none, timeout,
// status500, truncated, short, garbage. Faults can be changed while it runs with a POST
// to /control/fault carrying the form fields kind and fault. It stops on
// SIGINT or SIGTERM.
#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "tools/gameserver/GameServer.h"

namespace {

int Usage(const char* why) {
    std::fprintf(stderr, "mkhserver: %s\nusage: mkhserver [--port N] [--db FILE] [--stall-ms N] [--tls CERTFILE] [--fail KIND=FAULT]...\n", why);
    return 2;
}

bool ReadNumber(const char* text, int& out) {
    const char* end = text + std::strlen(text);
    auto [p, ec] = std::from_chars(text, end, out);
    return ec == std::errc() && p == end && out >= 0;
}

}  // namespace

int main(int argc, char** argv) {
    gameserver::ServerOptions options;
    options.databasePath = "gameserver.db";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue) {
            if (!ReadNumber(argv[++i], options.port) || options.port > 65535) return Usage("bad port");
        } else if (arg == "--db" && hasValue) {
            options.databasePath = argv[++i];
        } else if (arg == "--stall-ms" && hasValue) {
            if (!ReadNumber(argv[++i], options.stallMs)) return Usage("bad stall time");
        } else if (arg == "--tls" && hasValue) {
            options.tlsCertificatePath = argv[++i];
        } else if (arg == "--fail" && hasValue) {
            const std::string_view rule = argv[++i];
            const std::size_t eq = rule.find('=');
            if (eq == std::string_view::npos) return Usage("--fail takes KIND=FAULT");
            const auto fault = gameserver::FaultByName(rule.substr(eq + 1));
            if (!fault) return Usage("unknown fault");
            if (rule.substr(0, eq) == "all") {
                for (auto k : gameserver::kAllKinds) options.faults[k] = *fault;
            } else if (const auto kind = gameserver::KindByName(rule.substr(0, eq))) {
                options.faults[*kind] = *fault;
            } else {
                return Usage("unknown request kind");
            }
        } else {
            return Usage("unknown argument");
        }
    }

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the server's threads start, so only the wait below takes them.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    gameserver::GameServer server(options);
    if (!server.Start()) {
        std::fprintf(stderr, "mkhserver: %s\n", server.error().c_str());
        return 1;
    }
    std::printf("Game server listening on %s\n", server.baseUrl().c_str());
    std::fflush(stdout);
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.Stop();
    return 0;
}
