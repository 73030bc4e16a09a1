/*
 * Each texture function hands Draw a colour formula for one pixel; Draw runs it over the whole
 * picture, packs the results as 8-bit RGB and returns the path with the bytes from EncodePng. The
 * stone, brick and wood formulas build their variation from Hash through Noise and Smooth, with a
 * fixed seed for each use. No state is kept between calls, so pixels do not depend on the order
 * they are drawn in.
 */
#include "tools/modelgen/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <stb_image_write.h>

namespace modelgen {
namespace {

constexpr int kSize = 64;

// Relies on unsigned arithmetic wrapping on overflow; with signed types the same products would be
// undefined behaviour.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float Noise(int x, int y, uint32_t seed) {
    // Keeps the low 16 bits, so the result runs from 0 to 1 with both ends included.
    return static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) & 0xffffu) / 65535.0f;
}
// Noise on a coarse grid of `cell` pixels, blended between grid points and
// wrapping at the picture's edge so the texture tiles.
float Smooth(int x, int y, int cellX, int cellY, uint32_t seed) {
    // Both cell sizes must divide kSize exactly, or the grid will not meet itself at the edge.
    // With cellX 8, gx is 8, and at x = 63 the right-hand neighbour is column 8 % 8 = 0.
    const int gx = kSize / cellX, gy = kSize / cellY;
    const int x0 = x / cellX, y0 = y / cellY;
    const float fx = static_cast<float>(x % cellX) / static_cast<float>(cellX);
    const float fy = static_cast<float>(y % cellY) / static_cast<float>(cellY);
    auto at = [&](int i, int j) { return Noise(i % gx, j % gy, seed); };
    const float top = at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx;
    const float bottom = at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx;
    return top * (1 - fy) + bottom * fy;
}

// Clamping first lets the formulas overshoot 0 to 1 when grain is added, without wrapping round in
// the cast.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

GeneratedFile Draw(const std::string& path, int width, int height, const std::function<glm::vec3(int, int)>& pixel) {
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width * height * 3));
    // Rows go on the outside because EncodePng expects tightly packed rows, width * 3 bytes apart.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec3 c = pixel(x, y);
            rgb.push_back(Byte(c.r));
            rgb.push_back(Byte(c.g));
            rgb.push_back(Byte(c.b));
        }
    }
    return {path, EncodePng(width, height, rgb)};
}

}  // namespace

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgb) {
    std::string out;
    // Captures nothing, so that it converts to the plain function pointer stb wants; the string
    // travels through context instead. Appending keeps the output whole even if it arrives in
    // pieces.
    auto sink = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    stbi_write_png_to_func(sink, &out, width, height, 3, rgb.data(), width * 3);
    return out;
}

GeneratedFile PaletteTexture(const std::string& path, const Palette& colours) {
    // Swatches run left to right, then down: pixel (5, 9) gives 2 * 4 + 1 = colour 9.
    return Draw(path, 16, 16, [&](int x, int y) { return colours[static_cast<std::size_t>((y / 4) * 4 + x / 4)]; });
}

GeneratedFile StoneTexture(const std::string& path) {
    return Draw(path, kSize, kSize, [](int x, int y) {
        const int fx = x % 32, fy = y % 32;
        const float grain = Noise(x, y, 11) * 0.06f - 0.03f;
        // Each 32-pixel flagstone has a one-pixel border, so joints are two pixels wide, also
        // where the texture repeats.
        if (fx == 0 || fx == 31 || fy == 0 || fy == 31) {
            return glm::vec3(0.17f, 0.16f, 0.15f) + grain;
        }
        const float tone = 0.38f + 0.1f * Noise(x / 32, y / 32, 7) + 0.08f * (Smooth(x, y, 8, 8, 5) - 0.5f);
        // Worn edges: a shade darker next to the joints.
        const float edge = (fx == 1 || fx == 30 || fy == 1 || fy == 30) ? -0.05f : 0.0f;
        const float v = tone + grain + edge;
        return glm::vec3(v * 1.03f, v, v * 0.95f);
    });
}

GeneratedFile BrickTexture(const std::string& path) {
    return Draw(path, kSize, kSize, [](int x, int y) {
        const int course = y / 8;
        // Odd courses move by half a brick. There x = 63 becomes 71, and 71 / 16 = 4 wraps to
        // brick 0 below, the same as at x = 0, so a brick cut by the edge keeps one tone.
        const int shifted = x + (course % 2) * 8;
        const float grain = Noise(x, y, 23) * 0.06f - 0.03f;
        if (y % 8 == 7 || shifted % 16 == 15) return glm::vec3(0.2f, 0.18f, 0.16f) + grain;
        const int brick = (shifted / 16) % 4;
        const float tone = 0.85f + 0.3f * Noise(brick, course, 3) + 0.1f * (Smooth(x, y, 8, 4, 9) - 0.5f);
        return glm::vec3(0.44f, 0.39f, 0.34f) * tone + grain;
    });
}

GeneratedFile WoodTexture(const std::string& path) {
    return Draw(path, kSize, kSize, [](int x, int y) {
        const int plank = x / 16;
        if (x % 16 == 15) return glm::vec3(0.14f, 0.08f, 0.04f);
        // The fixed second coordinate gives a plank one tone over its full length.
        const float tone = 0.85f + 0.25f * Noise(plank, 0, 17);
        // Grain runs along the plank: long streaks, little change along y.
        const float grain = 0.82f + 0.3f * Smooth(x, y, 2, 16, 29) + 0.06f * Noise(x, y, 31);
        return glm::vec3(0.5f, 0.32f, 0.17f) * tone * grain;
    });
}

}  // namespace modelgen
