// The item record line: a line that reads is within every range, writes out
// again, and reads back as the same record from what it wrote.
#include "game/data/ItemRecords.h"
#include "tests/fuzz/FuzzReplies.h"

using namespace murkhall::data;
using namespace fuzzreplies;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto r = ReadItemRecord(Text(data, size));
    if (!r) return 0;
    Require(IsItemRecordInRange(*r));
    Require(InRange(r->id, 1, kItemCapacity - 1) && InRange(r->itemClass, 0, 3) && InRange(r->type, 1, 9));
    Require(InRange(r->rarity, 0, 3) && InRange(r->blueprintIndex, 0, 99) && r->level >= 0 && r->price >= 0);
    const auto line = FormatItemRecord(*r);
    Require(line.has_value());
    const auto again = ReadItemRecord(*line);
    Require(again.has_value() && *again == *r);
    Require(FormatItemRecord(*again) == line);
    // The texts built from the numbers make a record that writes out too.
    Require(FormatItemRecord(WithItemTexts(*r)).has_value());
    return 0;
}
