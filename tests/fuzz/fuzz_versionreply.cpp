// The version-check reply reader on arbitrary bodies.
#include "tests/fuzz/FuzzReplies.h"

using namespace murkhall::data;
using namespace fuzzreplies;

// An accepted reply must yield at least 17 pieces; any other status must leave the -77 marker
// untouched and the pieces empty.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    VersionReply r;
    r.appVersion = -77;
    const ReplyStatus s = ReadVersionReply(Text(data, size), r);
    if (s == ReplyStatus::Ok) {
        Require(r.pieces.size() >= 17);
    } else {
        Require(r.appVersion == -77 && r.pieces.empty());
    }
    return 0;
}
