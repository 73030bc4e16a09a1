// The dungeon table reader: ids index a table of 20, difficulties are finite.
#include <cmath>

#include "tests/fuzz/FuzzReplies.h"

using namespace murkhall::data;
using namespace fuzzreplies;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    DungeonTable t;
    t.count = -5;
    if (ReadDungeonTable(Text(data, size), t) == ReplyStatus::Ok) {
        Require(t.records.size() == static_cast<std::size_t>(t.count) && t.count <= kDungeonCapacity);
        for (const DungeonRecord& d : t.records) Require(InRange(d.id, 0, kDungeonCapacity - 1) && std::isfinite(d.difficulty));
    } else {
        Require(t.count == -5);
    }
    return 0;
}
