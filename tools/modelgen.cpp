// Model generator: writes the game's characters, dungeon tiles, props and
// item meshes as glTF files with their textures.
//
//   modelgen OUT_DIR    write every file under OUT_DIR (game/content/models)
#include <iostream>

#include "tools/modelgen/ModelCatalog.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: modelgen OUT_DIR\n";
        return 2;
    }
    std::string error;
    if (!modelgen::WriteAll(argv[1], error)) {
        std::cerr << "modelgen: " << error << "\n";
        return 1;
    }
    return 0;
}
