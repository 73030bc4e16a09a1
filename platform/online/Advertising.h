#pragma once
// The advertising service: interstitial and rewarded video advertisements,
// each ending in a call back on the main thread. The local backend, the
// default here, ends every advertisement on the next frame with the outcome
// a test chose.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"

namespace platform {

using InterstitialClosed = std::function<void(std::string_view advertiser)>;
using RewardedEnded = std::function<void(bool watchedToEnd)>;

class AdvertisingBackend {
public:
    virtual ~AdvertisingBackend() = default;
    virtual void Initialize() = 0;
    virtual void ShowInterstitial(InterstitialClosed closed) = 0;
    virtual void ShowRewarded(RewardedEnded ended) = 0;
    // Ends the advertisements that are over, calling their owners back.
    virtual void Poll() = 0;
};

class LocalAdvertising : public AdvertisingBackend {
public:
    // Whether a rewarded video is watched to its end (the default) or closed early.
    void SetWatchedToEnd(bool watched) { watchedToEnd_ = watched; }
    void SetAdvertiser(std::string name) { advertiser_ = std::move(name); }
    bool initialized() const { return initialized_; }
    int interstitialsShown() const { return interstitials_; }
    int rewardedShown() const { return rewarded_; }

    void Initialize() override { initialized_ = true; }
    // Before the service is initialised nothing is shown: an interstitial
    // closes at once and a rewarded video counts as not watched.
    void ShowInterstitial(InterstitialClosed closed) override;
    void ShowRewarded(RewardedEnded ended) override;
    void Poll() override;

private:
    bool initialized_ = false;
    bool watchedToEnd_ = true;
    std::string advertiser_ = "local";
    int interstitials_ = 0;
    int rewarded_ = 0;
    std::vector<std::function<void()>> ending_;
};

class Advertising : public EngineService {
public:
    explicit Advertising(std::unique_ptr<AdvertisingBackend> backend = std::make_unique<LocalAdvertising>())
        : backend_(std::move(backend)) {}

    void Initialize() { backend_->Initialize(); }
    void ShowInterstitial(InterstitialClosed closed) { backend_->ShowInterstitial(std::move(closed)); }
    void ShowRewarded(RewardedEnded ended) { backend_->ShowRewarded(std::move(ended)); }
    AdvertisingBackend& backend() { return *backend_; }

    void SampleInput() override { backend_->Poll(); }

private:
    std::unique_ptr<AdvertisingBackend> backend_;
};

}  // namespace platform
