#pragma once
// The web request service: starts requests on a backend and polls it once
// per frame on the main thread, before the frame steps, so a routine resumed
// in the frame sees every request that has completed. The real backend is
// libcurl's multi interface; the headless one answers from a script.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/net/WebRequest.h"

namespace platform {

struct WebSettings {
    // The game server's base address; relative addresses are put under it.
    std::string baseUrl;
    // The platform's time-outs: to open a connection, and for a whole exchange.
    int connectTimeoutMs = 10000;
    int timeoutMs = 30000;
    // A reply larger than this is refused as a data-processing error.
    std::size_t maxReplyBytes = 16u << 20;
    // Certificate authorities to trust instead of the system's; empty: the system's.
    std::string caFile;
};

class WebBackend {
public:
    virtual ~WebBackend() = default;
    virtual void Start(const std::shared_ptr<WebRequest>& request, const WebSettings& settings) = 0;
    // Moves transfers on; finishes the requests that are done.
    virtual void Poll() = 0;
    // Stops every transfer; their requests end as connection errors.
    virtual void CancelAll() = 0;
};

// libcurl's multi interface, never blocking the frame.
std::unique_ptr<WebBackend> MakeCurlWebBackend();

// Headless: each request is answered on the first poll after it starts, from
// the reply scripted for its address, or as a refused connection.
class ScriptedWebBackend : public WebBackend {
public:
    struct Reply {
        WebResult result = WebResult::Success;
        long code = 200;
        std::string body;
        std::string error;
    };
    void SetReply(std::string url, Reply reply) { replies_[std::move(url)] = std::move(reply); }
    void SetReply(std::string url, std::string body) { replies_[std::move(url)] = Reply{WebResult::Success, 200, std::move(body), {}}; }
    // Every request started, in order.
    const std::vector<std::shared_ptr<WebRequest>>& started() const { return started_; }

    void Start(const std::shared_ptr<WebRequest>& request, const WebSettings& settings) override;
    void Poll() override;
    void CancelAll() override;

private:
    std::map<std::string, Reply, std::less<>> replies_;
    std::vector<std::shared_ptr<WebRequest>> started_;
    std::vector<std::shared_ptr<WebRequest>> pending_;
};

class WebRequests : public EngineService {
public:
    explicit WebRequests(WebSettings settings, std::unique_ptr<WebBackend> backend = MakeCurlWebBackend());
    ~WebRequests() override;

    const WebSettings& settings() const { return settings_; }
    void SetBaseUrl(std::string url) { settings_.baseUrl = std::move(url); }
    WebBackend& backend() { return *backend_; }

    // The address as it is sent: an absolute http(s) address as it is, any
    // other under the base address.
    std::string Resolve(std::string_view address) const;
    std::shared_ptr<WebRequest> Get(std::string_view address);
    std::shared_ptr<WebRequest> PostForm(std::string_view address, WebForm form);
    std::size_t inFlight() const { return inFlight_.size(); }
    // The requests started and not yet done, in start order (a progress display reads them).
    const std::vector<std::shared_ptr<WebRequest>>& requestsInFlight() const { return inFlight_; }

    // Plain http goes only to the loopback address; everything else must be
    // https, so no reply can be changed on its way.
    static bool IsAllowedAddress(std::string_view url);

    void SampleInput() override;

private:
    std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request);

    WebSettings settings_;
    std::unique_ptr<WebBackend> backend_;
    std::vector<std::shared_ptr<WebRequest>> inFlight_;
};

}  // namespace platform
