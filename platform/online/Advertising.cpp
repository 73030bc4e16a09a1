#include "platform/online/Advertising.h"

namespace platform {

void LocalAdvertising::ShowInterstitial(InterstitialClosed closed) {
    const std::string advertiser = initialized_ ? advertiser_ : std::string();
    if (initialized_) ++interstitials_;
    ending_.emplace_back([closed = std::move(closed), advertiser] {
        if (closed) closed(advertiser);
    });
}

void LocalAdvertising::ShowRewarded(RewardedEnded ended) {
    const bool watched = initialized_ && watchedToEnd_;
    if (initialized_) ++rewarded_;
    ending_.emplace_back([ended = std::move(ended), watched] {
        if (ended) ended(watched);
    });
}

void LocalAdvertising::Poll() {
    // Taken out first: an owner called back may ask for the next one at once.
    auto ending = std::move(ending_);
    ending_.clear();
    for (auto& end : ending) end();
}

}  // namespace platform
