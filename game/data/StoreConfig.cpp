/*
 * Fetches the gold-store offers and publishes them as parallel vectors that the graphs read.
 * GetStoreData clears the error flags and starts Fetch, which waits for the server's reply and
 * hands a good body to Apply. A request that starts ends in one event, GoldStoreReady or
 * GoldStoreError, chosen by DataProcessingError.
 */
#include "game/data/StoreConfig.h"

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace murkhall::data {

void storeconfig::GetStoreData() {
    DataProcessingError = false;
    DataReadError = false;
    NetworkError = false;
    if (!link_.Start(Fetch())) {
        DataProcessingError = true;
        NetworkError = true;
        graphs_.RaiseEvent("GoldStoreError", std::nullopt);
    }
}

platform::Routine storeconfig::Fetch() {
    HeldEvent transportFailure;
    ExchangeResult got;
    co_await RunServerExchange(link_.web(), ServerOperation::GoldStore, ServerUrl, {}, transportFailure,
                               [&got](const ExchangeResult& r) { got = r; });
    if (!got.ok()) {
        DataProcessingError = true;
        NetworkError = true;
    } else if (!Apply(got.body)) {
        DataProcessingError = true;
        DataReadError = true;
    }
    graphs_.RaiseEvent(DataProcessingError ? "GoldStoreError" : "GoldStoreReady", std::nullopt);
}

bool storeconfig::Apply(std::string_view body) {
    // Offers are parsed into a local list first, so a failed read returns before any published
    // member changes.
    std::vector<StoreOffer> offers;
    if (const ReplyStatus s = ReadStoreList(body, offers); s != ReplyStatus::Ok) {
        if (s == ReplyStatus::Malformed) platform::Log::Warning("[storeconfig] The gold-store list could not be read; the store was kept as it was.");
        return false;
    }
    const auto pieces = SplitPieces(body, '^');
    MainSplit.assign(pieces.begin(), pieces.end());
    if (pieces.size() > 2) {
        const auto records = SplitPieces(pieces[2], '*');
        SecondSplit.assign(records.begin(), records.end());
    }
    TotalItems = static_cast<int32_t>(offers.size());
    // Only the first TotalItems entries are rewritten. If three offers follow five, entries 3 and
    // 4 keep their old values. StoreDataSplit ends up with the last offer alone.
    for (std::size_t i = 0; i < offers.size(); ++i) {
        StoreItemId[i] = offers[i].itemId;
        StorePrice[i] = offers[i].price;
        StoreLocation[i] = offers[i].location;
        StoreDataSplit = {platform::FormatInt(offers[i].itemId), platform::FormatInt(offers[i].price),
                          platform::FormatInt(offers[i].location)};
        StoreRefreshed = true;
    }
    return true;
}

}  // namespace murkhall::data
