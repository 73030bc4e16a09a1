#pragma once
// Reads of the stored profile count and slot lists. The texts may come from
// an older build, a crash or a hand-edited store: a bad entry is logged and
// passed over, and the rest of the list is used.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nyxGame {

// More profiles than this is taken for a damaged count: every name lookup
// walks the whole range.
inline constexpr int32_t kMaxProfileCount = 10000;

// "profileCount": missing or empty gives 0; a text that is not a whole number
// from 0 to kMaxProfileCount is logged and gives 0.
int32_t ReadProfileCount(std::string_view text);

// The slot numbers of a slot list, in list order. Empty entries are passed
// over; an entry that is not a slot number as the list writes it (decimal,
// 0 or more, no sign, spaces or leading zeros), and a repeated number, are
// logged with the list's key and passed over.
std::vector<int32_t> ReadSlotList(std::string_view text, std::string_view listKey);

// A stored text as it may be shown in a log line: control characters as \uXXXX.
std::string ShownText(std::string_view text);

}  // namespace nyxGame
