#pragma once
// Interstitial and rewarded video advertisements for the graphs, each
// answered by an event on the component's own object when it ends.

#include <memory>
#include <string>

#include "game/data/GraphHost.h"
#include "platform/core/Engine.h"

namespace murkhall::data {

class TheAdsManager {
public:
    TheAdsManager(platform::Engine& engine, GraphHost& graphs) : engine_(engine), graphs_(graphs) {}
    TheAdsManager(const TheAdsManager&) = delete;
    TheAdsManager& operator=(const TheAdsManager&) = delete;

    std::string environment = "production";

    void GetAdsGoing() {}
    // "InterClosed" once the interstitial closes.
    void ShowInterAd();
    // "RewardCompleted" when the video was watched to its end, else "RewardClosed".
    void ShowRewardedAd();

private:
    platform::Engine& engine_;
    GraphHost& graphs_;
    // The advertisement's end may come after this manager is gone: it is then dropped.
    std::shared_ptr<TheAdsManager*> self_ = std::make_shared<TheAdsManager*>(this);
};

}  // namespace murkhall::data
