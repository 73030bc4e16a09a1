// The item table reader: exactly `count` records, every one within range.
#include "tests/fuzz/FuzzReplies.h"

using namespace murkhall::data;
using namespace fuzzreplies;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    ItemTable t;
    t.count = -5;
    if (ReadItemTable(Text(data, size), t) == ReplyStatus::Ok) {
        Require(InRange(t.count, 0, kItemCapacity) && t.records.size() == static_cast<std::size_t>(t.count));
        for (const ItemRecord& r : t.records) {
            Require(InRange(r.id, 1, kItemCapacity - 1) && InRange(r.itemClass, 0, 3) && InRange(r.type, 1, 9));
            Require(InRange(r.rarity, 0, 3) && InRange(r.blueprintIndex, 0, 99) && r.level >= 0 && r.price >= 0);
        }
    } else {
        Require(t.count == -5 && t.records.empty());
    }
    // The single record reader on the same bytes.
    if (auto r = ReadItemRecord(Text(data, size))) Require(InRange(r->id, 1, kItemCapacity - 1));
    return 0;
}
