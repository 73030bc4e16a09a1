#pragma once
// Opens a web page in the user's browser. Only https addresses without
// spaces or control characters are opened, through xdg-open started without
// a shell, so no address can become a command. A headless run opens
// nothing and only records what it was asked to open.

#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/core/Engine.h"

namespace platform {

class LinkOpener : public EngineService {
public:
    explicit LinkOpener(bool headless) : headless_(headless) {}
    ~LinkOpener() override;

    // False (and a log line) for an address it will not open.
    bool Open(std::string_view url);
    static bool IsOpenable(std::string_view url);
    // Every address opened, in order.
    const std::vector<std::string>& opened() const { return opened_; }

    // Collects the browsers' launchers that have finished.
    void EndOfFrame() override;

private:
    bool headless_;
    std::vector<std::string> opened_;
    std::vector<pid_t> launchers_;
};

}  // namespace platform
