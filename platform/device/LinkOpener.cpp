/*
 * Checks an address, records it, then starts a launcher process and keeps its pid until EndOfFrame
 * finds it finished.
 */
#include "platform/device/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/Log.h"

extern char** environ;

namespace platform {

LinkOpener::~LinkOpener() { EndOfFrame(); }

bool LinkOpener::IsOpenable(std::string_view url) {
    if (url.substr(0, 8) != "https://" || url.size() <= 8) return false;
    for (unsigned char c : url) {
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

bool LinkOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Warning("Not opening \"" + std::string(url) + "\": only https addresses are opened.");
        return false;
    }
    opened_.emplace_back(url);
    if (headless_) return true;
    std::string address(url);
    char program[] = "xdg-open";
    char* argv[] = {program, address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Cannot open " + address + ": xdg-open could not be started.");
        return false;
    }
    launchers_.push_back(pid);
    return true;
}

void LinkOpener::EndOfFrame() {
    // WNOHANG makes waitpid return 0 for a child still running, which stays listed. A collected
    // child or an error drops the entry, and no frame waits for a launcher.
    std::erase_if(launchers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace platform
