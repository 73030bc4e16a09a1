/*
 * Helpers for colour text, layer masks and tag search, all without state of their own. The colour
 * functions build on GetHex and HexToInt, one digit at a time; the mask functions share Bit, and
 * the tag search recurses through FindTagged.
 */
#include "foundation/nyxExtensions.h"

#include <bit>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Utf16.h"

namespace nyxCommon::nyxExtensions {

namespace {

constexpr std::string_view kDigits = "0123456789ABCDEF";

// Masking with 31 keeps the shift within the word, where a shift by 32 or more would be undefined:
// layer 33 acts as layer 1, and -1 as layer 31.
uint32_t Bit(int32_t layer) { return 1u << (static_cast<uint32_t>(layer) & 31u); }

int32_t ChannelByte(float channel) {
    float n = channel * 255.0f;
    // Written as a negated test because comparisons with NaN are false. Both range tests come
    // before the cast, which is undefined for values an int32_t cannot hold.
    if (!(n >= 0.0f)) return 0;  // not a number, or below 0
    if (n > 255.0f) return 255;
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<int32_t>(std::nearbyint(n));
}

platform::Transform* FindTagged(const platform::SceneObject& parent, std::string_view tag) {
    for (platform::SceneObject* child : parent.children()) {
        if (child->CompareTag(tag)) return &child->transform();
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (platform::Transform* t = FindTagged(*child, tag)) return t;
    }
    return nullptr;
}

}  // namespace

std::string GetHex(platform::Color, int32_t num) {
    if (num < 0 || num > 15) return {};
    return std::string(1, kDigits[static_cast<std::size_t>(num)]);
}

int32_t HexToInt(platform::Color, char16_t hexChar) {
    if (hexChar >= u'0' && hexChar <= u'9') return hexChar - u'0';
    if (hexChar >= u'A' && hexChar <= u'F') return hexChar - u'A' + 10;
    if (hexChar >= u'a' && hexChar <= u'f') return hexChar - u'a' + 10;
    return -1;
}

std::string RGBToHex(platform::Color c) {
    std::string out;
    for (float channel : {c.r, c.g, c.b}) {
        const int32_t n = ChannelByte(channel);
        // High digit first: 171 splits into 10 and 11, giving "AB".
        out += GetHex(c, n / 16);
        out += GetHex(c, n % 16);
    }
    return out;
}

platform::Color HexToRGB(platform::Color c, std::string_view hex) {
    const std::u16string units = platform::ToUtf16(hex);
    if (units.size() < 6) {
        platform::Log::Error("HexToRGB needs six hexadecimal digits, got \"" + std::string(hex) + "\".");
        return platform::Color(0, 0, 0, 1);
    }
    auto channel = [&](std::size_t at) {
        // Two digits make one channel: "80" is 8 * 16 + 0 = 128, or about 0.502.
        return static_cast<float>(HexToInt(c, units[at]) * 16 + HexToInt(c, units[at + 1])) / 255.0f;
    };
    return platform::Color(channel(0), channel(2), channel(4), 1.0f);
}

bool HasLayer(int32_t mask, int32_t layer) { return (static_cast<uint32_t>(mask) & Bit(layer)) != 0; }

int32_t GetFirstSetLayer(int32_t mask) {
    // countr_zero would give 32 for an empty mask, which is no layer number. The result 0
    // therefore also stands for a mask with layer 0 set; for mask 12 the result is 2.
    if (mask == 0) return 0;
    return std::countr_zero(static_cast<uint32_t>(mask));
}

int32_t IncludeLayer(int32_t mask, int32_t layer) {
    return static_cast<int32_t>(static_cast<uint32_t>(mask) | Bit(layer));
}

int32_t RemoveLayer(int32_t mask, int32_t layer) {
    return static_cast<int32_t>(static_cast<uint32_t>(mask) & ~Bit(layer));
}

int32_t ToggleLayer(int32_t mask, int32_t layer) {
    // Applying it twice restores the mask: 5 with layer 0 gives 4, then 5 again.
    return static_cast<int32_t>(static_cast<uint32_t>(mask) ^ Bit(layer));
}

platform::Transform* GetFirstChildWithTag(const platform::Transform& parent, std::string_view tag) {
    return FindTagged(parent.gameObject(), tag);
}

}  // namespace nyxCommon::nyxExtensions
