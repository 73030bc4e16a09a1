#include "game/data/DataProbe.h"

#include "platform/core/Log.h"

namespace murkhall::data {

void thedata::CheckServer() { link_.Start(Probe()); }

void thedata::GetDungeonsData() { link_.Start(Probe()); }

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
