// The check of a downloaded picture before decoding: it never reads past the
// bytes, and what it passes is within its limits.
#include "game/data/PictureCheck.h"
#include "tests/fuzz/FuzzReplies.h"

using namespace murkhall::data;
using namespace fuzzreplies;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    PictureLimits limits;
    limits.maxBytes = 1u << 16;
    limits.maxSide = 512;
    std::string why;
    const auto header = InspectPicture(std::span<const uint8_t>(data, size), limits, why);
    if (header) {
        Require(size <= limits.maxBytes);
        Require(InRange(header->width, 1, limits.maxSide) && InRange(header->height, 1, limits.maxSide));
    } else {
        Require(!why.empty());
    }
    return 0;
}
