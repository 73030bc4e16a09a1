// The skill table reader: ids index a table of 20, third values are finite.
#include <cmath>

#include "tests/fuzz/FuzzReplies.h"

using namespace murkhall::data;
using namespace fuzzreplies;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    SkillTable t;
    t.count = -5;
    if (ReadSkillTable(Text(data, size), t) == ReplyStatus::Ok) {
        Require(t.records.size() == static_cast<std::size_t>(t.count) && t.count <= kSkillCapacity);
        for (const SkillRecord& s : t.records) Require(InRange(s.id, 0, kSkillCapacity - 1) && std::isfinite(s.third));
    } else {
        Require(t.count == -5);
    }
    return 0;
}
