#pragma once
// Lists stored as text, and the reads of the stored profile count and slot
// lists. The texts may come from an older build, a crash or a hand-edited
// store: a bad entry is logged and passed over, and the rest is used.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nyxGame {

// Lists stored as text put U+001F after every entry and are handled by whole
// entries; create-load entries put U+001E between their two fields.
inline constexpr char kListSeparator = '\x1F';
inline constexpr char kFieldSeparator = '\x1E';

// The entries of a separator list. A last entry without its separator (a
// text not written by us) still counts as an entry.
std::vector<std::string_view> ListEntries(std::string_view list);
bool ListHolds(std::string_view list, std::string_view entry);
// Writes the entry and one separator at the end (first closing an unclosed
// last entry, so it does not run into the new one).
void ListAppend(std::string& list, std::string_view entry);
// Drops every entry equal to the text together with its separator.
void ListRemove(std::string& list, std::string_view entry);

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
