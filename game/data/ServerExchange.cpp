/*
 * Carries out each game server operation from one row of a constant table that gives its address,
 * method and failure event. The shorter RunServerExchange looks up the address and passes it to
 * the longer one, a coroutine that sends the request, suspends until it ends and copies the
 * outcome out of it. FailureEventOf then decides whether the sink hears of a failure, and the
 * callback comes last.
 */
#include "game/data/ServerExchange.h"

#include <span>

#include "game/data/ServerProtocol.h"

namespace murkhall::data {

namespace {

using platform::WebMethod;

// Rows stand in the order of the ServerOperation values, because InfoOf uses the value as the
// index. A new operation needs its row at the same position as its enumerator, or later operations
// would take a neighbour's address and method.
constexpr ServerOperationInfo kOperations[] = {
    {ServerOperation::VersionCheck, "version check", address::kVersionCheck, WebMethod::Post, "CheckError", false},
    {ServerOperation::GoldStore, "gold-store list", address::kGoldStore, WebMethod::Get, "GoldStoreError", false},
    {ServerOperation::PlayerCreation, "player creation", address::kPlayerCreation, WebMethod::Post, "", false},
    {ServerOperation::CheckIn, "check-in", address::kCheckIn, WebMethod::Get, "", false},
    {ServerOperation::CloudSync, "cloud synchronisation", address::kCloudSync, WebMethod::Post, "", false},
    {ServerOperation::Recovery, "account recovery", address::kRecovery, WebMethod::Post, "", false},
    {ServerOperation::DataProbe, "data probe", address::kDataProbe, WebMethod::Get, "", false},
    {ServerOperation::Items, "item table", address::kItems, WebMethod::Get, "CheckErrorSimple", true},
    {ServerOperation::Dungeons, "dungeon table", address::kDungeons, WebMethod::Get, "GenericError", false},
    {ServerOperation::Actors, "actor table", address::kActors, WebMethod::Get, "GenericError", false},
    {ServerOperation::Skills, "skill table", address::kSkills, WebMethod::Get, "GenericError", false},
    {ServerOperation::CommCheck, "connectivity check", address::kCommCheck, WebMethod::Get, "", false},
    {ServerOperation::DevTileLog, "development tile log", address::kDevLog, WebMethod::Post, "", false},
};

}  // namespace

const ServerOperationInfo& InfoOf(ServerOperation operation) { return kOperations[static_cast<int>(operation)]; }

std::span<const ServerOperationInfo> AllServerOperations() { return kOperations; }

// An empty view means nothing is to be raised. A ConnectionError on Items gives "CheckErrorSimple"
// while its other failures give nothing; Dungeons gives "GenericError" for either kind.
std::string_view FailureEventOf(ServerOperation operation, platform::WebResult result) {
    if (result == platform::WebResult::Success || result == platform::WebResult::InProgress) return {};
    const ServerOperationInfo& info = InfoOf(operation);
    if (info.connectionErrorsOnly && result != platform::WebResult::ConnectionError) return {};
    return info.failureEvent;
}

platform::Routine RunServerExchange(platform::WebRequests& web, ServerOperation operation, platform::WebForm form,
                                    ServerEventSink& events, std::function<void(const ExchangeResult&)> onDone) {
    return RunServerExchange(web, operation, InfoOf(operation).address, std::move(form), events, std::move(onDone));
}

platform::Routine RunServerExchange(platform::WebRequests& web, ServerOperation operation, std::string address,
                                    platform::WebForm form, ServerEventSink& events,
                                    std::function<void(const ExchangeResult&)> onDone) {
    // The row is static, so this reference stays valid while the coroutine is suspended. The
    // address and form are taken by value for the same reason: the caller's own may be gone by
    // then.
    const ServerOperationInfo& info = InfoOf(operation);
    std::shared_ptr<platform::WebRequest> request =
        info.method == WebMethod::Post ? web.PostForm(address, std::move(form)) : web.Get(address);
    co_await platform::WaitFor(request);

    ExchangeResult outcome;
    outcome.result = request->result();
    outcome.status = request->responseCode();
    if (outcome.ok()) {
        outcome.body = request->text();
    } else {
        outcome.error = request->error();
    }
    request.reset();  // released before anyone hears of the outcome

    // Raised before onDone, so a sink that only holds the event, such as HeldEvent, already has
    // its name when the callback runs.
    if (const std::string_view event = FailureEventOf(operation, outcome.result); !event.empty()) {
        events.RaiseEvent(event, std::nullopt);
    }
    // The outcome lives in this coroutine, so a callback must copy whatever it keeps beyond the
    // call.
    if (onDone) onDone(outcome);
}

}  // namespace murkhall::data
