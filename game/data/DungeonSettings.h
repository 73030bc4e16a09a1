#pragma once
// A dungeon's settings text, as the dungeon table carries it and the tile
// layout reads it: 33 whole numbers separated by "|" (pieces after the 33rd
// are ignored), from `MaxTiles` to `BaseRandomEnemy`.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace murkhall::data {

inline constexpr std::size_t kDungeonLayoutFields = 33;
using DungeonLayout = std::array<int32_t, kDungeonLayoutFields>;

// The 33 numbers in text order; none, with the reason in `why`, when a
// piece is missing or not a whole number, so that no layout is taken half-read.
std::optional<DungeonLayout> ReadDungeonLayout(std::string_view text, std::string& why);

}  // namespace murkhall::data
