#pragma once
// Byte forms of the framework's basic values, as kept by both stored record
// formats. Always little-endian, so data written on one host reads the same
// on every other.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace nyxCommon {

class nyxConversionUtil {
public:
    using Bytes = std::vector<uint8_t>;

    static Bytes GetBytes(bool value);
    static Bytes GetBytes(char16_t value);
    // Two bytes: the value, then 0 (the form of a 16-bit integer holding it).
    static Bytes GetBytes(uint8_t value);
    static Bytes GetBytes(int32_t value);
    static Bytes GetBytes(float value);
    // UTF-8, no terminator, no length prefix. A null text is the empty text.
    static Bytes GetBytes(std::string_view value);
    static Bytes GetBytes(const std::string& value) { return GetBytes(std::string_view(value)); }
    static Bytes GetBytes(const char* value) { return GetBytes(value ? std::string_view(value) : std::string_view()); }
    static Bytes GetBytes(platform::Vector2 value);
    static Bytes GetBytes(platform::Vector3 value);
    static Bytes GetBytes(platform::Vector4 value);
    static Bytes GetBytes(platform::Color value);
    static Bytes GetBytes(platform::Rect value);

    // Readers start at byte 0 and ignore anything past what they need; too
    // few bytes gives nullopt rather than a partial value.
    static std::optional<bool> ToBool(std::span<const uint8_t> bytes);
    static std::optional<char16_t> ToChar(std::span<const uint8_t> bytes);
    static std::optional<uint8_t> ToByte(std::span<const uint8_t> bytes);
    static std::optional<int32_t> ToInt(std::span<const uint8_t> bytes);
    static std::optional<float> ToFloat(std::span<const uint8_t> bytes);
    // The whole array as UTF-8; invalid sequences become U+FFFD.
    static std::string ToString(std::span<const uint8_t> bytes);
    static std::optional<platform::Vector2> ToVector2(std::span<const uint8_t> bytes);
    static std::optional<platform::Vector3> ToVector3(std::span<const uint8_t> bytes);
    static std::optional<platform::Vector4> ToVector4(std::span<const uint8_t> bytes);
    static std::optional<platform::Color> ToColor(std::span<const uint8_t> bytes);
    static std::optional<platform::Rect> ToRect(std::span<const uint8_t> bytes);
};

}  // namespace nyxCommon
