/*
 * Turns a settings text into a fixed array of numbers, all or nothing, and puts the reason into
 * words when it cannot.
 */
#include "game/data/DungeonSettings.h"

#include "game/data/ServerProtocol.h"

namespace murkhall::data {

std::optional<DungeonLayout> ReadDungeonLayout(std::string_view text, std::string& why) {
    const auto pieces = SplitPieces(text, '|');
    // Tested before the loop so that each index below has a piece; a longer text passes.
    if (pieces.size() < kDungeonLayoutFields) {
        why = "the settings hold " + std::to_string(pieces.size()) + " pieces, not 33";
        return std::nullopt;
    }
    DungeonLayout layout{};
    for (std::size_t i = 0; i < kDungeonLayoutFields; ++i) {
        const auto v = ReadWireInt(pieces[i]);
        if (!v) {
            why = "piece " + std::to_string(i) + " is not a whole number";
            return std::nullopt;
        }
        layout[i] = *v;
    }
    return layout;
}

}  // namespace murkhall::data
