/*
 * Reads and edits lists kept as one text, each entry followed by a separator, and turns stored
 * counts and slot lists into checked numbers. ListRemove and ReadSlotList build on the splitting
 * done by ListEntries. Unusable stored text does not stop the two readers: it is logged through
 * ShownText, then replaced by 0 or passed over.
 */
#include "services/LoadSaveLists.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"

namespace nyxGame {

// With | standing for the separator, "a|b|" gives a and b, while "a||b" has an empty entry in
// between. The views point into the list's text, which must outlive them.
std::vector<std::string_view> ListEntries(std::string_view list) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(kListSeparator, start);
        if (end == std::string_view::npos) end = list.size();
        out.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool ListHolds(std::string_view list, std::string_view entry) {
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(kListSeparator, start);
        if (end == std::string_view::npos) end = list.size();
        // Compares whole entries, so 1 is not found in a list that holds only 12.
        if (list.substr(start, end - start) == entry) return true;
        start = end + 1;
    }
    return false;
}

void ListAppend(std::string& list, std::string_view entry) {
    // Closes a last entry that lacks its separator, or the two would run together.
    if (!list.empty() && list.back() != kListSeparator) list.push_back(kListSeparator);
    list += entry;
    list.push_back(kListSeparator);
}

void ListRemove(std::string& list, std::string_view entry) {
    std::string out;
    out.reserve(list.size());
    for (std::string_view e : ListEntries(list)) {
        if (e == entry) continue;
        out += e;
        out.push_back(kListSeparator);
    }
    // Assigned only after the loop, since the entries are views into the old text.
    list = std::move(out);
}

std::string ShownText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) {
            out += "\\u00";
            out.push_back(kHex[u >> 4]);
            out.push_back(kHex[u & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

int32_t ReadProfileCount(std::string_view text) {
    // Empty text counts as no profiles and gives 0 without a warning.
    if (text.empty()) return 0;
    const std::optional<int32_t> n = platform::ParseInt(text);
    if (n && *n >= 0 && *n <= kMaxProfileCount) return *n;
    platform::Log::Warning("The stored profile count [" + ShownText(text) + "] is not a usable number; 0 is used.");
    return 0;
}

std::vector<int32_t> ReadSlotList(std::string_view text, std::string_view listKey) {
    std::vector<int32_t> slots;
    for (std::string_view entry : ListEntries(text)) {
        if (entry.empty()) continue;
        const std::optional<int32_t> n = platform::ParseInt(entry);
        // Only the form the list writes: anything else would be a second
        // spelling of a slot, listed and counted twice.
        const bool canonical = n && *n >= 0 && platform::FormatInt(*n) == entry;
        // Entries 3, 07, 3 give just one 3: 07 would be written as 7, and the second 3 is a
        // duplicate. The canonical test stands first because it ensures that n holds a number.
        if (!canonical || std::find(slots.begin(), slots.end(), *n) != slots.end()) {
            platform::Log::Warning("The slot list [" + ShownText(listKey) + "] holds the entry [" + ShownText(entry) +
                                   "], which is not a slot of its own; it is passed over.");
            continue;
        }
        slots.push_back(*n);
    }
    return slots;
}

}  // namespace nyxGame
