// The gold-store list reader: at most ten offers, each within range.
#include "tests/fuzz/FuzzReplies.h"

using namespace murkhall::data;
using namespace fuzzreplies;

// Starts from one marker offer, which a refused reply must leave in place; an accepted list needs
// item ids from 1, prices of zero or more and locations below the offer capacity.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::vector<StoreOffer> offers(1, StoreOffer{-1, -1, -1});
    if (ReadStoreList(Text(data, size), offers) == ReplyStatus::Ok) {
        Require(offers.size() <= kStoreOfferCapacity);
        for (const StoreOffer& o : offers) {
            Require(InRange(o.itemId, 1, kItemCapacity - 1) && o.price >= 0 && InRange(o.location, 0, kStoreOfferCapacity - 1));
        }
    } else {
        Require(offers.size() == 1 && offers[0].itemId == -1);
    }
    return 0;
}
