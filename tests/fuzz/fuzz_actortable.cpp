// The actor table reader and the non-player rows it keeps.
#include "tests/fuzz/FuzzReplies.h"

using namespace murkhall::data;
using namespace fuzzreplies;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ActorTable t;
    // No accepted table can have this count, so finding it again after a refusal shows that
    // nothing was written.
    t.count = -5;
    if (ReadActorTable(Text(data, size), t) == ReplyStatus::Ok) {
        Require(t.count >= 0);
        // The stream kept from an accepted table must itself parse and fit the capacity.
        auto rows = ReadNpcRows(t.npcStream);
        Require(rows.has_value() && rows->size() <= kNpcRowCapacity);
    } else {
        Require(t.count == -5 && t.npcStream.empty());
    }
    if (auto rows = ReadNpcRows(Text(data, size))) Require(rows->size() <= kNpcRowCapacity);
    return 0;
}
