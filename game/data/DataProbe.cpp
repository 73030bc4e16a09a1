/*
 * Sends one request without form fields to the probe address through a coroutine and logs the
 * outcome, with the same warning for a routine that cannot start as for a failed exchange.
 */
#include "game/data/DataProbe.h"

#include "platform/core/Log.h"

namespace murkhall::data {

void thedata::CheckServer() {
    if (!link_.Start(Probe())) platform::Log::Warning("There is an error");
}

void thedata::GetDungeonsData() { CheckServer(); }

platform::Routine thedata::Probe() {
    HeldEvent none;
    co_await RunServerExchange(link_.web(), ServerOperation::DataProbe, serverurl, {}, none, [](const ExchangeResult& r) {
        if (r.ok()) {
            platform::Log::Info("Received: " + r.body);
        } else {
            platform::Log::Warning("There is an error");
        }
    });
}

}  // namespace murkhall::data
