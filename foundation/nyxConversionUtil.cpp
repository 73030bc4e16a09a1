/*
 * Turns single values, text and small groups of floats into byte arrays and back, with a reader to
 * match each writer. Four-byte integers and floats are written through AppendUInt32 and read
 * through ReadUInt32, and vectors, colours and rectangles are runs of such floats. The fixed-size
 * readers check the length before they touch a byte. The bytes carry no type mark, so the caller
 * must know which reader fits: a Vector4, a Color and a Rect are all 16 bytes and look alike.
 */
#include "foundation/nyxConversionUtil.h"

#include <array>
#include <bit>

#include "platform/core/Utf16.h"

namespace nyxCommon {

using platform::Color;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;
using platform::Vector4;
using Bytes = nyxConversionUtil::Bytes;

namespace {

// Built from shifts rather than the host's memory layout, so the byte order
// is the same whatever the host's.
void AppendUInt32(Bytes& out, uint32_t v) {
    // Each cast keeps only the low 8 bits of the shifted value, so 0x12345678 is stored as 78 56
    // 34 12.
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 24));
}

// Stores the bit pattern, not a rounded number, so 1.0f (0x3F800000) becomes 00 00 80 3F.
void AppendFloat(Bytes& out, float v) { AppendUInt32(out, std::bit_cast<uint32_t>(v)); }

// Does no length check: the caller must have made sure that four bytes exist from offset on.
uint32_t ReadUInt32(std::span<const uint8_t> b, std::size_t offset) {
    // Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or
    // more shifted by 24 would reach the sign bit.
    return static_cast<uint32_t>(b[offset]) | static_cast<uint32_t>(b[offset + 1]) << 8 |
           static_cast<uint32_t>(b[offset + 2]) << 16 | static_cast<uint32_t>(b[offset + 3]) << 24;
}

float ReadFloat(std::span<const uint8_t> b, std::size_t offset) {
    return std::bit_cast<float>(ReadUInt32(b, offset));
}

template <std::size_t N> std::optional<std::array<float, N>> ReadFloats(std::span<const uint8_t> b) {
    // All or nothing: for N = 3, 11 bytes give nullopt, while 16 bytes give the first three
    // floats.
    if (b.size() < N * 4) return std::nullopt;
    std::array<float, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = ReadFloat(b, i * 4);
    return out;
}

template <std::size_t N> Bytes FloatsToBytes(const std::array<float, N>& values) {
    Bytes out;
    out.reserve(N * 4);
    for (float v : values) AppendFloat(out, v);
    return out;
}

}  // namespace

Bytes nyxConversionUtil::GetBytes(bool value) { return Bytes{static_cast<uint8_t>(value ? 1 : 0)}; }

Bytes nyxConversionUtil::GetBytes(char16_t value) {
    // Low byte first, as in the wider types: 0x20AC becomes AC 20.
    return Bytes{static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)};
}

// The braces make a list of two elements, so 7 becomes 07 00. ToByte reads back only the first.
Bytes nyxConversionUtil::GetBytes(uint8_t value) { return Bytes{value, 0}; }

Bytes nyxConversionUtil::GetBytes(int32_t value) {
    Bytes out;
    out.reserve(4);
    // Negative numbers pass through as two's complement: -1 is stored as FF FF FF FF, and ToInt's
    // cast restores it.
    AppendUInt32(out, static_cast<uint32_t>(value));
    return out;
}

Bytes nyxConversionUtil::GetBytes(float value) {
    Bytes out;
    out.reserve(4);
    AppendFloat(out, value);
    return out;
}

Bytes nyxConversionUtil::GetBytes(std::string_view value) { return Bytes(value.begin(), value.end()); }

// The order of the components here is the stored layout; the matching reader must take them in the
// same order.
Bytes nyxConversionUtil::GetBytes(Vector2 v) { return FloatsToBytes<2>({v.x, v.y}); }
Bytes nyxConversionUtil::GetBytes(Vector3 v) { return FloatsToBytes<3>({v.x, v.y, v.z}); }
Bytes nyxConversionUtil::GetBytes(Vector4 v) { return FloatsToBytes<4>({v.x, v.y, v.z, v.w}); }
Bytes nyxConversionUtil::GetBytes(Color c) { return FloatsToBytes<4>({c.r, c.g, c.b, c.a}); }
Bytes nyxConversionUtil::GetBytes(Rect r) { return FloatsToBytes<4>({r.x, r.y, r.width, r.height}); }

std::optional<bool> nyxConversionUtil::ToBool(std::span<const uint8_t> b) {
    if (b.empty()) return std::nullopt;
    // Any nonzero first byte counts as true, not just the 1 that GetBytes writes.
    return b[0] != 0;
}

std::optional<char16_t> nyxConversionUtil::ToChar(std::span<const uint8_t> b) {
    if (b.size() < 2) return std::nullopt;
    return static_cast<char16_t>(b[0] | (b[1] << 8));
}

std::optional<uint8_t> nyxConversionUtil::ToByte(std::span<const uint8_t> b) {
    if (b.empty()) return std::nullopt;
    return b[0];
}

std::optional<int32_t> nyxConversionUtil::ToInt(std::span<const uint8_t> b) {
    if (b.size() < 4) return std::nullopt;
    return static_cast<int32_t>(ReadUInt32(b, 0));
}

std::optional<float> nyxConversionUtil::ToFloat(std::span<const uint8_t> b) {
    if (b.size() < 4) return std::nullopt;
    return ReadFloat(b, 0);
}

std::string nyxConversionUtil::ToString(std::span<const uint8_t> b) {
    if (b.empty()) return {};
    // The length is passed explicitly because stored text has no terminator; a zero byte inside
    // does not cut it short.
    return platform::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

std::optional<Vector2> nyxConversionUtil::ToVector2(std::span<const uint8_t> b) {
    auto f = ReadFloats<2>(b);
    if (!f) return std::nullopt;
    return Vector2((*f)[0], (*f)[1]);
}

std::optional<Vector3> nyxConversionUtil::ToVector3(std::span<const uint8_t> b) {
    auto f = ReadFloats<3>(b);
    if (!f) return std::nullopt;
    return Vector3((*f)[0], (*f)[1], (*f)[2]);
}

std::optional<Vector4> nyxConversionUtil::ToVector4(std::span<const uint8_t> b) {
    auto f = ReadFloats<4>(b);
    if (!f) return std::nullopt;
    return Vector4((*f)[0], (*f)[1], (*f)[2], (*f)[3]);
}

std::optional<Color> nyxConversionUtil::ToColor(std::span<const uint8_t> b) {
    auto f = ReadFloats<4>(b);
    if (!f) return std::nullopt;
    return Color((*f)[0], (*f)[1], (*f)[2], (*f)[3]);
}

std::optional<Rect> nyxConversionUtil::ToRect(std::span<const uint8_t> b) {
    auto f = ReadFloats<4>(b);
    if (!f) return std::nullopt;
    return Rect((*f)[0], (*f)[1], (*f)[2], (*f)[3]);
}

}  // namespace nyxCommon
