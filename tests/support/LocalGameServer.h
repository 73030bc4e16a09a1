#pragma once
// The local game server for tests: started in the test's own process on a
// free port of 127.0.0.1 with an empty player database, stopped with the
// fixture. Link nyx_gameserver to use it.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/net/WebRequest.h"
#include "tools/gameserver/GameServer.h"

namespace testsupport {

inline std::unique_ptr<gameserver::GameServer> StartLocalGameServer(int stallMs = 3000) {
    gameserver::ServerOptions options;
    options.stallMs = stallMs;
    auto server = std::make_unique<gameserver::GameServer>(options);
    if (!server->Start()) {
        ADD_FAILURE() << "the local game server did not start: " << server->error();
        return nullptr;
    }
    return server;
}

// An address on 127.0.0.1 where nothing listens: a port taken and let go.
inline std::string RefusingBaseUrl() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/";
}

// Steps frames until the condition holds or ten seconds of real time pass;
// real requests need real time, so each frame also sleeps a millisecond.
template <class Condition>
bool StepUntil(platform::Engine& engine, Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testsupport
