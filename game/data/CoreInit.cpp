/*
 * Starts the online services in a coroutine when the component starts, and looks up their state or
 * starts advertising on request. Each path first reaches the engine through the component that
 * owns the routines, then asks it for the service. A failed start of the online services raises an
 * event, whereas success raises none.
 */
#include "game/data/CoreInit.h"

#include "platform/core/Log.h"
#include "platform/online/Advertising.h"
#include "platform/online/OnlineServices.h"

namespace murkhall::data {

namespace {

// Null when the owning component is gone; callers treat that like an engine without the service.
platform::Engine* EngineOf(const OwnedRoutines& routines) {
    platform::Component* owner = routines.owner();
    return owner ? &owner->engine() : nullptr;
}

}  // namespace

void coreinit::OnStarted() {
    // A refused routine would otherwise end unnoticed, so the failure event is raised here.
    if (!routines_.Start(StartServices())) {
        platform::Log::Error("[coreinit] The online services could not start: the component is gone.");
        graphs_.RaiseEvent("OnlineServicesError", std::nullopt);
    }
}

platform::Routine coreinit::StartServices() {
    platform::Engine* engine = EngineOf(routines_);
    auto* services = engine ? engine->GetService<platform::OnlineServices>() : nullptr;
    if (!services) {
        platform::Log::Error("[coreinit] The online services could not start: the platform has none.");
        graphs_.RaiseEvent("OnlineServicesError", std::nullopt);
        co_return;
    }
    platform::OnlineServicesOptions options;
    options.environment = environment;
    // Kept in a local so that the start object is still there after the wait, when its failure and
    // error text are read.
    const std::shared_ptr<platform::OnlineServicesStart> start = services->Initialize(options);
    co_await platform::WaitFor(start);
    if (start->failed()) {
        platform::Log::Error("[coreinit] The online services could not start: " + start->error());
        graphs_.RaiseEvent("OnlineServicesError", std::nullopt);
    }
}

// CurrentState is a snapshot that changes only on this call, so call it again before relying on
// the value. Without an engine or service it gets the name of the Uninitialized state.
void coreinit::CheckOnlineServicesState() {
    platform::Engine* engine = EngineOf(routines_);
    auto* services = engine ? engine->GetService<platform::OnlineServices>() : nullptr;
    CurrentState = platform::OnlineServicesStateName(services ? services->state()
                                                              : platform::OnlineServicesState::Uninitialized);
}

// A missing service is only logged: no graph event tells the caller about it.
void coreinit::GetAdsGoingCore() {
    platform::Engine* engine = EngineOf(routines_);
    auto* ads = engine ? engine->GetService<platform::Advertising>() : nullptr;
    if (!ads) {
        platform::Log::Error("[coreinit] The advertising service could not start: the platform has none.");
        return;
    }
    ads->Initialize();
}

}  // namespace murkhall::data
