/*
 * Decides from the raw bytes whether a picture may go on to a decoder. InspectPicture checks the
 * byte size, picks PngHeader or JpegHeader by the first bytes, and then holds the stated width and
 * height to the limits. The first check that fails writes the reason and ends the inspection; no
 * pixel data is decoded here.
 */
#include "game/data/PictureCheck.h"

#include <algorithm>
#include <array>

namespace murkhall::data {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
// The last chunk of every PNG file: length 0, "IEND", its CRC.
constexpr std::array<uint8_t, 12> kPngEnd = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};

// Reads big-endian without a bounds check, so callers must know that four bytes are there. Bytes
// are widened before the shift, because one of 0x80 or more would reach the sign bit of an int. 00
// 00 01 00 gives 256.
uint32_t Big32(std::span<const uint8_t> b, std::size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}
uint32_t Big16(std::span<const uint8_t> b, std::size_t at) { return (uint32_t{b[at]} << 8) | b[at + 1]; }

bool StartsWith(std::span<const uint8_t> b, std::span<const uint8_t> prefix) {
    return b.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), b.begin());
}

std::optional<PictureHeader> PngHeader(std::span<const uint8_t> b, std::string& why) {
    // Signature, then the IHDR chunk: length 13, "IHDR", width, height.
    if (b.size() < 8 + 25 + kPngEnd.size()) {
        why = "the PNG file is cut off";
        return std::nullopt;
    }
    static constexpr uint8_t kIhdr[] = {'I', 'H', 'D', 'R'};
    if (Big32(b, 8) != 13 || !std::equal(std::begin(kIhdr), std::end(kIhdr), b.begin() + 12)) {
        why = "the PNG file does not begin with its header";
        return std::nullopt;
    }
    if (!std::equal(kPngEnd.begin(), kPngEnd.end(), b.end() - static_cast<std::ptrdiff_t>(kPngEnd.size()))) {
        why = "the PNG file is cut off";
        return std::nullopt;
    }
    const uint32_t w = Big32(b, 16), h = Big32(b, 20);
    // Larger values would not survive the cast to int32_t. Zero passes here and is refused by
    // InspectPicture.
    if (w > 0x7fffffff || h > 0x7fffffff) {
        why = "the PNG header gives no usable size";
        return std::nullopt;
    }
    return PictureHeader{PictureKind::Png, static_cast<int32_t>(w), static_cast<int32_t>(h)};
}

// Frame headers: every SOFn marker but the DHT (C4), JPG (C8) and DAC (CC) ones.
bool IsFrameMarker(uint8_t m) { return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc; }

std::optional<PictureHeader> JpegHeader(std::span<const uint8_t> b, std::string& why) {
    // The file must end exactly with the end-of-image marker, so bytes after it are refused too.
    if (b.size() < 4 || b[b.size() - 2] != 0xff || b[b.size() - 1] != 0xd9) {
        why = "the JPEG file is cut off";
        return std::nullopt;
    }
    // Walks the marker segments after the start of image up to the frame
    // header; every length is checked against what is left.
    std::size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xff) break;
        const uint8_t marker = b[at + 1];
        if (marker == 0xff) {  // fill byte
            // Moves one byte only, so that the second ff can begin a marker: ff ff c0 is read as
            // ff c0.
            ++at;
            continue;
        }
        if (marker == 0xd8 || marker == 0xd9 || marker == 0xda || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            break;  // no frame header before the image data
        }
        // The length counts its own two bytes but not the marker. A segment at 2 with length 16
        // therefore ends before 20, where the next one starts. A length below 2 is impossible.
        const std::size_t length = Big16(b, at + 2);
        if (length < 2 || at + 2 + length > b.size()) break;
        if (IsFrameMarker(marker)) {
            // Length, precision, height, width and component count take 8 bytes, so the reads
            // below stay inside the segment. Height is stored before width.
            if (length < 8) break;
            const auto h = static_cast<int32_t>(Big16(b, at + 5));
            const auto w = static_cast<int32_t>(Big16(b, at + 7));
            return PictureHeader{PictureKind::Jpeg, w, h};
        }
        at += 2 + length;
    }
    why = "the JPEG file has no frame header";
    return std::nullopt;
}

}  // namespace

std::optional<PictureHeader> InspectPicture(std::span<const uint8_t> bytes, const PictureLimits& limits, std::string& why) {
    if (bytes.size() > limits.maxBytes) {
        why = "the picture is larger than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    // The third byte already belongs to the next marker, which is why JpegHeader starts its walk
    // at 2.
    static constexpr uint8_t kJpegStart[] = {0xff, 0xd8, 0xff};
    std::optional<PictureHeader> header;
    if (StartsWith(bytes, kPngSignature)) {
        header = PngHeader(bytes, why);
    } else if (StartsWith(bytes, kJpegStart)) {
        header = JpegHeader(bytes, why);
    } else {
        why = "not a PNG or JPEG file";
        return std::nullopt;
    }
    if (!header) return std::nullopt;
    if (header->width <= 0 || header->height <= 0 || header->width > limits.maxSide || header->height > limits.maxSide) {
        why = "the picture's size " + std::to_string(header->width) + " x " + std::to_string(header->height) +
              " is outside 1 to " + std::to_string(limits.maxSide);
        return std::nullopt;
    }
    return header;
}

}  // namespace murkhall::data
