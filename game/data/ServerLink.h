#pragma once
// Where a data component's timed routines run: the scene component that
// carries them and, for exchanges, the web service they go through. The
// link belongs to the data component, and routines it started that still
// run when it goes are stopped then, so none outlives the fields it writes to.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ServerExchange.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/net/WebRequests.h"

namespace murkhall::data {

// The routines a data component started on its carrying component; those
// still running when it goes are stopped.
class OwnedRoutines {
public:
    explicit OwnedRoutines(platform::Component& owner) : owner_(&owner) {}
    ~OwnedRoutines();
    OwnedRoutines(const OwnedRoutines&) = delete;
    OwnedRoutines& operator=(const OwnedRoutines&) = delete;

    // The carrying component; none once it is gone.
    platform::Component* owner() const { return owner_.Get(); }
    // Starts the routine on the carrying component; false (the routine
    // dropped before it ran) when that component is gone.
    bool Start(platform::Routine routine);

private:
    platform::Ref<platform::Component> owner_;
    std::vector<platform::RoutineHandle> started_;
};

class ServerLink : public OwnedRoutines {
public:
    ServerLink(platform::WebRequests& web, platform::Component& owner) : OwnedRoutines(owner), web_(&web) {}
    platform::WebRequests& web() const { return *web_; }

private:
    platform::WebRequests* web_;
};

// Holds the event an exchange raises on a transport failure instead of
// passing it on, so that the owner raises it once its own fields tell the
// outcome the graphs will read.
class HeldEvent : public ServerEventSink {
public:
    void RaiseEvent(std::string_view event, std::optional<int32_t>) override { name = event; }
    std::string name;
};

}  // namespace murkhall::data
