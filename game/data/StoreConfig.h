#pragma once
// The in-game gold store's list of offers from the game server: each an item
// id with its price in gold and its place in the store. Offers whose id,
// price or place is out of range are dropped, and at most ten are kept.

#include <cstdint>
#include <string>
#include <vector>

#include "game/data/GraphHost.h"
#include "game/data/ServerLink.h"
#include "game/data/ServerProtocol.h"

namespace murkhall::data {

class storeconfig {
public:
    storeconfig(platform::WebRequests& web, platform::Component& owner, GraphHost& graphs)
        : link_(web, owner), graphs_(graphs) {}

    std::string ServerUrl = address::kGoldStore;
    bool DataProcessingError = false;
    bool StoreRefreshed = false;
    std::vector<std::string> MainSplit = std::vector<std::string>(8);
    std::vector<std::string> SecondSplit = std::vector<std::string>(10);
    std::vector<std::string> StoreDataSplit = std::vector<std::string>(10);
    std::vector<int32_t> StoreItemId = std::vector<int32_t>(kStoreOfferCapacity, 0);
    std::vector<int32_t> StorePrice = std::vector<int32_t>(kStoreOfferCapacity, 0);
    std::vector<int32_t> StoreLocation = std::vector<int32_t>(kStoreOfferCapacity, 0);
    // The offers kept from the last list: the graphs read entries 0 to one below it.
    int32_t TotalItems = 0;
    bool DataReadError = false;
    bool NetworkError = false;

    void GetStoreData();

private:
    platform::Routine Fetch();
    // False, with the list as it was, when the body does not read.
    bool Apply(std::string_view body);

    ServerLink link_;
    GraphHost& graphs_;
};

}  // namespace murkhall::data
