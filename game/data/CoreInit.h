#pragma once
// Starts the platform's online services when its component starts, and the
// advertising service when the graphs ask.

#include <string>

#include "game/data/GraphHost.h"
#include "game/data/ServerLink.h"

namespace murkhall::data {

class coreinit {
public:
    coreinit(platform::Component& owner, GraphHost& graphs) : routines_(owner), graphs_(graphs) {}

    std::string CurrentState;
    std::string environment = "production";

    // The component's start: starts the online services in `environment` and
    // raises "OnlineServicesError" when that start fails.
    void OnStarted();
    void CheckOnlineServicesState();
    void GetAdsGoingCore();

private:
    platform::Routine StartServices();

    OwnedRoutines routines_;
    GraphHost& graphs_;
};

}  // namespace murkhall::data
