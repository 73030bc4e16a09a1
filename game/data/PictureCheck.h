#pragma once
// What a downloaded picture must be before it is decoded: a whole PNG or
// JPEG file, within a byte size, whose header gives a size within bounds.
// Decoders are large and old; only bytes that passed this reach one.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace murkhall::data {

struct PictureLimits {
    std::size_t maxBytes = 4u << 20;
    int32_t maxSide = 2048;
};

enum class PictureKind { Png, Jpeg };

struct PictureHeader {
    PictureKind kind = PictureKind::Png;
    int32_t width = 0, height = 0;
};

// The kind and size the header states; none, with the reason in `why`,
// for anything else, too large, or cut off.
std::optional<PictureHeader> InspectPicture(std::span<const uint8_t> bytes, const PictureLimits& limits, std::string& why);

}  // namespace murkhall::data
