#pragma once
// Pieces of a text between one separator character, as views into it; an
// empty text is one empty piece, and a separator at either end gives an
// empty piece there (stored records rely on the count).

#include <string_view>
#include <vector>

namespace platform {

inline std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace platform
