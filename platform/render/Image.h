#pragma once
// Pixels in memory and the PNG files they come from and go to.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Pixels in RGBA byte order, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Bytes of one pixel; zeros outside the image.
    std::array<uint8_t, 4> At(int x, int y) const;
};

// Reads a PNG file into RGBA pixels; none (and a log line) when it cannot.
std::optional<Image> ReadPng(const std::string& path);
// The same without the log line: the reason goes to `error`.
std::optional<Image> ReadImageFile(const std::string& path, std::string& error);
// Decodes an encoded picture (PNG, JPEG...) held in memory; none, with the
// reason in `error`, when it cannot.
std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, std::string& error);
// Writes through a temporary file renamed over the old one; false (and a log
// line) on failure.
bool WritePng(const Image& image, const std::string& path);

}  // namespace platform
