#pragma once
// The start of the platform's online services, in a chosen environment, and
// the state they are in. A routine waits for the start without blocking the
// frame. The local backend, the default here, ends each start on the next
// frame with the outcome a test chose.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Routine.h"

namespace platform {

enum class OnlineServicesState { Uninitialized, Initializing, Initialized };
// "Uninitialized", "Initializing", "Initialized".
const char* OnlineServicesStateName(OnlineServicesState state);

struct OnlineServicesOptions {
    std::string environment = "production";
};

class OnlineServicesStart : public AsyncOperation {
public:
    bool isDone() const override { return done_; }
    bool failed() const { return done_ && !error_.empty(); }
    // Why the start failed; empty on success.
    const std::string& error() const { return error_; }
    // Used by the backends; a failure carries its reason.
    void Finish(std::string error) {
        done_ = true;
        error_ = std::move(error);
    }

private:
    bool done_ = false;
    std::string error_;
};

class OnlineServicesBackend {
public:
    virtual ~OnlineServicesBackend() = default;
    virtual void Start(const OnlineServicesOptions& options, std::shared_ptr<OnlineServicesStart> start) = 0;
    virtual void Poll() = 0;
};

// Ends every start on the next poll: a success, or the failure set here.
class LocalOnlineServices : public OnlineServicesBackend {
public:
    // Empty: starts succeed; otherwise they fail with this reason.
    void SetFailure(std::string reason) { failure_ = std::move(reason); }
    // The environments asked for, in order.
    const std::vector<std::string>& environments() const { return environments_; }

    void Start(const OnlineServicesOptions& options, std::shared_ptr<OnlineServicesStart> start) override;
    void Poll() override;

private:
    std::string failure_;
    std::vector<std::string> environments_;
    std::vector<std::shared_ptr<OnlineServicesStart>> pending_;
};

class OnlineServices : public EngineService {
public:
    explicit OnlineServices(std::unique_ptr<OnlineServicesBackend> backend = std::make_unique<LocalOnlineServices>());

    std::shared_ptr<OnlineServicesStart> Initialize(const OnlineServicesOptions& options);
    OnlineServicesState state() const { return state_; }
    OnlineServicesBackend& backend() { return *backend_; }

    void SampleInput() override;

private:
    std::unique_ptr<OnlineServicesBackend> backend_;
    OnlineServicesState state_ = OnlineServicesState::Uninitialized;
    std::vector<std::shared_ptr<OnlineServicesStart>> starting_;
};

}  // namespace platform
