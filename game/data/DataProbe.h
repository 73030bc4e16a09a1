#pragma once
// A probe of the data script: its replies are only logged.

#include <string>

#include "game/data/ServerLink.h"
#include "game/data/ServerProtocol.h"

namespace murkhall::data {

class thedata {
public:
    thedata(platform::WebRequests& web, platform::Component& owner) : link_(web, owner) {}

    std::string serverurl = address::kDataProbe;

    void CheckServer();
    void GetDungeonsData();

private:
    platform::Routine Probe();

    ServerLink link_;
};

}  // namespace murkhall::data
