#pragma once
// Writes a model as a glTF 2.0 text file and its binary buffer. The output
// is the same bytes on every run: every number is snapped to a fixed grid
// first (so the last bit of a sine never shows), keys keep one order, and
// floats are written in their shortest form.

#include <string>
#include <vector>

#include "tools/modelgen/ModelData.h"

namespace modelgen {

struct GeneratedFile {
    std::string path;  // relative to the models folder
    std::string bytes;
};

// "<name>.gltf" and "<name>.bin".
std::vector<GeneratedFile> WriteGltf(const Model& model);

}  // namespace modelgen
