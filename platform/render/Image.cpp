/*
 * Moves pictures between encoded files or memory and tightly packed RGBA bytes, using SDL surfaces
 * in between. Both readers end in FromSurface, which frees the loaded surface and copies the
 * pixels out, so an Image doesn't depend on SDL memory. WritePng goes the other way, wrapping the
 * pixels without a copy.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Takes the loaded surface; none when it cannot be converted.
std::optional<Image> FromSurface(SDL_Surface* loaded, std::string& error) {
    // RGBA32 names the byte order R, G, B, A in memory on either endianness. The source is freed
    // right after, on success and failure alike, so callers must not touch it again.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < img.height; ++y) {
        // A surface row may be padded beyond width * 4 bytes, so rows are found by pitch and
        // copied one at a time.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + img.width * 4, img.rgba.begin() + static_cast<std::ptrdiff_t>(y) * img.width * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace

std::array<uint8_t, 4> Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    // Width and height are public fields and may promise more than rgba holds.
    if (i + 3 >= rgba.size()) return {0, 0, 0, 0};
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

std::optional<Image> ReadImageFile(const std::string& path, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = IMG_GetError();
        return std::nullopt;
    }
    return FromSurface(loaded, error);
}

std::optional<Image> ReadPng(const std::string& path) {
    std::string error;
    std::optional<Image> img = ReadImageFile(path, error);
    if (!img) Log::Error("Could not read the image [" + path + "]: " + error);
    return img;
}

std::optional<Image> DecodeImage(std::span<const uint8_t> bytes, std::string& error) {
    // SDL takes the length as an int, so larger buffers are refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        error = "no picture data";
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_image close the stream, also when loading fails. The stream reads the
    // caller's bytes in place, so they must stay alive until decoding ends.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        error = IMG_GetError();
        return std::nullopt;
    }
    return FromSurface(loaded, error);
}

bool WritePng(const Image& img, const std::string& path) {
    if (img.width <= 0 || img.height <= 0 ||
        img.rgba.size() < static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4) {
        Log::Error("Could not save the frame to [" + path + "]: the picture is empty.");
        return false;
    }
    // The surface borrows the image's pixels; SDL_FreeSurface doesn't free them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(img.rgba.data()), img.width, img.height,
                                                        32, img.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("Could not save the frame to [" + path + "]: " + SDL_GetError());
        return false;
    }
    // Written beside the old file and renamed over it, so a failed save leaves the old one whole.
    std::string temp = path + ".tmp";
    int rc = IMG_SavePNG(s, temp.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Log::Error("Could not save the frame to [" + path + "]: " + IMG_GetError());
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        Log::Error("Could not save the frame to [" + path + "]: " + ec.message());
        // Reuses ec, so the rename's message has to be logged first.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
