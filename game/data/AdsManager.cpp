/*
 * Passes requests for interstitial and rewarded advertisements to the platform's advertising
 * service, and turns the service's callback, or its absence, into the graph event that ends the
 * wait.
 */
#include "game/data/AdsManager.h"

#include "platform/core/Log.h"
#include "platform/online/Advertising.h"

namespace murkhall::data {

// Without an advertising service the advertisement ends at once, unwatched,
// so that the graphs waiting for its end go on.
void TheAdsManager::ShowInterAd() {
    auto* ads = engine_.GetService<platform::Advertising>();
    if (!ads) {
        platform::Log::Warning("[TheAdsManager] No advertising service: the interstitial is not shown.");
        graphs_.RaiseEvent("InterClosed", std::nullopt);
        return;
    }
    // The callback holds only a weak reference: once the manager and its self_ are destroyed,
    // lock() yields null and graphs_ is not touched.
    ads->ShowInterstitial([self = std::weak_ptr<TheAdsManager*>(self_)](std::string_view /*advertiser*/) {
        if (auto me = self.lock()) (*me)->graphs_.RaiseEvent("InterClosed", std::nullopt);
    });
}

void TheAdsManager::ShowRewardedAd() {
    auto* ads = engine_.GetService<platform::Advertising>();
    if (!ads) {
        platform::Log::Warning("[TheAdsManager] No advertising service: the rewarded video is not shown.");
        graphs_.RaiseEvent("RewardClosed", std::nullopt);
        return;
    }
    // A video left early gives watchedToEnd as false and so "RewardClosed", the same event as a
    // missing service.
    ads->ShowRewarded([self = std::weak_ptr<TheAdsManager*>(self_)](bool watchedToEnd) {
        if (auto me = self.lock()) (*me)->graphs_.RaiseEvent(watchedToEnd ? "RewardCompleted" : "RewardClosed", std::nullopt);
    });
}

}  // namespace murkhall::data
