#pragma once
// Small operations on engine values, each taking the value it works on
// first: colours to and from six-digit hexadecimal text, ray hits by
// distance, layer-mask bits, and the first child with a tag.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace nyxCommon::nyxExtensions {

// The digit of "0123456789ABCDEF" at num; the empty text outside 0 to 15.
// The colour is not used.
std::string GetHex(platform::Color, int32_t num);
// 0 to 15 for a hexadecimal digit of either case, -1 for anything else.
int32_t HexToInt(platform::Color, char16_t hexChar);
// Six upper-case digits for red, green and blue, each channel times 255
// rounded half to even; a channel outside 0 to 1 is held at its nearer end.
std::string RGBToHex(platform::Color c);
// From the first six characters (UTF-16 units); alpha 1. A text shorter than
// six is reported and gives opaque black.
platform::Color HexToRGB(platform::Color, std::string_view hex);

// Sorts hits (anything with a float `distance`) nearest first by swapping
// neighbours, so hits at equal distances keep their order. Null stays null.
template <class Hit> std::vector<Hit>* Sort(std::vector<Hit>* hits) {
    if (!hits || hits->size() < 2) return hits;
    for (std::size_t end = hits->size(); end > 1; --end) {
        bool swapped = false;
        for (std::size_t j = 0; j + 1 < end; ++j) {
            if ((*hits)[j].distance > (*hits)[j + 1].distance) {
                std::swap((*hits)[j], (*hits)[j + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
    return hits;
}

// Layer masks: bit k stands for layer k; layer numbers are taken modulo 32.
bool HasLayer(int32_t mask, int32_t layer);
// The lowest set bit's number; 0 for an empty mask.
int32_t GetFirstSetLayer(int32_t mask);
int32_t IncludeLayer(int32_t mask, int32_t layer);
int32_t RemoveLayer(int32_t mask, int32_t layer);
int32_t ToggleLayer(int32_t mask, int32_t layer);

// Depth first in child order, inactive children included; the parent itself
// is not tested. Null when nothing matches.
platform::Transform* GetFirstChildWithTag(const platform::Transform& parent, std::string_view tag);

}  // namespace nyxCommon::nyxExtensions
