/*
 * Starts the online services and folds the outcome of each start into one state. Initialize gives
 * the backend a shared start object and keeps it in a list; SampleInput polls the backend, reads
 * the starts that are done and then drops them. The caller's own pointer keeps a finished start
 * readable after that.
 */
#include "platform/online/OnlineServices.h"

#include <algorithm>

namespace platform {

const char* OnlineServicesStateName(OnlineServicesState state) {
    switch (state) {
        case OnlineServicesState::Uninitialized: return "Uninitialized";
        case OnlineServicesState::Initializing: return "Initializing";
        case OnlineServicesState::Initialized: return "Initialized";
    }
    return "Uninitialized";
}

void LocalOnlineServices::Start(const OnlineServicesOptions& options, std::shared_ptr<OnlineServicesStart> start) {
    environments_.push_back(options.environment);
    pending_.push_back(std::move(start));
}

void LocalOnlineServices::Poll() {
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& s : pending) s->Finish(failure_);
}

OnlineServices::OnlineServices(std::unique_ptr<OnlineServicesBackend> backend) : backend_(std::move(backend)) {}

std::shared_ptr<OnlineServicesStart> OnlineServices::Initialize(const OnlineServicesOptions& options) {
    auto start = std::make_shared<OnlineServicesStart>();
    // A repeated start leaves an Initialized state as it is.
    if (state_ != OnlineServicesState::Initialized) state_ = OnlineServicesState::Initializing;
    starting_.push_back(start);
    backend_->Start(options, start);
    return start;
}

void OnlineServices::SampleInput() {
    if (starting_.empty()) return;
    backend_->Poll();
    for (const auto& s : starting_) {
        if (!s->isDone()) continue;
        if (!s->failed()) {
            state_ = OnlineServicesState::Initialized;
        } else if (state_ != OnlineServicesState::Initialized) {
            // A failure lowers the state only while no start has succeeded. When one success and
            // one failure finish in the same poll, the state ends as Initialized in either order.
            state_ = OnlineServicesState::Uninitialized;
        }
    }
    std::erase_if(starting_, [](const std::shared_ptr<OnlineServicesStart>& s) { return s->isDone(); });
    if (state_ == OnlineServicesState::Initializing && starting_.empty()) state_ = OnlineServicesState::Uninitialized;
}

}  // namespace platform
