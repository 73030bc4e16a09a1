// The dungeon settings text: 33 whole numbers or nothing, never a crash.
#include "game/data/DungeonSettings.h"
#include "game/data/ServerProtocol.h"
#include "tests/fuzz/FuzzReplies.h"

using namespace murkhall::data;
using namespace fuzzreplies;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text = Text(data, size);
    std::string why;
    const auto layout = ReadDungeonLayout(text, why);
    if (layout) {
        // Every number is the piece it came from, read the wire's way.
        const auto pieces = SplitPieces(text, '|');
        Require(pieces.size() >= kDungeonLayoutFields && why.empty());
        for (std::size_t i = 0; i < kDungeonLayoutFields; ++i) Require(ReadWireInt(pieces[i]) == (*layout)[i]);
    } else {
        Require(!why.empty());
    }
    return 0;
}
