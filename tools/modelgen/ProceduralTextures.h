#pragma once
// Small pictures drawn by code: 4 x 4 swatch palettes for the characters and
// tiling stone, brick and wood for the dungeon. Noise comes from a hash of
// the pixel, so every run draws the same picture.

#include <array>
#include <string>

#include "tools/modelgen/GltfWriter.h"

namespace modelgen {

using Palette = std::array<glm::vec3, 16>;

std::string EncodePng(int width, int height, const std::vector<uint8_t>& rgb);

// 16 x 16 pixels, each swatch 4 x 4.
GeneratedFile PaletteTexture(const std::string& path, const Palette& colours);
// 64 x 64 pixels, repeating: four flagstones, running-bond bricks eight
// courses high, four vertical planks.
GeneratedFile StoneTexture(const std::string& path);
GeneratedFile BrickTexture(const std::string& path);
GeneratedFile WoodTexture(const std::string& path);

}  // namespace modelgen
