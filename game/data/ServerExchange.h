#pragma once
// One exchange with the game server as a timed routine: build the request,
// send it, wait without blocking the frame, read the result and the reply
// once, release the request. A transport failure raises the event its
// operation names, once; nothing is retried.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Routine.h"
#include "platform/net/WebRequests.h"

namespace murkhall::data {

enum class ServerOperation {
    VersionCheck, GoldStore, PlayerCreation, CheckIn, CloudSync, Recovery,
    DataProbe, Items, Dungeons, Actors, Skills, CommCheck, DevTileLog,
};

struct ServerOperationInfo {
    ServerOperation operation;
    const char* name;
    const char* address;  // under the game server's base (the tile log: the development endpoint)
    platform::WebMethod method;
    // Raised by the exchange on a transport failure; empty: none (the owner
    // reports it its own way).
    const char* failureEvent;
    // The item table tells a connection error from the other failures.
    bool connectionErrorsOnly;
};

// One row per operation; everything that needs an operation's address,
// method or failure event reads it here.
const ServerOperationInfo& InfoOf(ServerOperation operation);
std::span<const ServerOperationInfo> AllServerOperations();

// Where an exchange's events go: the owning component raises them as its
// named custom events.
class ServerEventSink {
public:
    virtual ~ServerEventSink() = default;
    virtual void RaiseEvent(std::string_view name, std::optional<int32_t> argument) = 0;
};

struct ExchangeResult {
    platform::WebResult result = platform::WebResult::InProgress;
    long status = 0;
    std::string body;   // only on success
    std::string error;  // the platform's error text on a failure
    bool ok() const { return result == platform::WebResult::Success; }
};

// The event a transport failure of the operation raises, empty when none.
std::string_view FailureEventOf(ServerOperation operation, platform::WebResult result);

// Runs the exchange; `onDone` gets the outcome after any failure event. The
// service and the sink must outlive the routine (its owner component).
// GET operations send no form.
platform::Routine RunServerExchange(platform::WebRequests& web, ServerOperation operation, platform::WebForm form,
                                    ServerEventSink& events, std::function<void(const ExchangeResult&)> onDone);
// The same at the address the owner holds in its address field.
platform::Routine RunServerExchange(platform::WebRequests& web, ServerOperation operation, std::string address,
                                    platform::WebForm form, ServerEventSink& events,
                                    std::function<void(const ExchangeResult&)> onDone);

}  // namespace murkhall::data
